"""The drawn attachments vehicles hang on themselves: the vampire driver's
cape, the chopper's flag, the hovercraft's skirt, the tracked vehicles' chain
band and the snowmobile's ski.

Strip textures are power-of-two and repeat: the cloth strips (cape, flag,
skirt) run u from 0 to 1 across one column and back, mirrored, across the
next, so every pattern is symmetric about u = 0.5 and the two side edges
match; v runs from the top edge (0) to the hem (1). The chain band repeats
along u once per link pair and runs v from the inner edge (0.05) to the
outer edge (0.95)."""
import math

import vxgen
import vxstyle as st

CAPE_OUTSIDE = st.rgb("2a1838")
CAPE_LINING = st.RED_DARK
RUBBER = st.rgb("2b2a30")


def _folds(ctx, w, h, colour, depth):
    """Shading across a column: darker at the seams (u = 0 and 1), lit in the
    middle, so the mirrored columns read as soft folds."""
    g = st.lgrad(0, 0, w, 0, [(0, st.darker(colour, depth)), (0.5, st.lighter(colour, depth * 0.6)),
                              (1, st.darker(colour, depth))])
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(g)
    ctx.fill()


@vxgen.image("haunted-cape", 64, 128)
def haunted_cape(ctx, w, h):
    _folds(ctx, w, h, CAPE_OUTSIDE, 0.45)
    # The red lining shows along the collar and at the hem.
    ctx.rectangle(0, 0, w, 10)
    ctx.set_source(st.vgrad(0, 10, [(0, st.lighter(CAPE_LINING, 0.2)), (1, CAPE_LINING)]))
    ctx.fill()
    ctx.move_to(0, 11)
    ctx.line_to(w, 11)
    st.stroke(ctx, st.INK, 2, cap=st.BUTT)
    ctx.rectangle(0, h - 14, w, 14)
    ctx.set_source(st.vgrad(h - 14, h, [(0, CAPE_LINING), (1, st.darker(CAPE_LINING, 0.4))]))
    ctx.fill()
    ctx.move_to(0, h - 15)
    ctx.line_to(w, h - 15)
    st.stroke(ctx, st.INK, 2, cap=st.BUTT)
    # A faint sheen down the middle of each fold.
    ctx.move_to(w / 2, 16)
    ctx.line_to(w / 2, h - 22)
    st.stroke(ctx, st.alpha(st.lighter(CAPE_OUTSIDE, 0.6), 0.35), 5)


@vxgen.image("bike-chopper-flag", 64, 64)
def chopper_flag(ctx, w, h):
    # Red, white and red bands with a gold star in the middle of each column.
    bands = [(0, 0.3, st.RED), (0.3, 0.7, st.WHITE), (0.7, 1.0, st.RED)]
    for top, bottom, colour in bands:
        ctx.rectangle(0, top * h, w, (bottom - top) * h)
        ctx.set_source(st.body_grad(top * h, bottom * h, colour))
        ctx.fill()
    for y in (0.3 * h, 0.7 * h):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        st.stroke(ctx, st.darker(st.RED, 0.45), 2, cap=st.BUTT)
    st.fill_outlined(ctx, lambda c: st.star(c, w / 2, h / 2, 11, 4.5), st.GOLD, line=st.GOLD_DARK, width=2)


@vxgen.image("hovercraft_skirtpart", 64, 64)
def hovercraft_skirt(ctx, w, h):
    _folds(ctx, w, h, RUBBER, 0.5)
    # Stitched seam under the hull and a worn, lighter hem that drags on the ground.
    ctx.rectangle(0, 0, w, 8)
    ctx.set_source_rgba(*st.GREY_DARK)
    ctx.fill()
    for x in (w / 2 - 14, w / 2, w / 2 + 14):
        st.circle(ctx, x, 4, 2.5)
        ctx.set_source_rgba(*st.STEEL)
        ctx.fill()
    ctx.rectangle(0, h - 12, w, 12)
    ctx.set_source(st.vgrad(h - 12, h, [(0, st.lighter(RUBBER, 0.15)), (1, st.darker(RUBBER, 0.3))]))
    ctx.fill()
    ctx.move_to(0, h - 12)
    ctx.line_to(w, h - 12)
    st.stroke(ctx, st.INK, 2, cap=st.BUTT)


@vxgen.image("chaintrack", 64, 32)
def chaintrack(ctx, w, h):
    """Two steel links per repeat; rows 0..h: inner edge at the top, the
    ground-side grousers at the bottom."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*st.darker(st.GREY_DARK, 0.3))
    ctx.fill()
    link = w / 2
    for k in range(2):
        x0 = k * link
        plate = lambda c, x0=x0: st.rounded_rect(c, x0 + 2, 3, link - 4, h - 6, 4)
        st.fill_outlined(ctx, plate, st.body_grad(3, h - 3, st.GREY), line=st.INK, width=2)
        # Grouser bar on the outer side and the pin at each end.
        ctx.rectangle(x0 + link / 2 - 4, h - 12, 8, 9)
        ctx.set_source_rgba(*st.darker(st.GREY, 0.35))
        ctx.fill()
        for px in (x0 + 5, x0 + link - 5):
            st.circle(ctx, px, 9, 2.2)
            ctx.set_source_rgba(*st.STEEL)
            ctx.fill()
    # The inner edge rides on the wheels: a worn, shiny guide strip.
    ctx.rectangle(0, 3, w, 3)
    ctx.set_source_rgba(*st.alpha(st.STEEL, 0.6))
    ctx.fill()


@vxgen.image("car-snowmobile-ski", 128, 64)
def snowmobile_ski(ctx, w, h):
    """A runner along the bottom whose tip curls up to the right, with the
    strut mount on top in the middle."""
    def runner(c):
        c.move_to(6, h - 18)
        c.line_to(w - 34, h - 18)
        c.curve_to(w - 14, h - 18, w - 6, h - 30, w - 8, h - 44)
        c.line_to(w - 16, h - 42)
        c.curve_to(w - 16, h - 32, w - 24, h - 28, w - 36, h - 28)
        c.line_to(10, h - 28)
        c.curve_to(4, h - 28, 2, h - 18, 6, h - 18)
        c.close_path()
    st.fill_outlined(ctx, runner, st.body_grad(h - 44, h - 18, st.BLUE), line=st.BLUE_DARK, width=3)
    # Steel wear bar under the runner.
    ctx.move_to(10, h - 15)
    ctx.line_to(w - 36, h - 15)
    st.stroke(ctx, st.STEEL, 4)
    mount = lambda c: st.rounded_rect(c, w / 2 - 14, h - 42, 28, 16, 4)
    st.fill_outlined(ctx, mount, st.body_grad(h - 42, h - 26, st.GREY_DARK), width=2.5)
    st.circle(ctx, w / 2, h - 36, 3.5)
    ctx.set_source_rgba(*st.STEEL)
    ctx.fill()
    st.gloss(ctx, runner, h - 44, h - 22, 0.35)


if __name__ == "__main__":
    vxgen.run()
