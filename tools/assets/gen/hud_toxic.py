"""The toxic meter's icons (radiation and factory fumes) and the blinking
warning both stages share. Canvases match the fuel icon and fuel warning."""
import math

import vxgen
import vxicons
import vxstyle as st

HAZARD = st.rgb("ffd21f")
SLIME = st.rgb("7be038")


def _trefoil(ctx, cx, cy, r, colour):
    """The radiation sign: three blades around a hub."""
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3
        ctx.new_path()
        ctx.arc(cx, cy, r, a - math.pi / 6, a + math.pi / 6)
        ctx.arc_negative(cx, cy, r * 0.3, a + math.pi / 6, a - math.pi / 6)
        ctx.close_path()
        ctx.set_source_rgba(*colour)
        ctx.fill()
    st.circle(ctx, cx, cy, r * 0.2)
    ctx.set_source_rgba(*colour)
    ctx.fill()


def _hazard_disc(ctx, cx, cy, r):
    disc = lambda c: st.circle(c, cx, cy, r)
    st.fill_outlined(ctx, disc, st.body_grad(cy - r, cy + r, HAZARD), line=st.INK, width=r * 0.12,
                     shadow=(0, r * 0.06, 0.3))
    _trefoil(ctx, cx, cy, r * 0.78, st.INK)
    st.gloss(ctx, disc, cy - r, cy, 0.4)


@vxgen.image("nuclear-toxic-icon", 64, 64, hd=True)
def nuclear_icon(ctx, w, h):
    _hazard_disc(ctx, 32, 32, 27)


@vxgen.image("factory-toxic-icon", 64, 64, hd=True)
def factory_icon(ctx, w, h):
    """A leaking barrel of factory waste."""
    barrel = lambda c: st.rounded_rect(c, 14, 10, 36, 46, 7)
    st.fill_outlined(ctx, barrel, st.lgrad(14, 0, 50, 0, [(0, st.lighter(st.RED_DARK, 0.35)), (0.5, st.RED_DARK),
                                                          (1, st.darker(st.RED_DARK, 0.4))]),
                     line=st.rgb("2a0a0a"), width=3, shadow=(0, 2, 0.3))
    for y in (20, 46):
        ctx.move_to(15, y)
        ctx.line_to(49, y)
        st.stroke(ctx, st.alpha(st.INK, 0.6), 3, cap=st.BUTT)
    # Skull: the waste is poisonous.
    st.fill_outlined(ctx, lambda c: (st.circle(c, 28, 32, 8), st.rounded_rect(c, 23, 34, 10, 7, 2)), st.CREAM,
                     line=st.INK, width=1.5)
    for x in (25, 31):
        st.circle(ctx, x, 32, 2.2)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    # Slime over the rim, dripping down one side.
    slime = lambda c: (c.move_to(14, 14), c.curve_to(20, 6, 44, 6, 50, 14), c.line_to(50, 18),
                       c.curve_to(48, 20, 47, 17, 46, 20), c.line_to(46, 32),
                       c.curve_to(46, 36, 40, 36, 40, 32), c.line_to(40, 20),
                       c.curve_to(30, 22, 22, 16, 14, 20), c.close_path())
    st.fill_outlined(ctx, slime, st.body_grad(6, 34, SLIME), line=st.darker(SLIME, 0.55), width=2)
    st.circle(ctx, 43, 40, 2.5)
    ctx.set_source_rgba(*SLIME)
    ctx.fill()
    st.gloss(ctx, barrel, 10, 30, 0.3)


@vxgen.image("nuclear-toxic-warning", 128, 128, hd=True)
def toxic_warning(ctx, w, h):
    # Same layout as the fuel warning, in hazard yellow with the radiation sign.
    vxicons.warning_triangle(ctx, 64, 66, 54, st.rgb("f5b800"))
    _trefoil(ctx, 64, 80, 21, st.INK)


if __name__ == "__main__":
    vxgen.run()
