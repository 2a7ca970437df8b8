"""Grounds, surface bands and skies of the block-built stages: the nuclear
plant, the boot camp, the Norse stage, the factory, the four seasons, the
arena of the trick track, the jungle and the rainbow road.

Fills are tileable and power-of-two (the sections draw them with repeat
wrapping); surface bands tile sideways with their ground line a quarter of
the way down; skies are one colour per row, since the run stretches them
into a gradient layer. A name that another generator already draws is
left to it, so two steps never write one file."""
import glob
import math
import os

import numpy as np

import vxgen
import vxstyle as st
import vxterrain as vt
import vxtex

_HERE = os.path.dirname(os.path.abspath(__file__))


def _drawn_elsewhere(name):
    quoted = '"%s"' % name
    for path in glob.glob(os.path.join(_HERE, "*.py")):
        if os.path.abspath(path) == os.path.abspath(__file__):
            continue
        with open(path, encoding="utf-8") as f:
            if quoted in f.read():
                return True
    return False


def ground(name, seed, colours, stones, count=38, streak=None):
    if not _drawn_elsewhere(name):
        vt.ground(name, seed, colours, stones, count, streak)


def surface(name):
    """Registers a 512 x 128 band (and its _HD twin) unless drawn elsewhere."""
    def wrap(fn):
        if not _drawn_elsewhere(name):
            vxgen.image(name, 512, 128, hd=True)(fn)
        return fn
    return wrap


def sky(name, top, mid, horizon):
    if _drawn_elsewhere(name):
        return

    @vxgen.image(name, 512, 512)
    def _draw(ctx, w, h):
        vt.sky(ctx, w, h, top, mid, horizon, 0, clouds=0)


# Fills.
ground("terrain-nuclear", 401, ("3a3f2a", "4a5232", "5a6438", "6c7842"), ["8a8f7a", "6f745e", "a3a88c"], 30,
       streak="2a2e1c")
ground("terrain-bootcamp", 411, ("5a4630", "6b553a", "7c6446", "8c7352"), ["8d8478", "a39a8c", "6f665c"], 34)
ground("terrain-bootcamp-outdoor", 421, ("4a3422", "5e432c", "735436", "876442"), ["6f665c", "8d8478", "a0907a"], 28)
ground("terrain-factory", 431, ("3c4048", "4a4f58", "585e68", "687078"), ["8a9098", "707680", "a0a6ae"], 26,
       streak="2a2d34")
ground("terrain-arena", 441, ("6a3a22", "7e4a2c", "925a36", "a66a42"), ["c88a5a", "8a5a3a", "b07a4a"], 32)
ground("terrain-jungle-ground", 451, ("2e2214", "3c2c1a", "4c3a22", "5c482c"), ["4a5a2a", "6a5a3a", "3a4a22"], 36,
       streak="1e160c")
ground("terrain-northpole", 461, ("a8c8e0", "bcd6ea", "d0e4f2", "e4f0fa"), ["ffffff", "c8dcec", "9ab8d0"], 24)


@vxgen.image("terrain-rainbow", 512, 512, hd=True)
def rainbow_fill(ctx, w, h):
    """The rainbow road's body: bands across its thickness, soft seams, a
    faint sparkle that repeats both ways."""
    colours = ["ff4a4a", "ff9a3a", "ffe04a", "5ad05a", "4aa8ff", "7a5aff", "c85aff"]
    band = h / len(colours)
    for k, col in enumerate(colours):
        ctx.rectangle(0, k * band, w, band + 1)
        ctx.set_source(st.vgrad(k * band, (k + 1) * band,
                                [(0, st.lighter(st.rgb(col), 0.15)), (1, st.darker(st.rgb(col), 0.1))]))
        ctx.fill()
    rng = np.random.default_rng(471)
    glints = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(2, 5)) for _ in range(40)]

    def draw(c):
        for x, y, r in glints:
            st.star(c, x, y, r, r * 0.4, 4)
            c.set_source_rgba(1, 1, 1, 0.55)
            c.fill()
    vxtex.wrapped(ctx, w, h, draw)


# Surface bands.
@surface("terrain-nuclear-surface")
def nuclear_surface(ctx, w, h):
    vt.crust(ctx, w, h, 402, "9adf3a", "4a5232", ["7ac02a", "b8f05a", "5a6438"], lump_size=(4, 10))


@surface("terrain-bootcamp-surface")
def bootcamp_surface(ctx, w, h):
    vt.grass(ctx, w, h, 412, ["5a7a2a", "6a8a32", "4a6a22", "7a9a3a"], "5a7a2a", "6b553a", flowers=0, rim="3a5a1a")


@surface("terrain-troll-fur")
def troll_fur(ctx, w, h):
    vt.grass(ctx, w, h, 482, ["7a5a3a", "8a6a44", "6a4a2e", "9a7a50"], "7a5a3a", "5e432c", flowers=0, rim="4a3422")


@surface("terrain-factory-surface")
def factory_surface(ctx, w, h):
    vt.asphalt(ctx, w, h)


@surface("terrain-haunted-surface")
def haunted_surface(ctx, w, h):
    vt.grass(ctx, w, h, 512, ["5a4a2a", "6a3a1a", "8a4a1a", "4a3a22"], "6a4a22", "3a2a1a", flowers=0, rim="3a2210")


@surface("terrain-seasons-spring-surface")
def spring_surface(ctx, w, h):
    vt.grass(ctx, w, h, 522, ["5ac83a", "7ae04a", "4aa82e", "9af05a"], "6ad040", "6d4a28", flowers=14)


@surface("terrain-seasons-summer-surface")
def summer_surface(ctx, w, h):
    vt.grass(ctx, w, h, 532, ["8aa82a", "a8b83a", "7a9a22", "c0c04a"], "9ab030", "7a5a30", flowers=4,
             rim="5a7a1a")


@surface("terrain-arena-surface")
def arena_surface(ctx, w, h):
    vt.crust(ctx, w, h, 442, "d89a5a", "7e4a2c", ["c88a5a", "e0aa6a", "a66a42"])


@surface("terrain-jungle-surface")
def jungle_surface(ctx, w, h):
    vt.grass(ctx, w, h, 452, ["1e7a2a", "2a9a32", "3aa83a", "12602a"], "2a8a30", "3c2c1a", flowers=6, rim="0e4a1a")


@surface("terrain-rainbow-surface")
def rainbow_surface(ctx, w, h):
    """A glowing rim over the road: white core, soft halo, twinkles."""
    line = h * vt.SURFACE_LINE
    ctx.rectangle(0, line - 10, w, 26)
    ctx.set_source(st.vgrad(line - 10, line + 16, [(0, st.rgb("ffffff", 0.0)), (0.4, st.rgb("ffffff", 0.95)),
                                                   (0.6, st.rgb("fff6c0", 0.9)), (1, st.rgb("ffd0f0", 0.0))]))
    ctx.fill()
    rng = np.random.default_rng(472)
    twinkles = [(rng.uniform(0, w), line + rng.uniform(-16, -4), rng.uniform(2.5, 5)) for _ in range(18)]

    def draw(c):
        for x, y, r in twinkles:
            st.star(c, x, y, r, r * 0.4, 4)
            c.set_source_rgba(1, 1, 0.85, 0.9)
            c.fill()
    vxtex.wrapped(ctx, w, h, draw, wrap_y=False)


# Skies: top, middle, horizon.
sky("sky-bg-bootcamp", "5a86b0", "9ab8cc", "d8e0d0")
sky("sky-bg-ragnarok", "2a2a4a", "6a5a7a", "c8a08a")
sky("sky-bg-arena", "c86a2a", "f0a050", "ffe0a0")
sky("sky-bg-jungle", "2a7a6a", "7ac0a0", "e0f0c0")
sky("sky-bg-rainbow", "2a1a6a", "8a5ac8", "ffc0e0")
sky("seasons-spring-sky", "4a9ae0", "9ad0f0", "f0f8e0")
sky("seasons-summer-sky", "2a7ad8", "7ac0f0", "fff0c0")
sky("seasons-autumn-sky", "6a6a8a", "c0a080", "f0c890")
sky("seasons-winter-sky", "8aa0b8", "c0d0e0", "f0f4f8")

if __name__ == "__main__":
    vxgen.run()
