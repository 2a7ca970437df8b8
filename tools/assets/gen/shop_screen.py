"""The shop screen's own art: the pack rows' panels and focus frame, the green
buy button, the no-ads icon and the like button."""
import math

import vxgen
import vxicons
import vxstyle as st

# The pack row is 600 x 120 units and its panels are drawn at 1.15.
ROW_W, ROW_H = 528, 104


def _row_panel(ctx, w, h, top, bottom, border):
    body = lambda c: st.rounded_rect(c, 5, 5, w - 10, h - 12, 20)
    st.fill_outlined(ctx, body, st.vgrad(5, h - 7, [(0, top), (1, bottom)]), line=border, width=5,
                     shadow=(0, 4, 0.3))
    st.gloss(ctx, body, 5, h * 0.45, 0.3)


@vxgen.image("shop/shop-bundlebg", ROW_W, ROW_H, hd=True)
def bundle_bg(ctx, w, h):
    _row_panel(ctx, w, h, st.PANEL_LIGHT, st.PANEL, st.rgb("0c1424"))


@vxgen.image("shop/shop-bundlebg-red", ROW_W, ROW_H, hd=True)
def bundle_bg_red(ctx, w, h):
    _row_panel(ctx, w, h, st.lighter(st.RED, 0.2), st.RED_DARK, st.rgb("4a0a0e"))


# A soft band behind a bundle's stage and vehicle pictures.
@vxgen.image("shop/shop-bundlebg-redgradient", 256, ROW_H, hd=True)
def bundle_red_gradient(ctx, w, h):
    ctx.rectangle(0, 8, w, h - 20)
    ctx.set_source(st.lgrad(0, 0, w, 0, [(0, st.alpha(st.RED, 0)), (0.5, st.alpha(st.lighter(st.RED, 0.5), 0.7)),
                                         (1, st.alpha(st.RED, 0))]))
    ctx.fill()


@vxgen.image("shop/shop-bundle-focus", ROW_W, ROW_H, hd=True)
def bundle_focus(ctx, w, h):
    vxicons.focus_ring(ctx, 6, 6, w - 12, h - 14, 18)


@vxgen.image("button-green", 256, 96, hd=True)
def button_green(ctx, w, h):
    x, y, bw, bh = 6, 6, w - 12, h - 16
    r = bh * 0.38
    body = lambda c: st.rounded_rect(c, x, y, bw, bh, r)
    st.fill_outlined(ctx, body, st.body_grad(y, y + bh, st.GREEN), width=max(3, bh * 0.06),
                     shadow=(0, bh * 0.06, 0.3))
    st.gloss(ctx, body, y, y + bh * 0.5, 0.45)
    st.rounded_rect(ctx, x + bh * 0.08, y + bh * 0.08, bw - bh * 0.16, bh - bh * 0.16, r * 0.8)
    st.stroke(ctx, st.alpha(st.WHITE, 0.25), 2)


# A phone whose banner is struck out: the packs take the ads away.
@vxgen.image("shop/no_ads_icon", 128, 128, hd=True)
def no_ads_icon(ctx, w, h):
    phone = lambda c: st.rounded_rect(c, 38, 12, 52, 100, 10)
    st.fill_outlined(ctx, phone, st.body_grad(12, 112, st.GREY_DARK), width=4)
    st.rounded_rect(ctx, 44, 22, 40, 74, 4)
    ctx.set_source_rgba(*st.SKY_HORIZON)
    ctx.fill()
    st.rounded_rect(ctx, 44, 78, 40, 16, 3)
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill()
    st.circle(ctx, 64, 86, 26)
    st.stroke(ctx, st.RED, 7)
    ctx.move_to(46, 104)
    ctx.line_to(82, 68)
    st.stroke(ctx, st.RED, 7)


def _thumb_up(ctx, cx, cy, r):
    """A white thumbs-up of our own: cuff, fist and raised thumb."""
    ink = st.INK
    line = max(2.0, r * 0.08)
    cuff = lambda c: st.rounded_rect(c, cx - r * 0.78, cy - r * 0.05, r * 0.3, r * 0.72, r * 0.08)
    st.fill_outlined(ctx, cuff, st.alpha(st.WHITE, 1), line=ink, width=line)
    fist = lambda c: st.rounded_rect(c, cx - r * 0.45, cy - r * 0.12, r * 0.95, r * 0.82, r * 0.2)
    st.fill_outlined(ctx, fist, st.alpha(st.WHITE, 1), line=ink, width=line)
    for k in range(1, 4):
        y = cy - r * 0.12 + k * r * 0.82 / 4
        ctx.move_to(cx + r * 0.2, y)
        ctx.line_to(cx + r * 0.5, y)
        st.stroke(ctx, ink, line * 0.7)
    ctx.save()
    ctx.translate(cx - r * 0.2, cy - r * 0.1)
    ctx.rotate(-math.radians(12))
    thumb = lambda c: st.rounded_rect(c, -r * 0.14, -r * 0.72, r * 0.34, r * 0.8, r * 0.16)
    st.fill_outlined(ctx, thumb, st.alpha(st.WHITE, 1), line=ink, width=line)
    ctx.restore()


@vxgen.image("shop/fabolike", 128, 128, hd=True)
def like_button(ctx, w, h):
    vxicons.circle_button(ctx, w, st.BLUE, _thumb_up)


@vxgen.image("shop/fabolike-focus", 128, 128, hd=True)
def like_button_focus(ctx, w, h):
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.circle(ctx, 64, 62, 54)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


if __name__ == "__main__":
    vxgen.run()
