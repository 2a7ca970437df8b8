"""The language menu: the 18 language flags and the wide list button."""
import math

import vxgen
import vxicons
import vxstyle as st

FLAG_W, FLAG_H = 96, 64
WIDE_W, WIDE_H = 640, 96
ARROW_W, ARROW_H = 160, 96

# Flag inks: flat and bright like the rest of the menus.
F_RED = st.rgb("d7263d")
F_BLUE = st.rgb("1f4fa8")
F_NAVY = st.rgb("14306e")
F_WHITE = st.rgb("ffffff")
F_BLACK = st.rgb("1d1a2b")
F_GOLD = st.rgb("ffcc1a")
F_GREEN = st.rgb("169b48")
F_SAFFRON = st.rgb("ff9a2e")
F_SKY = st.rgb("2f8fe8")

# Inside the outline.
X0, Y0 = 4, 4
FW, FH = FLAG_W - 8, FLAG_H - 8


def _rect(ctx, x, y, w, h, colour):
    ctx.rectangle(X0 + x * FW, Y0 + y * FH, w * FW, h * FH)
    ctx.set_source_rgba(*colour)
    ctx.fill()


def _bands(ctx, colours, weights=None, vertical=False):
    weights = weights or [1] * len(colours)
    total = float(sum(weights))
    at = 0.0
    for colour, weight in zip(colours, weights):
        part = weight / total
        if vertical:
            _rect(ctx, at, 0, part + 0.002, 1, colour)
        else:
            _rect(ctx, 0, at, 1, part + 0.002, colour)
        at += part


def _disc(ctx, fx, fy, fr, colour):
    st.circle(ctx, X0 + fx * FW, Y0 + fy * FH, fr * FH)
    ctx.set_source_rgba(*colour)
    ctx.fill()


def _star(ctx, fx, fy, fr, colour, rot=-math.pi / 2):
    st.star(ctx, X0 + fx * FW, Y0 + fy * FH, fr * FH, fr * FH * 0.42, rot=rot)
    ctx.set_source_rgba(*colour)
    ctx.fill()


def _crescent(ctx, fx, fy, fr, colour, background, shift=0.25):
    _disc(ctx, fx, fy, fr, colour)
    _disc(ctx, fx + shift * fr * FH / FW, fy, fr * 0.8, background)


def _line(ctx, x0, y0, x1, y1, width, colour):
    ctx.move_to(X0 + x0 * FW, Y0 + y0 * FH)
    ctx.line_to(X0 + x1 * FW, Y0 + y1 * FH)
    ctx.set_source_rgba(*colour)
    ctx.set_line_width(width)
    ctx.set_line_cap(st.BUTT)
    ctx.stroke()


def english(ctx):
    _rect(ctx, 0, 0, 1, 1, F_BLUE)
    _line(ctx, 0, 0, 1, 1, 12, F_WHITE)
    _line(ctx, 1, 0, 0, 1, 12, F_WHITE)
    _line(ctx, 0, 0, 1, 1, 4, F_RED)
    _line(ctx, 1, 0, 0, 1, 4, F_RED)
    _rect(ctx, 0, 0.36, 1, 0.28, F_WHITE)
    _rect(ctx, 0.41, 0, 0.18, 1, F_WHITE)
    _rect(ctx, 0, 0.42, 1, 0.16, F_RED)
    _rect(ctx, 0.45, 0, 0.10, 1, F_RED)


def nordic(ctx, field, cross):
    _rect(ctx, 0, 0, 1, 1, field)
    _rect(ctx, 0, 0.38, 1, 0.24, cross)
    _rect(ctx, 0.28, 0, 0.16, 1, cross)


def chinese(ctx):
    _rect(ctx, 0, 0, 1, 1, F_RED)
    _star(ctx, 0.17, 0.28, 0.17, F_GOLD)
    for fx, fy in ((0.33, 0.1), (0.4, 0.2), (0.4, 0.35), (0.33, 0.45)):
        _star(ctx, fx, fy, 0.06, F_GOLD)


def brazilian(ctx):
    _rect(ctx, 0, 0, 1, 1, F_GREEN)
    st.polygon(ctx, [(X0 + 0.08 * FW, Y0 + 0.5 * FH), (X0 + 0.5 * FW, Y0 + 0.1 * FH),
                     (X0 + 0.92 * FW, Y0 + 0.5 * FH), (X0 + 0.5 * FW, Y0 + 0.9 * FH)])
    ctx.set_source_rgba(*F_GOLD)
    ctx.fill()
    _disc(ctx, 0.5, 0.5, 0.22, F_NAVY)


def chinese_traditional(ctx):
    _rect(ctx, 0, 0, 1, 1, F_RED)
    _rect(ctx, 0, 0, 0.5, 0.5, F_NAVY)
    _star(ctx, 0.25, 0.25, 0.17, F_WHITE)
    _disc(ctx, 0.25, 0.25, 0.09, F_WHITE)


def korean(ctx):
    _rect(ctx, 0, 0, 1, 1, F_WHITE)
    _disc(ctx, 0.5, 0.5, 0.25, F_BLUE)
    cx, cy, r = X0 + 0.5 * FW, Y0 + 0.5 * FH, 0.25 * FH
    ctx.arc_negative(cx, cy, r, 0, math.pi)
    ctx.close_path()
    ctx.set_source_rgba(*F_RED)
    ctx.fill()
    # The four corner signs, as plain bars.
    for fx, fy, angle in ((0.17, 0.2, 0.6), (0.83, 0.8, 0.6), (0.83, 0.2, -0.6), (0.17, 0.8, -0.6)):
        for k in (-1, 0, 1):
            ox, oy = math.cos(angle) * k * 0.05, math.sin(angle) * k * 0.05 * FW / FH
            _line(ctx, fx + ox - math.sin(angle) * 0.06, fy + oy + math.cos(angle) * 0.06 * FW / FH * 0.6,
                  fx + ox + math.sin(angle) * 0.06, fy + oy - math.cos(angle) * 0.06 * FW / FH * 0.6, 2.5, F_BLACK)


def hindi(ctx):
    _bands(ctx, [F_SAFFRON, F_WHITE, F_GREEN])
    st.circle(ctx, X0 + 0.5 * FW, Y0 + 0.5 * FH, 0.13 * FH)
    st.stroke(ctx, F_NAVY, 2)
    for k in range(12):
        a = k * math.pi / 6
        _line(ctx, 0.5, 0.5, 0.5 + math.cos(a) * 0.13 * FH / FW, 0.5 + math.sin(a) * 0.13, 1, F_NAVY)


def turkish(ctx):
    _rect(ctx, 0, 0, 1, 1, F_RED)
    _crescent(ctx, 0.36, 0.5, 0.28, F_WHITE, F_RED)
    _star(ctx, 0.62, 0.5, 0.12, F_WHITE, rot=math.pi)


def malay(ctx):
    _bands(ctx, [F_RED, F_WHITE] * 7)
    _rect(ctx, 0, 0, 0.5, 4 / 7.0, F_NAVY)
    _crescent(ctx, 0.19, 2 / 7.0, 0.2, F_GOLD, F_NAVY)
    _star(ctx, 0.36, 2 / 7.0, 0.12, F_GOLD)


FLAGS = [
    ("lang-english", english),
    ("lang-german", lambda c: _bands(c, [F_BLACK, F_RED, F_GOLD])),
    ("lang-french", lambda c: _bands(c, [F_BLUE, F_WHITE, F_RED], vertical=True)),
    ("lang-spanish", lambda c: _bands(c, [F_RED, F_GOLD, F_RED], [1, 2, 1])),
    ("lang-italian", lambda c: _bands(c, [F_GREEN, F_WHITE, F_RED], vertical=True)),
    ("lang-finnish", lambda c: nordic(c, F_WHITE, F_BLUE)),
    ("lang-polish", lambda c: _bands(c, [F_WHITE, F_RED])),
    ("lang-chinese", chinese),
    ("lang-russian", lambda c: _bands(c, [F_WHITE, F_BLUE, F_RED])),
    ("lang-japanese", lambda c: (_rect(c, 0, 0, 1, 1, F_WHITE), _disc(c, 0.5, 0.5, 0.3, F_RED))),
    ("lang-brazilian", brazilian),
    ("lang-chinese-traditional", chinese_traditional),
    ("lang-dutch", lambda c: _bands(c, [F_RED, F_WHITE, F_BLUE])),
    ("lang-korean", korean),
    ("lang-hindi", hindi),
    ("lang-turkish", turkish),
    ("lang-thai", lambda c: _bands(c, [F_RED, F_WHITE, F_NAVY, F_WHITE, F_RED], [1, 1, 2, 1, 1])),
    ("lang-malay", malay),
]


@vxgen.images([(name, FLAG_W, FLAG_H, draw) for name, draw in FLAGS], hd=True)
def language_flag(ctx, w, h, draw):
    frame = lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 6)
    ctx.save()
    frame(ctx)
    ctx.clip()
    draw(ctx)
    st.gloss(ctx, frame, 3, h * 0.45, 0.25)
    ctx.restore()
    frame(ctx)
    st.stroke(ctx, st.outline_of(st.GREY_DARK), 3)


@vxgen.image("wide-button-bg", WIDE_W, WIDE_H, hd=True)
def wide_button_bg(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 16, (h - 16) * 0.38)
    st.fill_outlined(ctx, body, st.body_grad(6, h - 10, st.rgb("2f9be8")), width=max(3, h * 0.06),
                     shadow=(0, h * 0.06, 0.3))
    st.gloss(ctx, body, 6, 6 + (h - 16) * 0.5, 0.45)


@vxgen.image("wide-button-bg_focus", WIDE_W, WIDE_H, hd=True)
def wide_button_bg_focus(ctx, w, h):
    vxicons.focus_ring(ctx, 8, 8, w - 16, h - 20, (h - 20) * 0.38)


@vxgen.image("button-bg-right_focus", ARROW_W, ARROW_H, hd=True)
def button_bg_right_focus(ctx, w, h):
    tip = 30
    pts = [(6, 6), (w - 6 - tip, 6), (w - 6, (h - 4) / 2), (w - 6 - tip, h - 10), (6, h - 10)]
    ctx.set_line_join(st.ROUND_JOIN)
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.polygon(ctx, pts)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


if __name__ == "__main__":
    vxgen.run()
