"""Shop packs and the garage card backgrounds that the loader keeps in memory."""
import math

import numpy as np

import vxgen
import vxicons
import vxstyle as st


def _pile(ctx, w, h, level, draw_one):
    """Bigger piles for bigger packs: level 0..6."""
    rng = np.random.default_rng(700 + level)
    count = [1, 3, 6, 10, 15, 21, 28][level]
    items = []
    rows = int(math.ceil((math.sqrt(8 * count + 1) - 1) / 2))
    k = 0
    for row in range(rows):
        in_row = rows - row
        for j in range(in_row):
            if k >= count:
                break
            x = w / 2 + (j - (in_row - 1) / 2) * 34 + rng.uniform(-4, 4)
            y = h - 40 - row * 24 + rng.uniform(-3, 3)
            items.append((x, y))
            k += 1
    for x, y in items:
        draw_one(ctx, x, y)


for _lvl in range(7):
    @vxgen.image("shop/coin%d" % _lvl, 256, 192)
    def _coins(ctx, w, h, lvl=_lvl):
        _pile(ctx, w, h, lvl, lambda c, x, y: vxicons.coin(c, x, y, 24, "gold", star=True))

    @vxgen.image("shop/diamond%d" % _lvl, 256, 192)
    def _gems(ctx, w, h, lvl=_lvl):
        _pile(ctx, w, h, lvl, lambda c, x, y: vxicons.gem(c, x, y, 22))


def _card(ctx, w, h, colour, glow=False):
    frame = lambda c: st.rounded_rect(c, 8, 8, w - 16, h - 16, 20)
    if glow:
        for width, a in ((16, 0.2), (10, 0.4), (5, 0.9)):
            frame(ctx)
            st.stroke(ctx, st.alpha(st.lighter(colour, 0.5), a), width)
        return
    st.fill_outlined(ctx, frame, st.vgrad(8, h - 8, [(0, st.lighter(colour, 0.35)), (1, st.darker(colour, 0.35))]),
                     line=st.outline_of(colour), width=6, shadow=(0, 6, 0.3))
    ctx.save()
    frame(ctx)
    ctx.clip()
    for k in range(12):
        a = k * math.pi / 6
        ctx.move_to(w / 2, h * 0.45)
        ctx.line_to(w / 2 + math.cos(a) * w, h * 0.45 + math.sin(a) * w)
        ctx.line_to(w / 2 + math.cos(a + 0.2) * w, h * 0.45 + math.sin(a + 0.2) * w)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.08)
        ctx.fill()
    ctx.restore()
    st.gloss(ctx, frame, 8, h * 0.4, 0.3)


RARITY = {"basic": st.GREY, "rare": st.BLUE, "epic": st.PURPLE, "legendary": st.GOLD}
for _name, _col in RARITY.items():
    @vxgen.image("garage/card_bg_%s_small" % _name, 192, 256)
    def _bg(ctx, w, h, col=_col):
        _card(ctx, w, h, col)

    @vxgen.image("garage/card_bg_%s_small_glow" % _name, 192, 256)
    def _glow(ctx, w, h, col=_col):
        _card(ctx, w, h, col, glow=True)


def _shop_panel(ctx, w, h, top, bottom, border):
    body = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 12, 26)
    st.fill_outlined(ctx, body, st.vgrad(0, h, [(0, top), (1, bottom)]), line=border, width=6)
    st.gloss(ctx, body, 6, h * 0.35, 0.25)


# The product tile: 256 units, so three tiles at 0.8 fill a row of the shop.
@vxgen.image("shop/shop_bg", 256, 256, hd=True)
def shop_bg(ctx, w, h):
    _shop_panel(ctx, w, h, st.rgb("3a5c8c"), st.rgb("1e2f4d"), st.rgb("0c1424"))


# The bundle row is 600 x 120 units and its panels are drawn at 1.15.
@vxgen.image("shop/shop-bundlebg-gold", 528, 104, hd=True)
def bundle_gold(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 5, 5, w - 10, h - 12, 20)
    st.fill_outlined(ctx, body, st.vgrad(5, h - 7, [(0, st.GOLD_LIGHT), (1, st.GOLD_DARK)]), line=st.rgb("6a3a00"),
                     width=5, shadow=(0, 4, 0.3))
    st.gloss(ctx, body, 5, h * 0.45, 0.3)


# A soft band behind a bundle's stage and vehicle pictures.
@vxgen.image("shop/shop-bundlebg-goldgradient", 256, 104, hd=True)
def bundle_gold_gradient(ctx, w, h):
    ctx.rectangle(0, 8, w, h - 20)
    ctx.set_source(st.lgrad(0, 0, w, 0, [(0, st.alpha(st.GOLD, 0)), (0.5, st.alpha(st.GOLD_LIGHT, 0.8)),
                                         (1, st.alpha(st.GOLD, 0))]))
    ctx.fill()


# The plate under the shop's "remove banner ads" line.
@vxgen.image("shop/no_ads_base", 300, 34, hd=True)
def no_ads(ctx, w, h):
    plate = lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, (h - 4) / 2)
    st.fill_outlined(ctx, plate, st.alpha(st.INK, 0.6), line=st.alpha(st.WHITE, 0.5), width=2)


@vxgen.image("shop/sale_tag", 128, 64)
def sale_tag(ctx, w, h):
    pts = [(4, 32), (26, 6), (124, 6), (124, 58), (26, 58)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(6, 58, st.RED), width=4)
    st.circle(ctx, 24, 32, 6)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    st.text(ctx, "%", 78, 32, 34, fill=st.WHITE, outline=None)


if __name__ == "__main__":
    vxgen.run()
