"""The electric car, the hot rod, the trophy truck and the big monster: the
vehicles whose roofs and cages come off.

Each picture is drawn in the body metres of the physics part it covers.
`frame(w, h, ppm, ox, oy)` maps body metres to cairo pixels for a picture
whose body origin lies at (ox, oy) counted from its bottom-left, y up: that
is the canvas centre shifted against the sprite's offset. So
  electric chassis: 256 x 128 at 75 px/m, drawn with offset (0, -40): origin (128, 104)
  electric roof:    256 x 128 at 90 px/m, offset (40, -10): origin (88, 74)
  hot rod chassis:  512 x 256 at 90 px/m, offset (-10, -25): origin (266, 153);
                    its side pipe ends at (208, 16)
  trophy chassis:   512 x 174 at 77 px/m, no offset
  big monster:      512 x 256 at 85 px/m, offset (0, -65): origin (256, 193);
                    the struts are fixed at (63, 70) and (421.5, 70)
  roll cage:        256 x 256 at 95 px/m, no offset
"""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

TEAL = st.rgb("2ec4b6")
HOTROD = st.rgb("c0262b")
TROPHY = st.WHITE
THARN = st.PURPLE
GLOW = st.rgb("32c8ff")


def frame(w, h, ppm, ox, oy):
    """Body metres (y up) to pixels, body origin at (ox, oy) from the bottom-left."""
    return lambda x, y: (ox + x * ppm, h - oy - y * ppm)


def _bolt(ctx, x, y, s):
    pts = [(x + 0.3 * s, y - s), (x - 0.6 * s, y + 0.2 * s), (x, y + 0.2 * s), (x - 0.3 * s, y + s),
           (x + 0.6 * s, y - 0.2 * s), (x, y - 0.2 * s)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.GOLD_LIGHT, line=st.GOLD_DARK, width=2)


# ---- electric car -------------------------------------------------------

@vxgen.image("car-electric-chassis", 256, 128)
def electric_chassis(ctx, w, h):
    m = frame(w, h, 75, 128, 104)
    shell = [(-1.33, -0.8), (1.33, -0.8), (1.72, -0.32), (1.5, 0.16), (-1.66, 0.3), (-1.72, -0.3)]
    vv.body_m(ctx, m, shell, TEAL, r=14)
    for x in (-1.35, 1.2):
        vv.wheel_arch(ctx, m, x, -1.0, 0.62, 75, st.GREY_DARK)
    vv.stripe(ctx, *m(-1.6, -0.2), m(1.55, -0.2)[0], st.WHITE, 5)
    _bolt(ctx, *m(-0.05, -0.45), 14)
    vv.lamp_m(ctx, m, 1.5, -0.1, 6, st.rgb("bff4ff"))
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.76, -0.05), 7, 10, 2), st.RED, width=2)


@vxgen.image("car-electric-roof", 256, 128)
def electric_roof(ctx, w, h):
    m = frame(w, h, 90, 88, 74)
    shell = [(-0.8, -0.6), (1.5, -0.6), (0.9, 0.1), (-0.3, 0.4), (-0.65, 0.4)]
    vv.body_m(ctx, m, shell, st.lighter(TEAL, 0.15), r=16)
    vv.glass_m(ctx, m, [(-0.6, -0.52), (1.2, -0.52), (0.78, 0.02), (-0.25, 0.3), (-0.55, 0.3)], 10)
    vv.bar_m(ctx, m, [(0.3, -0.55), (0.25, 0.18)], st.outline_of(TEAL), 4)


@vxgen.image("car-electric-engine", 128, 128)
def electric_engine(ctx, w, h):
    # A wheel motor: a finned drum with its vent at (32, 22).
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 14, 30, 100, 70, 18), st.body_grad(30, 100, st.GREY_DARK),
                     width=4)
    for k in range(6):
        x = 26 + k * 15
        ctx.move_to(x, 36)
        ctx.line_to(x, 94)
        st.stroke(ctx, st.lighter(st.GREY_DARK, 0.25), 4, cap=st.BUTT)
    st.fill_outlined(ctx, lambda c: st.circle(c, 64, 65, 22), st.body_grad(43, 87, TEAL), width=3)
    _bolt(ctx, 64, 65, 14)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 22, 98, 20, 14, 4), st.STEEL, width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 32, 106, 6, 3), st.INK, width=1)


@vxgen.image("car-electric-tire", 128, 128)
def electric_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 59.5, rim=st.WHITE, rim_accent=TEAL, knobs=12)


@vxgen.image("circle-64", 64, 64)
def circle_hard(ctx, w, h):
    st.circle(ctx, 32, 32, 31)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()


@vxgen.image("circle-64-soft", 64, 64)
def circle_soft(ctx, w, h):
    st.circle(ctx, 32, 32, 32)
    ctx.set_source(st.rgrad(32, 32, 0, 32, [(0, (1, 1, 1, 1)), (0.45, (1, 1, 1, 0.55)), (1, (1, 1, 1, 0))]))
    ctx.fill()


# ---- hot rod ------------------------------------------------------------

HOTROD_EXHAUST = (208, 256 - 16)


@vxgen.image("car-hotrod-chassis", 512, 256)
def hotrod_chassis(ctx, w, h):
    m = frame(w, h, 90, 266, 153)
    # Axle arms from the body down to both hubs.
    vv.bar_m(ctx, m, [(-1.6, -1.1), (-2.2, -1.4)], st.GREY_DARK, 8)
    vv.bar_m(ctx, m, [(1.6, -1.0), (2.3, -1.4)], st.GREY_DARK, 8)
    # The body rises above the floor pan: rear deck, the cabin's doors up to
    # the roof, and the long bonnet under the motor.
    shell = [(-1.85, -1.25), (1.76, -1.15), (2.2, -0.72), (2.25, -0.48), (1.6, -0.36), (0.45, -0.3), (0.4, 0.22),
             (-1.35, 0.22), (-1.45, -0.15), (-2.35, -0.3), (-2.45, -0.5), (-2.4, -0.62)]
    vv.body_m(ctx, m, shell, HOTROD, r=10)
    ctx.save()
    vv.smooth_polygon(ctx, [m(*p) for p in shell], 10)
    ctx.clip()
    for k in range(4):
        y = -0.45 - k * 0.13
        ctx.move_to(*m(2.25, y))
        ctx.curve_to(*m(1.5, y + 0.1), *m(1.1, y - 0.2), *m(0.45 + k * 0.12, y - 0.02))
        st.stroke(ctx, st.GOLD if k % 2 else st.ORANGE, 7)
    ctx.restore()
    # Door line and handle, grille, lamps.
    vv.bar_m(ctx, m, [(0.3, 0.15), (0.3, -1.1)], st.outline_of(HOTROD), 3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(0.05, -0.05), 18, 6, 3), st.STEEL, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(2.1, -0.5), 14, 40, 4), st.STEEL, width=3)
    vv.lamp_m(ctx, m, 2.3, -0.45, 9)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.5, -0.3), 8, 14, 2), st.RED, width=2)
    vv.hub(ctx, m, -2.2, -1.4, 7)
    vv.hub(ctx, m, 2.3, -1.4, 7)
    # Side pipe from under the engine back to its open end.
    vv.exhaust_tip(ctx, HOTROD_EXHAUST, m(1.2, -1.45), 12)


@vxgen.image("car-hotrod-roof", 256, 128)
def hotrod_roof(ctx, w, h):
    _hotrod_roof(ctx, w, h, dented=False)


@vxgen.image("car-hotrod-roof-broken", 256, 128)
def hotrod_roof_broken(ctx, w, h):
    _hotrod_roof(ctx, w, h, dented=True)


def _hotrod_roof(ctx, w, h, dented):
    m = frame(w, h, 90, 128, 64)
    top = 0.7 if not dented else 0.52
    shell = [(-1.3, -0.6), (1.2, -0.6), (0.9, 0.4), (-0.4, top), (-0.95, 0.7 if not dented else 0.6)]
    vv.body_m(ctx, m, shell, st.darker(HOTROD, 0.1), r=12)
    vv.glass_m(ctx, m, [(-0.1, -0.5), (0.98, -0.5), (0.74, 0.3), (-0.1, 0.42 if not dented else 0.3)], 8)
    vv.glass_m(ctx, m, [(-1.05, -0.2), (-0.3, -0.2), (-0.3, 0.42 if not dented else 0.3), (-0.85, 0.45)], 8)
    if dented:
        # A crumpled top, cracks in the glass and scraped paint.
        for a, b in (((-0.5, top - 0.02), (-0.2, 0.2)), ((-0.2, 0.2), (0.3, 0.05)), ((0.3, 0.05), (0.1, -0.3)),
                     ((0.6, 0.2), (0.4, -0.1))):
            ctx.move_to(*m(*a))
            ctx.line_to(*m(*b))
            st.stroke(ctx, st.alpha(st.WHITE, 0.85), 2.5)
        for x in (-0.7, 0.0, 0.7):
            ctx.move_to(*m(x - 0.15, -0.55))
            ctx.line_to(*m(x + 0.15, -0.45))
            st.stroke(ctx, st.alpha(st.INK, 0.6), 3)


@vxgen.image("car-hotrod-motor", 256, 256)
def hotrod_motor(ctx, w, h):
    # A chrome V8 with a blower standing up through the bonnet, drawn for a
    # block of about 250 x 100 px at level 1.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 8, 132, 240, 96, 14), st.body_grad(132, 228, st.GREY_DARK),
                     width=5)
    for k in range(4):
        st.fill_outlined(ctx, lambda c, k=k: st.rounded_rect(c, 30 + k * 52, 150, 40, 22, 6), st.STEEL, width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 50, 84, 156, 56, 12), st.body_grad(84, 140, st.STEEL), width=4)
    for k in range(7):
        ctx.move_to(64 + k * 21, 90)
        ctx.line_to(64 + k * 21, 134)
        st.stroke(ctx, st.darker(st.STEEL, 0.3), 3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 84, 40, 88, 48, 10), st.body_grad(40, 88, st.RED), width=4)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 96, 24, 64, 20, 8), st.STEEL, width=3)


@vxgen.image("car-hotrod-tire", 128, 128)
def hotrod_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 59.5, rim=st.RED, rim_accent=st.STEEL, knobs=10)


# ---- trophy truck -------------------------------------------------------

TROPHY_PPM = 77


@vxgen.image("car-trophytruck-chassis", 512, 174)
def trophy_chassis(ctx, w, h):
    m = frame(w, h, TROPHY_PPM, 256, 87)
    shell = [(-1.25, -0.65), (0.5, -0.6), (2.375, -0.2), (2.375, 0.15), (-0.625, 0.5), (-2.75, 0.3), (-3.0, -0.6)]
    # Long-travel shocks from the body down towards the hubs.
    for x in (-1.75, 1.85):
        vv.bar_m(ctx, m, [(x, -0.4), (x + (0.15 if x > 0 else -0.15), -1.05)], st.GOLD, 7)
    vv.body_m(ctx, m, shell, TROPHY, r=14)
    for x0, x1 in ((-2.85, -1.3), (1.35, 2.37)):
        flare = [(x0, -0.55), (x0 + 0.15, -0.78), (x1 - 0.15, -0.78), (x1, -0.5)]
        vv.body_m(ctx, m, flare, st.GREY_DARK, r=8, gloss=False)
    vv.stripe(ctx, *m(-2.8, -0.15), m(2.3, -0.15)[0], st.BLUE, 10)
    vv.stripe(ctx, *m(-2.8, -0.3), m(2.2, -0.3)[0], st.RED, 5)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-1.6, 0.05), 17), st.WHITE, width=3)
    st.text(ctx, "7", *m(-1.6, 0.05), 20, fill=st.INK, outline=None)
    vv.lamp_m(ctx, m, 2.3, -0.02, 7)
    for x in (-0.2, 0.15):
        vv.lamp_m(ctx, m, x, 0.42, 6, st.ORANGE)
    # Spare tyre in the bed.
    vxparts.tire(ctx, *m(-2.15, 0.5), 22, rim=st.STEEL, knobs=10)


@vxgen.image("car-trophytruck-roof", 180, 133)
def trophy_roof(ctx, w, h):
    m = frame(w, h, TROPHY_PPM, 90, 66.5)
    shell = [(-1.1, -0.8), (1.12, -0.8), (0.3, 0.8), (-0.9, 0.8)]
    vv.body_m(ctx, m, shell, TROPHY, r=12)
    vv.glass_m(ctx, m, [(-0.95, -0.7), (0.9, -0.7), (0.24, 0.62), (-0.78, 0.62)], 8)
    vv.bar_m(ctx, m, [(-0.2, -0.75), (-0.25, 0.7)], st.GREY, 3)
    vv.stripe(ctx, *m(-0.9, 0.72), m(0.28, 0.72)[0], st.BLUE, 5)


@vxgen.image("car-trophytruck-suspension", 286, 108)
def trophy_swing_arm(ctx, w, h):
    # The rear trailing arm: hub eye on the left (the wheel), pivot on the right.
    vv.bar(ctx, [(28, 54), (140, 36), (258, 50)], st.GREY_DARK, 14)
    vv.bar(ctx, [(28, 54), (140, 72), (258, 58)], st.GREY_DARK, 10)
    st.fill_outlined(ctx, lambda c: st.circle(c, 28, 54, 22), st.STEEL, width=4)
    st.fill_outlined(ctx, lambda c: st.circle(c, 258, 54, 14), st.STEEL, width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 120, 30, 40, 48, 8), st.ORANGE, width=3)


@vxgen.image("car-trophytruck-tire", 128, 128)
def trophy_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 51.2, rim=st.GREY_DARK, rim_accent=st.BLUE, knobs=16)


# ---- big monster --------------------------------------------------------

THARN_PPM = 85


@vxgen.image("car-bigtharn", 512, 256)
def bigtharn(ctx, w, h):
    m = frame(w, h, THARN_PPM, 256, 193)
    shell = [(-2.7, -1.25), (2.3, -1.25), (2.3, -0.275), (1.8, 0.05), (-2.2, 0.05), (-2.7, -0.275)]
    vv.body_m(ctx, m, shell, THARN, r=16)
    # Heavy bumper, side skirt, and the struts' top mounts.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(2.15, -0.6), 26, 40, 6), st.GREY_DARK, width=3)
    vv.stripe(ctx, *m(-2.55, -0.75), m(2.1, -0.75)[0], st.GOLD, 8)
    for x in (-2.05, 0.0, 1.5):
        st.fill_outlined(ctx, lambda c, x=x: st.polygon(c, [m(x, -0.95), m(x + 0.25, -0.6), m(x + 0.5, -0.95)]),
                         st.STEEL, width=3)
    for px in (63, 421.5):
        st.fill_outlined(ctx, lambda c, px=px: st.circle(c, px, 256 - 70 - 40, 11), st.GREY_DARK, width=3)
    vv.lamp_m(ctx, m, 2.22, -0.4, 9)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.76, -0.4), 9, 16, 3), st.RED, width=2)


def _cage(ctx, w, h, dents):
    m = frame(w, h, 95, 128, 128)
    # Tube outline after the dents: the top pushed down, the hoops bent. The
    # legs reach into the body, which is drawn over them.
    sag = 0.12 * dents
    lean = 0.08 * dents
    hoop = [(-1.2, -0.45), (-1.2, -0.2), (-0.84 + lean, 1.05 - sag), (-0.4 + lean, 1.22 - sag * 1.4),
            (0.7 + lean * 0.5, 0.88 - sag), (1.15, -0.2), (1.15, -0.45)]
    colour = THARN if dents < 2 else st.darker(THARN, 0.2)
    vv.bar_m(ctx, m, [(-0.3, -0.45), (-0.3 + lean * 0.5, 1.2 - sag * 1.4)], st.GREY_DARK, 9)
    vv.bar_m(ctx, m, [(-1.1, 0.05), (1.05, 0.05)], st.GREY_DARK, 8)
    vv.bar_m(ctx, m, hoop, colour, 12)
    for x in (-0.3, 0.1):
        vv.lamp_m(ctx, m, x + lean, 1.28 - sag * 1.4 + (x + 0.3) * -0.25, 7, st.GOLD_LIGHT)
    if dents:
        for k in range(2 + 2 * dents):
            x = -0.9 + k * 0.45
            ctx.move_to(*m(x, 0.9 - sag - (k % 2) * 0.3))
            ctx.line_to(*m(x + 0.12, 0.75 - sag - (k % 2) * 0.3))
            st.stroke(ctx, st.alpha(st.WHITE, 0.8), 3)


@vxgen.image("car-bigtharn-cage0", 256, 256)
def cage0(ctx, w, h):
    _cage(ctx, w, h, 0)


@vxgen.image("car-bigtharn-cage1", 256, 256)
def cage1(ctx, w, h):
    _cage(ctx, w, h, 1)


@vxgen.image("car-bigtharn-cage2", 256, 256)
def cage2(ctx, w, h):
    _cage(ctx, w, h, 2)


@vxgen.image("car-bigtharn-suspension", 32, 96)
def bigtharn_strut(ctx, w, h):
    # A coil-over: body above, chrome shaft below, coil around both.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 9, 2, 14, 52, 5), st.body_grad(2, 54, st.GREY_DARK), width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 12, 50, 8, 44, 3), st.STEEL, width=2)
    for k in range(8):
        y = 10 + k * 9
        ctx.move_to(4, y)
        ctx.line_to(28, y + 5)
        st.stroke(ctx, st.GOLD, 4)


@vxgen.image("car-bigtharn-tire", 256, 256)
def bigtharn_tire(ctx, w, h):
    vxparts.tire(ctx, 128, 128, 119, rim=st.GREY_DARK, rim_accent=st.GOLD, knobs=18)
    # Open windows in the rim between the spokes: the struts show through.
    for k in range(5):
        a = -math.pi / 2 + 2 * math.pi * k / 5 + math.pi / 5
        cx, cy = 128 + math.cos(a) * 119 * 0.36, 128 + math.sin(a) * 119 * 0.36
        ctx.save()
        st.circle(ctx, cx, cy, 119 * 0.14)
        ctx.set_operator(st.cairo.OPERATOR_CLEAR)
        ctx.fill()
        ctx.restore()
        st.circle(ctx, cx, cy, 119 * 0.14)
        st.stroke(ctx, st.darker(st.GREY_DARK, 0.4), 4)


# The low resolution tier draws the bodies at half size; the code halves
# their offsets and the strut points to match.
for _name, _draw, _w, _h in (("car-electric-chassis", electric_chassis, 256, 128),
                             ("car-hotrod-chassis", hotrod_chassis, 512, 256),
                             ("car-bigtharn", bigtharn, 512, 256)):
    vxgen.image("lowres-" + _name, _w // 2, _h // 2)(
        lambda ctx, w, h, draw=_draw, fw=_w, fh=_h: (ctx.scale(0.5, 0.5), draw(ctx, fw, fh)))


if __name__ == "__main__":
    vxgen.run()
