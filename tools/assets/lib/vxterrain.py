"""Stage ground, surface strip and sky pictures, parametric per stage.

Ground: a tileable fill (10 m a repeat) of coloured noise with stones and
streaks. Surface: a horizontally tileable strip whose ground line is a
quarter of the way down (the surface shaders rely on that), with growth or
debris above the line and a band fading into the ground below. Sky: a
vertical gradient with optional clouds and far hills, tileable sideways."""
import math
import os

import cairo
import numpy as np

import vxgen
import vxstyle as st
import vxtex

SURFACE_LINE = 0.25  # fraction of the surface picture above the ground line


def _c(hexstr):
    return st.rgb(hexstr)[:3]


def write_ground(out_dir, name, scale, seed, colours, stone_colours, stones=38, streak=None):
    base = vxtex.periodic_noise(512, 512, seed, 6, upsample=scale)
    fine = vxtex.periodic_noise(512, 512, seed + 1, 40, upsample=scale)
    mix = 0.7 * base + 0.3 * fine
    stops = [(t, _c(c)) for t, c in zip((0.0, 0.45, 0.7, 1.0), colours)]
    surface = vxtex.rgb_to_surface(vxtex.colourise(mix, stops))
    ctx = cairo.Context(surface)
    rng = np.random.default_rng(seed + 2)
    rocks = [(rng.uniform(0, 512), rng.uniform(0, 512), rng.uniform(6, 22), rng.uniform(0, math.pi),
              rng.choice(stone_colours)) for _ in range(stones)]
    streaks = [(rng.uniform(0, 512), rng.uniform(0, 512)) for _ in range(6)]

    def draw(c):
        for x, y, r, a, col in rocks:
            colour = st.rgb(col)
            c.save()
            c.translate(x, y)
            c.rotate(a)
            st.fill_outlined(c, lambda cc, r=r: st.ellipse(cc, 0, 0, r, r * 0.7), st.body_grad(-r, r, colour),
                             line=st.alpha(st.darker(colour, 0.6), 0.8), width=2.5, shadow=(2, 3, 0.25))
            c.restore()
        if streak:
            for x0, y0 in streaks:
                c.move_to(x0, y0)
                c.curve_to(x0 + 30, y0 + 20, x0 + 50, y0 - 10, x0 + 90, y0 + 15)
                st.stroke(c, st.alpha(st.rgb(streak), 0.6), 3)
    ctx.scale(scale, scale)
    vxtex.wrapped(ctx, 512, 512, draw)
    vxtex.save(os.path.join(out_dir, name), surface)


def ground(name, seed, colours, stone_colours, stones=38, streak=None):
    """Registers <name>.png and its twice-as-large _HD twin."""
    for suffix, scale in (("", 1), ("_HD", 2)):
        @vxgen.asset(name + suffix + ".png")
        def _write(out_dir, file=name + suffix + ".png", scale=scale):
            write_ground(out_dir, file, scale, seed, colours, stone_colours, stones, streak)


def _band(ctx, w, h, top, below):
    line = h * SURFACE_LINE
    ctx.rectangle(0, line - 4, w, h - line + 4)
    ctx.set_source(st.vgrad(line - 4, h, [(0, st.rgb(top)), (0.25, st.darker(st.rgb(top), 0.15)),
                                          (0.45, st.rgb(below, 0.9)), (0.75, st.rgb(below, 0.45)),
                                          (1.0, st.rgb(below, 0.0))]))
    ctx.fill()


def grass(ctx, w, h, seed, blade_colours, turf, soil, flowers=9, rim="2f7a22"):
    line = h * SURFACE_LINE
    rng = np.random.default_rng(seed)
    _band(ctx, w, h, turf, soil)
    blades = [(rng.uniform(0, w), rng.uniform(10, 30), rng.uniform(-0.5, 0.5), rng.uniform(3, 6),
               rng.choice(blade_colours)) for _ in range(260)]
    blooms = [(rng.uniform(0, w), rng.uniform(8, 18), rng.choice(["ffffff", "ffd93d", "ff8ab8"]))
              for _ in range(flowers)]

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
        for x, hgt, col in blooms:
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
    ctx.rectangle(0, line + 8, w, 5)
    ctx.set_source_rgba(*st.rgb(rim, 0.5))
    ctx.fill()


def crust(ctx, w, h, seed, top, below, lumps, bumps=True, lump_size=(4, 12)):
    """Sand, snow, rock or slime: a smooth lumpy crest instead of blades."""
    line = h * SURFACE_LINE
    rng = np.random.default_rng(seed)
    _band(ctx, w, h, top, below)
    waves = [(k, rng.uniform(0, 2 * math.pi), rng.uniform(1.5, 4.0)) for k in (2, 5, 9, 14)]
    ctx.move_to(0, h)
    for x in range(0, w + 1, 2):
        y = line - 6 - (sum(a * math.sin(2 * math.pi * k * x / w + p) for k, p, a in waves) if bumps else 0)
        ctx.line_to(x, y)
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(st.vgrad(line - 16, line + 24, [(0, st.lighter(st.rgb(top), 0.25)), (1, st.rgb(top, 0.0))]))
    ctx.fill()
    items = [(rng.uniform(0, w), line + rng.uniform(-4, 18), rng.uniform(*lump_size), rng.choice(lumps))
             for _ in range(40)]

    def draw(c):
        for x, y, r, col in items:
            st.fill_outlined(c, lambda cc, x=x, y=y, r=r: st.ellipse(cc, x, y, r, r * 0.7),
                             st.body_grad(y - r, y + r, st.rgb(col)), line=st.alpha(st.darker(st.rgb(col), 0.5), 0.7),
                             width=1.5)
    vxtex.wrapped(ctx, w, h, draw, wrap_y=False)


def asphalt(ctx, w, h):
    line = h * SURFACE_LINE
    ctx.rectangle(0, line - 6, w, 40)
    ctx.set_source(st.vgrad(line - 6, line + 34, [(0, st.rgb("55596a")), (1, st.rgb("3a3d48"))]))
    ctx.fill()
    ctx.rectangle(0, line - 8, w, 5)
    ctx.set_source_rgba(*st.rgb("c8ccd6"))
    ctx.fill()
    for k in range(4):
        ctx.rectangle(k * w / 4 + 20, line + 10, w / 8, 5)
        ctx.set_source_rgba(*st.rgb("ffd23f"))
        ctx.fill()
    ctx.rectangle(0, line + 34, w, h - line - 34)
    ctx.set_source(st.vgrad(line + 34, h, [(0, st.rgb("6a6e78", 0.9)), (1, st.rgb("6a6e78", 0.0))]))
    ctx.fill()


def sky(ctx, w, h, top, mid, horizon, seed, clouds=7, cloud_alpha=0.85, hills=None, stars=0):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb(top)), (0.55, st.rgb(mid)), (1, st.rgb(horizon))]))
    ctx.fill()
    rng = np.random.default_rng(seed)
    for _ in range(stars):
        st.star(ctx, rng.uniform(0, w), rng.uniform(0, h * 0.7), rng.uniform(1.5, 4), 0.8, 4)
        ctx.set_source_rgba(1, 1, 1, rng.uniform(0.4, 1))
        ctx.fill()
    puffs = [(rng.uniform(0, w), rng.uniform(60, 260), rng.uniform(26, 46)) for _ in range(clouds)]

    def cloud(c):
        for x, y, s in puffs:
            c.new_path()
            for dx, dy, r in ((-1.2, 0.2, 0.7), (-0.5, -0.25, 0.95), (0.35, -0.35, 0.85), (1.1, 0.1, 0.7),
                              (0, 0.25, 0.9)):
                st.circle(c, x + dx * s, y + dy * s, r * s)
            c.set_source_rgba(1, 1, 1, cloud_alpha)
            c.fill()
    vxtex.wrapped(ctx, w, h, cloud, wrap_y=False)
    for base, amp, col, phase in (hills or []):
        ctx.move_to(0, h)
        for x in range(0, w + 1, 4):
            y = base - amp * (0.6 * math.sin(2 * math.pi * (x / w * 2 + phase)) +
                              0.4 * math.sin(2 * math.pi * (x / w * 5 + phase * 3)))
            ctx.line_to(x, y)
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source_rgba(*st.rgb(col))
        ctx.fill()
