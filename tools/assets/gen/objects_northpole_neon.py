"""The north pole's sections and the neon dragon: the signpost of the sign
field, the workshop drawn in two layers (the warm inside behind the road,
the snowy front with its open door in front of the car), and the dragon's
head, dark violet with glowing rims, which the code tints: white in the
foreground pass, black far away."""
import math

import vxbackdrop as bd
import vxgen
import vxstyle as st

NEON_PINK = st.rgb("ff3fd0")
NEON_CYAN = st.rgb("3ff4ff")
NEON_VIOLET = st.rgb("7a3cff")
WOOD = st.rgb("a8643a")
WOOD_DARK = st.rgb("6a3a22")
ROOF_RED = st.rgb("c8302e")
SNOW_SHADE = st.rgb("c8dcec")


# North pole ------------------------------------------------------------------

def candy_pole(ctx, x0, y0, x1, y1, width):
    """A red and white striped pole from (x0, y0) down to (x1, y1)."""
    st.fill_outlined(ctx, lambda c: c.rectangle(x0 - width / 2, y0, width, y1 - y0), st.WHITE, line=st.INK, width=3)
    ctx.save()
    ctx.rectangle(x0 - width / 2, y0, width, y1 - y0)
    ctx.clip()
    y = y0 - width
    while y < y1:
        st.polygon(ctx, [(x0 - width, y), (x0 + width, y - width * 0.8), (x0 + width, y - width * 0.3),
                         (x0 - width, y + width * 0.5)])
        ctx.set_source_rgba(*st.RED)
        ctx.fill()
        y += width * 1.6
    ctx.restore()
    st.gloss(ctx, lambda c: c.rectangle(x0 - width / 2, y0, width * 0.45, y1 - y0), y0, y1, 0.35)


def snow_cap(ctx, x, y, w, h):
    """A soft snow heap lying along a top edge from x to x + w."""
    def path(c):
        c.move_to(x - 2, y + 2)
        for k in range(7):
            t = (k + 0.5) / 7
            c.curve_to(x + w * (t - 0.05), y - h * (0.9 if k % 2 else 1.2), x + w * (t + 0.05),
                       y - h * (1.1 if k % 2 else 0.8), x + w * (k + 1) / 7, y)
        c.line_to(x + w + 2, y + h * 0.5)
        c.line_to(x - 2, y + h * 0.5)
        c.close_path()
    st.fill_outlined(ctx, path, st.vgrad(y - h, y + h * 0.5, [(0, st.WHITE), (1, SNOW_SHADE)]), line=st.rgb("8aa8c8"),
                     width=2)


def arrow_board(ctx, x, y, w, h, right, colour):
    """A wooden board cut to an arrow tip, pointing right or left."""
    tip = h * 0.55
    if right:
        pts = [(x, y), (x + w - tip, y), (x + w, y + h / 2), (x + w - tip, y + h), (x, y + h)]
    else:
        pts = [(x + w, y), (x + tip, y), (x, y + h / 2), (x + tip, y + h), (x + w, y + h)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(y, y + h, colour), line=st.INK, width=3)
    for k in (0.33, 0.66):
        ctx.move_to(x + w * 0.12, y + h * k)
        ctx.line_to(x + w * 0.88, y + h * k)
        st.stroke(ctx, st.alpha(st.darker(colour, 0.4), 0.6), 1.5)
    for nx in ((x + w * 0.2,) if right else (x + w * 0.8,)):
        st.circle(ctx, nx, y + h / 2, 2.5)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()
    snow_cap(ctx, x + (0 if right else tip * 0.6), y, w - tip * 0.6, 5)


@vxgen.image("sign-northpole", 160, 150)
def sign_northpole(ctx, w, h):
    """A candy-striped signpost in a snow heap with two arrow boards and a
    gold star on top."""
    cx = w / 2
    candy_pole(ctx, cx, 22, cx, h - 10, 14)
    arrow_board(ctx, cx - 4, 44, 66, 26, True, WOOD)
    arrow_board(ctx, cx - 62, 78, 66, 26, False, st.rgb("2d7a3a"))
    st.fill_outlined(ctx, lambda c: st.star(c, cx, 18, 17, 7), st.rgrad(cx - 4, 12, 1, 17, [(0, st.GOLD_LIGHT),
                                                                                            (1, st.GOLD)]),
                     line=st.GOLD_DARK, width=3)
    # The heap the post stands in.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx, h - 9, 42, 9),
                     st.vgrad(h - 18, h, [(0, st.WHITE), (1, SNOW_SHADE)]), line=st.rgb("8aa8c8"), width=2)


@vxgen.image("workshop-in", 64, 40)
def workshop_in(ctx, w, h):
    """The inside behind the road, painted small: a warm plank wall, two
    lamps, a window on the night and shelves of parcels."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("5a2e1c")), (0.6, st.rgb("8a4a2a")), (1, st.rgb("6a3a22"))]))
    ctx.fill()
    for x in range(0, w, 5):
        ctx.move_to(x + 0.5, 0)
        ctx.line_to(x + 0.5, h)
        st.stroke(ctx, st.alpha(WOOD_DARK, 0.6), 0.6)
    # A round window on the snowy night.
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, 12, 5.5), st.vgrad(6, 18, [(0, st.rgb("1e3a6a")),
                                                                                (1, st.rgb("3a8a9a"))]),
                     line=st.rgb("3a2012"), width=1.2)
    for dx, dy in ((-2, -1), (1.5, 1), (0, -3), (2.5, -2)):
        st.circle(ctx, 32 + dx, 12 + dy, 0.5)
        ctx.set_source_rgba(*st.WHITE)
        ctx.fill()
    for lx in (13, 51):
        bd.glow(ctx, lx, 10, 11, st.rgb("ffd860"), 0.45)
        st.fill_outlined(ctx, lambda c, lx=lx: st.circle(c, lx, 10, 2), st.rgb("fff0a0"), line=st.rgb("c08020"),
                         width=0.8)
    # Shelves with parcels.
    for sy in (22, 30):
        ctx.rectangle(3, sy, 58, 1.6)
        ctx.set_source_rgba(*WOOD_DARK)
        ctx.fill()
        x = 5
        k = sy
        while x < 58:
            bw = 3 + (k * 7) % 3
            bh = 3 + (k * 5) % 3
            colour = (st.RED, st.GREEN, st.BLUE, st.GOLD, st.PURPLE)[k % 5]
            ctx.rectangle(x, sy - bh, bw, bh)
            ctx.set_source_rgba(*colour)
            ctx.fill()
            ctx.rectangle(x + bw / 2 - 0.4, sy - bh, 0.8, bh)
            ctx.set_source_rgba(*st.WHITE)
            ctx.fill()
            x += bw + 1.5
            k += 3
    # A garland across the top.
    ctx.move_to(0, 3)
    ctx.curve_to(16, 8, 48, 8, 64, 3)
    st.stroke(ctx, st.GREEN_DARK, 1.6)


# The front covers the inside exactly: 448 x 280 pixels at scale 0.04 over
# 64 x 40 at 0.28. The road runs 97 pixels below the middle.
FRONT_GROUND = 238
FRONT_PILLAR = 46
FRONT_EAVE = 108


@vxgen.image("workshop-out", 448, 280)
def workshop_out(ctx, w, h):
    """The front in front of the car: a snowy red roof with a gable and a
    clock, two log pillars with wreaths, lights along the eave and an open
    doorway through which the inside shows."""
    # Pillars of logs standing on the road.
    for x in (6, w - 6 - FRONT_PILLAR):
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x, FRONT_EAVE - 10, FRONT_PILLAR, FRONT_GROUND - FRONT_EAVE + 10),
                         st.lgrad(x, 0, x + FRONT_PILLAR, 0, [(0, st.lighter(WOOD, 0.2)), (0.6, WOOD),
                                                              (1, WOOD_DARK)]), line=st.INK, width=3)
        for y in range(FRONT_EAVE + 4, FRONT_GROUND, 18):
            ctx.move_to(x + 3, y)
            ctx.line_to(x + FRONT_PILLAR - 3, y)
            st.stroke(ctx, st.alpha(WOOD_DARK, 0.8), 2)
        wx, wy = x + FRONT_PILLAR / 2, FRONT_EAVE + 52
        ctx.arc(wx, wy, 14, 0, 2 * math.pi)
        st.stroke(ctx, st.GREEN_DARK, 9)
        for k in range(8):
            a = k * math.pi / 4
            st.circle(ctx, wx + 14 * math.cos(a), wy + 14 * math.sin(a), 2.2)
            ctx.set_source_rgba(*st.RED)
            ctx.fill()
        st.fill_outlined(ctx, lambda c, wx=wx, wy=wy: st.polygon(c, [(wx - 6, wy + 12), (wx + 6, wy + 12),
                                                                     (wx, wy + 20)]), st.RED, width=1.5)
        snow_cap(ctx, x - 4, FRONT_GROUND, FRONT_PILLAR + 8, 8)
    # The roof with its gable.
    roof = [(0, FRONT_EAVE), (28, 44), (w / 2, 8), (w - 28, 44), (w, FRONT_EAVE)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, roof), st.body_grad(8, FRONT_EAVE, ROOF_RED), line=st.INK, width=4)
    for k in range(1, 6):
        y = 8 + k * (FRONT_EAVE - 8) / 6
        ctx.move_to(w / 2 - (y - 8) * 2.2, y)
        ctx.line_to(w / 2 + (y - 8) * 2.2, y)
        st.stroke(ctx, st.alpha(st.RED_DARK, 0.5), 2)
    # Snow on the roof, thick along the top.
    def snow(c):
        c.move_to(28, 44)
        c.line_to(w / 2, 8)
        c.line_to(w - 28, 44)
        for k in range(9, -1, -1):
            t = k / 9
            x = 36 + (w - 72) * t
            top = 8 + abs(x - w / 2) / (w / 2 - 28) * 36
            c.line_to(x, top + 10 + 6 * math.sin(k * 1.7))
        c.close_path()
    st.fill_outlined(ctx, snow, st.vgrad(8, 60, [(0, st.WHITE), (1, SNOW_SHADE)]), line=st.rgb("8aa8c8"), width=2)
    # A clock in the gable.
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, 66, 20), st.CREAM, line=st.INK, width=3)
    for k in range(12):
        a = k * math.pi / 6
        ctx.move_to(w / 2 + 15 * math.cos(a), 66 + 15 * math.sin(a))
        ctx.line_to(w / 2 + 18 * math.cos(a), 66 + 18 * math.sin(a))
    st.stroke(ctx, st.INK, 1.5)
    ctx.move_to(w / 2, 66)
    ctx.line_to(w / 2, 52)
    ctx.move_to(w / 2, 66)
    ctx.line_to(w / 2 + 9, 70)
    st.stroke(ctx, st.INK, 2.5)
    # The eave beam and a string of lights under it.
    st.fill_outlined(ctx, lambda c: c.rectangle(0, FRONT_EAVE - 6, w, 14), st.body_grad(FRONT_EAVE - 6, FRONT_EAVE + 8,
                                                                                         WOOD_DARK), line=st.INK,
                     width=3)
    snow_cap(ctx, 2, FRONT_EAVE - 6, w - 4, 6)
    ctx.move_to(FRONT_PILLAR + 6, FRONT_EAVE + 10)
    ctx.curve_to(w * 0.35, FRONT_EAVE + 34, w * 0.65, FRONT_EAVE + 34, w - FRONT_PILLAR - 6, FRONT_EAVE + 10)
    st.stroke(ctx, st.GREY_DARK, 1.5)
    colours = (st.RED, st.GOLD, st.GREEN, st.BLUE, st.PINK)
    for k in range(13):
        t = (k + 0.5) / 13
        x = FRONT_PILLAR + 6 + (w - 2 * FRONT_PILLAR - 12) * t
        y = FRONT_EAVE + 10 + 24 * math.sin(math.pi * t) * 0.75
        bd.glow(ctx, x, y + 5, 8, colours[k % 5], 0.5)
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.ellipse(c, x, y + 5, 3, 4.5), colours[k % 5], width=1)


# Neon dragon -----------------------------------------------------------------

# The head picture is 174 pixels high for 5.96 units (about 29 pixels a
# unit); its middle sits 0.3 right of and 0.2 above the head body's origin,
# which the code's drawing offset (8.8, 5.8) pixels matches.
HEAD_PX = 29.2


def hp(u, v, w=256, h=174):
    """Picture pixels of a point in head-body units."""
    return (w / 2 + (u - 0.3) * HEAD_PX, h / 2 - (v - 0.2) * HEAD_PX)


def glow_stroke(ctx, colour, width):
    path = ctx.copy_path()
    for wd, a in ((width * 3.5, 0.18), (width * 2, 0.35)):
        ctx.new_path()
        ctx.append_path(path)
        st.stroke(ctx, st.alpha(colour, a), wd)
    ctx.new_path()
    ctx.append_path(path)
    st.stroke(ctx, colour, width)


@vxgen.image("synth-dragon", 256, 174)
def synth_dragon(ctx, w, h):
    """The dragon's head facing right: swept horns, a spiky mane at the back,
    a long snout with a glowing nostril, a bright eye and two whiskers."""
    # Horns sweeping back over the mane.
    for (u0, v0), (u1, v1), (u2, v2) in (((-0.6, 1.4), (-2.0, 2.6), (-3.6, 2.9)),
                                        ((0.2, 1.45), (-0.8, 2.6), (-2.2, 2.95))):
        ctx.move_to(*hp(u0 - 0.35, v0))
        ctx.curve_to(*hp(u1 - 0.2, v1 - 0.2), *hp(u2 + 0.5, v2 - 0.3), *hp(u2, v2))
        ctx.curve_to(*hp(u2 + 0.7, v2 - 0.6), *hp(u1 + 0.4, v1 - 0.4), *hp(u0 + 0.35, v0))
        ctx.close_path()
        ctx.set_source(st.lgrad(*hp(u0, v0), *hp(u2, v2), [(0, st.rgb("2a0a4a")), (1, NEON_VIOLET)]))
        ctx.fill_preserve()
        glow_stroke(ctx, NEON_CYAN, 2)
    # The mane: spikes along the back of the head.
    spikes = []
    for k in range(5):
        u = -3.0 + k * 0.45
        v = 0.35 + k * 0.22
        spikes += [hp(u, v), hp(u - 0.85, v + 0.55 - k * 0.05)]
    spikes += [hp(-0.9, 1.45), hp(-3.1, -0.6)]
    st.polygon(ctx, spikes)
    ctx.set_source_rgba(*st.rgb("4a1070"))
    ctx.fill_preserve()
    glow_stroke(ctx, NEON_PINK, 2)
    # The skull and the snout, on the body's outline.
    outline = [(-3.05, -0.92), (-3.06, 0.29), (-0.99, 1.5), (0.56, 1.5), (1.49, 0.35), (3.5, 0.28), (3.95, 0.05),
               (3.95, -0.55), (3.6, -0.85), (1.2, -0.8), (-0.6, -1.1)]
    st.polygon(ctx, [hp(u, v) for u, v in outline])
    ctx.set_source(st.vgrad(hp(0, 1.5)[1], hp(0, -1.1)[1], [(0, st.rgb("5a1a8a")), (0.6, st.rgb("2a0a4a")),
                                                           (1, st.rgb("160628"))]))
    ctx.fill_preserve()
    glow_stroke(ctx, NEON_CYAN, 2.5)
    # The mouth line with a row of teeth.
    ctx.move_to(*hp(3.9, -0.3))
    ctx.curve_to(*hp(2.6, -0.35), *hp(1.0, -0.3), *hp(-0.2, -0.05))
    glow_stroke(ctx, NEON_PINK, 1.8)
    for k in range(6):
        u = 3.4 - k * 0.55
        st.polygon(ctx, [hp(u - 0.14, -0.32), hp(u + 0.14, -0.32), hp(u, -0.62)])
        ctx.set_source_rgba(*st.WHITE)
        ctx.fill()
    # Brow ridge, eye and nostril.
    ctx.move_to(*hp(-1.3, 1.05))
    ctx.curve_to(*hp(-0.6, 1.35), *hp(0.4, 1.25), *hp(0.9, 0.85))
    glow_stroke(ctx, NEON_PINK, 2)
    ex, ey = hp(-0.3, 0.75)
    bd.glow(ctx, ex, ey, 18, NEON_CYAN, 0.6)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, ex, ey, 9, 6), st.rgb("eaffff"), line=NEON_CYAN, width=2)
    st.ellipse(ctx, ex + 2, ey, 2.5, 5)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()
    nx, ny = hp(3.45, 0.05)
    bd.glow(ctx, nx, ny, 10, NEON_PINK, 0.7)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, nx, ny, 4, 2.5), NEON_PINK, line=st.WHITE, width=1)
    # Whiskers trailing back from the snout.
    for dv, end in ((0.0, (0.2, -2.3)), (-0.35, (1.6, -2.6))):
        ctx.move_to(*hp(3.2, -0.5 + dv))
        ctx.curve_to(*hp(3.0, -1.8 + dv), *hp(1.8, -1.2), *hp(*end))
        glow_stroke(ctx, NEON_CYAN, 1.6)


if __name__ == "__main__":
    vxgen.run()
