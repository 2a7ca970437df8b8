"""Objects of the road that are touched rather than driven on: the treasure
idol, the quest goal with its post, and the loose parcel."""
import math

import cairo

import vxgen
import vxstyle as st

IDOL_GOLD = st.rgb("f2b632")
JADE = st.rgb("3fc99a")


@vxgen.image("idol", 96, 96, hd=True)
def idol(ctx, w, h):
    """A squat golden statuette with jade eyes on a stone plinth."""
    # Halo so the treasure reads as special against any ground.
    st.circle(ctx, 48, 44, 44)
    ctx.set_source(st.rgrad(48, 44, 8, 44, [(0, st.alpha(st.GOLD_LIGHT, 0.55)), (1, st.alpha(st.GOLD_LIGHT, 0))]))
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 22, 78, 52, 14, 4), st.body_grad(78, 92, st.GREY),
                     width=3)
    # Crown and ears behind the head.
    crown = [(30, 18), (32, 6), (40, 13), (48, 3), (56, 13), (64, 6), (66, 18)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, crown), st.body_grad(3, 18, IDOL_GOLD), line=st.rgb("6b3d06"),
                     width=3)
    for x in (32, 48, 64):
        st.circle(ctx, x, 8 if x != 48 else 5, 2.5)
        ctx.set_source_rgba(*JADE)
        ctx.fill()
    for side in (-1, 1):
        st.fill_outlined(ctx, lambda c, s=side: st.ellipse(c, 48 + s * 25, 35, 9, 12),
                         st.body_grad(22, 46, st.darker(IDOL_GOLD, 0.1)), line=st.rgb("6b3d06"), width=2.5)
    figure = lambda c: (st.rounded_rect(c, 26, 12, 44, 46, 18), st.ellipse(c, 48, 66, 22, 14))
    st.fill_outlined(ctx, figure, st.body_grad(12, 80, IDOL_GOLD), line=st.rgb("6b3d06"), width=3.5,
                     shadow=(0, 3, 0.25))
    # Brow band with three studs.
    ctx.move_to(28, 24)
    ctx.curve_to(40, 20, 56, 20, 68, 24)
    st.stroke(ctx, st.darker(IDOL_GOLD, 0.3), 4)
    for x in (38, 48, 58):
        st.circle(ctx, x, 22, 2.2)
        ctx.set_source_rgba(*st.RED)
        ctx.fill()
    for x in (39, 57):
        st.fill_outlined(ctx, lambda c, x=x: st.ellipse(c, x, 35, 6, 4.5), st.body_grad(30, 40, JADE),
                         line=st.rgb("0f4a36"), width=2)
    # Grinning mouth and folded arms on the belly.
    ctx.move_to(36, 47)
    ctx.curve_to(42, 53, 54, 53, 60, 47)
    st.stroke(ctx, st.rgb("6b3d06"), 3)
    ctx.move_to(32, 64)
    ctx.curve_to(42, 60, 54, 60, 64, 64)
    st.stroke(ctx, st.darker(IDOL_GOLD, 0.35), 3.5)
    st.gloss(ctx, figure, 12, 44, 0.45)
    for x, y, r in ((22, 16, 6), (74, 58, 4.5)):
        st.star(ctx, x, y, r, r * 0.25, 4)
        ctx.set_source_rgba(1, 1, 1, 0.95)
        ctx.fill()


# The quest goal ships without a high-resolution variant: its post is placed
# at a fixed point of the goal's own pixel space (its bottom centre at 128 px).
@vxgen.image("quest", 128, 128)
def quest(ctx, w, h):
    """A round goal marker: chequered ring around a gold star."""
    cx, cy, r = 64, 62, 56
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.WHITE, line=st.INK, width=5, shadow=(0, 4, 0.3))
    ctx.save()
    st.circle(ctx, cx, cy, r - 3)
    ctx.clip()
    squares = 20
    for k in range(squares):
        if k % 2:
            continue
        a0, a1 = 2 * math.pi * k / squares, 2 * math.pi * (k + 1) / squares
        for ring, (r0, r1) in enumerate(((r - 22, r - 12), (r - 12, r))):
            b0, b1 = (a0, a1) if ring == 0 else (a1, a1 + (a1 - a0))
            ctx.new_path()
            ctx.arc(cx, cy, r1, b0, b1)
            ctx.arc_negative(cx, cy, r0, b1, b0)
            ctx.close_path()
            ctx.set_source_rgba(*st.INK)
            ctx.fill()
    ctx.restore()
    inner = lambda c: st.circle(c, cx, cy, r - 22)
    st.fill_outlined(ctx, inner, st.body_grad(cy - r, cy + r, st.GREEN), line=st.INK, width=4)
    st.fill_outlined(ctx, lambda c: st.star(c, cx, cy + 1, 26, 11), st.body_grad(cy - 26, cy + 26, st.GOLD),
                     line=st.GOLD_DARK, width=3)
    st.gloss(ctx, inner, cy - r + 22, cy, 0.4)


@vxgen.image("record-sign", 32, 32)
def record_sign(ctx, w, h):
    """A slice of a glowing post: the goal stretches it ten times upwards."""
    glow = st.lgrad(0, 0, w, 0, [(0, st.alpha(st.GOLD, 0)), (0.22, st.alpha(st.GOLD, 0.8)),
                                 (0.5, st.GOLD_LIGHT), (0.78, st.alpha(st.GOLD, 0.8)), (1, st.alpha(st.GOLD, 0))])
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(glow)
    ctx.fill()
    # Fade both ends so the stretched post has no hard top or foot.
    ctx.set_operator(cairo.OPERATOR_DEST_IN)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, (0, 0, 0, 0)), (0.3, (0, 0, 0, 1)), (0.8, (0, 0, 0, 1)), (1, (0, 0, 0, 0.2))]))
    ctx.fill()
    ctx.set_operator(cairo.OPERATOR_OVER)


CARDBOARD = st.rgb("c8925a")


@vxgen.image("package", 64, 64, hd=True)
def package(ctx, w, h):
    """A taped cardboard parcel, square like its body."""
    box = lambda c: st.rounded_rect(c, 3, 3, 58, 58, 5)
    st.fill_outlined(ctx, box, st.body_grad(3, 61, CARDBOARD), line=st.rgb("5a3616"), width=3)
    ctx.save()
    box(ctx)
    ctx.clip()
    # Flap seam and tape cross.
    ctx.move_to(3, 22)
    ctx.line_to(61, 22)
    st.stroke(ctx, st.alpha(st.rgb("7a4a22"), 0.6), 2, cap=st.BUTT)
    for rect in ((27, 0, 10, 64), (0, 17, 64, 10)):
        ctx.rectangle(*rect)
        ctx.set_source_rgba(*st.alpha(st.rgb("e8d2a0"), 0.9))
        ctx.fill()
    ctx.restore()
    # "This way up" arrows and a label.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 36, 38, 20, 15, 2), st.CREAM, line=st.rgb("5a3616"),
                     width=1.5)
    for x in (8, 17):
        ctx.move_to(x + 3, 54)
        ctx.line_to(x + 3, 40)
        st.stroke(ctx, st.rgb("5a3616"), 2.2)
        st.polygon(ctx, [(x - 1, 42), (x + 3, 35), (x + 7, 42)])
        ctx.set_source_rgba(*st.rgb("5a3616"))
        ctx.fill()
    for y in (42, 46, 50):
        ctx.move_to(39, y)
        ctx.line_to(53, y)
        st.stroke(ctx, st.alpha(st.INK, 0.5), 1.2, cap=st.BUTT)
    st.gloss(ctx, box, 3, 30, 0.25)


if __name__ == "__main__":
    vxgen.run()
