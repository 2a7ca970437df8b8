"""Small symbolic drawings used by pick-ups, the HUD and the menus."""
import math

import cairo

import vxstyle as st

COIN_METALS = {
    "bronze": (st.rgb("e39a52"), st.rgb("8f4a1c"), st.rgb("ffd2a1")),
    "silver": (st.rgb("d5dde8"), st.rgb("6d7a8d"), st.rgb("ffffff")),
    "gold": (st.GOLD, st.GOLD_DARK, st.GOLD_LIGHT),
    "red": (st.rgb("ff9a3c"), st.rgb("b33a12"), st.rgb("ffe08a")),
    "chocolate": (st.rgb("8b5a2b"), st.rgb("4a2a12"), st.rgb("c89060")),
    "troll": (st.rgb("8fcf5a"), st.rgb("3f6d22"), st.rgb("d8ffb0")),
}


def coin(ctx, cx, cy, r, metal="gold", label=None, star=False):
    face, edge, shine = COIN_METALS[metal]
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy + r * 0.04, r * 0.98), edge, line=st.darker(edge, 0.5),
                     width=r * 0.08)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy - r * 0.02, r * 0.9),
                     st.rgrad(cx, cy, r * 0.1, r * 0.9, [(0, shine), (0.55, face), (1, st.darker(face, 0.15))],
                              fx=cx - r * 0.3, fy=cy - r * 0.35),
                     line=st.darker(edge, 0.2), width=r * 0.05)
    st.circle(ctx, cx, cy - r * 0.02, r * 0.7)
    st.stroke(ctx, st.alpha(edge, 0.6), r * 0.06)
    if star:
        st.fill_outlined(ctx, lambda c: st.star(c, cx, cy - r * 0.02, r * 0.5, r * 0.22), shine,
                         line=st.darker(edge, 0.2), width=r * 0.05)
    if label:
        st.text(ctx, label, cx, cy, r * (0.8 if len(label) < 3 else 0.55), fill=shine, outline=st.darker(edge, 0.2),
                width=r * 0.09)
    # Sparkle.
    ctx.save()
    ctx.translate(cx - r * 0.45, cy - r * 0.5)
    st.star(ctx, 0, 0, r * 0.2, r * 0.05, 4)
    ctx.set_source_rgba(1, 1, 1, 0.9)
    ctx.fill()
    ctx.restore()


def gem(ctx, cx, cy, r, colour=st.CYAN):
    """A cut gem, top facets light, lower facets dark."""
    top = cy - r * 0.55
    mid = cy - r * 0.15
    bot = cy + r * 0.85
    pts = [(cx - r * 0.95, mid), (cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.95, mid), (cx, bot)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), colour, line=st.outline_of(colour), width=r * 0.08,
                     shadow=(0, r * 0.06, 0.25))
    facets = [
        ([(cx - r * 0.55, top), (cx - r * 0.25, mid), (cx - r * 0.95, mid)], st.lighter(colour, 0.45)),
        ([(cx - r * 0.55, top), (cx + r * 0.55, top), (cx + r * 0.25, mid), (cx - r * 0.25, mid)], st.lighter(colour, 0.65)),
        ([(cx + r * 0.55, top), (cx + r * 0.95, mid), (cx + r * 0.25, mid)], st.lighter(colour, 0.3)),
        ([(cx - r * 0.95, mid), (cx - r * 0.25, mid), (cx, bot)], st.darker(colour, 0.05)),
        ([(cx - r * 0.25, mid), (cx + r * 0.25, mid), (cx, bot)], st.lighter(colour, 0.15)),
        ([(cx + r * 0.25, mid), (cx + r * 0.95, mid), (cx, bot)], st.darker(colour, 0.25)),
    ]
    for poly, col in facets:
        st.polygon(ctx, poly)
        ctx.set_source_rgba(*col)
        ctx.fill_preserve()
        st.stroke(ctx, st.alpha(st.outline_of(colour), 0.35), r * 0.025)
    st.polygon(ctx, pts)
    st.stroke(ctx, st.outline_of(colour), r * 0.08)
    ctx.save()
    ctx.translate(cx - r * 0.3, top + r * 0.15)
    st.star(ctx, 0, 0, r * 0.25, r * 0.06, 4)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    ctx.restore()


def canister(ctx, cx, cy, s, colour=st.RED):
    """Jerry can, s = half height."""
    w, h = s * 1.45, s * 2.0
    x0, y0 = cx - w / 2, cy - h / 2 + s * 0.12
    # Handle.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x0 + w * 0.08, y0 - s * 0.18, w * 0.5, s * 0.42, s * 0.14),
                     st.darker(colour, 0.1), width=s * 0.07)
    st.rounded_rect(ctx, x0 + w * 0.18, y0 - s * 0.06, w * 0.3, s * 0.18, s * 0.07)
    ctx.set_operator(cairo.OPERATOR_CLEAR)  # the hand hole
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    # Spout.
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(x0 + w * 0.68, y0 + s * 0.05), (x0 + w * 0.82, y0 - s * 0.3),
                                                   (x0 + w * 1.0, y0 - s * 0.2), (x0 + w * 0.9, y0 + s * 0.12)]),
                     st.body_grad(y0 - s * 0.3, y0, st.GREY), width=s * 0.06)
    body = lambda c: st.rounded_rect(c, x0, y0, w, h - s * 0.12, s * 0.28)
    st.fill_outlined(ctx, body, st.lgrad(x0, 0, x0 + w, 0, [(0, st.lighter(colour, 0.25)), (0.6, colour),
                                                               (1, st.darker(colour, 0.3))]),
                     width=s * 0.08, shadow=(s * 0.05, s * 0.08, 0.25))
    # Embossed X.
    m = s * 0.35
    ctx.move_to(x0 + m, y0 + m * 1.1)
    ctx.line_to(x0 + w - m, y0 + h - s * 0.12 - m)
    ctx.move_to(x0 + w - m, y0 + m * 1.1)
    ctx.line_to(x0 + m, y0 + h - s * 0.12 - m)
    st.stroke(ctx, st.alpha(st.darker(colour, 0.35), 0.8), s * 0.16)
    ctx.move_to(x0 + m, y0 + m * 1.1 - s * 0.04)
    ctx.line_to(x0 + w - m, y0 + h - s * 0.12 - m - s * 0.04)
    ctx.move_to(x0 + w - m, y0 + m * 1.1 - s * 0.04)
    ctx.line_to(x0 + m, y0 + h - s * 0.12 - m - s * 0.04)
    st.stroke(ctx, st.alpha(st.lighter(colour, 0.35), 0.8), s * 0.07)
    st.gloss(ctx, body, y0, y0 + h * 0.5, 0.35)


def battery(ctx, cx, cy, s):
    w, h = s * 1.3, s * 1.9
    x0, y0 = cx - w / 2, cy - h / 2 + s * 0.1
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - w * 0.2, y0 - s * 0.2, w * 0.4, s * 0.3, s * 0.06),
                     st.GREY, width=s * 0.06)
    body = lambda c: st.rounded_rect(c, x0, y0, w, h, s * 0.2)
    st.fill_outlined(ctx, body, st.lgrad(x0, 0, x0 + w, 0, [(0, st.lighter(st.GREEN, 0.3)), (1, st.GREEN_DARK)]),
                     width=s * 0.08)
    bolt = [(cx + s * 0.1, y0 + h * 0.15), (cx - s * 0.35, y0 + h * 0.55), (cx - s * 0.02, y0 + h * 0.55),
            (cx - s * 0.15, y0 + h * 0.88), (cx + s * 0.35, y0 + h * 0.42), (cx + s * 0.02, y0 + h * 0.42)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, bolt), st.GOLD_LIGHT, line=st.GOLD_DARK, width=s * 0.06)
    st.gloss(ctx, body, y0, y0 + h * 0.5, 0.3)


def hay_bucket(ctx, cx, cy, s):
    top, bot = cy - s * 0.35, cy + s * 0.9
    hay = lambda c: st.ellipse(c, cx, top, s * 0.95, s * 0.55)
    st.fill_outlined(ctx, hay, st.body_grad(top - s * 0.5, top + s * 0.4, st.rgb("f3d36b")), width=s * 0.07)
    for k in range(9):
        a = math.pi * (0.1 + 0.8 * k / 8)
        ctx.move_to(cx - math.cos(a) * s * 0.6, top + s * 0.1)
        ctx.line_to(cx - math.cos(a) * s * 1.0, top - math.sin(a) * s * 0.7)
        st.stroke(ctx, st.rgb("c9a13a"), s * 0.05)
    bucket = lambda c: st.polygon(c, [(cx - s * 0.9, top), (cx + s * 0.9, top), (cx + s * 0.7, bot), (cx - s * 0.7, bot)])
    st.fill_outlined(ctx, bucket, st.lgrad(cx - s, 0, cx + s, 0, [(0, st.lighter(st.rgb("b0773d"), 0.2)),
                                                                   (1, st.rgb("7a4a22"))]), width=s * 0.08)
    for y in (top + s * 0.35, bot - s * 0.3):
        ctx.move_to(cx - s * 0.86, y)
        ctx.line_to(cx + s * 0.86, y)
        st.stroke(ctx, st.GREY_DARK, s * 0.1, cap=st.BUTT)


def warning_triangle(ctx, cx, cy, r, colour=st.RED):
    pts = [(cx, cy - r), (cx + r * 1.05, cy + r * 0.8), (cx - r * 1.05, cy + r * 0.8)]
    ctx.save()
    ctx.set_line_join(st.ROUND_JOIN)
    st.polygon(ctx, pts)
    ctx.set_source_rgba(*st.outline_of(colour))
    ctx.set_line_width(r * 0.28)
    ctx.set_line_join(st.ROUND_JOIN)
    ctx.stroke_preserve()
    ctx.set_source(st.body_grad(cy - r, cy + r, colour))
    ctx.fill()
    ctx.restore()
    inner = [(cx, cy - r * 0.55), (cx + r * 0.72, cy + r * 0.62), (cx - r * 0.72, cy + r * 0.62)]
    st.polygon(ctx, inner)
    ctx.set_source_rgba(*st.rgb("fff3c4"))
    ctx.fill()


def check(ctx, cx, cy, r, colour=st.GREEN):
    ctx.move_to(cx - r * 0.55, cy)
    ctx.line_to(cx - r * 0.15, cy + r * 0.4)
    ctx.line_to(cx + r * 0.6, cy - r * 0.45)
    st.stroke(ctx, st.outline_of(colour), r * 0.42)
    ctx.move_to(cx - r * 0.55, cy)
    ctx.line_to(cx - r * 0.15, cy + r * 0.4)
    ctx.line_to(cx + r * 0.6, cy - r * 0.45)
    st.stroke(ctx, st.lighter(colour, 0.2), r * 0.26)


def cross(ctx, cx, cy, r, colour=st.RED):
    for w, c in ((r * 0.42, st.outline_of(colour)), (r * 0.26, st.lighter(colour, 0.15))):
        ctx.move_to(cx - r * 0.5, cy - r * 0.5)
        ctx.line_to(cx + r * 0.5, cy + r * 0.5)
        ctx.move_to(cx + r * 0.5, cy - r * 0.5)
        ctx.line_to(cx - r * 0.5, cy + r * 0.5)
        st.stroke(ctx, c, w)


def arrow(ctx, cx, cy, r, direction=1, colour=st.WHITE):
    d = direction
    pts = [(cx - d * r * 0.6, cy - r * 0.3), (cx + d * r * 0.05, cy - r * 0.3), (cx + d * r * 0.05, cy - r * 0.7),
           (cx + d * r * 0.75, cy), (cx + d * r * 0.05, cy + r * 0.7), (cx + d * r * 0.05, cy + r * 0.3),
           (cx - d * r * 0.6, cy + r * 0.3)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), colour, line=st.INK, width=r * 0.12)


def padlock(ctx, cx, cy, r):
    ctx.new_sub_path()
    ctx.arc(cx, cy - r * 0.2, r * 0.45, math.pi, 0)
    st.stroke(ctx, st.INK, r * 0.3, cap=st.BUTT)
    ctx.new_sub_path()
    ctx.arc(cx, cy - r * 0.2, r * 0.45, math.pi, 0)
    st.stroke(ctx, st.STEEL, r * 0.16, cap=st.BUTT)
    body = lambda c: st.rounded_rect(c, cx - r * 0.7, cy - r * 0.2, r * 1.4, r * 1.1, r * 0.2)
    st.fill_outlined(ctx, body, st.body_grad(cy - r * 0.2, cy + r * 0.9, st.GOLD), width=r * 0.1)
    st.circle(ctx, cx, cy + r * 0.25, r * 0.14)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()
    ctx.rectangle(cx - r * 0.06, cy + r * 0.3, r * 0.12, r * 0.3)
    ctx.fill()
    st.gloss(ctx, body, cy - r * 0.2, cy + r * 0.3, 0.4)


def trophy(ctx, cx, cy, r, colour=st.GOLD):
    cup = lambda c: (c.move_to(cx - r * 0.6, cy - r * 0.7), c.line_to(cx + r * 0.6, cy - r * 0.7),
                     c.curve_to(cx + r * 0.6, cy + r * 0.1, cx + r * 0.2, cy + r * 0.25, cx, cy + r * 0.25),
                     c.curve_to(cx - r * 0.2, cy + r * 0.25, cx - r * 0.6, cy + r * 0.1, cx - r * 0.6, cy - r * 0.7),
                     c.close_path())
    for side in (-1, 1):
        ctx.new_sub_path()
        ctx.arc(cx + side * r * 0.6, cy - r * 0.35, r * 0.25, -math.pi / 2, math.pi / 2) if side > 0 else \
            ctx.arc_negative(cx + side * r * 0.6, cy - r * 0.35, r * 0.25, -math.pi / 2, math.pi / 2)
        st.stroke(ctx, st.outline_of(colour), r * 0.16)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - r * 0.12, cy + r * 0.2, r * 0.24, r * 0.4, r * 0.05),
                     colour, width=r * 0.06)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - r * 0.45, cy + r * 0.58, r * 0.9, r * 0.28, r * 0.06),
                     st.darker(colour, 0.2), width=r * 0.06)
    st.fill_outlined(ctx, cup, st.body_grad(cy - r * 0.7, cy + r * 0.25, colour), width=r * 0.08)
    st.gloss(ctx, cup, cy - r * 0.7, cy, 0.45)


def flag(ctx, cx, cy, r, colour=st.RED):
    ctx.move_to(cx - r * 0.5, cy + r * 0.9)
    ctx.line_to(cx - r * 0.5, cy - r * 0.9)
    st.stroke(ctx, st.INK, r * 0.16)
    pts = [(cx - r * 0.45, cy - r * 0.85), (cx + r * 0.7, cy - r * 0.55), (cx - r * 0.45, cy - r * 0.2)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), colour, width=r * 0.08)


def gear(ctx, cx, cy, r, colour=st.STEEL, teeth=8):
    pts = []
    for k in range(teeth * 2):
        a = math.pi * k / teeth
        rr = r if k % 2 == 0 else r * 0.78
        for da in (-0.22, 0.22):
            pts.append((cx + rr * math.cos(a + da * math.pi / teeth * 2), cy + rr * math.sin(a + da * math.pi / teeth * 2)))
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(cy - r, cy + r, colour), width=r * 0.09)
    st.circle(ctx, cx, cy, r * 0.32)
    ctx.set_source_rgba(*st.darker(colour, 0.5))
    ctx.fill()


def wrench(ctx, cx, cy, r, colour=st.STEEL):
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(-math.pi / 4)
    shape = lambda c: (st.rounded_rect(c, -r * 0.14, -r * 0.55, r * 0.28, r * 1.35, r * 0.12),
                       st.circle(c, 0, -r * 0.62, r * 0.34))
    st.fill_outlined(ctx, shape, st.body_grad(-r, r, colour), width=r * 0.08)
    st.rounded_rect(ctx, -r * 0.12, -r * 1.0, r * 0.24, r * 0.42, r * 0.05)
    ctx.set_operator(cairo.OPERATOR_CLEAR)  # the jaw opening
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)
    ctx.restore()


def circle_button(ctx, s, colour, symbol):
    """A round glossy button on an s x s canvas; symbol(ctx, cx, cy, r) draws on it."""
    r = s / 2 - 8
    body = lambda c: st.circle(c, s / 2, s / 2 - 2, r)
    st.fill_outlined(ctx, body, st.body_grad(0, s, colour), width=s * 0.04, shadow=(0, s * 0.03, 0.3))
    st.gloss(ctx, body, 8, s / 2, 0.45)
    symbol(ctx, s / 2, s / 2 - 2, r)


def focus_ring(ctx, x, y, w, h, r):
    """The keyboard focus frame: a soft gold rounded rectangle."""
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.rounded_rect(ctx, x, y, w, h, r)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)
