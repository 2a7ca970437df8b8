"""The chopper's and the snowmobile's in-run pictures.

The chopper: its body, tyres, fork pieces, seat back, the finial atop its
sissy bar and the chrome strips bent along its tubes.

Everything is drawn at 75 px per metre, so the code's draw offsets (in
these pixels) land each picture on its body: a body-local point (x, y) in
metres lies at the canvas point (w/2 - ox + 75 x, h/2 - oy + 75 y) from
the bottom-left, (ox, oy) being the picture's draw offset; cairo counts y
down, so it is drawn at h minus that. The fork top's picture is turned by
-40 degrees against its body, so its points are turned by +40 first.

The snowmobile's body is centred on its chassis at 90 px per metre; its
track runs over five small road wheels ("car-tank-tire", which the tank
shares) and is drawn by the game as a band around them, the ski comes from
gen/objects_attachments.py.

Both riders wear the bike rider's pictures (gen/bikes.py) at their sizes."""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

PPM = 75
CHOPPER_BLACK = st.rgb("2b2a30")
CHOPPER_PAINT = st.rgb("b0262d")
CHROME = st.STEEL


def _frame(w, h, offset, turn=0.0):
    """Body-local metres to cairo pixels for a picture with that offset."""
    ox, oy = offset
    c, s = math.cos(turn), math.sin(turn)

    def to_px(x, y):
        x, y = x * c - y * s, x * s + y * c
        return (w / 2 - ox + x * PPM, h - (h / 2 - oy + y * PPM))
    return to_px


@vxgen.image("bike-chopper-body", 256, 128)
def chopper_body(ctx, w, h):
    m = _frame(w, h, (-41.6, 22.4))
    rear = (-1.096, -0.273)  # the rear axle, body-local
    # Swingarm and the long exhaust out past the rear wheel; smoke leaves
    # at the pipe's end, (5, 75) from the bottom-left.
    vv.bar_m(ctx, m, [(-0.1, -0.25), (rear[0], rear[1] + 0.02)], st.GREY_DARK, 8)
    tip = (5, h - 75)
    vv.exhaust_tip(ctx, tip, m(-0.2, -0.2), 9)
    # Frame: down tube to the steering head, backbone under the tank.
    vv.bar_m(ctx, m, [(-0.7, 0.05), (0.1, -0.35), (0.95, 0.75)], CHOPPER_BLACK, 8)
    vv.bar_m(ctx, m, [(-0.9, 0.45), (0.95, 0.8)], CHOPPER_BLACK, 7)
    # V-twin engine.
    for dx, lean in ((-0.25, -0.35), (0.2, 0.35)):
        cx, cy = m(dx, 0.05)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(lean)
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, -12, -22, 24, 38, 6), st.body_grad(-22, 16, st.GREY),
                         width=3)
        for k in range(4):
            ctx.move_to(-12, -16 + k * 8)
            ctx.line_to(12, -16 + k * 8)
            st.stroke(ctx, st.GREY_DARK, 2)
        ctx.restore()
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-0.02, -0.22), 14), st.body_grad(0, 60, CHROME), width=3)
    # Teardrop tank, low seat and rear fender.
    vv.body_m(ctx, m, [(-0.15, 0.55), (0.25, 0.92), (0.85, 0.86), (0.9, 0.7), (0.3, 0.5)], CHOPPER_PAINT, r=10)
    seat = [(-1.05, 0.62), (-0.55, 0.35), (-0.1, 0.42), (-0.1, 0.55), (-0.6, 0.5), (-1.0, 0.75)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [m(*p) for p in seat], 8), st.body_grad(40, 70, CHOPPER_BLACK),
                     width=3)
    vv.body_m(ctx, m, [(-1.75, 0.1), (-1.45, 0.35), (-0.95, 0.45), (-0.9, 0.3), (-1.4, 0.15)], CHOPPER_PAINT, r=8)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.8, 0.18), 8, 7, 2), st.RED, width=2)
    # Foot peg where the rider's foot rests.
    px, py = m(0.39, 0.0)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, px - 9, py - 3, 18, 6, 3), CHROME, width=2)
    vv.hub(ctx, m, rear[0], rear[1] + 0.02, 6)


def _tire(ctx, w):
    vxparts.tire(ctx, w / 2, w / 2, w / 2 - 2, rim=CHROME, rim_accent=st.GREY_DARK, knobs=0)


@vxgen.image("bike-chopper-tire_front", 128, 128)
def chopper_tire_front(ctx, w, h):
    _tire(ctx, w)


@vxgen.image("bike-chopper-tire_back", 128, 128)
def chopper_tire_back(ctx, w, h):
    _tire(ctx, w)


@vxgen.image("bike-chopper-forktop", 75, 75)
def chopper_forktop(ctx, w, h):
    m = _frame(w, h, (-41.25, 41.25), math.radians(40))
    # Triple clamp, headlamp and the handlebar the rider holds.
    vv.bar_m(ctx, m, [(0.0, 0.35), (0.0, 1.25)], CHROME, 7)
    vv.bar_m(ctx, m, [(0.0, 1.2), (-0.1, 1.28), (-0.3, 1.32)], CHOPPER_BLACK, 5)
    cx, cy = m(0.0, 1.0)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - 8, cy - 6, 16, 12, 4), CHOPPER_BLACK, width=2)
    vv.lamp_m(ctx, m, 0.16, 0.85, 7)


@vxgen.image("bike-chopper-forkbottom", 15, 47)
def chopper_forkbottom(ctx, w, h):
    m = _frame(w, h, (0, -81.1267))
    # The slider's end around the axle.
    vv.bar_m(ctx, m, [(0.0, -0.78), (0.0, -1.28)], st.GREY, 8)
    vv.hub(ctx, m, 0.0, -1.3261, 4)


@vxgen.image("bike-chopper-seatback", 22, 133)
def chopper_seatback(ctx, w, h):
    m = _frame(w, h, (0, -58.263851))
    # The back pad low on the bar, the tube's root below it.
    vv.bar_m(ctx, m, [(0.0, -1.55), (0.0, -0.05)], CHROME, 6)
    pad = [(-0.12, -1.2), (0.12, -1.2), (0.12, -0.4), (-0.12, -0.4)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [m(*p) for p in pad], 5),
                     st.body_grad(0, h, CHOPPER_BLACK), width=2)


@vxgen.image("bike-chopper-seattubetop", 18, 23)
def chopper_seattubetop(ctx, w, h):
    m = _frame(w, h, (-5.150674, 95.00108))
    # The finial atop the flag pole.
    vv.bar_m(ctx, m, [(0.0, 1.12), (0.0, 1.3)], CHROME, 4)
    cx, cy = m(0.0, 1.33)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, 4), st.GOLD, width=2)


def _chrome_strip(ctx, w, h):
    """Bent along a tube: light in the middle, the same at both ends so it tiles."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.GREY_DARK), (0.3, CHROME), (0.5, st.WHITE), (0.7, CHROME),
                                   (1, st.GREY_DARK)]))
    ctx.fill()


@vxgen.image("bike-chopper-seattube", 64, 16)
def chopper_seattube(ctx, w, h):
    _chrome_strip(ctx, w, h)


@vxgen.image("bike-chopper-forktube", 64, 16)
def chopper_forktube(ctx, w, h):
    _chrome_strip(ctx, w, h)


SNOW_YELLOW = st.rgb("f2b705")


@vxgen.image("car-snowmobile-body", 512, 230)
def snowmobile_body(ctx, w, h):
    m = vv.metres(w, h, 90)
    # The ski's strut from under the hood down to the ski.
    vv.bar_m(ctx, m, [(1.55, -0.35), (2.05, -0.98)], st.GREY_DARK, 10)
    vv.bar_m(ctx, m, [(1.2, -0.4), (2.0, -0.95)], st.STEEL, 6)
    # The tunnel over the track, then the seat on it.
    vv.body_m(ctx, m, [(-2.25, 0.08), (0.6, 0.05), (0.55, -0.32), (-2.2, -0.2)], CHOPPER_BLACK, r=10)
    seat = [(-1.95, 0.34), (0.15, 0.34), (0.3, 0.14), (-1.95, 0.1)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [m(*p) for p in seat], 8),
                     st.body_grad(0, h, st.rgb("3a3742")), width=3)
    # Hood and nose, a stripe and the lamp.
    hood = [(0.15, -0.38), (2.25, -0.58), (2.5, -0.18), (1.7, 0.45), (0.8, 0.72), (0.2, 0.4)]
    vv.body_m(ctx, m, hood, SNOW_YELLOW, r=14)
    vv.stripe(ctx, *m(0.5, 0.0), m(2.1, -0.3)[0], CHOPPER_BLACK, 7)
    vv.lamp_m(ctx, m, 2.2, -0.15, 8)
    # Windscreen and the handlebar the rider holds.
    vv.glass_m(ctx, m, [(0.85, 0.7), (1.0, 1.12), (1.2, 1.15), (1.25, 0.55)])
    vv.bar_m(ctx, m, [(1.0, 0.62), (0.7, 1.0)], st.GREY_DARK, 7)
    gx, gy = m(0.7, 1.0)
    st.fill_outlined(ctx, lambda c: st.circle(c, gx, gy, 6), CHOPPER_BLACK, width=2)
    # Rear flap and tail lamp.
    vv.body_m(ctx, m, [(-2.3, 0.1), (-2.05, 0.1), (-2.05, -0.45), (-2.3, -0.5)], st.GREY_DARK, r=4, gloss=False)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.35, 0.2), 10, 8, 2), st.RED, width=2)


@vxgen.image("car-tank-tire", 128, 128)
def tank_tire(ctx, w, h):
    """A small road wheel: rubber rim, steel disc and bolts, so turning shows."""
    cx, cy = w / 2, h / 2
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, 60), st.rgrad(cx, cy, 30, 60, [(0, CHOPPER_BLACK),
                                                                                       (1, st.rgb("1b1a20"))]),
                     width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, 42), st.body_grad(cy - 42, cy + 42, st.GREY), width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, 14), st.GREY_DARK, width=2)
    for k in range(6):
        a = 2 * math.pi * k / 6
        st.circle(ctx, cx + 28 * math.cos(a), cy + 28 * math.sin(a), 4.5)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()


if __name__ == "__main__":
    vxgen.run()
