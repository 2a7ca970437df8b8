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


# lowrider
#
#   chassis:      512 x 128 at 66 px/m; the sprite's image offset (-9, 48)
#                 puts the canvas centre at (-0.136, 0.727) of the chassis
#                 body, whose wheels hang at (-2.05, -0.25) and (2.2, -0.25)
#                 (radius 0.55); the driver sits at (-0.35, 0.4) and his leg
#                 is drawn at (316, 55) from the bottom-left
#   back:         512 x 112 at 84 px/m, offset (-8, 24): the far side seen
#                 through the open top, drawn behind the driver and tyres
#   shaft:        120 x 48 at 85 px/m, the swing arm from pivot to axle
#   pistons:      bottom 96 x 21 (stretched from axle to strut anchor), top
#                 39 x 27, the cap at the chassis
#   gauge:        the stick 64 x 512 for 5.26 m, ticks counted from its
#                 bottom; the arrow and the line are white (tinted in code),
#                 the line tiles along x

LOW_PURPLE = st.rgb("7a2fc4")
LOW_CANDY = st.rgb("b04fe0")
LOW_TRIM = st.rgb("e9eef5")
LOW_SEAT = st.rgb("e8413c")
LOW_PPM = 66
LOW_BACK_PPM = 84
LOW_CENTRE = (-9.0 / LOW_PPM, 48.0 / LOW_PPM)
LOW_BACK_CENTRE = (-8.0 / LOW_BACK_PPM, 24.0 / LOW_BACK_PPM)
STICK_METRES = 5.261539


def _in_body(w, h, ppm, centre):
    """Chassis-body metres to pixels of a picture whose centre sits at `centre`."""
    m = vv.metres(w, h, ppm)
    return lambda x, y: m(x - centre[0], y - centre[1])


def _chrome(ctx, pts, width):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    st.stroke(ctx, st.INK, width + 5)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    st.stroke(ctx, LOW_TRIM, width)


@vxgen.image("car-lowrider-chassis", 512, 128)
def lowrider_chassis(ctx, w, h):
    """A long convertible on the ground: candy paint, gold pinstripes, chrome
    bumpers and side trim, deep arches for the struts, the driver seen over
    the door."""
    b = _in_body(w, h, LOW_PPM, LOW_CENTRE)
    hull = [(-3.5, 0.1), (-3.5, 0.62), (-3.2, 0.86), (-1.9, 0.84), (-1.6, 0.76), (0.55, 0.76),
            (0.95, 0.84), (3.2, 0.74), (3.55, 0.55), (3.55, 0.12), (3.3, -0.02), (-3.3, -0.02)]
    vv.body_m(ctx, b, hull, LOW_CANDY, r=14)
    # The deck behind the seat and the long hood, a shade darker on top.
    for pts in ([(-3.3, 0.84), (-1.95, 0.82), (-1.75, 0.74), (-3.3, 0.7)],
                [(1.0, 0.82), (3.15, 0.72), (3.1, 0.62), (1.05, 0.7)]):
        st.fill_outlined(ctx, lambda c, p=pts: vv.smooth_polygon(c, [b(*q) for q in p], 6),
                         st.alpha(LOW_PURPLE, 0.6), line=st.alpha(st.INK, 0.0), width=1)
    # The windshield frame, raked back over the driver.
    vv.glass_m(ctx, b, [(0.62, 0.8), (0.9, 0.8), (0.45, 1.45), (0.3, 1.45)], 4)
    _chrome(ctx, [b(0.9, 0.8), b(0.42, 1.48)], 4)
    # Gold pinstripe flames along the side, the chrome trim below them.
    for k in range(4):
        x0 = 1.2 + k * 0.55
        ctx.move_to(*b(3.3, 0.3 + 0.06 * k))
        ctx.curve_to(*b(x0 + 0.6, 0.5 + 0.05 * k), *b(x0 + 0.3, 0.15), *b(x0 - 0.4, 0.38 + 0.04 * k))
        st.stroke(ctx, st.GOLD, 3)
    _chrome(ctx, [b(-3.3, 0.3), b(3.4, 0.3)], 4)
    # Deep wheel arches: the chrome struts show inside them as the car hops.
    for x in (-2.05, 2.2):
        vv.wheel_arch(ctx, b, x, -0.08, 0.78, LOW_PPM, st.GREY_DARK)
    # Bumpers, lamps and the badge on the door.
    for pts in ([(-3.65, 0.05), (-3.65, 0.32), (-3.35, 0.32), (-3.35, 0.05)],
                [(3.45, 0.05), (3.45, 0.32), (3.72, 0.3), (3.72, 0.07)]):
        st.fill_outlined(ctx, lambda c, p=pts: vv.smooth_polygon(c, [b(*q) for q in p], 8),
                         st.body_grad(b(0, 0.32)[1], b(0, 0.05)[1], LOW_TRIM), width=3)
    vv.lamp_m(ctx, b, 3.45, 0.52, 8)
    vv.lamp_m(ctx, b, -3.45, 0.52, 7, colour=st.RED)
    st.fill_outlined(ctx, lambda c: st.star(c, *b(-0.7, 0.5), 11, 5), st.GOLD, width=2)


@vxgen.image("car-lowrider-chassis_back", 512, 112)
def lowrider_chassis_back(ctx, w, h):
    """What shows through the open top and under the body: the far door's
    rolled padding, the tufted bench behind the driver, the frame rail."""
    b = _in_body(w, h, LOW_BACK_PPM, LOW_BACK_CENTRE)
    vv.bar_m(ctx, b, [(-2.9, 0.05), (2.8, 0.05)], st.GREY_DARK, 12)
    # The dark wells behind the arches, the struts' chrome bright against them.
    for x in (-2.05, 2.2):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, *b(x, -0.08), 0.76 * LOW_BACK_PPM),
                         st.rgrad(*b(x, 0.2), 4, 0.8 * LOW_BACK_PPM, [(0, st.rgb("4a3a5e")), (1, st.rgb("1d1a2b"))]),
                         width=2)
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [b(-1.75, 0.5), b(0.75, 0.5), b(0.75, 0.9),
                                                          b(-1.75, 0.9)], 10),
                     st.body_grad(b(0, 0.9)[1], b(0, 0.5)[1], st.darker(LOW_PURPLE, 0.2)), width=3)
    seat = [(-1.15, 0.35), (-0.6, 0.35), (-0.62, 0.95), (-1.1, 0.95)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [b(*p) for p in seat], 12),
                     st.body_grad(b(0, 0.95)[1], b(0, 0.35)[1], LOW_SEAT), width=3)
    for y in (0.5, 0.65, 0.8):
        st.fill_outlined(ctx, lambda c, y=y: st.circle(c, *b(-0.87, y), 3), LOW_TRIM, width=1)


@vxgen.image("car-lowrider-tire", 128, 128)
def lowrider_tire(ctx, w, h):
    """A thin whitewall tyre on gold wire spokes with a chrome spinner; one
    spinner blade is red so the turning shows."""
    cx, cy, r = w / 2, h / 2, 62
    rubber = st.rgb("23222a")
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), rubber, width=4)
    st.circle(ctx, cx, cy, r * 0.8)
    st.stroke(ctx, st.WHITE, r * 0.16)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.68),
                     st.rgrad(cx, cy, 0, r * 0.68, [(0, st.GOLD_LIGHT), (0.7, st.GOLD), (1, st.GOLD_DARK)]),
                     line=st.darker(st.GOLD_DARK, 0.3), width=3)
    for k in range(24):
        a = 2 * math.pi * k / 24
        ctx.move_to(cx + math.cos(a) * r * 0.14, cy + math.sin(a) * r * 0.14)
        ctx.line_to(cx + math.cos(a + 0.5) * r * 0.64, cy + math.sin(a + 0.5) * r * 0.64)
        st.stroke(ctx, st.lighter(st.GOLD_LIGHT, 0.4), 1.6)
    for k in range(3):
        a = -math.pi / 2 + 2 * math.pi * k / 3
        colour = st.RED if k == 0 else LOW_TRIM
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * r * 0.42, cy + math.sin(a) * r * 0.42)
        st.stroke(ctx, st.INK, 13)
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * r * 0.42, cy + math.sin(a) * r * 0.42)
        st.stroke(ctx, colour, 8)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.16), LOW_TRIM, width=3)


@vxgen.image("car-lowrider-shaft", 120, 48)
def lowrider_shaft(ctx, w, h):
    """The chrome swing arm with a bushing at each end."""
    y = h / 2
    _chrome(ctx, [(14, y), (w - 14, y)], 12)
    for x in (14, w - 14):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, y, 11), st.GREY_DARK, width=3)
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, y, 4), LOW_TRIM, width=1)


@vxgen.image("car-lowrider-piston_bottom", 96, 21)
def lowrider_piston_bottom(ctx, w, h):
    """The strut's barrel, drawn along its whole length: it is stretched
    from the axle to the chassis anchor."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 3, w - 4, h - 6, 5),
                     st.vgrad(3, h - 3, [(0, st.WHITE), (0.45, LOW_TRIM), (1, st.GREY)]), width=2)
    for x in range(14, w - 10, 9):
        ctx.move_to(x, 4)
        ctx.line_to(x - 4, h - 4)
        st.stroke(ctx, st.RED, 2.5)


@vxgen.image("car-lowrider-piston_top", 39, 27)
def lowrider_piston_top(ctx, w, h):
    """The cylinder's cap at the chassis, with its hose fitting."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 3, 4, w - 6, h - 8, 6),
                     st.vgrad(4, h - 4, [(0, st.GOLD_LIGHT), (1, st.GOLD_DARK)]), width=2.5)
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h / 2, 4), st.GREY_DARK, width=1.5)


@vxgen.image("car-lowrider-measure", 64, 512)
def lowrider_measure(ctx, w, h):
    """A striped measuring pole standing on its foot: a tick every 10 cm,
    a long one every half metre, the metres numbered from the bottom."""
    ppm = h / STICK_METRES
    x0, x1 = 18, w - 18
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x0, 4, x1 - x0, h - 8, 6), st.CREAM, width=3)
    for k in range(int(STICK_METRES) + 1):
        if k % 2 == 1:
            y_top, y_bottom = h - (k + 1) * ppm, h - k * ppm
            ctx.rectangle(x0 + 2, max(6, y_top), x1 - x0 - 4, min(h - 6, y_bottom) - max(6, y_top))
            ctx.set_source_rgba(*st.alpha(st.RED, 0.85))
            ctx.fill()
    for cm in range(0, int(STICK_METRES * 100) + 1, 10):
        y = h - cm / 100.0 * ppm
        long_tick = cm % 50 == 0
        ctx.move_to(x0, y)
        ctx.line_to(x0 + (14 if long_tick else 7), y)
        st.stroke(ctx, st.INK, 3 if long_tick else 1.5, cap=st.BUTT)
    for k in range(1, int(STICK_METRES) + 1):
        st.text(ctx, str(k), w / 2 + 4, h - k * ppm + 12, 16, fill=st.WHITE)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 6, h - 10, w - 12, 8, 3), st.GREY_DARK, width=2)


@vxgen.image("car-lowrider-measure_arrow", 32, 32)
def lowrider_measure_arrow(ctx, w, h):
    """White, pointing left at the stick; the car tints it."""
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(3, h / 2), (w - 4, 4), (w - 4, h - 4)]), st.WHITE,
                     line=st.GREY, width=2)


@vxgen.image("car-lowrider-measure_line", 64, 4)
def lowrider_measure_line(ctx, w, h):
    """White dashes that meet across the edges, so the line tiles."""
    for x in range(0, w, 16):
        ctx.rectangle(x, 0, 10, h)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()


if __name__ == "__main__":
    vxgen.run()
