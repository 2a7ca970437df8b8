"""Scenery behind the road: gradient skies, the tiled night skies and the
wide parallax layers of the stages' background files.

A parallax layer picture is drawn once across the window and its texture
scrolls with repeat wrapping, so it is power-of-two and tiles sideways:
every outline here is a sum of whole-period waves, and every prop is drawn
at its wrapped copies too. Its top is transparent; the ground of the layer
fills the bottom edge, since the layer stands on the bottom of the view."""
import math

import numpy as np

import vxstyle as st
import vxtex

LAYER_W = 1024
LAYER_H = 512


def gradient_sky(ctx, w, h, stops):
    """One colour per row: the sky layer repeats about once per screen point
    across, so any detail along x would become streaks."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(t, st.rgb(c) if isinstance(c, str) else c) for t, c in stops]))
    ctx.fill()


def fade_sky(ctx, w, h, colour, top_alpha, bottom_alpha):
    """A gradient drawn over a tiled sky picture: clear at the top so the
    picture shows, thickening towards the horizon."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb(colour, top_alpha)), (0.5, st.rgb(colour, top_alpha)),
                                   (1, st.rgb(colour, bottom_alpha))]))
    ctx.fill()


def ridge(w, base, waves, step=4):
    """Points of a tileable outline: base minus a sum of (amplitude, whole
    cycles across w, phase) waves."""
    pts = []
    for x in range(0, w + 1, step):
        y = base - sum(a * math.sin(2 * math.pi * k * x / w + p) for a, k, p in waves)
        pts.append((x, y))
    return pts


def peaks(w, base, n, height, seed, jitter=0.35):
    """A jagged, tileable mountain outline with n peaks."""
    rng = np.random.default_rng(seed)
    tops = [(w * (i + rng.uniform(0.3, 0.7)) / n, base - height * rng.uniform(1 - jitter, 1.0)) for i in range(n)]
    valleys = [(w * i / n, base - height * rng.uniform(0.15, 0.4)) for i in range(n)]
    pts = []
    for i in range(n):
        pts += [valleys[i], tops[i]]
    pts.append((w, valleys[0][1]))
    return pts


def fill_profile(ctx, pts, h, colour, shade=0.25, line=None, width=0.0):
    """Fill below an outline down to the picture's bottom edge."""
    def path(c):
        c.move_to(pts[0][0], h + 2)
        for p in pts:
            c.line_to(*p)
        c.line_to(pts[-1][0], h + 2)
        c.close_path()
    top = min(p[1] for p in pts)
    st.fill_outlined(ctx, path, st.vgrad(top, h, [(0, colour), (1, st.darker(colour, shade))]),
                     line=line or st.outline_of(colour), width=width)


def snow_caps(ctx, pts, depth, colour=st.WHITE):
    """White tops on the peaks of a jagged outline (every other point)."""
    for i in range(1, len(pts) - 1, 2):
        (x0, y0), (x1, y1), (x2, y2) = pts[i - 1], pts[i], pts[i + 1]
        t0 = min(1.0, depth / max(1.0, y0 - y1))
        t2 = min(1.0, depth / max(1.0, y2 - y1))
        a = (x1 + (x0 - x1) * t0, y1 + (y0 - y1) * t0)
        b = (x1 + (x2 - x1) * t2, y1 + (y2 - y1) * t2)
        mid = ((a[0] + b[0]) / 2, (a[1] + b[1]) / 2 - depth * 0.15)
        st.polygon(ctx, [a, (x1, y1), b, mid])
        ctx.set_source_rgba(*colour)
        ctx.fill()


def height_at(pts, x):
    """The outline's y at x (pts sorted by x, spanning the width)."""
    for (x0, y0), (x1, y1) in zip(pts, pts[1:]):
        if x0 <= x <= x1:
            return y0 + (y1 - y0) * (x - x0) / max(1e-6, x1 - x0)
    return pts[-1][1]


def scatter(ctx, w, h, pts, count, seed, draw, sink=2.0, size=(0.7, 1.0)):
    """Props standing on an outline at random places, wrapped at the edges.
    draw(ctx, x, y, scale, rng) draws one prop whose foot is at (x, y)."""
    rng = np.random.default_rng(seed)
    spots = sorted((rng.uniform(0, w), rng.uniform(*size), int(rng.integers(1 << 30))) for _ in range(count))

    def all_props(c):
        for x, s, sub in spots:
            draw(c, x, height_at(pts, x % w) + sink, s, np.random.default_rng(sub))
    vxtex.wrapped(ctx, w, h, all_props, wrap_y=False)


def stars(ctx, w, h, seed, n, top=0.0, bottom=0.6, size=(1.2, 3.5), colour=(1, 1, 1)):
    rng = np.random.default_rng(seed)
    items = [(rng.uniform(0, w), rng.uniform(h * top, h * bottom), rng.uniform(*size), rng.uniform(0.45, 1.0))
             for _ in range(n)]

    def draw(c):
        for x, y, r, a in items:
            if r > 2.6:
                st.star(c, x, y, r * 1.6, r * 0.45, 4)
            else:
                st.circle(c, x, y, r * 0.6)
            c.set_source_rgba(colour[0], colour[1], colour[2], a)
            c.fill()
    vxtex.wrapped(ctx, w, h, draw)


# Props ---------------------------------------------------------------------

def pine(ctx, x, y, s, colour, snow=False, trunk="5a3a1e"):
    ctx.rectangle(x - s * 0.07, y - s * 0.22, s * 0.14, s * 0.24)
    ctx.set_source_rgba(*st.rgb(trunk))
    ctx.fill()
    for k in range(3):
        yy = y - s * 0.18 - k * s * 0.26
        half = s * (0.42 - k * 0.09)
        pts = [(x - half, yy), (x, yy - s * 0.42), (x + half, yy)]
        st.fill_outlined(ctx, lambda c, pts=pts: st.polygon(c, pts), colour, width=max(1.0, s * 0.025))
        if snow:
            st.polygon(ctx, [(x - half * 0.35, yy - s * 0.28), (x, yy - s * 0.42), (x + half * 0.35, yy - s * 0.28),
                             (x, yy - s * 0.32)])
            ctx.set_source_rgba(*st.WHITE)
            ctx.fill()


def round_tree(ctx, x, y, s, colour, trunk="6b4220"):
    ctx.rectangle(x - s * 0.06, y - s * 0.45, s * 0.12, s * 0.47)
    ctx.set_source_rgba(*st.rgb(trunk))
    ctx.fill()
    for dx, dy, r in ((-0.18, -0.55, 0.24), (0.18, -0.58, 0.24), (0, -0.75, 0.28)):
        st.fill_outlined(ctx, lambda c, dx=dx, dy=dy, r=r: st.circle(c, x + dx * s, y + dy * s, r * s),
                         st.body_grad(y - s, y - s * 0.35, colour), width=max(1.0, s * 0.02))


def cactus(ctx, x, y, s, colour):
    arms = [((x, y + 2), (x, y - s)), ((x - s * 0.28, y - s * 0.42), (x - s * 0.28, y - s * 0.68)),
            ((x + s * 0.28, y - s * 0.52), (x + s * 0.28, y - s * 0.82))]
    for width, col in ((s * 0.22, st.outline_of(colour)), (s * 0.16, colour)):
        for a, b in arms:
            ctx.move_to(*a)
            ctx.line_to(*b)
            st.stroke(ctx, col, width)
        for sx, hy in ((-1, 0.42), (1, 0.52)):
            ctx.move_to(x + sx * s * 0.28, y - s * hy)
            ctx.line_to(x, y - s * hy)
            st.stroke(ctx, col, width)


def palm(ctx, x, y, s, trunk="9a6a3a", leaf="3c9a28"):
    ctx.move_to(x, y)
    ctx.curve_to(x + s * 0.12, y - s * 0.4, x - s * 0.04, y - s * 0.7, x + s * 0.1, y - s)
    st.stroke(ctx, st.outline_of(st.rgb(trunk)), s * 0.11)
    ctx.move_to(x, y)
    ctx.curve_to(x + s * 0.12, y - s * 0.4, x - s * 0.04, y - s * 0.7, x + s * 0.1, y - s)
    st.stroke(ctx, st.rgb(trunk), s * 0.07)
    for a in (-2.8, -2.2, -1.5, -0.8, -0.2):
        tip = (x + s * 0.1 + math.cos(a) * s * 0.55, y - s + s * 0.25 + math.sin(a) * s * 0.15)
        ctx.move_to(x + s * 0.1, y - s)
        ctx.curve_to(x + s * 0.1 + math.cos(a) * s * 0.25, y - s - s * 0.18, tip[0], tip[1] - s * 0.1, *tip)
        st.stroke(ctx, st.outline_of(st.rgb(leaf)), s * 0.09)
        ctx.move_to(x + s * 0.1, y - s)
        ctx.curve_to(x + s * 0.1 + math.cos(a) * s * 0.25, y - s - s * 0.18, tip[0], tip[1] - s * 0.1, *tip)
        st.stroke(ctx, st.rgb(leaf), s * 0.06)


def rock(ctx, x, y, s, colour, rng):
    n = 7
    pts = [(x + math.cos(math.pi + math.pi * i / (n - 1)) * s * rng.uniform(0.7, 1.0),
            y + math.sin(math.pi + math.pi * i / (n - 1)) * s * rng.uniform(0.45, 0.75)) for i in range(n)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(y - s * 0.7, y, colour),
                     width=max(1.0, s * 0.05))


def building(ctx, x, y, bw, bh, colour, rng, lit=0.0, window="ffe9a0", dark=None):
    """A block with a roof ledge and rows of windows; lit windows glow."""
    st.fill_outlined(ctx, lambda c: c.rectangle(x, y - bh, bw, bh + 2), st.body_grad(y - bh, y, colour), width=2)
    ctx.rectangle(x - 3, y - bh - 5, bw + 6, 7)
    ctx.set_source_rgba(*st.darker(colour, 0.3))
    ctx.fill()
    off = dark or st.darker(colour, 0.35)
    for wy in range(int(y - bh + 12), int(y - 14), 18):
        for wx in range(int(x + 7), int(x + bw - 12), 14):
            ctx.rectangle(wx, wy, 7, 10)
            ctx.set_source_rgba(*(st.rgb(window) if rng.uniform() < lit else off))
            ctx.fill()


def skyline(ctx, w, base, heights, widths, colours, seed, lit=0.0, window="ffe9a0", dark=None):
    """A tileable row of buildings across the whole width, on a street strip
    so the layer's bottom edge has no holes."""
    rng = np.random.default_rng(seed)
    raw = []
    total = 0.0
    while total < w:
        bw, gap = rng.uniform(*widths), rng.uniform(0, 6)
        raw.append((total, bw, rng.uniform(*heights), colours[int(rng.integers(len(colours)))],
                    int(rng.integers(1 << 30))))
        total += bw + gap
    k = w / total  # stretch the row to end exactly where it starts again
    blocks = [(x * k, bw * k, bh, col, sub) for x, bw, bh, col, sub in raw]

    def draw(c):
        for bx, bw, bh, col, sub in blocks:
            building(c, bx, base, bw, bh, col, np.random.default_rng(sub), lit, window, dark)
    vxtex.wrapped(ctx, w, LAYER_H, draw, wrap_y=False)
    ctx.rectangle(0, base - 8, w, LAYER_H - base + 8)
    ctx.set_source_rgba(*st.darker(colours[0], 0.45))
    ctx.fill()


def planet(ctx, x, y, r, colour, ring=None, seed=0):
    ctx.set_source(st.rgrad(x, y, r * 0.9, r * 1.6, [(0, st.alpha(colour, 0.35)), (1, st.alpha(colour, 0))]))
    ctx.paint()
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y, r), st.rgrad(x - r * 0.35, y - r * 0.35, r * 0.1, r * 1.1,
                     [(0, st.lighter(colour, 0.4)), (0.7, colour), (1, st.darker(colour, 0.45))]), width=3)
    rng = np.random.default_rng(seed)
    ctx.save()
    st.circle(ctx, x, y, r)
    ctx.clip()
    for _ in range(5):
        st.ellipse(ctx, x + rng.uniform(-0.6, 0.6) * r, y + rng.uniform(-0.6, 0.6) * r, r * rng.uniform(0.2, 0.45),
                   r * rng.uniform(0.1, 0.2))
        ctx.set_source_rgba(*st.alpha(st.lighter(colour, 0.3), 0.45))
        ctx.fill()
    ctx.restore()
    if ring:
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(-0.3)
        ctx.scale(1, 0.28)
        ctx.new_sub_path()
        ctx.arc(0, 0, r * 1.7, 0, 2 * math.pi)
        ctx.restore()
        st.stroke(ctx, ring, r * 0.12)


def earth(ctx, x, y, r):
    """A blue planet with green land and white cloud bands."""
    planet(ctx, x, y, r, st.rgb("2f7fe0"), seed=3)
    ctx.save()
    st.circle(ctx, x, y, r)
    ctx.clip()
    for dx, dy, rx, ry in ((-0.35, -0.2, 0.35, 0.25), (0.3, 0.25, 0.3, 0.2), (0.1, -0.5, 0.18, 0.1)):
        st.ellipse(ctx, x + dx * r, y + dy * r, rx * r, ry * r)
        ctx.set_source_rgba(*st.rgb("5cc43a"))
        ctx.fill()
    for dy in (-0.1, 0.45):
        st.ellipse(ctx, x, y + dy * r, r * 0.9, r * 0.07)
        ctx.set_source_rgba(1, 1, 1, 0.7)
        ctx.fill()
    ctx.restore()


def glow(ctx, x, y, r, colour, strength=0.6, wrap_w=None):
    """A soft light; with wrap_w it also shines across the picture's side
    edges of a layer that tiles sideways."""
    for dx in ((-wrap_w, 0, wrap_w) if wrap_w else (0,)):
        ctx.set_source(st.rgrad(x + dx, y, 0, r, [(0, st.alpha(colour, strength)), (1, st.alpha(colour, 0))]))
        ctx.rectangle(x + dx - r, y - r, 2 * r, 2 * r)
        ctx.fill()


def haze(ctx, w, h, y0, colour, strength=0.35):
    """Aerial haze: far layers fade into the sky colour near their foot."""
    ctx.rectangle(0, y0, w, h - y0)
    ctx.set_source(st.vgrad(y0, h, [(0, st.alpha(colour, 0)), (1, st.alpha(colour, strength))]))
    ctx.fill()


def register_layer(name, draw, w=LAYER_W, h=LAYER_H):
    """A parallax layer picture (no _HD twin: the layer is scaled to the
    window's width whichever picture it loads)."""
    import vxgen
    return vxgen.image(name, w, h)(lambda ctx, ww, hh: draw(ctx, ww, hh))
