"""Pictures of the block-built stages beyond their grounds: hall doors and
fills, the nuclear lamp glow, the boot camp's mud and panorama, the season
and jungle scenery, the parallax layers of the four background files (the
arena's grandstand with its camera flash), the objects of the scene files
and the textures of the moving blocks."""
import math

import numpy as np

import vxbackdrop as bd
import vxgen
import vxstyle as st
import vxtex

INK = st.rgb("2a2018")


# Halls -----------------------------------------------------------------------

def _door(ctx, w, h, frame, panel, stripe):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 8, 8, w - 16, h - 8, 10), st.body_grad(8, h, frame), width=5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 32, 48, w - 64, h - 48, 6), st.body_grad(48, h, panel),
                     width=4)
    for k in range(6):
        y = 80 + k * (h - 120) / 6
        ctx.rectangle(40, y, w - 80, 8)
        ctx.set_source_rgba(*st.darker(panel, 0.25))
        ctx.fill()
    # Warning stripes over the door.
    ctx.save()
    ctx.rectangle(16, 14, w - 32, 28)
    ctx.clip()
    for k in range(-2, 12):
        st.polygon(ctx, [(k * 32, 14), (k * 32 + 16, 14), (k * 32 + 44, 42), (k * 32 + 28, 42)])
        ctx.set_source_rgba(*stripe)
        ctx.fill()
    ctx.restore()


@vxgen.image("nuclear-door", 256, 512)
def nuclear_door(ctx, w, h):
    _door(ctx, w, h, st.rgb("5a6438"), st.rgb("8a9a5a"), st.rgb("f0d020"))
    st.circle(ctx, w / 2, h / 2, 40)
    ctx.set_source_rgba(*st.rgb("f0d020"))
    ctx.fill()
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3
        ctx.move_to(w / 2, h / 2)
        ctx.arc(w / 2, h / 2, 34, a - 0.5, a + 0.5)
        ctx.close_path()
        ctx.set_source_rgba(*INK)
        ctx.fill()
    st.circle(ctx, w / 2, h / 2, 8)
    ctx.fill()


@vxgen.image("factory-door", 256, 512)
def factory_door(ctx, w, h):
    _door(ctx, w, h, st.rgb("4a4f58"), st.rgb("8a9098"), st.rgb("f08a20"))


@vxgen.image("sky-bg-nuclear", 512, 512)
def nuclear_hall_sky(ctx, w, h):
    """The sky seen through an open stretch between two halls: smog."""
    bd.gradient_sky(ctx, w, h, [(0, st.rgb("4a5a3a")), (0.6, st.rgb("a0a878")), (1, st.rgb("e0e0b0"))])


def _hall_fill(ctx, w, h, base, seed):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*base)
    ctx.fill()
    rng = np.random.default_rng(seed)

    def panels(c):
        for y in range(0, h, 64):
            for x in range(0, w, 128):
                c.rectangle(x + 3, y + 3, 122, 58)
                c.set_source_rgba(*st.lighter(base, float(rng.uniform(0.02, 0.1))))
                c.fill()
                for bx, by in ((x + 10, y + 10), (x + 118, y + 10), (x + 10, y + 54), (x + 118, y + 54)):
                    st.circle(c, bx, by, 3)
                    c.set_source_rgba(*st.darker(base, 0.3))
                    c.fill()
    vxtex.wrapped(ctx, w, h, panels)


@vxgen.image("nuclear-bg-fill", 256, 256)
def nuclear_fill(ctx, w, h):
    _hall_fill(ctx, w, h, st.rgb("8a9a88"), 931)


@vxgen.image("factory-bg-fill", 256, 256)
def factory_fill(ctx, w, h):
    _hall_fill(ctx, w, h, st.rgb("b8a884"), 932)


@vxgen.image("soft-circle", 40, 40)
def soft_circle(ctx, w, h):
    ctx.set_source(st.rgrad(20, 20, 0, 20, [(0, (1, 1, 1, 1)), (0.5, (1, 1, 1, 0.45)), (1, (1, 1, 1, 0))]))
    ctx.paint()


@vxgen.image("bootcamp-mud", 256, 256)
def bootcamp_mud(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*st.rgb("5a3e22"))
    ctx.fill()
    rng = np.random.default_rng(933)
    blobs = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(6, 22), rng.uniform(-0.12, 0.12)) for _ in range(40)]

    def draw(c):
        for x, y, r, t in blobs:
            st.ellipse(c, x, y, r, r * 0.6)
            c.set_source_rgba(*(st.lighter(st.rgb("5a3e22"), t) if t > 0 else st.darker(st.rgb("5a3e22"), -t)))
            c.fill()
            st.circle(c, x - r * 0.3, y - r * 0.2, r * 0.15)
            c.set_source_rgba(1, 1, 1, 0.18)
            c.fill()
    vxtex.wrapped(ctx, w, h, draw)


# Panoramas and scenery ---------------------------------------------------------

def camp_far(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, st.rgb("5a86b0")), (1, st.rgb("d8e0d0"))])
    pts = bd.peaks(w, h - 200, 7, 160, 941)
    bd.fill_profile(ctx, pts, h, st.rgb("7a8a70"), shade=0.15, width=2)
    near = bd.ridge(w, h - 110, [(20, 3, 0.3), (9, 7, 1.1)])
    bd.scatter(ctx, w, h, near, 18, 942, lambda c, x, y, s, r: bd.pine(c, x, y, 120 * s, st.rgb("3e6a3a")))
    bd.fill_profile(ctx, near, h, st.rgb("5e6a3a"), shade=0.3, width=3)
    # Watchtowers and tents of the camp.
    for x in (180, 620, 900):
        y = bd.height_at(near, x) + 2
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.polygon(c, [(x - 34, y), (x, y - 44), (x + 34, y)]),
                         st.body_grad(y - 44, y, st.rgb("6a7a3a")), width=3)
    x, y = 420, bd.height_at(near, 420) + 2
    for dx in (-16, 16):
        ctx.rectangle(x + dx - 3, y - 110, 6, 110)
        ctx.set_source_rgba(*st.rgb("5a3a1e"))
        ctx.fill()
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x - 28, y - 140, 56, 34, 4),
                     st.body_grad(y - 140, y - 106, st.rgb("7a5a3a")), width=3)


bd.register_layer("bootcamp-bg", camp_far)


SEASONS = {
    "spring": dict(sky=("9ad0f0", "f0f8e0"), hills="6ab84a", tree="5ac83a", blossom="f8b8d8", snow=False),
    "summer": dict(sky=("7ac0f0", "fff0c0"), hills="8aa82a", tree="3a8a2a", blossom=None, snow=False),
    "autumn": dict(sky=("c0a080", "f0c890"), hills="a06a2a", tree="d8702a", blossom=None, snow=False),
    "winter": dict(sky=("c0d0e0", "f0f4f8"), hills="e8f0f8", tree="6a8a9a", blossom=None, snow=True),
}


def _season_bg(key):
    look = SEASONS[key]

    def draw(ctx, w, h):
        bd.gradient_sky(ctx, w, h, [(0, st.rgb(look["sky"][0])), (1, st.rgb(look["sky"][1]))])
        pts = bd.ridge(w, h - 150, [(40, 2, 0.5), (18, 5, 1.7)])
        tree = (lambda c, x, y, s, r: bd.pine(c, x, y, 120 * s, st.rgb(look["tree"]), snow=True)) if look["snow"] \
            else (lambda c, x, y, s, r: bd.round_tree(c, x, y, 110 * s, st.rgb(look["tree"])))
        bd.scatter(ctx, w, h, pts, 14, 950 + len(key), tree)
        bd.fill_profile(ctx, pts, h, st.rgb(look["hills"]), shade=0.2, width=3)
    return draw


def _season_tree(key):
    look = SEASONS[key]

    def draw(ctx, w, h):
        if look["snow"]:
            bd.pine(ctx, w / 2, h - 6, h * 0.95, st.rgb(look["tree"]), snow=True)
        else:
            bd.round_tree(ctx, w / 2, h - 6, h * 0.95, st.rgb(look["tree"]))
            if look["blossom"]:
                rng = np.random.default_rng(961)
                for _ in range(26):
                    st.circle(ctx, w / 2 + rng.uniform(-0.38, 0.38) * h, h * rng.uniform(0.1, 0.5), 5)
                    ctx.set_source_rgba(*st.rgb(look["blossom"]))
                    ctx.fill()
    return draw


for _key in SEASONS:
    bd.register_layer("seasons-%s-bg" % _key, _season_bg(_key))
    vxgen.image("seasons-%s-tree" % _key, 256, 384)(_season_tree(_key))


def seasons_far(ctx, w, h):
    pts = bd.peaks(w, h - 220, 8, 170, 971)
    bd.fill_profile(ctx, pts, h, st.rgb("8a9ab0"), shade=0.15, width=2)
    bd.snow_caps(ctx, pts, 40)
    bd.haze(ctx, w, h, h - 260, st.rgb("f0f4f8"), 0.35)


def seasons_near(ctx, w, h):
    pts = bd.ridge(w, h - 110, [(22, 3, 1.2), (9, 8, 0.4)])
    bd.scatter(ctx, w, h, pts, 12, 972, lambda c, x, y, s, r: bd.round_tree(c, x, y, 130 * s, st.rgb("6a8a4a")))
    bd.fill_profile(ctx, pts, h, st.rgb("6a7a50"), shade=0.3, width=3)


bd.register_layer("seasons-bg-far", seasons_far)
bd.register_layer("seasons-bg-near", seasons_near)


def ragnarok_far(ctx, w, h):
    pts = bd.peaks(w, h - 180, 6, 240, 981, jitter=0.5)
    bd.fill_profile(ctx, pts, h, st.rgb("2a2a3a"), shade=0.1, width=2)
    bd.snow_caps(ctx, pts, 50, st.rgb("8a8aa0"))
    bd.stars(ctx, w, h, 982, 50, 0.0, 0.35)


def ragnarok_near(ctx, w, h):
    pts = bd.ridge(w, h - 100, [(26, 2, 0.8), (12, 6, 2.0)])
    bd.scatter(ctx, w, h, pts, 16, 983, lambda c, x, y, s, r: bd.pine(c, x, y, 170 * s, st.rgb("14141c")))
    bd.fill_profile(ctx, pts, h, st.rgb("101018"), shade=0.1, width=2)


bd.register_layer("ragnarok-bg-far", ragnarok_far)
bd.register_layer("ragnarok-bg-near", ragnarok_near)


ARENA_TILE = 128
ARENA_SHIRTS = ("e05a3a", "3a7ae0", "f0c020", "f0f0f0", "5cc43a", "e070b0", "ff8a1f", "38d6f2")
ARENA_SKIN = ("f0c8a0", "d8a070", "a86a40", "f8dcc0")


def _spectator(ctx, x, y, s, shirt, skin, cheering):
    """One fan seated on a row whose seat top is at y; s scales the figure."""
    if cheering:
        for side in (-1, 1):
            ctx.move_to(x + side * 4 * s, y - 13 * s)
            ctx.line_to(x + side * 8 * s, y - 25 * s)
            st.stroke(ctx, st.rgb(shirt), 3.2 * s)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x - 6 * s, y - 15 * s, 12 * s, 15 * s, 4 * s),
                     st.rgb(shirt), width=1.2)
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y - 20 * s, 4.6 * s), st.rgb(skin), width=1.2)


def arena_far(ctx, w, h):
    # A grandstand packed with fans fills the layer from under its roof to the
    # barrier: the camera flashes pop over the middle three quarters of it.
    roof, top, wall = 40, 66, 466
    for x in range(0, w, ARENA_TILE):
        ctx.rectangle(x + 62, 4, 3, roof - 4)
        ctx.set_source_rgba(*INK)
        ctx.fill()
        st.polygon(ctx, [(x + 65, 4), (x + 95, 13), (x + 65, 22)])
        ctx.set_source_rgba(*st.rgb(("e03a3a", "f0c020", "3a9ae0")[(x // ARENA_TILE) % 3]))
        ctx.fill()
    # The back of the stand, in shadow under the roof.
    ctx.rectangle(0, roof, w, h - roof)
    ctx.set_source(st.vgrad(roof, wall, [(0, st.rgb("241a34")), (1, st.rgb("4a3a5e"))]))
    ctx.fill()
    rows = 11
    step = (wall - top) / rows
    for r in range(rows):
        seat = top + (r + 1) * step
        s = 0.8 + 0.45 * r / (rows - 1)  # nearer rows are bigger
        ctx.rectangle(0, seat - 5, w, 9)
        ctx.set_source_rgba(*st.rgb("7a4a8a" if r % 2 else "8a5a9a"))
        ctx.fill()
        ctx.rectangle(0, seat + 4, w, 2)
        ctx.set_source_rgba(*st.alpha(INK, 0.6))
        ctx.fill()
        for x in range(0, w, ARENA_TILE):
            rng = np.random.default_rng(9900 + 37 * r + x)
            n = 8
            for k in range(n):
                fx = x + 10 + (k + 0.5) * (ARENA_TILE - 20) / n + rng.uniform(-3, 3)
                if (x // ARENA_TILE) % 2 == 1 and abs(fx - (x + 100)) < 10:
                    continue  # the aisle
                if rng.uniform() < 0.12:
                    continue  # an empty seat
                _spectator(ctx, fx, seat - 4, s, ARENA_SHIRTS[int(rng.integers(len(ARENA_SHIRTS)))],
                           ARENA_SKIN[int(rng.integers(len(ARENA_SKIN)))], rng.uniform() < 0.2)
    # The stand lies far off: a haze keeps the crowd behind the track.
    ctx.rectangle(0, top, w, wall - top)
    ctx.set_source_rgba(*st.alpha(st.rgb("241a34"), 0.3))
    ctx.fill()
    # Aisles with steps, every second tile.
    for x in range(ARENA_TILE, w, 2 * ARENA_TILE):
        ctx.rectangle(x + 94, top, 12, wall - top)
        ctx.set_source_rgba(*st.rgb("8a8a9a"))
        ctx.fill()
        for r in range(rows * 2):
            ctx.rectangle(x + 94, top + (r + 1) * step / 2 - 1.5, 12, 1.5)
            ctx.set_source_rgba(*st.alpha(INK, 0.5))
            ctx.fill()
    # Pillars carrying the roof, and the roof itself.
    for x in range(0, w, 2 * ARENA_TILE):
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x + 28, roof, 8, wall - roof),
                         st.lgrad(x + 28, 0, x + 36, 0, [(0, st.rgb("b0b8c8")), (1, st.rgb("6a7080"))]),
                         line=INK, width=1.5)
    ctx.rectangle(0, roof, w, top - roof - 8)
    ctx.set_source(st.vgrad(roof, top - 8, [(0, st.rgb("c8d0dc")), (1, st.rgb("7a8294"))]))
    ctx.fill()
    for y in (roof, top - 8):
        ctx.rectangle(0, y - 1, w, 2.5)
        ctx.set_source_rgba(*INK)
        ctx.fill()
    for x in range(0, w, 32):
        ctx.rectangle(x + 14, roof + 4, 4, top - roof - 16)
        ctx.set_source_rgba(*st.alpha(st.rgb("4a5060"), 0.6))
        ctx.fill()
    # The barrier with its boards in front of the first row.
    ctx.rectangle(0, wall, w, h - wall)
    ctx.set_source_rgba(*st.rgb("2a2436"))
    ctx.fill()
    for x in range(0, w, ARENA_TILE):
        colour = st.rgb(("e03a3a", "f0c020", "3a9ae0", "5cc43a")[(x // ARENA_TILE) % 4])
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, x + 6, wall + 8, ARENA_TILE - 12, h - wall - 16, 5),
                         st.body_grad(wall + 8, h - 8, colour), width=2)
        for k in range(3):
            cx = x + 34 + k * 30
            st.polygon(ctx, [(cx - 8, wall + 16), (cx + 2, wall + 16), (cx + 10, wall + 23),
                             (cx + 2, h - 16), (cx - 8, h - 16), (cx, wall + 23)])
            ctx.set_source_rgba(*st.alpha(st.WHITE, 0.8))
            ctx.fill()


@vxgen.image("arena-flash", 64, 64)
def arena_flash(ctx, w, h):
    """A camera flash in the stand: a white burst with four long rays."""
    cx, cy = w / 2, h / 2
    ctx.set_source(st.rgrad(cx, cy, 0, w / 2, [(0, (1, 1, 1, 1)), (0.2, (1, 1, 0.92, 0.85)),
                                              (0.5, (0.8, 0.9, 1, 0.3)), (1, (0.8, 0.9, 1, 0))]))
    ctx.paint()
    for angle, length, half, a in ((0, 31, 3.0, 1.0), (math.pi / 2, 31, 3.0, 1.0),
                                   (math.pi / 4, 17, 2.0, 0.7), (3 * math.pi / 4, 17, 2.0, 0.7)):
        dx, dy = math.cos(angle), math.sin(angle)
        st.polygon(ctx, [(cx + dx * length, cy + dy * length), (cx - dy * half, cy + dx * half),
                         (cx - dx * length, cy - dy * length), (cx + dy * half, cy - dx * half)])
        ctx.set_source_rgba(1, 1, 1, a)
        ctx.fill()
    st.circle(ctx, cx, cy, 5)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()


def arena_near(ctx, w, h):
    pts = bd.ridge(w, h - 90, [(14, 4, 0.3), (6, 11, 1.0)])
    bd.fill_profile(ctx, pts, h, st.rgb("a66a42"), shade=0.25, width=3)
    for x in range(0, w, 64):
        y = bd.height_at(pts, x)
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.rounded_rect(c, x + 8, y - 22, 40, 22, 8),
                         st.body_grad(y - 22, y, st.rgb("3a3a3a")), width=2)


bd.register_layer("tricktrack-bg-far", arena_far)
bd.register_layer("tricktrack-bg-near", arena_near)


def jungle_far(ctx, w, h):
    pts = bd.ridge(w, h - 230, [(50, 2, 0.7), (24, 5, 2.2), (10, 11, 0.4)])
    bd.scatter(ctx, w, h, pts, 30, 1001, lambda c, x, y, s, r: bd.round_tree(c, x, y, 90 * s, st.rgb("3a8a5a")))
    bd.fill_profile(ctx, pts, h, st.rgb("3a7a50"), shade=0.15, width=2)
    bd.haze(ctx, w, h, h - 280, st.rgb("d0f0d0"), 0.4)


def jungle_near(ctx, w, h):
    pts = bd.ridge(w, h - 110, [(22, 3, 0.9), (10, 7, 2.1)])
    bd.scatter(ctx, w, h, pts, 16, 1002, lambda c, x, y, s, r: bd.palm(c, x, y, 200 * s), size=(0.6, 1.1))
    bd.fill_profile(ctx, pts, h, st.rgb("1e5a2a"), shade=0.3, width=3)


bd.register_layer("jungle-bg-far", jungle_far)
bd.register_layer("jungle-bg-near", jungle_near)
bd.register_layer("jungle-bg", jungle_far)


@vxgen.image("jungle-tree", 256, 384)
def jungle_tree_picture(ctx, w, h):
    bd.palm(ctx, w / 2, h - 4, h * 0.95)


# Jungle roadside sprites (their scales put 100 pixels at about a metre).

@vxgen.image("jungle-roadsign", 160, 200)
def roadsign(ctx, w, h):
    ctx.rectangle(w / 2 - 6, 60, 12, h - 60)
    ctx.set_source_rgba(*st.rgb("6b4220"))
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(10, 20), (130, 20), (152, 48), (130, 76), (10, 76)]),
                     st.body_grad(20, 76, st.rgb("c89a5a")), width=4)
    st.text(ctx, "GO!", 76, 48, 30, fill=st.rgb("3a2a10"), outline=st.rgb("f0d8a0"))


def _leaf(ctx, x, y, length, angle, colour, width=0.35):
    ctx.save()
    ctx.translate(x, y)
    ctx.rotate(angle)
    ctx.move_to(0, 0)
    ctx.curve_to(length * 0.3, -length * width, length * 0.7, -length * width, length, 0)
    ctx.curve_to(length * 0.7, length * width, length * 0.3, length * width, 0, 0)
    ctx.restore()
    st.fill_outlined(ctx, lambda c: None, colour, width=2)


def _leaves(ctx, cx, cy, count, length, colour, spread=math.pi * 0.9, seed=0):
    rng = np.random.default_rng(seed)
    for k in range(count):
        a = -math.pi / 2 - spread / 2 + spread * k / max(1, count - 1) + rng.uniform(-0.1, 0.1)
        ctx.save()
        ctx.translate(cx, cy)
        ctx.rotate(a)
        ctx.move_to(0, 0)
        ctx.curve_to(length * 0.3, -length * 0.3, length * 0.7, -length * 0.3, length, 0)
        ctx.curve_to(length * 0.7, length * 0.3, length * 0.3, length * 0.3, 0, 0)
        ctx.restore()
        ctx.set_source(st.body_grad(cy - length, cy, colour))
        ctx.fill_preserve()
        ctx.set_source_rgba(*st.darker(colour, 0.5))
        ctx.set_line_width(2)
        ctx.stroke()


@vxgen.image("jungle-bush", 200, 140)
def bush(ctx, w, h):
    _leaves(ctx, w / 2, h - 4, 11, 110, st.rgb("2a8a32"), spread=math.pi * 0.95, seed=1011)


@vxgen.image("jungle-plant_flower", 140, 160)
def plant_flower(ctx, w, h):
    _leaves(ctx, w / 2, h - 4, 7, 80, st.rgb("3aa83a"), seed=1012)
    for x, y in ((40, 50), (w / 2, 30), (100, 56)):
        for k in range(5):
            a = k * 2 * math.pi / 5
            st.circle(ctx, x + 9 * math.cos(a), y + 9 * math.sin(a), 7)
            ctx.set_source_rgba(*st.rgb("f05a8a"))
            ctx.fill()
        st.circle(ctx, x, y, 5)
        ctx.set_source_rgba(*st.rgb("f8e04a"))
        ctx.fill()


@vxgen.image("jungle-mushroom", 120, 120)
def mushroom(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 48, 50, 24, 66, 8), st.body_grad(50, 116, st.rgb("f0e8d0")),
                     width=3)
    st.fill_outlined(ctx, lambda c: (c.move_to(8, 60), c.curve_to(10, 0, 110, 0, 112, 60), c.close_path()),
                     st.body_grad(10, 60, st.rgb("d83a2a")), width=3)
    for x, y, r in ((36, 32, 6), (62, 22, 7), (86, 38, 5)):
        st.circle(ctx, x, y, r)
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()


@vxgen.image("jungle-rafflesia", 180, 120)
def rafflesia(ctx, w, h):
    for k in range(5):
        a = -math.pi / 2 + k * 2 * math.pi / 5
        st.fill_outlined(ctx, lambda c, a=a: st.ellipse(c, w / 2 + 42 * math.cos(a), 70 + 26 * math.sin(a), 36, 26),
                         st.body_grad(30, 110, st.rgb("c83a2a")), width=3)
    st.circle(ctx, w / 2, 70, 24)
    ctx.set_source_rgba(*st.rgb("5a1a10"))
    ctx.fill()
    rng = np.random.default_rng(1013)
    for _ in range(20):
        st.circle(ctx, w / 2 + rng.uniform(-70, 70), 70 + rng.uniform(-40, 40), 3)
        ctx.set_source_rgba(1, 0.9, 0.8, 0.8)
        ctx.fill()


@vxgen.image("jungle-leafplant", 200, 180)
def leafplant(ctx, w, h):
    _leaves(ctx, w / 2, h - 6, 6, 150, st.rgb("1e7a3a"), spread=math.pi * 0.8, seed=1014)


def _trunk(ctx, w, h, top_w, bottom_w):
    pts = [(w / 2 - bottom_w / 2, h), (w / 2 - top_w / 2, 0), (w / 2 + top_w / 2, 0), (w / 2 + bottom_w / 2, h)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.lgrad(0, 0, w, 0, [(0, st.rgb("5a3a1e")),
                                                                          (0.5, st.rgb("8a5a30")),
                                                                          (1, st.rgb("4a2e16"))]), width=3)
    for y in range(12, h, 22):
        ctx.move_to(w / 2 - top_w / 2 + 4, y)
        ctx.curve_to(w / 2, y + 6, w / 2, y + 6, w / 2 + top_w / 2 - 4, y)
        st.stroke(ctx, st.rgb("3a2410", 0.6), 2)


@vxgen.image("jungle-tree_lowertrunk", 96, 290)
def lower_trunk(ctx, w, h):
    _trunk(ctx, w, h, 52, 90)


@vxgen.image("jungle-tree_middletrunk", 64, 120)
def middle_trunk(ctx, w, h):
    _trunk(ctx, w, h, 46, 52)


@vxgen.image("jungle-tree_toptrunk", 80, 100)
def top_trunk(ctx, w, h):
    _trunk(ctx, w, h, 30, 46)


@vxgen.image("jungle-tree_leaves", 400, 260)
def tree_leaves(ctx, w, h):
    _leaves(ctx, w / 2, h - 10, 9, 200, st.rgb("2a9a3a"), spread=math.pi * 1.1, seed=1015)


# Scene objects -------------------------------------------------------------------

@vxgen.image("scene-crate", 128, 128)
def crate(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, 6), st.body_grad(4, h, st.rgb("c08a4a")),
                     width=5)
    for a, b in (((14, 14), (w - 14, h - 14)), ((w - 14, 14), (14, h - 14))):
        ctx.move_to(*a)
        ctx.line_to(*b)
        st.stroke(ctx, st.rgb("7a5028"), 10)


@vxgen.image("scene-ball", 128, 128)
def ball(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 64, 64, 60), st.body_grad(4, 124, st.rgb("e04a3a")), width=4)
    ctx.move_to(8, 64)
    ctx.curve_to(40, 40, 88, 88, 120, 64)
    st.stroke(ctx, st.WHITE, 10)
    st.gloss(ctx, lambda c: st.circle(c, 64, 64, 60), 4, 60, 0.4)


@vxgen.image("scene-tyre", 128, 128)
def tyre(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 64, 64, 60), st.rgb("2a2a2a"), width=4)
    st.circle(ctx, 64, 64, 30)
    ctx.set_source_rgba(*st.rgb("9a9a9a"))
    ctx.fill()
    for k in range(12):
        a = k * math.pi / 6
        ctx.move_to(64 + 46 * math.cos(a), 64 + 46 * math.sin(a))
        ctx.line_to(64 + 58 * math.cos(a), 64 + 58 * math.sin(a))
        st.stroke(ctx, st.rgb("4a4a4a"), 6)


@vxgen.image("scene-flag", 64, 128)
def flag(ctx, w, h):
    ctx.rectangle(6, 4, 5, h - 4)
    ctx.set_source_rgba(*INK)
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(11, 6), (60, 20), (11, 36)]), st.rgb("e03a3a"), width=3)


@vxgen.image("scene-barrier", 256, 116)
def barrier(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, 10), st.body_grad(4, h, st.WHITE), width=4)
    ctx.save()
    st.rounded_rect(ctx, 4, 4, w - 8, h - 8, 10)
    ctx.clip()
    for k in range(0, w + 60, 60):
        st.polygon(ctx, [(k, 4), (k + 30, 4), (k - 10, h), (k - 40, h)])
        ctx.set_source_rgba(*st.rgb("e03a3a"))
        ctx.fill()
    ctx.restore()


def _barrel(ctx, w, h, colour, mark):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 6, 4, w - 12, h - 8, 12), st.body_grad(4, h, colour), width=4)
    for y in (h * 0.3, h * 0.7):
        ctx.rectangle(6, y - 4, w - 12, 8)
        ctx.set_source_rgba(*st.darker(colour, 0.3))
        ctx.fill()
    mark(ctx)


@vxgen.image("scene-nuclear-barrel", 96, 128)
def nuclear_barrel(ctx, w, h):
    def mark(c):
        st.circle(c, w / 2, h / 2, 16)
        c.set_source_rgba(*INK)
        c.fill()
        st.circle(c, w / 2, h / 2, 4)
        c.set_source_rgba(*st.rgb("f0d020"))
        c.fill()
    _barrel(ctx, w, h, st.rgb("e8c020"), mark)


@vxgen.image("scene-oil-barrel", 96, 128)
def oil_barrel(ctx, w, h):
    _barrel(ctx, w, h, st.rgb("2a5aa0"), lambda c: st.text(c, "OIL", w / 2, h / 2, 22))


@vxgen.image("scene-warning-sign", 104, 128)
def warning_sign(ctx, w, h):
    ctx.rectangle(w / 2 - 4, 60, 8, h - 60)
    ctx.set_source_rgba(*st.rgb("6a6a6a"))
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(w / 2, 6), (w - 6, 84), (6, 84)]),
                     st.body_grad(6, 84, st.rgb("f0d020")), width=4)
    st.text(ctx, "!", w / 2, 56, 40, fill=INK, outline=st.rgb("f0d020"))


@vxgen.image("scene-pipe", 384, 64)
def pipe(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 10, w - 4, h - 20, 10),
                     st.body_grad(10, h - 10, st.rgb("7a8a8a")), width=3)
    for x in (40, w / 2, w - 40):
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, x - 10, 4, 20, h - 8, 4),
                         st.body_grad(4, h, st.rgb("5a6a6a")), width=3)


@vxgen.image("scene-gear", 128, 128)
def gear(ctx, w, h):
    pts = []
    for k in range(24):
        r = 60 if k % 2 == 0 else 48
        a = k * math.pi / 12
        pts.append((64 + r * math.cos(a), 64 + r * math.sin(a)))
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(4, 124, st.rgb("8a8a90")), width=3)
    st.circle(ctx, 64, 64, 14)
    ctx.set_source_rgba(*INK)
    ctx.fill()


@vxgen.image("scene-crocodile", 384, 128)
def crocodile(ctx, w, h):
    # The lower jaw and throat, snout to the left; the upper jaw, the back
    # and the eye are the crocodile's own parts.
    jaw = lambda c: (c.move_to(8, 52), c.line_to(300, 40), c.curve_to(350, 40, 378, 60, 378, 84),
                     c.curve_to(330, 112, 120, 110, 20, 80), c.curve_to(6, 74, 4, 60, 8, 52), c.close_path())
    for x in range(24, 280, 26):
        st.fill_outlined(ctx, lambda c, x=x: st.polygon(c, [(x, 52), (x + 8, 30), (x + 16, 51)]), st.CREAM,
                         line=INK, width=2)
    st.fill_outlined(ctx, jaw, st.body_grad(40, 110, st.rgb("4a8a3a")), width=4)
    ctx.move_to(30, 70)
    ctx.curve_to(120, 86, 240, 84, 330, 66)
    st.stroke(ctx, st.rgb("c8d88a"), 6)


@vxgen.image("scene-snake", 128, 128)
def snake(ctx, w, h):
    # The coiled tail the snake rises from, drawn lying along the picture.
    for k, (y, r) in enumerate(((64, 44), (64, 30), (64, 16))):
        st.fill_outlined(ctx, lambda c, y=y, r=r: st.ellipse(c, 64, y, r + 12, r),
                         st.body_grad(y - r, y + r, st.rgb("8a6a2a") if k % 2 else st.rgb("6a4a1a")), width=3)


@vxgen.image("scene-spider", 512, 512)
def spider(ctx, w, h):
    # The abdomen; head, eyes, legs and thread are the spider's own parts.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 256, 230, 200, 210), st.body_grad(20, 440, st.rgb("3a2a3a")),
                     width=10)
    st.polygon(ctx, [(256, 120), (300, 230), (256, 340), (212, 230)])
    ctx.set_source_rgba(*st.rgb("d03030"))
    ctx.fill()
    st.gloss(ctx, lambda c: st.ellipse(c, 220, 150, 110, 70), 80, 220, 0.3)


@vxgen.image("scene-vine-post", 40, 128)
def vine_post(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 8, 4, 24, h - 8, 8), st.body_grad(4, h, st.rgb("7a5a30")),
                     width=3)
    for y in range(16, h, 24):
        ctx.move_to(8, y)
        ctx.curve_to(20, y + 10, 20, y + 10, 32, y)
        st.stroke(ctx, st.rgb("3a8a2a"), 4)


@vxgen.image("scene-scoreboard", 256, 256)
def scoreboard(ctx, w, h):
    # The vehicle's icon sits in the top window, the jump readout in the
    # strip under it.
    for x in (48, w - 48):
        ctx.rectangle(x - 6, 180, 12, h - 180)
        ctx.set_source_rgba(*st.rgb("5a5a5a"))
        ctx.fill()
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, 4, w - 8, 186, 12), st.rgb("1a1a2a"), width=5)
    ctx.rectangle(18, 18, w - 36, 80)
    ctx.set_source_rgba(*st.rgb("2a3a4a"))
    ctx.fill()
    ctx.rectangle(18, 106, w - 36, 70)
    ctx.set_source_rgba(*st.rgb("2a3a2a"))
    ctx.fill()
    for x in range(30, w - 20, 24):
        st.circle(ctx, x, 11, 3)
        ctx.set_source_rgba(*st.GOLD)
        ctx.fill()


@vxgen.image("scene-cone", 104, 128)
def cone(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(w / 2 - 10, 6), (w / 2 + 10, 6), (w - 14, h - 16), (14, h - 16)]),
                     st.body_grad(6, h, st.rgb("f08a20")), width=4)
    ctx.rectangle(28, 60, w - 56, 14)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, h - 18, w - 8, 14, 4), st.rgb("2a2a2a"), width=3)


# Moving blocks: fills that repeat both ways and a rim band ----------------------

def _tiles(ctx, w, h, base, seed, rivets):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*base)
    ctx.fill()
    rng = np.random.default_rng(seed)

    def draw(c):
        for y in range(0, h, 64):
            for x in range(0, w, 64):
                c.rectangle(x + 2, y + 2, 60, 60)
                c.set_source_rgba(*st.lighter(base, float(rng.uniform(0.0, 0.12))))
                c.fill()
                if rivets:
                    for bx, by in ((x + 8, y + 8), (x + 56, y + 56)):
                        st.circle(c, bx, by, 3)
                        c.set_source_rgba(*st.darker(base, 0.35))
                        c.fill()
    vxtex.wrapped(ctx, w, h, draw)


@vxgen.image("embedded-metal", 128, 128)
def embedded_metal(ctx, w, h):
    _tiles(ctx, w, h, st.rgb("7a808a"), 1101, True)


@vxgen.image("embedded-stone", 128, 128)
def embedded_stone(ctx, w, h):
    _tiles(ctx, w, h, st.rgb("6a6a70"), 1102, False)


@vxgen.image("embedded-wood", 128, 128)
def embedded_wood(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*st.rgb("9a6a3a"))
    ctx.fill()
    for y in range(0, h, 32):
        ctx.rectangle(0, y, w, 3)
        ctx.set_source_rgba(*st.rgb("6a4220"))
        ctx.fill()


@vxgen.image("embedded-rim", 128, 32)
def embedded_rim(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("f0d020")), (1, st.rgb("a08010"))]))
    ctx.fill()
    for x in range(-32, w + 32, 32):
        st.polygon(ctx, [(x, 0), (x + 16, 0), (x + 32, h), (x + 16, h)])
        ctx.set_source_rgba(*INK)
        ctx.fill()


@vxgen.image("embedded-moss", 128, 32)
def embedded_moss(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("5aa83a")), (1, st.rgb("2a6a1a"))]))
    ctx.fill()


# The rainbow road's planet ----------------------------------------------------
#
# The planet is drawn from two copies of a quarter disc whose centre is the
# picture's top-left corner; the copies sit side by side and keep turning.
# So that no seam shows where they meet, everything along the arc repeats
# every quarter turn: a shape that leaves one straight edge comes back in
# at the other.

def _quarter_turns(ctx, draw):
    """Draw once, and again a quarter turn either way about the corner."""
    for turn in (-1, 0, 1):
        ctx.save()
        ctx.rotate(turn * math.pi / 2)
        draw(ctx)
        ctx.restore()


def _polar(r, a):
    return r * math.cos(a), r * math.sin(a)


def _rim_profile(base, waves, steps=240):
    """Points of a closed quarter outline whose radius wobbles by whole
    waves per quarter turn (so both straight edges meet the same height)."""
    pts = [(0.0, 0.0)]
    for k in range(steps + 1):
        a = (math.pi / 2) * k / steps
        r = base + sum(amp * math.sin(4 * n * a + phase) for amp, n, phase in waves)
        pts.append(_polar(r, a))
    return pts


@vxgen.image("rainbow-earth", 512, 512, hd=True)
def rainbow_earth(ctx, w, h):
    """A blue planet seen from above its clouds: a glowing atmosphere on
    the rim, seas lighter towards the edge, green land and cloud streaks."""
    rim = w * 0.955
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.rgrad(0, 0, rim * 0.97, w, [(0, st.rgb("8ae8ff", 0.85)), (0.45, st.rgb("6ac0ff", 0.4)),
                                                  (1, st.rgb("6ac0ff", 0.0))]))
    ctx.fill()

    def disc(c):
        c.move_to(0, 0)
        c.arc(0, 0, rim, -0.05, math.pi / 2 + 0.05)
        c.close_path()

    disc(ctx)
    ctx.set_source(st.rgrad(0, 0, 0, rim, [(0, st.rgb("123a8a")), (0.6, st.rgb("1f62c8")), (0.9, st.rgb("3a8ae8")),
                                           (1, st.rgb("8ad0ff"))]))
    ctx.fill()
    ctx.save()
    disc(ctx)
    ctx.clip()
    rng = np.random.default_rng(961)
    land = []
    for k in range(3):
        a = (k + rng.uniform(0.1, 0.7)) * (math.pi / 6)
        r = rng.uniform(0.62, 0.86) * rim
        lobes = [(rng.uniform(-0.09, 0.09), rng.uniform(-0.06, 0.06), rng.uniform(0.05, 0.1))
                 for _ in range(int(rng.integers(4, 7)))]
        land.append((a, r, lobes))

    def continents(c, colour, grow, line=None):
        for a, r, lobes in land:
            for da, dr, size in lobes:
                x, y = _polar(r * (1 + dr), a + da * 1.6)
                st.circle(c, x, y, size * rim * grow)
                c.set_source_rgba(*colour)
                c.fill_preserve()
                if line:
                    st.stroke(c, line, 3)
                else:
                    c.new_path()

    # Shallow water round the coasts, the outline, then the land over it.
    _quarter_turns(ctx, lambda c: continents(c, st.rgb("4ab0f0", 0.8), 1.35))
    _quarter_turns(ctx, lambda c: continents(c, st.rgb("2a6a1a"), 1.08))
    _quarter_turns(ctx, lambda c: continents(c, st.rgb("5cc43a"), 1.0))
    _quarter_turns(ctx, lambda c: continents(c, st.rgb("8ad84a", 0.6), 0.55))
    # Cloud streaks follow the curve.
    streaks = [(rng.uniform(0.55, 0.92) * rim, rng.uniform(0, math.pi / 2), rng.uniform(0.12, 0.3),
                rng.uniform(5, 11)) for _ in range(9)]

    def clouds(c):
        for r, a, span, width in streaks:
            c.new_sub_path()
            c.arc(0, 0, r, a, a + span)
            st.stroke(c, st.rgb("ffffff", 0.7), width)
    _quarter_turns(ctx, clouds)
    # Night side shading towards the centre and a bright limb.
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.rgrad(0, 0, rim * 0.5, rim, [(0, st.rgb("0a1a4a", 0.45)), (0.75, st.rgb("0a1a4a", 0.0)),
                                                   (0.94, st.rgb("ffffff", 0.0)), (1, st.rgb("e0f8ff", 0.55))]))
    ctx.fill()
    ctx.restore()
    ctx.new_sub_path()
    ctx.arc(0, 0, rim, -0.05, math.pi / 2 + 0.05)
    st.stroke(ctx, st.rgb("1a3a7a"), 4)


@vxgen.image("rainbow-earth-terrain", 256, 256, hd=True)
def rainbow_earth_terrain(ctx, w, h):
    """Rolling hills along the planet's rim, in greys: the run tints them
    green. Light crests, darker slopes below, round trees on the tops."""
    waves = [(w * 0.035, 1, 0.4), (w * 0.02, 3, 1.9), (w * 0.008, 7, 0.7)]
    base = w * 0.86
    hills = _rim_profile(base, waves)

    def outline(c):
        st.polygon(c, hills)

    def radius(a):
        return base + sum(amp * math.sin(4 * n * a + phase) for amp, n, phase in waves)

    rng = np.random.default_rng(962)
    groves = []
    for a in np.linspace(0.05, math.pi / 2 - 0.05, 7) + rng.uniform(-0.05, 0.05, 7):
        groves.append([(a + rng.uniform(-0.035, 0.035), rng.uniform(0.7, 1.2)) for _ in range(int(rng.integers(1, 4)))])

    def draw_trees(c):
        # Round crowns standing on the crests, their feet hidden by the hill.
        for grove in groves:
            for a, s in grove:
                x, y = _polar(radius(a) + 7 * s, a)
                st.fill_outlined(c, lambda cc, x=x, y=y, s=s: st.circle(cc, x, y, 13 * s),
                                 st.rgrad(x - 4 * s, y - 4 * s, 1, 15 * s, [(0, st.rgb("ffffff")), (1, st.rgb("b0b0b0"))]),
                                 line=st.rgb("4a4a4a"), width=2.5)

    _quarter_turns(ctx, draw_trees)
    ctx.save()
    outline(ctx)
    ctx.set_source(st.rgrad(0, 0, base * 0.7, base + w * 0.06,
                            [(0, st.rgb("8a8a8a")), (0.7, st.rgb("c8c8c8")), (1, st.rgb("ffffff"))]))
    ctx.fill_preserve()
    ctx.clip()
    # A darker band below the crests, following them.
    inner = _rim_profile(base - w * 0.07, waves)
    st.polygon(ctx, inner)
    ctx.set_source(st.rgrad(0, 0, base * 0.6, base, [(0, st.rgb("606060", 0.6)), (1, st.rgb("606060", 0.0))]))
    ctx.fill()
    ctx.restore()
    # The crest line, drawn only along the arc so the straight edges stay open.
    ctx.move_to(*hills[1])
    for p in hills[2:]:
        ctx.line_to(*p)
    st.stroke(ctx, st.rgb("4a4a4a"), 3)


if __name__ == "__main__":
    vxgen.run()
