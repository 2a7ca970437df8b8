"""Ice and snow: Arctic's and the arctic cave's scenery, and Christmas with
its ground, snow surface, starry sky and backdrop of a snowy village."""
import math

import numpy as np

import vxbackdrop as bd
import vxgen
import vxstyle as st
import vxtex
import vxterrain as vt

ICE = st.rgb("9cc3dc")
ICE_DEEP = st.rgb("5d8fb8")
SNOW_SHADE = st.rgb("d0e6f5")
PINE_DARK = st.rgb("2f6a48")


# Arctic ----------------------------------------------------------------------

def arctic_far(ctx, w, h):
    pts = bd.peaks(w, h - 140, 7, 300, 401)
    bd.fill_profile(ctx, pts, h, st.rgb("a8c8e4"), shade=0.15, width=2)
    bd.snow_caps(ctx, pts, 80)
    bd.haze(ctx, w, h, h - 260, st.rgb("eaf6ff"), 0.5)


def arctic_near(ctx, w, h):
    pts = bd.ridge(w, h - 140, [(26, 2, 0.3), (14, 5, 1.2), (6, 11, 2.0)])
    bd.scatter(ctx, w, h, pts, 16, 402, lambda c, x, y, s, r: bd.pine(c, x, y, 150 * s, PINE_DARK, snow=True))
    bd.fill_profile(ctx, pts, h, st.WHITE, shade=0.12, line=SNOW_SHADE, width=3)


bd.register_layer("arctic-bg-far", arctic_far)
bd.register_layer("arctic-bg-near", arctic_near)


# Arctic cave: a dark blue ice hall -------------------------------------------

@vxgen.image("sky-bg-arctic-cave", 512, 512)
def arctic_cave_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "0e2238"), (0.6, "1f4566"), (1, "3f7aa0")])


def arctic_cave_far(ctx, w, h):
    pts = bd.peaks(w, h - 110, 9, 240, 411, jitter=0.5)
    bd.fill_profile(ctx, pts, h, st.rgb("2c5a80"), shade=0.3, width=2)
    for x, y in pts[1::2]:
        bd.glow(ctx, x, y + 60, 60, st.rgb("8fe0ff"), 0.25, wrap_w=w)


def arctic_cave_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(22, 3, 0.5), (12, 7, 2.2)])
    rng = np.random.default_rng(413)
    crystals = [(rng.uniform(0, w), rng.uniform(60, 150), rng.uniform(-0.3, 0.3)) for _ in range(14)]

    def crystal(c):
        for x, l, lean in crystals:
            y = bd.height_at(pts, x % w) + 6
            st.fill_outlined(c, lambda cc, x=x, l=l, lean=lean, y=y: st.polygon(
                cc, [(x - 14, y), (x - 10 + lean * l, y - l * 0.85), (x + lean * l, y - l), (x + 12, y)]),
                st.vgrad(y - l, y, [(0, st.rgb("c8f4ff")), (1, st.rgb("4f9ac8"))]), width=2)
    vxtex.wrapped(ctx, w, h, crystal, wrap_y=False)
    bd.fill_profile(ctx, pts, h, st.rgb("6a9cc4"), shade=0.35, width=3)


bd.register_layer("arcticcave-bg-far", arctic_cave_far)
bd.register_layer("arcticcave-bg-near", arctic_cave_near)


# Christmas -------------------------------------------------------------------

vt.ground("terrain-xmas", 171, ("b8d4ea", "cfe3f3", "e2eff9", "f4f9ff"), ["a8c8e0", "8ab0d0", "ffffff"], 18)


def xmas_surface(ctx, w, h):
    vt.crust(ctx, w, h, 172, "ffffff", "cfe3f3", ["ffffff", "eaf4ff", "d8ecfa"], lump_size=(7, 15))


# The block-built stages' snow band too (Factory's festive mode).
vxgen.image("terrain-xmas-surface", 512, 128, hd=True)(xmas_surface)


@vxgen.image("sky-bg-xmas-fade", 512, 512)
def xmas_fade(ctx, w, h):
    bd.fade_sky(ctx, w, h, "9cc8f0", 0.0, 0.9)


def xmas_stars(ctx, w, h, scale):
    bd.gradient_sky(ctx, w, h, [(0, "1c3268"), (1, "1c3268")])
    bd.stars(ctx, w, h, 421, int(60 * scale), 0, 1, size=(1.0 * scale, 3.2 * scale))
    rng = np.random.default_rng(422)
    flakes = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(1.5, 3.5) * scale) for _ in range(int(30 * scale))]

    def snow(c):
        for x, y, r in flakes:
            st.circle(c, x, y, r)
            c.set_source_rgba(1, 1, 1, 0.8)
            c.fill()
    vxtex.wrapped(ctx, w, h, snow)


vxgen.image("sky-bg-xmas", 512, 256)(lambda ctx, w, h: xmas_stars(ctx, w, h, 1.0))
vxgen.image("lowres-sky-bg-xmas", 256, 128)(lambda ctx, w, h: xmas_stars(ctx, w, h, 0.5))


def cottage(ctx, x, y, s, rng):
    wall = st.rgb(["c0503a", "d8a050", "8a5a3a"][int(rng.integers(3))])
    st.fill_outlined(ctx, lambda c: c.rectangle(x - s * 0.5, y - s * 0.6, s, s * 0.62), st.body_grad(y - s * 0.6, y, wall),
                     width=2)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(x - s * 0.62, y - s * 0.58), (x, y - s * 1.05),
                                                    (x + s * 0.62, y - s * 0.58)]), st.WHITE, line=SNOW_SHADE, width=3)
    for dx in (-0.25, 0.2):
        ctx.rectangle(x + dx * s - s * 0.08, y - s * 0.42, s * 0.16, s * 0.16)
        ctx.set_source_rgba(*st.rgb("ffd860"))
        ctx.fill()
        bd.glow(ctx, x + dx * s, y - s * 0.34, s * 0.3, st.rgb("ffd860"), 0.3)


def xmas_far(ctx, w, h):
    pts = bd.peaks(w, h - 170, 6, 220, 431)
    bd.fill_profile(ctx, pts, h, st.rgb("8fb4d8"), shade=0.1, width=2)
    bd.snow_caps(ctx, pts, 70)
    bd.haze(ctx, w, h, h - 220, st.rgb("b8d8f4"), 0.45)


def xmas_near(ctx, w, h):
    pts = bd.ridge(w, h - 130, [(20, 2, 0.8), (10, 6, 0.1)])

    def prop(c, x, y, s, rng):
        if rng.uniform() < 0.4:
            cottage(c, x, y, 90 * s, rng)
        else:
            bd.pine(c, x, y, 130 * s, st.rgb("2d7a3a"), snow=True)
            for _ in range(5):
                st.circle(c, x + rng.uniform(-30, 30) * s, y - rng.uniform(30, 90) * s, 4 * s)
                c.set_source_rgba(*st.rgb(["e8413c", "ffc21a", "2f8fe8"][int(rng.integers(3))]))
                c.fill()
    bd.scatter(ctx, w, h, pts, 14, 432, prop)
    bd.fill_profile(ctx, pts, h, st.WHITE, shade=0.1, line=SNOW_SHADE, width=3)


bd.register_layer("christmas-bg-far", xmas_far)
bd.register_layer("christmas-bg-near", xmas_near)

if __name__ == "__main__":
    vxgen.run()
