"""CountrySide: ground, grass surface, sky, bridge plank and car mud."""
import math
import os

import cairo
import numpy as np

import vxgen
import vxstyle as st
import vxtex


def _c(hexstr):
    return st.rgb(hexstr)[:3]


def _terrain_ground(out_dir, name, scale):
    """Rich soil with pebbles and roots; tiles both ways (10 m a repeat)."""
    n = 512 * scale
    base = vxtex.periodic_noise(512, 512, 101, 6, upsample=scale)
    fine = vxtex.periodic_noise(512, 512, 102, 40, upsample=scale)
    mix = 0.7 * base + 0.3 * fine
    rgb = vxtex.colourise(mix, [(0.0, _c("5e3b1f")), (0.45, _c("7d5230")), (0.7, _c("936238")), (1.0, _c("a8774a"))])
    surface = vxtex.rgb_to_surface(rgb)
    ctx = cairo.Context(surface)
    rng = np.random.default_rng(103)
    stones = [(rng.uniform(0, 512), rng.uniform(0, 512), rng.uniform(6, 22), rng.uniform(0, math.pi),
               rng.choice(["8d8478", "a39a8c", "6f665c", "b48a5c"])) for _ in range(38)]

    def draw(c):
        for x, y, r, a, col in stones:
            colour = st.rgb(col)
            c.save()
            c.translate(x, y)
            c.rotate(a)
            shape = lambda cc, r=r: st.ellipse(cc, 0, 0, r, r * 0.7)
            st.fill_outlined(c, shape, st.body_grad(-r, r, colour), line=st.alpha(st.darker(colour, 0.6), 0.8),
                             width=2.5, shadow=(2, 3, 0.25))
            c.restore()
        for k in range(6):
            x0, y0 = rng_roots[k]
            c.move_to(x0, y0)
            c.curve_to(x0 + 30, y0 + 20, x0 + 50, y0 - 10, x0 + 90, y0 + 15)
            st.stroke(c, st.alpha(st.rgb("4a2e16"), 0.6), 3)
    rng_roots = [(rng.uniform(0, 512), rng.uniform(0, 512)) for _ in range(6)]
    ctx.scale(scale, scale)
    vxtex.wrapped(ctx, 512, 512, draw)
    vxtex.save(os.path.join(out_dir, name), surface)


@vxgen.asset("terrain-ground.png")
def terrain_ground(out_dir):
    _terrain_ground(out_dir, "terrain-ground.png", 1)


@vxgen.asset("terrain-ground_HD.png")
def terrain_ground_hd(out_dir):
    _terrain_ground(out_dir, "terrain-ground_HD.png", 2)


@vxgen.image("terrain-surface", 512, 128, hd=True)
def terrain_surface(ctx, w, h):
    """Grass strip: blades above the ground line (a quarter down), turf below
    fading into the soil. Tiles horizontally (5 m a repeat)."""
    line = 32
    rng = np.random.default_rng(201)
    # Turf band fading out towards the soil.
    ctx.rectangle(0, line - 4, w, h - line + 4)
    ctx.set_source(st.vgrad(line - 4, h, [(0, st.rgb("5fbf3a")), (0.25, st.rgb("3f9a2c")),
                                          (0.45, st.rgb("6b5a2a", 0.9)), (0.75, st.rgb("6d4a28", 0.45)),
                                          (1.0, st.rgb("6d4a28", 0.0))]))
    ctx.fill()
    blades = [(rng.uniform(0, w), rng.uniform(10, 30), rng.uniform(-0.5, 0.5), rng.uniform(3, 6),
               rng.choice(["4fae2f", "6fcf45", "3c9a28", "85dd57"])) for _ in range(260)]
    flowers = [(rng.uniform(0, w), rng.uniform(8, 18), rng.choice(["ffffff", "ffd93d", "ff8ab8"])) for _ in range(9)]

    def draw(c):
        for x, length, lean, width, col in blades:
            c.move_to(x - width / 2, line + 6)
            c.curve_to(x, line - length * 0.5, x + lean * length * 0.5, line - length * 0.8,
                       x + lean * length, line - length)
            c.curve_to(x + lean * length * 0.3, line - length * 0.6, x + width / 2, line - length * 0.2,
                       x + width / 2, line + 6)
            c.close_path()
            c.set_source_rgba(*st.rgb(col))
            c.fill()
        for x, hgt, col in flowers:
            c.move_to(x, line + 2)
            c.line_to(x, line - hgt)
            st.stroke(c, st.rgb("3c8a28"), 2)
            for k in range(5):
                a = k * 2 * math.pi / 5
                st.circle(c, x + math.cos(a) * 3.5, line - hgt + math.sin(a) * 3.5, 2.6)
                c.set_source_rgba(*st.rgb(col))
                c.fill()
            st.circle(c, x, line - hgt, 2)
            c.set_source_rgba(*st.GOLD)
            c.fill()
    vxtex.wrapped(ctx, w, h, draw, wrap_y=False)
    # A darker rim right at the ground line gives the edge definition.
    ctx.rectangle(0, line + 8, w, 5)
    ctx.set_source_rgba(*st.rgb("2f7a22", 0.5))
    ctx.fill()


@vxgen.image("sky-bg", 512, 512)
def sky_bg(ctx, w, h):
    """Day sky: deep blue to a pale horizon, soft clouds, far hills.
    Tiles horizontally; the sky stretches it over the screen height."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("2f86dc")), (0.55, st.rgb("7cc3f5")), (0.85, st.rgb("cdeeff")),
                                   (1, st.rgb("e6f7ff"))]))
    ctx.fill()
    rng = np.random.default_rng(301)
    clouds = [(rng.uniform(0, w), rng.uniform(60, 260), rng.uniform(26, 46)) for _ in range(7)]

    def cloud(c):
        for x, y, s in clouds:
            puffs = [(-1.2, 0.2, 0.7), (-0.5, -0.25, 0.95), (0.35, -0.35, 0.85), (1.1, 0.1, 0.7), (0, 0.25, 0.9)]
            c.new_path()
            for dx, dy, r in puffs:
                st.circle(c, x + dx * s, y + dy * s, r * s)
            c.set_source_rgba(1, 1, 1, 0.85)
            c.fill()
            c.rectangle(x - 1.9 * s, y + 0.3 * s, 3.8 * s, 0.55 * s)
            c.set_source_rgba(*st.rgb("d8ecfa", 0.0))
            c.fill()
    vxtex.wrapped(ctx, w, h, cloud, wrap_y=False)

    def hills(c, base, amp, colour, phase):
        c.move_to(0, h)
        for x in range(0, w + 1, 4):
            y = base - amp * (0.6 * math.sin(2 * math.pi * (x / w * 2 + phase))
                              + 0.4 * math.sin(2 * math.pi * (x / w * 5 + phase * 3)))
            c.line_to(x, y)
        c.line_to(w, h)
        c.close_path()
        c.set_source_rgba(*colour)
        c.fill()
    hills(ctx, 420, 26, st.rgb("a9d8c8"), 0.1)
    hills(ctx, 452, 20, st.rgb("8cc9a0"), 0.37)


@vxgen.image("BridgeWoodBlock", 128, 64)
def bridge_block(ctx, w, h):
    plank = lambda c: st.rounded_rect(c, 2, 16, 124, 32, 6)
    st.fill_outlined(ctx, plank, st.body_grad(16, 48, st.rgb("b5793f")), line=st.rgb("4a2a12"), width=3)
    ctx.save()
    plank(ctx)
    ctx.clip()
    for y, a in ((24, 0.35), (33, 0.25), (41, 0.3)):
        ctx.move_to(4, y)
        ctx.curve_to(40, y - 3, 80, y + 3, 124, y - 1)
        st.stroke(ctx, st.alpha(st.rgb("6b3f1c"), a), 2)
    ctx.restore()
    for x in (14, 114):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, 32, 4), st.GREY, width=1.5)


def _splat(ctx, cx, cy, r, seed):
    rng = np.random.default_rng(seed)
    mud = st.rgb("6b4a2a")
    ctx.new_path()
    pts = []
    for k in range(14):
        a = 2 * math.pi * k / 14
        rr = r * rng.uniform(0.55, 1.0)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    st.polygon(ctx, pts)
    ctx.set_source_rgba(*st.alpha(mud, 0.9))
    ctx.set_line_join(st.ROUND_JOIN)
    ctx.set_line_width(r * 0.3)
    ctx.stroke_preserve()
    ctx.fill()
    for _ in range(5):
        a = rng.uniform(0, 2 * math.pi)
        d = r * rng.uniform(1.1, 1.5)
        st.circle(ctx, cx + math.cos(a) * d, cy + math.sin(a) * d, r * rng.uniform(0.1, 0.22))
        ctx.set_source_rgba(*st.alpha(mud, 0.85))
        ctx.fill()


for _k in range(1, 10):
    @vxgen.image("dirt-car-%02d" % _k, 48, 48)
    def _dirt(ctx, w, h, seed=_k):
        _splat(ctx, 24, 24, 13 + (seed % 3) * 1.5, 400 + seed)


if __name__ == "__main__":
    vxgen.run()
