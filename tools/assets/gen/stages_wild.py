"""Open country: CountrySide's sun and clouds and the scenery of the meadow,
desert, forest, cave, mountain, mud pool, volcano and beach stages, with
the grounds, surfaces and skies those stages name (their pit liquids are
made with the other track objects)."""
import math

import numpy as np

import vxbackdrop as bd
import vxgen
import vxstyle as st
import vxtex
import vxterrain as vt

MEADOW_FAR = st.rgb("8cc9a0")
MEADOW_NEAR = st.rgb("5fb04a")


# CountrySide: sun, clouds, hills ----------------------------------------------

@vxgen.image("sun-sprite", 256, 256, hd=True)
def sun_sprite(ctx, w, h):
    """The disc sits at 57.8 % across and 44.7 % down: the rays are placed
    on that point."""
    cx, cy, r = w * 0.5781, h * 0.4473, w * 0.28
    bd.glow(ctx, cx, cy, r * 1.75, st.GOLD_LIGHT, 0.55)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r),
                     st.rgrad(cx - r * 0.3, cy - r * 0.3, r * 0.1, r, [(0, st.rgb("fffbd0")), (1, st.GOLD)]),
                     line=st.GOLD_DARK, width=4)


@vxgen.image("sunrays", 128, 128, hd=True)
def sunrays(ctx, w, h):
    cx, cy = w / 2, h / 2
    for k in range(12):
        a0 = 2 * math.pi * k / 12
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, w / 2, a0, a0 + math.pi / 14)
        ctx.close_path()
        ctx.set_source(st.rgrad(cx, cy, 0, w / 2, [(0, st.alpha(st.GOLD_LIGHT, 0.9)), (1, st.alpha(st.GOLD_LIGHT, 0))]))
        ctx.fill()


@vxgen.image("cloud", 256, 128, hd=True)
def cloud(ctx, w, h):
    puffs = [(52, 82, 34), (96, 56, 44), (152, 52, 42), (204, 80, 32), (126, 88, 36)]

    def shape(c):
        for x, y, r in puffs:
            st.circle(c, x, y, r)
    # Outline first, fill over it: the puffs merge into one shape.
    shape(ctx)
    st.stroke(ctx, st.rgb("b8d0e4"), 6)
    shape(ctx)
    ctx.set_source(st.vgrad(10, 120, [(0, st.WHITE), (1, st.rgb("dcecf8"))]))
    ctx.fill()


def meadow_far(ctx, w, h):
    pts = bd.ridge(w, h - 230, [(50, 2, 0.4), (26, 5, 2.0), (10, 11, 0.9)])
    bd.fill_profile(ctx, pts, h, MEADOW_FAR, shade=0.15, width=2)
    bd.scatter(ctx, w, h, pts, 10, 501, lambda c, x, y, s, r: bd.round_tree(c, x, y, 50 * s, st.rgb("6aaa70")))
    bd.haze(ctx, w, h, h - 260, st.rgb("e6f7ff"), 0.4)


def meadow_near(ctx, w, h):
    pts = bd.ridge(w, h - 130, [(30, 2, 1.7), (14, 6, 0.2)])
    bd.scatter(ctx, w, h, pts, 9, 502, lambda c, x, y, s, r: bd.round_tree(c, x, y, 150 * s, st.LEAF))
    bd.fill_profile(ctx, pts, h, MEADOW_NEAR, shade=0.25, width=3)


bd.register_layer("countryside-bg-far", meadow_far)
bd.register_layer("countryside-bg-near", meadow_near)


# Desert ------------------------------------------------------------------------

def desert_far(ctx, w, h):
    # The layer is shown mirrored: the sun comes out on the right.
    bd.glow(ctx, w * 0.3, 150, 120, st.rgb("fff0b0"), 0.6)
    st.fill_outlined(ctx, lambda c: st.circle(c, w * 0.3, 150, 46), st.rgb("fff0b0"), line=st.rgb("f0c060"), width=3)
    bd.fill_profile(ctx, _mesas(w, h - 200, 511), h, st.rgb("d8955a"), shade=0.2, width=2)
    bd.haze(ctx, w, h, h - 280, st.rgb("ffe7a8"), 0.5)


def _mesas(w, base, seed):
    rng = np.random.default_rng(seed)
    pts = [(0, base)]
    x = 0.0
    while x < w - 200:
        top = base - rng.uniform(70, 150)
        x0 = x + rng.uniform(60, 160)
        x1 = x0 + rng.uniform(20, 40)
        x2 = x1 + rng.uniform(80, 180)
        x3 = x2 + rng.uniform(20, 40)
        pts += [(x0, base), (x1, top), (x2, top), (x3, base)]
        x = x3
    pts.append((w, base))
    return pts


def desert_near(ctx, w, h):
    pts = bd.ridge(w, h - 130, [(34, 2, 0.6), (16, 5, 2.4)])
    bd.scatter(ctx, w, h, pts, 9, 512, lambda c, x, y, s, r: bd.cactus(c, x, y, 120 * s, st.rgb("4caf50")))
    bd.fill_profile(ctx, pts, h, st.rgb("f1cf86"), shade=0.2, line=st.rgb("c9924a"), width=3)


bd.register_layer("desert-bg-far", desert_far)
bd.register_layer("desert-bg-near", desert_near)


# Forest --------------------------------------------------------------------------

def forest_far(ctx, w, h):
    pts = bd.ridge(w, h - 240, [(50, 2, 1.1), (24, 4, 0.2), (10, 9, 1.3)])
    bd.scatter(ctx, w, h, pts, 40, 521, lambda c, x, y, s, r: bd.pine(c, x, y, 70 * s, st.rgb("4a8a60")))
    bd.fill_profile(ctx, pts, h, st.rgb("4a8a60"), shade=0.15, width=2)
    bd.haze(ctx, w, h, h - 280, st.rgb("d8f0e0"), 0.45)


def forest_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(20, 3, 0.4), (10, 7, 1.9)])
    bd.scatter(ctx, w, h, pts, 22, 522, lambda c, x, y, s, r: bd.pine(c, x, y, 200 * s, st.rgb("2f6a38")),
               size=(0.6, 1.1))
    bd.fill_profile(ctx, pts, h, st.rgb("2f6a30"), shade=0.3, width=3)


bd.register_layer("forest-bg-far", forest_far)
bd.register_layer("forest-bg-near", forest_near)


# Cave: dark, lit only by a few glowing crystals ----------------------------------

def cave_far(ctx, w, h):
    pts = bd.peaks(w, h - 130, 10, 200, 531, jitter=0.5)
    bd.fill_profile(ctx, pts, h, st.rgb("3e3444"), shade=0.3, width=2)
    rng = np.random.default_rng(532)
    for _ in range(6):
        bd.glow(ctx, rng.uniform(0, w), h - rng.uniform(40, 160), 70, st.rgb("f0a040"), 0.25, wrap_w=w)


def stalagmite(ctx, x, y, s, rng):
    half = s * rng.uniform(0.16, 0.26)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(x - half, y), (x - half * 0.2, y - s), (x + half * 0.3, y - s * 0.92),
                                                    (x + half, y)]),
                     st.body_grad(y - s, y, st.rgb("5a4a50")), width=2)


def cave_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(18, 3, 2.2), (8, 8, 0.6)])
    bd.scatter(ctx, w, h, pts, 16, 533, lambda c, x, y, s, r: stalagmite(c, x, y, 170 * s, r))
    bd.fill_profile(ctx, pts, h, st.rgb("4a3c42"), shade=0.35, width=3)


bd.register_layer("cave-bg-far", cave_far)
bd.register_layer("cave-bg-near", cave_near)


# Mountain: cliffs under snowy peaks --------------------------------------------

vt.ground("terrain-cliffs-ground", 541, ("6a5a4c", "7d6b5a", "8f7d6a", "a3927e"), ["5a5046", "9a8c7a", "b0a290"], 40,
          streak="4a3e34")


@vxgen.image("sky-bg-cliffs", 512, 512)
def cliffs_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "3a88d8"), (0.55, "8cc4f0"), (1, "d6efff")])


def mountain_far(ctx, w, h):
    pts = bd.peaks(w, h - 120, 5, 380, 542)
    bd.fill_profile(ctx, pts, h, st.rgb("8a9ab0"), shade=0.15, width=2)
    bd.snow_caps(ctx, pts, 110)
    bd.haze(ctx, w, h, h - 300, st.rgb("d6efff"), 0.5)


def mountain_near(ctx, w, h):
    pts = bd.peaks(w, h - 100, 8, 200, 543)
    bd.fill_profile(ctx, pts, h, st.rgb("7d6b5a"), shade=0.35, width=3)
    bd.scatter(ctx, w, h, pts, 12, 544, lambda c, x, y, s, r: bd.pine(c, x, y, 60 * s, st.rgb("3a7a40")), sink=14)


bd.register_layer("mountain-bg-far", mountain_far)
bd.register_layer("mountain-bg-near", mountain_near)


# Mud pool: a grey-green swamp -------------------------------------------------------

vt.ground("terrain-mud", 551, ("3e2614", "533520", "66442a", "7a5434"), ["4a3a2a", "6a5a48", "2e1e10"], 20,
          streak="2a180a")


@vxgen.image("terrain-mud-surface", 512, 128, hd=True)
def mud_surface(ctx, w, h):
    vt.crust(ctx, w, h, 552, "6b4a2a", "4a3020", ["5b3920", "7a5434", "4a3020"], lump_size=(6, 16))


@vxgen.image("sky-bg-mud", 512, 512)
def mud_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "6a90b0"), (0.55, "a8c0c8"), (1, "d8e0d0")])


def dead_tree(ctx, x, y, s, rng):
    ctx.move_to(x, y + 2)
    ctx.line_to(x + s * 0.05, y - s)
    for k in range(4):
        yy = y - s * (0.4 + 0.15 * k)
        d = (1 if k % 2 else -1) * s * rng.uniform(0.2, 0.35)
        ctx.move_to(x + s * 0.02, yy)
        ctx.line_to(x + d, yy - s * 0.2)
    st.stroke(ctx, st.rgb("4a3a30"), s * 0.05)


def reeds(ctx, x, y, s, rng):
    for k in range(5):
        dx = (k - 2) * s * 0.08
        ctx.move_to(x + dx, y + 2)
        ctx.line_to(x + dx * 1.6, y - s * rng.uniform(0.6, 1.0))
        st.stroke(ctx, st.rgb("6a8a3a"), s * 0.03)
    ctx.move_to(x, y - s * 0.7)
    ctx.line_to(x, y - s * 0.95)
    st.stroke(ctx, st.rgb("6a4020"), s * 0.07)


def mud_far(ctx, w, h):
    pts = bd.ridge(w, h - 210, [(40, 2, 0.9), (18, 6, 0.1)])
    bd.scatter(ctx, w, h, pts, 12, 561, lambda c, x, y, s, r: dead_tree(c, x, y, 90 * s, r))
    bd.fill_profile(ctx, pts, h, st.rgb("7a8a6a"), shade=0.15, width=2)
    bd.haze(ctx, w, h, h - 260, st.rgb("d8e0d0"), 0.55)


def mud_near(ctx, w, h):
    pts = bd.ridge(w, h - 110, [(14, 3, 0.3), (8, 9, 1.4)])
    bd.scatter(ctx, w, h, pts, 18, 562, lambda c, x, y, s, r: reeds(c, x, y, 90 * s, r))
    bd.fill_profile(ctx, pts, h, st.rgb("5b4a2a"), shade=0.3, width=3)


bd.register_layer("mudpool-bg-far", mud_far)
bd.register_layer("mudpool-bg-near", mud_near)


# Volcano: dark rock in a red glow ------------------------------------------------

vt.ground("terrain-volcano", 571, ("1e1414", "2e1e1c", "3e2824", "4e322c"), ["2a2020", "5a3a30", "ff6a1a"], 30,
          streak="ff8a1f")


@vxgen.image("terrain-volcano-surface", 512, 128, hd=True)
def volcano_surface(ctx, w, h):
    vt.crust(ctx, w, h, 572, "5a3a36", "2e1e1c", ["3a2a28", "ff6a1a", "5a3a30"], lump_size=(4, 11))


@vxgen.image("sky-bg-volcano", 512, 512)
def volcano_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "2a1214"), (0.5, "7a2a1e"), (1, "e0602a")])


def volcano_far(ctx, w, h):
    base = h - 150
    for cx, top, half in ((w * 0.3, 190, 300), (w * 0.8, 260, 220)):
        pts = [(cx - half, base + 80), (cx - 40, top), (cx + 40, top), (cx + half, base + 80)]
        bd.glow(ctx, cx, top - 20, 130, st.ORANGE, 0.5)
        st.fill_outlined(ctx, lambda c, pts=pts: st.polygon(c, pts), st.body_grad(top, base, st.rgb("4a2a26")),
                         width=2)
        ctx.move_to(cx - 30, top)
        ctx.curve_to(cx - 20, top + 60, cx - 60, top + 110, cx - 50, top + 170)
        ctx.move_to(cx + 20, top)
        ctx.curve_to(cx + 30, top + 50, cx + 10, top + 90, cx + 40, top + 140)
        st.stroke(ctx, st.ORANGE, 8)
        for k in range(4):
            st.circle(ctx, cx - 20 + k * 22, top - 24 - k * 22, 22 + k * 6)
            ctx.set_source_rgba(0.25, 0.2, 0.2, 0.55)
            ctx.fill()
    pts = bd.ridge(w, h - 120, [(20, 3, 1.0), (8, 8, 0.3)])
    bd.fill_profile(ctx, pts, h, st.rgb("3a2422"), shade=0.3, width=2)


def volcano_near(ctx, w, h):
    pts = bd.peaks(w, h - 90, 9, 160, 581)
    bd.fill_profile(ctx, pts, h, st.rgb("2a1a1a"), shade=0.3, width=3)
    rng = np.random.default_rng(582)
    cracks = [(rng.uniform(0, w), rng.uniform(h - 100, h - 10)) for _ in range(14)]

    def lava(c):
        for x, y in cracks:
            c.move_to(x, y)
            c.curve_to(x + 10, y - 12, x + 22, y + 6, x + 36, y - 8)
            st.stroke(c, st.ORANGE, 4)
    vxtex.wrapped(ctx, w, h, lava, wrap_y=False)


bd.register_layer("volcano-bg-far", volcano_far)
bd.register_layer("volcano-bg-near", volcano_near)


# Beach: the sea with islands, palms on the dunes --------------------------------

vt.ground("terrain-beach", 591, ("d9b070", "e6c080", "f1cf86", "f8e0a8"), ["f8f0e0", "c0a070", "e0c8a0"], 16)


def beach_surface(ctx, w, h):
    vt.crust(ctx, w, h, 592, "f8e6b0", "e6c080", ["ffffff", "f1cf86", "ffb0a0"], lump_size=(3, 8))


vxgen.image("terrain-beach-surface", 512, 128, hd=True)(beach_surface)


def beach_far(ctx, w, h):
    sea = h - 220
    for cx, half, top in ((w * 0.2, 120, 60), (w * 0.65, 80, 40)):
        st.fill_outlined(ctx, lambda c, cx=cx, half=half, top=top: st.ellipse(c, cx, sea, half, top),
                         st.body_grad(sea - top, sea, st.rgb("5aa060")), width=2)
        bd.palm(ctx, cx + 10, sea - top * 0.8, 50)
    ctx.rectangle(0, sea, w, h - sea)
    ctx.set_source(st.vgrad(sea, h, [(0, st.rgb("40b8e8")), (1, st.rgb("1a7ab8"))]))
    ctx.fill()
    rng = np.random.default_rng(601)
    waves = [(rng.uniform(0, w), rng.uniform(sea + 10, h - 10), rng.uniform(20, 50)) for _ in range(30)]

    def crest(c):
        for x, y, l in waves:
            c.move_to(x, y)
            c.curve_to(x + l * 0.3, y - 4, x + l * 0.7, y - 4, x + l, y)
            st.stroke(c, st.alpha(st.WHITE, 0.6), 2.5)
    vxtex.wrapped(ctx, w, h, crest, wrap_y=False)


def beach_near(ctx, w, h):
    pts = bd.ridge(w, h - 110, [(18, 2, 0.2), (8, 6, 1.8)])
    bd.scatter(ctx, w, h, pts, 5, 602, lambda c, x, y, s, r: bd.palm(c, x, y, 160 * s))
    bd.fill_profile(ctx, pts, h, st.rgb("f1d898"), shade=0.15, line=st.rgb("c9a060"), width=3)


bd.register_layer("beach-bg-far", beach_far)
bd.register_layer("beach-bg-near", beach_near)


if __name__ == "__main__":
    vxgen.run()
