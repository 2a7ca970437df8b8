"""The STAGE tab's own art: the daily challenge's card behind its icon and
the prize card that shows today's prize in gems."""
import math

import vxgen
import vxicons
import vxstyle as st


def _confetti(ctx, w, h, count, seed):
    """Small tilted flecks in the game's bright colours, placed the same way
    on every build."""
    colours = (st.GOLD, st.PINK, st.CYAN, st.LEAF, st.ORANGE)
    state = seed
    for k in range(count):
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        x = (state % 1000) / 1000 * w
        state = (state * 1103515245 + 12345) & 0x7FFFFFFF
        y = (state % 1000) / 1000 * h
        ctx.save()
        ctx.translate(x, y)
        ctx.rotate(k * 0.7)
        st.rounded_rect(ctx, -5, -2, 10, 4, 1.5)
        ctx.set_source_rgba(*st.alpha(colours[k % len(colours)], 0.55))
        ctx.fill()
        ctx.restore()


# Behind the challenge's icon (drawn at 0.8 of its size in the middle): a
# framed card whose header band holds the countdown, the day's title and the
# video bonus button.
@vxgen.image("dailychallenge_bg", 480, 300)
def daily_challenge_bg(ctx, w, h):
    card = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 14, 26)
    st.fill_outlined(ctx, card, st.vgrad(6, h - 8, [(0, st.PANEL_LIGHT), (1, st.PANEL)]), line=st.GOLD_DARK,
                     width=6, shadow=(0, 6, 0.35))
    ctx.save()
    card(ctx)
    ctx.clip()
    # Rays from the middle, where the icon sits.
    cx, cy = w / 2, h / 2
    for k in range(16):
        a0 = k * math.pi / 8
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, w, a0, a0 + math.pi / 16)
        ctx.close_path()
        ctx.set_source_rgba(*st.alpha(st.WHITE, 0.06))
        ctx.fill()
    _confetti(ctx, w, h, 60, 47)
    # The header band.
    ctx.set_source(st.body_grad(6, 64, st.RED))
    ctx.rectangle(0, 0, w, 64)
    ctx.fill()
    st.gloss(ctx, lambda c: c.rectangle(0, 0, w, 64), 6, 40, 0.4)
    ctx.move_to(0, 64)
    ctx.line_to(w, 64)
    st.stroke(ctx, st.GOLD_DARK, 4)
    ctx.restore()
    card(ctx)
    st.stroke(ctx, st.GOLD, 3)


# The prize card: a gold ticket with a trophy; the prize number and a gem
# go on its right half.
@vxgen.image("prize_bg", 220, 120)
def prize_bg(ctx, w, h):
    notch = 12

    def ticket(c):
        c.move_to(14, 8)
        c.line_to(w - 14, 8)
        c.arc(w - 14, 22, 14, -math.pi / 2, 0)
        c.arc_negative(w - 6, h / 2, notch, -math.pi / 2, math.pi / 2)
        c.arc(w - 14, h - 22, 14, 0, math.pi / 2)
        c.line_to(14, h - 8)
        c.arc(14, h - 22, 14, math.pi / 2, math.pi)
        c.arc_negative(6, h / 2, notch, math.pi / 2, -math.pi / 2)
        c.arc(14, 22, 14, math.pi, 3 * math.pi / 2)
        c.close_path()

    st.fill_outlined(ctx, ticket, st.body_grad(8, h - 8, st.GOLD), line=st.GOLD_DARK, width=5, shadow=(0, 5, 0.3))
    st.gloss(ctx, ticket, 8, h * 0.5, 0.45)
    # A dashed tear line between the trophy and the prize.
    ctx.set_dash([6, 5])
    ctx.move_to(62, 16)
    ctx.line_to(62, h - 16)
    st.stroke(ctx, st.alpha(st.GOLD_DARK, 0.8), 3, cap=st.BUTT)
    ctx.set_dash([])
    vxicons.trophy(ctx, 35, h / 2 - 4, 24, st.rgb("fff3b0"))
    # The plate the number sits on.
    plate = lambda c: st.rounded_rect(c, 74, 30, w - 100, h - 60, 14)
    st.fill_outlined(ctx, plate, st.alpha(st.INK, 0.55), line=st.alpha(st.GOLD_DARK, 0.9), width=3)


if __name__ == "__main__":
    vxgen.run()
