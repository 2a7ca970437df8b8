"""The mini bike, the one-wheeler and the one-wheeler's big tyre.

Bodies are drawn in picture metres (origin at the canvas centre, y up). The
mini bike is 512 x 256 at 200 px/m (2.56 m x 1.28 m), drawn 10 px forward
and 14 px down of its chassis, so in the picture its axles lie at
(-0.85, -0.68) and (0.8, -0.68) (the wheels turn below it), the front fork
rakes back along (-0.95, 1.0), the rider's hand grips at (0.39, 0.57), his
foot rests at (-0.29, -0.43), and the exhaust ends at the sprite point
(-5, 170) from the bottom-left, just behind the left edge, where the flame
starts. The one-wheeler is 128 x 256 at 90 px/m: a narrow
casing over its wheel at (-0.1, -1.1) (radius 0.7) whose stem leans forward
to the handle at (0.612, 1.1); the rider stands on the foot plates."""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

MINI_PPM = 200
MINI_ORANGE = st.rgb("ff8a1f")
RUBBER = st.rgb("2b2a30")
FORK = (-0.95, 1.0)
FRONT_AXLE = (0.8, -0.68)
REAR_AXLE = (-0.85, -0.68)
GRIP = (0.39, 0.57)
PEG = (-0.29, -0.43)

WHEEL_PPM = 90
CASING = st.rgb("2f3442")
GLOW = st.CYAN


def _along_fork(t):
    n = math.hypot(*FORK)
    return (FRONT_AXLE[0] + FORK[0] / n * t, FRONT_AXLE[1] + FORK[1] / n * t)


@vxgen.image("minibike_small", 512, 256)
def mini_bike(ctx, w, h):
    m = vv.metres(w, h, MINI_PPM)
    # Exhaust: from the engine back and up to the left edge (sprite (-5, 170)).
    tip = (-5, h - 170)
    vv.exhaust_tip(ctx, tip, m(-0.85, 0.1), 12)
    vv.bar_m(ctx, m, [(0.05, -0.3), (-0.5, -0.25), (-0.85, 0.1)], st.STEEL, 10)
    # Swingarm to the rear wheel below the picture; the fork along its axis.
    vv.bar_m(ctx, m, [(-0.2, -0.25), (REAR_AXLE[0] * 0.92, -0.62)], st.GREY_DARK, 12)
    fork_top = _along_fork(1.3)
    vv.bar_m(ctx, m, [_along_fork(0.05), fork_top], st.STEEL, 11)
    vv.bar_m(ctx, m, [_along_fork(0.3), _along_fork(1.0)], st.GOLD, 14)
    # Engine block under the frame.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-0.3, 0.02), 0.55 * MINI_PPM, 0.36 * MINI_PPM, 14),
                     st.body_grad(120, 190, st.GREY), width=4)
    for k in range(4):
        x, y = m(-0.24 + k * 0.12, -0.02)
        ctx.move_to(x, y)
        ctx.line_to(x, y + 0.24 * MINI_PPM)
        st.stroke(ctx, st.GREY_DARK, 3)
    # Frame, rear fender with the seat, tank and the front fender.
    vv.bar_m(ctx, m, [(-0.45, 0.15), (0.1, -0.2), fork_top], st.GREY_DARK, 10)
    vv.body_m(ctx, m, [(-0.2, 0.2), (-1.05, 0.32), (-1.1, 0.2), (-0.6, 0.0), (-0.2, 0.0)], MINI_ORANGE, r=10)
    seat = [(-0.85, 0.36), (-0.05, 0.32), (0.0, 0.22), (-0.8, 0.24)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [m(*p) for p in seat], 10),
                     st.body_grad(60, 90, RUBBER), width=4)
    vv.body_m(ctx, m, [(-0.05, 0.28), (0.05, 0.4), (0.3, 0.38), (0.32, 0.18), (0.0, 0.1)], MINI_ORANGE, r=12)
    st.text(ctx, "3", *m(0.15, 0.26), 34, fill=st.WHITE)
    vv.body_m(ctx, m, [(0.55, -0.46), (0.9, -0.4), (1.08, -0.52), (0.8, -0.56)], MINI_ORANGE, r=8)
    # Riser from the fork's top to the bar the rider holds, the lamp below it.
    vv.bar_m(ctx, m, [fork_top, (GRIP[0] - 0.06, GRIP[1] - 0.04)], st.GREY_DARK, 9)
    gx, gy = m(*GRIP)
    st.fill_outlined(ctx, lambda c: st.circle(c, gx, gy, 10), RUBBER, width=3)
    vv.lamp_m(ctx, m, 0.4, 0.16, 10)
    px, py = m(*PEG)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, px - 16, py - 5, 32, 10, 5), st.GREY, width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.12, 0.28), 10, 16, 3), st.RED, width=3)


@vxgen.image("car-onewheeler", 128, 256)
def one_wheeler(ctx, w, h):
    m = vv.metres(w, h, WHEEL_PPM)
    # Stem from the casing up to the handle, leaning forward like the hull.
    vv.bar_m(ctx, m, [(0.2, -0.4), (0.56, 1.02)], st.GREY_DARK, 10)
    vv.bar_m(ctx, m, [(0.24, -0.2), (0.5, 0.8)], GLOW, 3)
    hx, hy = m(0.58, 1.1)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, hx - 12, hy - 6, 22, 12, 6), RUBBER, width=3)
    # Casing over the wheel's top, with the foot plates on either side.
    cx, cy = m(-0.1, -1.1)
    r = 0.78 * WHEEL_PPM
    casing = lambda c: (c.new_path(), c.arc(cx, cy, r, math.pi * 1.02, math.pi * 1.98), c.close_path())
    st.fill_outlined(ctx, casing, st.body_grad(cy - r, cy, CASING), width=4)
    ctx.new_path()
    ctx.arc(cx, cy, r - 6, math.pi * 1.15, math.pi * 1.85)
    st.stroke(ctx, GLOW, 3)
    for side in (-1, 1):
        x0, y0 = m(-0.1 + side * 0.5, -0.5)
        st.fill_outlined(ctx, lambda c, x0=x0: st.rounded_rect(c, x0 - 14, y0 - 4, 28, 8, 4), st.GREY, width=3)
    vv.lamp_m(ctx, m, 0.45, -0.62, 5, colour=GLOW)


@vxgen.image("car-monster-tire-hd", 128, 128)
def one_wheeler_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=st.GREY_DARK, rim_accent=GLOW, knobs=24)


if __name__ == "__main__":
    vxgen.run()
