"""Shared look of the game's art: palette, outlines, gradients, gloss.

Everything is drawn with cairo in a clean cartoon style: a gradient body,
a soft dark outline of the body's own hue, and a glossy highlight.
"""
import math

import cairo

# Line ends and joins, by name.
BUTT = cairo.LINE_CAP_BUTT
ROUND = cairo.LINE_CAP_ROUND
ROUND_JOIN = cairo.LINE_JOIN_ROUND

# Palette (sRGB 0..1). Names say what they are for, not just the hue.
def rgb(hexstr, a=1.0):
    hexstr = hexstr.lstrip("#")
    return (int(hexstr[0:2], 16) / 255.0, int(hexstr[2:4], 16) / 255.0,
            int(hexstr[4:6], 16) / 255.0, a)


INK = rgb("1d1a2b")          # outline base
WHITE = rgb("ffffff")
CREAM = rgb("fff4dc")
GOLD = rgb("ffc21a")
GOLD_DARK = rgb("c97a00")
GOLD_LIGHT = rgb("fff07a")
RED = rgb("e8413c")
RED_DARK = rgb("9b1d22")
ORANGE = rgb("ff8a1f")
GREEN = rgb("5cc43a")
GREEN_DARK = rgb("2d7d1f")
LEAF = rgb("7fd44b")
BLUE = rgb("2f8fe8")
BLUE_DARK = rgb("1a4f9c")
SKY_TOP = rgb("3d9be9")
SKY_HORIZON = rgb("cdefff")
CYAN = rgb("38d6f2")
PURPLE = rgb("8a4fd8")
PINK = rgb("ff6fae")
GREY = rgb("8d95a3")
GREY_DARK = rgb("3c4250")
STEEL = rgb("c8d0dc")
SOIL = rgb("8a5a32")
SOIL_DARK = rgb("5b3920")
SAND = rgb("f1cf86")
PANEL = rgb("23324a")        # UI panels
PANEL_LIGHT = rgb("35507a")
OLIVE = rgb("6f8f3a")


def mix(c1, c2, t):
    return tuple(c1[i] * (1 - t) + c2[i] * t for i in range(4))


def darker(c, t=0.35):
    return mix(c, (0, 0, 0, c[3]), t)


def lighter(c, t=0.35):
    return mix(c, (1, 1, 1, c[3]), t)


def alpha(c, a):
    return (c[0], c[1], c[2], a)


def outline_of(c):
    """Soft outline colour: the fill's hue, very dark."""
    return mix(c, INK, 0.72)


# Paths ---------------------------------------------------------------------

def rounded_rect(ctx, x, y, w, h, r):
    r = max(0.0, min(r, w / 2.0, h / 2.0))
    ctx.new_sub_path()
    ctx.arc(x + w - r, y + r, r, -math.pi / 2, 0)
    ctx.arc(x + w - r, y + h - r, r, 0, math.pi / 2)
    ctx.arc(x + r, y + h - r, r, math.pi / 2, math.pi)
    ctx.arc(x + r, y + r, r, math.pi, 1.5 * math.pi)
    ctx.close_path()


def circle(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, 0, 2 * math.pi)
    ctx.close_path()


def ellipse(ctx, cx, cy, rx, ry):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(rx, ry)
    ctx.new_sub_path()
    ctx.arc(0, 0, 1, 0, 2 * math.pi)
    ctx.restore()
    ctx.close_path()


def polygon(ctx, pts):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    ctx.close_path()


def star(ctx, cx, cy, r_out, r_in, n=5, rot=-math.pi / 2):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + i * math.pi / n
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    polygon(ctx, pts)


# Paints ---------------------------------------------------------------------

def vgrad(y0, y1, stops):
    g = cairo.LinearGradient(0, y0, 0, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def lgrad(x0, y0, x1, y1, stops):
    g = cairo.LinearGradient(x0, y0, x1, y1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def rgrad(cx, cy, r0, r1, stops, fx=None, fy=None):
    g = cairo.RadialGradient(cx if fx is None else fx, cy if fy is None else fy, r0, cx, cy, r1)
    for t, c in stops:
        g.add_color_stop_rgba(t, *c)
    return g


def body_grad(y0, y1, base):
    """The standard top-lit body gradient of a colour."""
    return vgrad(y0, y1, [(0.0, lighter(base, 0.35)), (0.55, base), (1.0, darker(base, 0.25))])


def fill_outlined(ctx, path, fill, line=None, width=4.0, shadow=None):
    """Fill a path (callable drawing it) with `fill` (colour or pattern) and a
    soft outline. `line` defaults to the dark of the fill colour."""
    if shadow:
        dx, dy, a = shadow
        ctx.save()
        ctx.translate(dx, dy)
        path(ctx)
        ctx.set_source_rgba(0, 0, 0, a)
        ctx.fill()
        ctx.restore()
    path(ctx)
    if isinstance(fill, tuple):
        ctx.set_source_rgba(*fill)
    else:
        ctx.set_source(fill)
    ctx.fill_preserve()
    if width > 0:
        if line is None:
            line = outline_of(fill) if isinstance(fill, tuple) else INK
        ctx.set_source_rgba(*line)
        ctx.set_line_width(width)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.set_line_cap(cairo.LINE_CAP_ROUND)
        ctx.stroke()
    else:
        ctx.new_path()


def gloss(ctx, path, y0, y1, strength=0.45):
    """A white sheen over the upper half of a shape."""
    ctx.save()
    path(ctx)
    ctx.clip()
    ctx.set_source(vgrad(y0, y1, [(0, (1, 1, 1, strength)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()


def stroke(ctx, c, width, cap=cairo.LINE_CAP_ROUND):
    ctx.set_source_rgba(*c)
    ctx.set_line_width(width)
    ctx.set_line_cap(cap)
    ctx.set_line_join(cairo.LINE_JOIN_ROUND)
    ctx.stroke()


def text(ctx, s, cx, cy, size, fill=WHITE, outline=INK, width=None, bold=True):
    """Centred display text (logos and badges only; never translated text)."""
    ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL,
                         cairo.FONT_WEIGHT_BOLD if bold else cairo.FONT_WEIGHT_NORMAL)
    ctx.set_font_size(size)
    ext = ctx.text_extents(s)
    x = cx - ext.width / 2 - ext.x_bearing
    y = cy - ext.height / 2 - ext.y_bearing
    ctx.move_to(x, y)
    ctx.text_path(s)
    if outline is not None:
        ctx.set_source_rgba(*outline)
        ctx.set_line_width(width if width else size * 0.16)
        ctx.set_line_join(cairo.LINE_JOIN_ROUND)
        ctx.stroke_preserve()
    if isinstance(fill, tuple):
        ctx.set_source_rgba(*fill)
    else:
        ctx.set_source(fill)
    ctx.fill()
