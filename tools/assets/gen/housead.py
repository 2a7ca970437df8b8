"""House ads: the framed banner and full-screen panel the ad kits' stand-ins
show, the "AD" badge, the video countdown ring, and the promotion dialog."""
import math

import vxgen
import vxstyle as st

FRAME_W, FRAME_H = 512, 128
PROMO_W, PROMO_H = 512, 320


def _panel(ctx, x, y, w, h, r, top, bottom, rim):
    body = lambda c: st.rounded_rect(c, x, y, w, h, r)
    st.fill_outlined(ctx, body, st.vgrad(y, y + h, [(0, top), (1, bottom)]), line=rim, width=6,
                     shadow=(0, 5, 0.35))
    st.gloss(ctx, body, y, y + h * 0.35, 0.25)
    inner = lambda c: st.rounded_rect(c, x + 10, y + 10, w - 20, h - 20, r * 0.7)
    inner(ctx)
    st.stroke(ctx, st.alpha(st.GOLD_LIGHT, 0.55), 3)


@vxgen.image("housead/frame", FRAME_W, FRAME_H, hd=True)
def frame(ctx, w, h):
    """The house-ad panel: deep blue with a gold rim, stretched to fit."""
    _panel(ctx, 5, 5, w - 10, h - 14, 26, st.PANEL_LIGHT, st.PANEL, st.GOLD_DARK)
    # A row of light bulbs along the top rim, like a fairground sign.
    for k in range(12):
        x = 40 + k * (w - 80) / 11.0
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, 12, 5), st.GOLD_LIGHT, line=st.GOLD_DARK, width=2)


@vxgen.image("housead/badge", 96, 56, hd=True)
def badge(ctx, w, h):
    """The "AD" mark in a corner of every house ad."""
    body = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 12, 12)
    st.fill_outlined(ctx, body, st.body_grad(4, h - 8, st.GOLD), line=st.GOLD_DARK, width=4, shadow=(0, 3, 0.3))
    st.gloss(ctx, body, 4, h / 2, 0.45)
    st.text(ctx, "AD", w / 2, (h - 8) / 2 + 2, h * 0.5, fill=st.WHITE, outline=st.RED_DARK, width=4)


@vxgen.image("housead/ring", 128, 128, hd=True)
def ring(ctx, w, h):
    """The countdown ring: a dark disc with a bright track; the seconds sit on top."""
    cx, cy, r = w / 2, h / 2 - 2, w / 2 - 10
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.rgrad(cx, cy - r * 0.3, 0, r, [(0, st.PANEL_LIGHT),
                     (1, st.PANEL)]), line=st.INK, width=5, shadow=(0, 4, 0.35))
    ctx.arc(cx, cy, r - 9, -math.pi / 2, -math.pi / 2 + 2 * math.pi * 0.999)
    st.stroke(ctx, st.alpha(st.CYAN, 0.35), 9)
    ctx.arc(cx, cy, r - 9, -math.pi / 2, math.pi * 0.9)
    st.stroke(ctx, st.CYAN, 9)


@vxgen.image("housead/promo_panel", PROMO_W, PROMO_H, hd=True)
def promo_panel(ctx, w, h):
    """The promotion dialog's panel: the frame's colours with a title band."""
    _panel(ctx, 6, 6, w - 12, h - 18, 30, st.PANEL_LIGHT, st.PANEL, st.GOLD_DARK)
    band = lambda c: st.rounded_rect(c, 30, 22, w - 60, 56, 20)
    st.fill_outlined(ctx, band, st.body_grad(22, 78, st.ORANGE), line=st.RED_DARK, width=4)
    st.gloss(ctx, band, 22, 50, 0.4)


if __name__ == "__main__":
    vxgen.run()
