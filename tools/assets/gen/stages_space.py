"""Space: the moon's grey dust under a black sky with the blue planet, the
red rock of Mars under its cave roof, and the alien planet's purple hills."""
import math

import numpy as np

import vxbackdrop as bd
import vxgen
import vxstyle as st
import vxtex
import vxterrain as vt


def craters(ctx, w, h, pts, n, seed, colour):
    rng = np.random.default_rng(seed)
    items = [(rng.uniform(0, w), rng.uniform(10, 40), rng.uniform(18, 60)) for _ in range(n)]

    def draw(c):
        for x, dy, r in items:
            y = bd.height_at(pts, x % w) + dy
            st.ellipse(c, x, y, r, r * 0.3)
            c.set_source_rgba(*st.darker(colour, 0.25))
            c.fill()
            st.ellipse(c, x, y + r * 0.05, r * 0.8, r * 0.2)
            c.set_source_rgba(*st.darker(colour, 0.4))
            c.fill()
    vxtex.wrapped(ctx, w, h, draw, wrap_y=False)


# Moon ------------------------------------------------------------------------

vt.ground("moon-ground", 181, ("6a6d78", "80838e", "969aa4", "b0b3bc"), ["5a5d68", "a0a3ac", "7a7d88"], 34)


@vxgen.image("moon-surface", 512, 128, hd=True)
def moon_surface(ctx, w, h):
    vt.crust(ctx, w, h, 182, "c4c7d0", "8a8d98", ["9a9da8", "b0b3bc", "7a7d88"], lump_size=(4, 10))


@vxgen.image("moon-bg", 512, 512)
def moon_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "05060f"), (0.6, "0e1228"), (1, "232848")])


def moon_far(ctx, w, h):
    bd.stars(ctx, w, h, 441, 90, 0, 0.6)
    bd.earth(ctx, w * 0.3, 120, 70)
    pts = bd.ridge(w, h - 200, [(40, 2, 0.4), (24, 5, 1.9), (10, 13, 0.7)])
    bd.fill_profile(ctx, pts, h, st.rgb("5a5e70"), shade=0.3, width=2)
    craters(ctx, w, h, pts, 8, 442, st.rgb("5a5e70"))


def moon_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(24, 3, 1.1), (10, 8, 0.2)])
    bd.fill_profile(ctx, pts, h, st.rgb("8e919c"), shade=0.3, width=3)
    craters(ctx, w, h, pts, 10, 443, st.rgb("8e919c"))
    bd.scatter(ctx, w, h, pts, 10, 444, lambda c, x, y, s, r: bd.rock(c, x, y, 28 * s, st.rgb("7a7d88"), r))


bd.register_layer("moon-bg-far", moon_far)
bd.register_layer("moon-bg-near", moon_near)


# Mars ------------------------------------------------------------------------

vt.ground("mars-ground", 191, ("7a2e18", "9a3e20", "b4502a", "c8663a"), ["6a2a18", "d07a4a", "8a3a20"], 32,
          streak="5a200e")


@vxgen.image("terrain-mars-surface", 512, 128, hd=True)
def mars_surface(ctx, w, h):
    vt.crust(ctx, w, h, 192, "d8784a", "9a3e20", ["b4502a", "e09060", "8a3a20"], lump_size=(5, 12))


@vxgen.image("sky-bg-mars", 512, 512)
def mars_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "5a1e14"), (0.55, "b0502e"), (1, "f0b080")])


def mesa(w, base, seed):
    rng = np.random.default_rng(seed)
    pts = [(0, base)]
    x = 0.0
    while x < w - 120:
        top = base - rng.uniform(90, 220)
        x0 = x + rng.uniform(20, 60)
        x1 = x0 + rng.uniform(40, 70)
        x2 = x1 + rng.uniform(60, 160)
        x3 = x2 + rng.uniform(40, 70)
        pts += [(x0, base), (x1, top), (x2, top), (x3, base)]
        x = x3
    pts.append((w, base))
    return pts


def mars_far(ctx, w, h):
    bd.planet(ctx, w * 0.72, 110, 26, st.rgb("d8c8b0"), seed=5)
    bd.planet(ctx, w * 0.2, 70, 14, st.rgb("b8a898"), seed=6)
    bd.fill_profile(ctx, mesa(w, h - 190, 451), h, st.rgb("9a4a32"), shade=0.2, width=2)
    bd.haze(ctx, w, h, h - 300, st.rgb("f0b080"), 0.5)


def mars_near(ctx, w, h):
    pts = bd.peaks(w, h - 110, 9, 150, 452)
    bd.fill_profile(ctx, pts, h, st.rgb("8a3220"), shade=0.35, width=3)
    bd.scatter(ctx, w, h, pts, 8, 453, lambda c, x, y, s, r: bd.rock(c, x, y, 34 * s, st.rgb("a8482a"), r))


bd.register_layer("mars-bg-far", mars_far)
bd.register_layer("mars-bg-near", mars_near)


# Alien planet ----------------------------------------------------------------

@vxgen.image("sky-bg-spacecraft", 512, 512)
def alien_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "12062a"), (0.55, "4a1a70"), (1, "b060c8")])


def mushroom(ctx, x, y, s, rng):
    cap = st.rgb(["ff6fae", "38d6f2", "b070f0"][int(rng.integers(3))])
    ctx.move_to(x, y + 2)
    ctx.curve_to(x - s * 0.05, y - s * 0.3, x + s * 0.08, y - s * 0.5, x, y - s * 0.7)
    st.stroke(ctx, st.rgb("d8f0c0"), s * 0.1)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, x, y - s * 0.72, s * 0.38, s * 0.18),
                     st.body_grad(y - s * 0.9, y - s * 0.6, cap), width=2)
    bd.glow(ctx, x, y - s * 0.72, s * 0.6, cap, 0.25)
    for k in range(3):
        st.circle(ctx, x + (k - 1) * s * 0.16, y - s * 0.78, s * 0.04)
        ctx.set_source_rgba(1, 1, 1, 0.8)
        ctx.fill()


def alien_far(ctx, w, h):
    bd.stars(ctx, w, h, 461, 60, 0, 0.5)
    bd.planet(ctx, w * 0.62, 130, 80, st.rgb("ff8a5a"), ring=st.alpha(st.GOLD_LIGHT, 0.7), seed=7)
    bd.planet(ctx, w * 0.15, 80, 24, st.rgb("38d6f2"), seed=8)
    pts = bd.ridge(w, h - 200, [(60, 2, 2.1), (30, 5, 0.3), (12, 9, 1.5)])
    bd.fill_profile(ctx, pts, h, st.rgb("5a2a88"), shade=0.25, width=2)


def alien_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(26, 3, 0.9), (12, 7, 2.6)])
    bd.scatter(ctx, w, h, pts, 14, 462, lambda c, x, y, s, r: mushroom(c, x, y, 150 * s, r))
    bd.fill_profile(ctx, pts, h, st.rgb("3a6a2a"), shade=0.35, width=3)


bd.register_layer("alienplanet-bg-far", alien_far)
bd.register_layer("alienplanet-bg-near", alien_near)

if __name__ == "__main__":
    vxgen.run()
