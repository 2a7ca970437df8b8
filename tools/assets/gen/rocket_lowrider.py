"""The rocket car and the lowrider.

Every part is drawn in its body's metres through vxvehicle.metres; a point
(x, y) counted from the bottom-left of an image lies at (x, h - y) in cairo.
A sprite drawn at an image offset (the code's, in pixels) has its body's
origin that far from the canvas centre, the other way.

Rocket car: the body 512 x 256 over 5.22512 x 2.61256 m (98 px/m), its
cockpit left open under the glass canopy (256 x 120 over 2.4667 x 1.1563
m); the rocket's nozzle at (-2.4, -0.2) m; the rear wing 128 x 40 over
1.6721 x 0.5225 m; tyres of radius 0.352827 (rear) and 0.396995 m (front).
"""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv


def offset_metres(w, h, ppm, offset):
    """Body metres on a canvas whose picture is shifted by `offset` pixels."""
    ox, oy = offset
    return lambda x, y: (w / 2 - ox + x * ppm, h / 2 + oy - y * ppm)


# rocket car ----------------------------------------------------------------

ROCKET_RED = st.rgb("e83a4f")
ROCKET_CREAM = st.rgb("fff1d6")
ROCKET_HULL = [(-1.71775, -0.236326), (1.69574, -0.25284), (2.02938, 0.208985), (1.35206, 0.525741),
               (-1.41535, 0.492333), (-2.02604, 0.382044)]
ROCKET_WHEELS = ((-1.42672, -0.730496, 0.352827), (1.01693, -0.730496, 0.396995))


@vxgen.image("car-bubble", 512, 256)
def rocket_body(ctx, w, h):
    ppm = w / 5.22512
    m = offset_metres(w, h, ppm, (-2.3324814, 14.376532))
    # The rocket: a steel tube along the tail with its nozzle bell.
    vv.body_m(ctx, m, [(-2.3, -0.02), (-1.2, -0.02), (-1.2, 0.4), (-2.3, 0.4)], st.STEEL, r=10)
    bell = [m(-2.3, 0.46), m(-2.56, 0.58), m(-2.56, -0.22), m(-2.3, -0.1)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, bell),
                     st.lgrad(0, bell[0][1], 0, bell[2][1], [(0, st.GREY), (0.5, st.GREY_DARK), (1, st.GREY)]),
                     width=4)
    cx, cy = m(-2.56, 0.18)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx, cy, 6, 0.42 * ppm), st.rgb("ffb23a"), width=3)
    # The hull, a rounded wedge with a cockpit dip where the canopy sits.
    hull = [(-1.72, -0.24), (1.7, -0.25), (2.03, 0.2), (1.35, 0.52), (0.95, 0.5), (0.8, 0.28), (-0.95, 0.28),
            (-1.1, 0.49), (-1.42, 0.49), (-2.03, 0.38)]
    vv.body_m(ctx, m, hull, ROCKET_RED, r=16)
    # A cream racing flash, the tail fin and the number roundel.
    flash = [m(-1.9, 0.05), m(1.85, 0.0), m(1.6, 0.14), m(-1.8, 0.19)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, flash), ROCKET_CREAM, width=3)
    fin = [(-1.95, 0.36), (-1.55, 0.44), (-1.15, 0.85), (-1.45, 0.9)]
    vv.body_m(ctx, m, fin, ROCKET_RED, r=6)
    rx, ry = m(0.25, 0.0)
    st.fill_outlined(ctx, lambda c: st.circle(c, rx, ry, 0.17 * ppm), st.WHITE, width=3)
    st.text(ctx, "32", rx, ry + 1, 0.2 * ppm, fill=ROCKET_RED, outline=st.INK, width=2)
    # The wheels hang below the hull on struts; mudguards over them.
    for x, y, r in ROCKET_WHEELS:
        vv.bar_m(ctx, m, [(x, -0.2), (x, y)], st.GREY_DARK, 9)
        vv.hub(ctx, m, x, y, 6)
        gx, gy = m(x, y)
        ctx.new_path()
        ctx.arc(gx, gy, (r + 0.08) * ppm, math.pi * 1.1, math.pi * 1.9)
        st.stroke(ctx, st.INK, 0.1 * ppm + 5, cap=st.BUTT)
        ctx.new_path()
        ctx.arc(gx, gy, (r + 0.08) * ppm, math.pi * 1.1, math.pi * 1.9)
        st.stroke(ctx, ROCKET_RED, 0.1 * ppm, cap=st.BUTT)
    vv.lamp_m(ctx, m, 1.88, 0.16, 7)
    # The cockpit's rim, where the canopy slides.
    vv.bar_m(ctx, m, [(-0.95, 0.3), (0.8, 0.3)], st.GREY_DARK, 6)


@vxgen.image("car-bubble-roof", 256, 120)
def rocket_canopy(ctx, w, h):
    ppm = w / 2.4667308
    m = offset_metres(w, h, ppm, (4.6312623, 0.47116095))
    dome = [m(-1.10392, -0.38132), m(0.0495972, -0.541972), m(1.30432, -0.311238), m(0.61612, 0.34264),
            m(-0.462653, 0.506471)]
    shape = lambda c: vv.smooth_polygon(c, dome, 22)
    ys = [p[1] for p in dome]
    st.fill_outlined(ctx, shape, st.vgrad(min(ys), max(ys), [(0, st.alpha(st.rgb("e6f8ff"), 0.55)),
                                                              (1, st.alpha(st.rgb("7ec4ee"), 0.35))]),
                     line=st.INK, width=4)
    # A bright reflection along the top and the frame's lower rim.
    ctx.move_to(*m(-0.6, 0.3))
    ctx.curve_to(*m(-0.2, 0.45), *m(0.3, 0.38), *m(0.6, 0.2))
    st.stroke(ctx, st.alpha(st.WHITE, 0.85), 6)
    ctx.move_to(*m(-1.0, -0.36))
    ctx.line_to(*m(1.2, -0.32))
    st.stroke(ctx, st.GREY_DARK, 6)


@vxgen.image("car-bubble-wing", 128, 40)
def rocket_wing(ctx, w, h):
    ppm = w / 1.6721121
    m = offset_metres(w, h, ppm, (-1.9171077, -2.6360223))
    blade = [(-0.836722, -0.25053406), (0.730244, 0.0272601), (-0.26426, 0.127864)]
    vv.body_m(ctx, m, blade, ROCKET_CREAM, r=5)
    vv.bar_m(ctx, m, [(-0.7, -0.18), (0.55, 0.02)], ROCKET_RED, 4)


def rocket_tire(ctx, w, h):
    vxparts.tire(ctx, w / 2, h / 2, w / 2 - 2, rim=st.STEEL, rim_accent=ROCKET_RED, knobs=14)


@vxgen.image("car-bubble-tire-front", 128, 128)
def rocket_tire_front(ctx, w, h):
    rocket_tire(ctx, w, h)


@vxgen.image("car-bubble-tire-back", 128, 128)
def rocket_tire_back(ctx, w, h):
    rocket_tire(ctx, w, h)


if __name__ == "__main__":
    vxgen.run()
