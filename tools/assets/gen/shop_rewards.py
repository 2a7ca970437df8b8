"""The shop tiles' plates, badges and shine, the rewarded-video buttons, and
the chests that purchases, gifts and the daily timer hand out."""
import math

import vxgen
import vxicons
import vxstyle as st


def _play_badge(ctx, cx, cy, r):
    """A white play triangle on a dark disc: 'watch a video'."""
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.alpha(st.INK, 0.55), line=st.WHITE, width=r * 0.14)
    st.polygon(ctx, [(cx - r * 0.35, cy - r * 0.5), (cx - r * 0.35, cy + r * 0.5), (cx + r * 0.55, cy)])
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()


def _video_button(ctx, s, reward):
    def symbol(c, x, y, r):
        reward(c, x - r * 0.2, y + r * 0.15, r * 0.55)
        _play_badge(c, x + r * 0.42, y - r * 0.38, r * 0.36)
    vxicons.circle_button(ctx, s, st.GREEN, symbol)


@vxgen.image("ad-icon", 128, 128, hd=True)
def ad_icon(ctx, w, h):
    _video_button(ctx, w, lambda c, x, y, r: vxicons.coin(c, x, y, r, "gold", star=True))


@vxgen.image("ad-icon_gems", 128, 128, hd=True)
def ad_icon_gems(ctx, w, h):
    _video_button(ctx, w, lambda c, x, y, r: vxicons.gem(c, x, y, r))


@vxgen.image("ad-icon-focus", 128, 128, hd=True)
def ad_icon_focus(ctx, w, h):
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.circle(ctx, 64, 62, 54)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


# The focus frame follows the product tile's ("shop/shop_bg") rounded edge.
@vxgen.image("shop/shop_bg_focus", 256, 256, hd=True)
def shop_bg_focus(ctx, w, h):
    vxicons.focus_ring(ctx, 6, 6, w - 12, h - 12, 14)


# The price plate under a tile, four fifths of its width.
@vxgen.image("shop/button_shop", 208, 64, hd=True)
def button_shop(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 11, (h - 11) * 0.38)
    st.fill_outlined(ctx, body, st.body_grad(4, h - 7, st.GREEN), width=4, shadow=(0, 4, 0.3))
    st.gloss(ctx, body, 6, h * 0.45, 0.45)


def _ribbon(ctx, w, h, colour, label):
    pts = [(6, 14), (w - 6, 14), (w - 30, h / 2), (w - 6, h - 14), (6, h - 14), (30, h / 2)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(14, h - 14, colour), width=6,
                     shadow=(0, 5, 0.3))
    st.text(ctx, label, w / 2, h / 2, h * 0.36, fill=st.WHITE)


@vxgen.image("shop/bestoffer", 320, 112, hd=True)
def best_offer(ctx, w, h):
    _ribbon(ctx, w, h, st.RED, "BEST")


@vxgen.image("shop/mostpopular", 320, 112, hd=True)
def most_popular(ctx, w, h):
    _ribbon(ctx, w, h, st.BLUE, "TOP")


@vxgen.image("shop/shine", 128, 128)
def shine(ctx, w, h):
    ctx.set_source(st.rgrad(64, 64, 0, 40, [(0, st.alpha(st.WHITE, 0.9)), (1, st.alpha(st.WHITE, 0))]))
    st.circle(ctx, 64, 64, 40)
    ctx.fill()
    st.star(ctx, 64, 64, 62, 9, n=4, rot=0)
    ctx.set_source_rgba(1, 1, 1, 0.95)
    ctx.fill()
    st.star(ctx, 64, 64, 34, 6, n=4, rot=math.pi / 4)
    ctx.set_source_rgba(1, 1, 0.85, 0.8)
    ctx.fill()


# Chests: the red lunchbox, the silver toolbox and the gold container, each
# closed and open. The silver one is drawn near white so the gift chest's
# green and the daily chest's orange tints read as their colours.
CHESTS = {
    "red": (st.RED, st.STEEL),
    "silver": (st.rgb("f4f6fa"), st.rgb("d9dee8")),
    "gold": (st.GOLD, st.GOLD_DARK),
}


def _chest(ctx, w, h, colour, trim, opened):
    x0, x1 = w * 0.12, w * 0.88
    lid_y, base_y, bottom = h * 0.30, h * 0.46, h * 0.92
    base = lambda c: st.rounded_rect(c, x0, base_y, x1 - x0, bottom - base_y, h * 0.06)
    st.fill_outlined(ctx, base, st.body_grad(base_y, bottom, colour), width=6, shadow=(0, 6, 0.3))
    for fx in (0.28, 0.72):
        st.rounded_rect(ctx, x0 + (x1 - x0) * fx - w * 0.04, base_y, w * 0.08, bottom - base_y, 4)
        ctx.set_source(st.body_grad(base_y, bottom, trim))
        ctx.fill()
    if opened:
        # The lid stands up behind the box and the contents glow out of it.
        ctx.set_source(st.rgrad(w / 2, base_y, 0, w * 0.4, [(0, st.alpha(st.GOLD_LIGHT, 0.95)),
                                                            (1, st.alpha(st.GOLD_LIGHT, 0))]))
        st.ellipse(ctx, w / 2, base_y, w * 0.42, h * 0.26)
        ctx.fill()
        lid = lambda c: st.rounded_rect(c, x0 + w * 0.02, h * 0.06, x1 - x0 - w * 0.04, base_y - h * 0.10, h * 0.05)
        st.fill_outlined(ctx, lid, st.body_grad(h * 0.06, base_y, st.darker(colour, 0.2)), width=6)
        for k in range(5):
            vxicons.coin(ctx, w * (0.30 + 0.1 * k), base_y - h * 0.02 - (k % 2) * h * 0.04, h * 0.06, "gold")
        return
    lid = lambda c: st.rounded_rect(c, x0 - w * 0.02, lid_y, x1 - x0 + w * 0.04, base_y - lid_y + h * 0.04, h * 0.06)
    st.fill_outlined(ctx, lid, st.body_grad(lid_y, base_y, st.lighter(colour, 0.15)), width=6)
    st.gloss(ctx, lid, lid_y, base_y, 0.45)
    # Latch and handle.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - w * 0.07, base_y - h * 0.04, w * 0.14, h * 0.14, 6),
                     st.body_grad(base_y, base_y + h * 0.1, trim), width=4)
    ctx.move_to(w / 2 - w * 0.12, lid_y)
    ctx.curve_to(w / 2 - w * 0.12, lid_y - h * 0.14, w / 2 + w * 0.12, lid_y - h * 0.14, w / 2 + w * 0.12, lid_y)
    st.stroke(ctx, st.outline_of(trim), 10)


for _name, (_colour, _trim) in CHESTS.items():
    @vxgen.image("garage/toolbox_%s" % _name, 256, 192, hd=True)
    def _closed(ctx, w, h, colour=_colour, trim=_trim):
        _chest(ctx, w, h, colour, trim, False)

    @vxgen.image("garage/toolbox_%s_open" % _name, 256, 192, hd=True)
    def _open(ctx, w, h, colour=_colour, trim=_trim):
        _chest(ctx, w, h, colour, trim, True)

    # The reward rows' icon: the canvas and reach of "diamond".
    @vxgen.image("garage/icon_toolbox_%s" % _name, 96, 96, hd=True)
    def _icon(ctx, w, h, colour=_colour, trim=_trim):
        ctx.translate(-w * 0.06, h * 0.08)
        ctx.scale(w * 1.12 / 256, w * 1.12 / 256)
        _chest(ctx, 256, 192, colour, trim, False)


@vxgen.image("garage/toolbox_red_focus", 256, 192, hd=True)
def toolbox_focus(ctx, w, h):
    vxicons.focus_ring(ctx, w * 0.08, h * 0.14, w * 0.84, h * 0.82, h * 0.08)


@vxgen.image("cartoonglow_small", 128, 128, hd=True)
def cartoon_glow(ctx, w, h):
    cx, cy = w / 2, h / 2
    ctx.set_source(st.rgrad(cx, cy, 0, w / 2, [(0, st.alpha(st.GOLD_LIGHT, 0.9)), (0.5, st.alpha(st.GOLD, 0.35)),
                                               (1, st.alpha(st.GOLD, 0))]))
    st.circle(ctx, cx, cy, w / 2)
    ctx.fill()
    for k in range(12):
        a = k * math.pi / 6
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a - 0.12) * w / 2, cy + math.sin(a - 0.12) * h / 2)
        ctx.line_to(cx + math.cos(a + 0.12) * w / 2, cy + math.sin(a + 0.12) * h / 2)
        ctx.close_path()
        ctx.set_source(st.rgrad(cx, cy, 0, w / 2, [(0, st.alpha(st.WHITE, 0.6)), (1, st.alpha(st.WHITE, 0))]))
        ctx.fill()


# The garage packs' product icon: a gold container with gems, larger than the
# 120 units the shine needs inside it.
@vxgen.image("shop/bundle1", 256, 192)
def bundle1(ctx, w, h):
    ctx.save()
    ctx.translate(w * 0.18, h * 0.05)
    ctx.scale(0.72, 0.72)
    _chest(ctx, 256, 192, st.GOLD, st.GOLD_DARK, False)
    ctx.restore()
    for k, (x, y) in enumerate(((40, 150), (70, 166), (100, 156), (200, 160), (226, 146))):
        vxicons.gem(ctx, x, y, 16 + (k % 2) * 4)


if __name__ == "__main__":
    vxgen.run()
