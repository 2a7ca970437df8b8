"""The fire truck: a long red engine with a crew cab, locker doors along its
side, a ladder on the roof with a rescue cage at its end, a firefighter in
the cage and a hose hanging at the side.

Every picture is drawn in the body metres of the physics body it covers,
through `vxvehicle.metres` (origin at the canvas centre, y up); a point
(x, y) counted from the bottom-left lies at (x, h - y) in cairo.
  body:    512 x 256 at 65 px/m, drawn for the sprite's offset (-40, 60):
           the chassis origin lies at (296, 68) from the bottom-left; the
           wheels at (-2.6, -1.0) and (1.2, -1.0), the fenders at (130, 40)
           and (374, 40), the lamp's beam at (380, 165), the exhaust at
           (5, 130)
  ladder:  512 x 216 at 110 px/m, drawn for its offset (20, 0): the hinge
           at x -1.75, the cage's hinge at x 2.5 of the ladder's body
  cage:    128 x 128 at 85 px/m (a box of 1.2 m)
  hose:    links 0.3 m apart, drawn 0.345 m long (part 3: 0.445 m) with
           round ends, so they overlap at every bend
"""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

PPM = 65
# The draw offset moves the picture left and up of the chassis origin, so
# the origin lies this far right of and below the picture's centre.
ORIGIN_SHIFT = (40, 60)
FIRE_RED = st.rgb("d8261e")
LOCKER = st.rgb("b81d17")
CHROME = st.rgb("dfe5ec")
HELMET = st.rgb("ffc21a")
COAT = st.rgb("c8a25c")
REFLECT = st.rgb("f4ff5a")
SKIN = st.rgb("ffc79a")
WHEELS = (-2.6, 1.2)


def _body_metres(w, h):
    """Body metres of the chassis for the picture drawn with its offset."""
    centre = vv.metres(w, h, PPM)
    return lambda x, y: (centre(x, y)[0] + ORIGIN_SHIFT[0], centre(x, y)[1] + ORIGIN_SHIFT[1])


def _box(ctx, m, x0, y0, x1, y1, fill, r=6, width=3):
    px0, py0 = m(x0, y1)
    px1, py1 = m(x1, y0)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, px0, py0, px1 - px0, py1 - py0, r), fill, width=width)


def _truck(ctx, w, h):
    m = _body_metres(w, h)
    # The exhaust stack up the back, its open end at (5, 130).
    tip = (5, h - 130)
    vv.exhaust_tip(ctx, tip, (m(-3.95, 0.95)[0], tip[1]), 10)
    # The long body: lockers behind, the crew cab in front, one hull.
    hull = [(-3.95, 1.05), (-3.95, -0.7), (-3.4, -0.85), (2.3, -0.85), (2.95, -0.45), (2.95, 0.35),
            (2.55, 1.2), (1.55, 1.35), (0.55, 1.35), (0.55, 1.05)]
    vv.body_m(ctx, m, hull, FIRE_RED, r=12)
    # Locker doors with their roller shutters.
    for x0, x1 in ((-3.75, -2.05), (-1.75, -0.1)):
        _box(ctx, m, x0, -0.2, x1, 0.9, LOCKER, r=8)
        for k in range(1, 6):
            y = -0.2 + k * 0.18
            vv.bar_m(ctx, m, [(x0 + 0.08, y), (x1 - 0.08, y)], st.darker(LOCKER, 0.25), 2)
        _box(ctx, m, (x0 + x1) / 2 - 0.12, -0.12, (x0 + x1) / 2 + 0.12, -0.02, CHROME, r=3, width=2)
    # The crew cab: door, windows, the driver's seat behind the front glass.
    vv.glass_m(ctx, m, [(1.6, 1.2), (2.45, 1.1), (2.75, 0.45), (1.6, 0.45)], 8)
    vv.glass_m(ctx, m, [(0.7, 1.2), (1.4, 1.2), (1.4, 0.55), (0.7, 0.55)], 8)
    ctx.move_to(*m(1.5, 1.3))
    ctx.line_to(*m(1.5, -0.55))
    st.stroke(ctx, st.darker(FIRE_RED, 0.35), 3)
    # The white band and the chrome bumper and trim.
    vv.stripe(ctx, *m(-3.9, 0.05), m(2.9, 0.05)[0], st.WHITE, 10)
    vv.stripe(ctx, *m(-3.9, -0.08), m(2.9, -0.08)[0], st.GOLD, 4)
    _box(ctx, m, 2.55, -0.8, 3.05, -0.5, CHROME, r=5)
    _box(ctx, m, -4.05, -0.8, -3.7, -0.55, CHROME, r=5)
    vv.lamp_m(ctx, m, 2.85, 0.05, 9)
    vv.lamp_m(ctx, m, -3.85, 0.45, 7, st.RED)
    # The roof deck and the ladder's turntable at the back.
    _box(ctx, m, -3.95, 1.0, 0.45, 1.15, st.GREY_DARK, r=4)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-3.55, 1.8), 0.18 * PPM), CHROME, width=3)
    vv.bar_m(ctx, m, [(-3.55, 1.1), (-3.55, 1.75)], st.GREY_DARK, 12)
    vv.bar_m(ctx, m, [(-3.85, 1.15), (-3.25, 1.15)], st.GREY_DARK, 8)
    # A hose reel's drum where the hose hangs out.
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-1.6, 0.4), 0.16 * PPM), st.GREY_DARK, width=3)
    for x in WHEELS:
        vv.wheel_arch(ctx, m, x, -1.0, 0.9, PPM, st.GREY_DARK)


@vxgen.image("car-firetruck", 512, 256)
def firetruck(ctx, w, h):
    _truck(ctx, w, h)


# The low-resolution tier's picture on the mud pool: the same at half size;
# the code halves the offsets and the points to match.
vxgen.image("lowres-car-firetruck", 256, 128)(lambda ctx, w, h: (ctx.scale(0.5, 0.5), _truck(ctx, 512, 256)))


@vxgen.image("car-firetruck-fender", 160, 96)
def fender(ctx, w, h):
    """A chrome-edged red arch over the wheel, whose centre lies 0.57 m
    (37 px) below the fender's."""
    cx, cy = w / 2, h / 2 + 37
    ctx.new_path()
    ctx.arc(cx, cy, 66, math.pi * 1.05, math.pi * 1.95)
    st.stroke(ctx, st.INK, 20)
    ctx.new_path()
    ctx.arc(cx, cy, 66, math.pi * 1.05, math.pi * 1.95)
    st.stroke(ctx, FIRE_RED, 14)
    ctx.new_path()
    ctx.arc(cx, cy, 60, math.pi * 1.08, math.pi * 1.92)
    st.stroke(ctx, CHROME, 3)


@vxgen.image("car-firetruck-lamp", 64, 64)
def lamp(ctx, w, h):
    """The warning lamp: a red dome on a chrome foot (0.71 m square)."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 10, 42, 44, 12, 4), CHROME, width=3)
    dome = lambda c: st.ellipse(c, w / 2, 40, 18, 20)
    st.fill_outlined(ctx, dome, st.rgrad(w / 2 - 5, 30, 2, 22, [(0, st.rgb("ffb0a0")), (1, st.RED)]), width=3)
    st.gloss(ctx, dome, 20, 40, 0.4)


@vxgen.image("car-firetruck-ladder", 512, 216)
def ladder(ctx, w, h):
    """Two chrome rails with rungs, from just behind the hinge to the cage."""
    centre = vv.metres(w, h, 110)
    m = lambda x, y: (centre(x, y)[0] - 20, centre(x, y)[1])
    for y in (0.17, -0.17):
        vv.bar_m(ctx, m, [(-2.05, y), (2.45, y)], CHROME, 10)
    for k in range(16):
        x = -1.95 + k * 0.28
        vv.bar_m(ctx, m, [(x, 0.17), (x, -0.17)], st.STEEL, 5)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-1.75, 0.0), 12), st.GREY_DARK, width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(2.4, 0.0), 9), st.GREY_DARK, width=3)


@vxgen.image("car-firetruck-cage", 128, 128)
def cage(ctx, w, h):
    """The rescue basket: a floor, a rail all round, open at the top."""
    m = vv.metres(w, h, 85)
    _box(ctx, m, -0.6, -0.6, 0.6, -0.42, st.GREY_DARK, r=4)
    for x in (-0.55, 0.0, 0.55):
        vv.bar_m(ctx, m, [(x, -0.45), (x, 0.5)], CHROME, 6)
    for y in (0.5, 0.05):
        vv.bar_m(ctx, m, [(-0.6, y), (0.6, y)], CHROME, 7)
    _box(ctx, m, -0.5, -0.4, 0.5, -0.12, st.alpha(FIRE_RED, 0.85), r=3, width=2)


@vxgen.image("car-firetruck-tire", 128, 128)
def tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=CHROME, rim_accent=FIRE_RED, knobs=30)


@vxgen.image("car-firetruck-light", 256, 128)
def light(ctx, w, h):
    """The lamp's beam, tinted red."""
    vv.beam(ctx, w, h, [(0, (1.0, 0.75, 0.65, 1.0)), (0.6, (1.0, 0.45, 0.38, 0.55)), (1, (1.0, 0.35, 0.3, 0.0))])


@vxgen.image("car-firetruck-firehelmet", 128, 128)
def firehelmet(ctx, w, h):
    """The firefighter's helmet, facing right: a dome, a long brim at the
    back and a badge in front; it sits 0.1 m above and behind the head."""
    cx, cy = w / 2 + 6, h / 2 + 4
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(8, cy + 4), (cx + 40, cy - 2), (cx + 46, cy + 8),
                                                          (14, cy + 16)], 6),
                     st.darker(HELMET, 0.1), width=3)
    ctx.new_path()
    ctx.arc(cx, cy, 40, math.pi, 2 * math.pi)
    ctx.close_path()
    dome = lambda c: (c.new_path(), c.arc(cx, cy, 40, math.pi, 2 * math.pi), c.close_path())
    st.fill_outlined(ctx, dome, st.body_grad(cy - 40, cy, HELMET), width=3.5)
    ctx.new_path()
    ctx.arc(cx, cy, 30, math.pi * 1.25, math.pi * 1.75)
    st.stroke(ctx, st.darker(HELMET, 0.2), 4)
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(cx + 26, cy - 30), (cx + 44, cy - 22),
                                                          (cx + 42, cy - 2), (cx + 28, cy - 6)], 3),
                     st.GOLD, width=2.5)


def _sleeve(ctx, w, top, bottom, width):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - width / 2, top, width, bottom - top, 12),
                     st.body_grad(top, bottom, COAT), width=3)
    ctx.move_to(w / 2 - width / 2 + 2, (top + bottom) / 2)
    ctx.line_to(w / 2 + width / 2 - 2, (top + bottom) / 2)
    st.stroke(ctx, REFLECT, 6)


@vxgen.image("passenger2-arm", 64, 184)
def arm(ctx, w, h):
    """The upper arm in the coat's sleeve (0.45 m of the 1.08 m picture)."""
    _sleeve(ctx, w, h / 2 - 38, h / 2 + 38, 30)


@vxgen.image("passenger2-hand", 64, 224)
def hand(ctx, w, h):
    """Forearm in the sleeve and a gloved hand at the bottom end."""
    _sleeve(ctx, w, 50, h - 64, 26)
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h - 56, 13), st.rgb("4a3a2a"), width=2.5)


def _hose(ctx, w, h, nozzle=False):
    """A canvas hose link along x with round ends; thickness 0.2 m."""
    r = 19
    y = h / 2
    ctx.move_to(r, y)
    ctx.line_to(w - r if not nozzle else w - 34, y)
    st.stroke(ctx, st.INK, 2 * r + 5)
    ctx.move_to(r, y)
    ctx.line_to(w - r if not nozzle else w - 34, y)
    st.stroke(ctx, st.rgb("e8dcc0"), 2 * r)
    ctx.move_to(r, y - 8)
    ctx.line_to(w - r if not nozzle else w - 34, y - 8)
    st.stroke(ctx, st.rgb("fff6e0"), 5)
    if nozzle:
        st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(w - 40, y - 16), (w - 4, y - 9), (w - 4, y + 9),
                                                              (w - 40, y + 16)], 4),
                         st.body_grad(y - 16, y + 16, st.GOLD), width=3)


@vxgen.image("car-firetruck-hose-part1", 64, 128)
def hose1(ctx, w, h):
    _hose(ctx, w, h)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w - 20, h / 2 - 22, 14, 44, 4), CHROME, width=3)


@vxgen.image("car-firetruck-hose-part2", 64, 128)
def hose2(ctx, w, h):
    _hose(ctx, w, h)


@vxgen.image("car-firetruck-hose-part3", 80, 128)
def hose3(ctx, w, h):
    """The last link with the brass nozzle at its free (left) end."""
    ctx.save()
    ctx.translate(w, 0)
    ctx.scale(-1, 1)
    _hose(ctx, w, h, nozzle=True)
    ctx.restore()


if __name__ == "__main__":
    vxgen.run()
