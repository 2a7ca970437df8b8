"""The garage screens' widget pictures: the workbench's slot box and move
arrows, the part catalogue's panel, cards, badges and separator."""
import vxgen
import vxicons
import vxstyle as st

# The part catalogue: a column of cards beside the workbench.
CATALOGUE_W, CATALOGUE_H = 256, 440
# The key-focus frame (car-icon-focus.png at 0.48 x 0.35) fits round a card.
CARD_W, CARD_H = 246, 90


# ---- Workbench car and part catalogue ----

@vxgen.image("garage/slot-box-32x32", 32, 32)
def slot_box(ctx, w, h):
    """A flat translucent fill: it is stretched over slots of every shape, and
    the outline around it is drawn by the game."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(1, 1, 1, 0.35)
    ctx.fill()


def _move_arrow(ctx, w, h, direction):
    vxicons.arrow(ctx, w / 2, h / 2, w * 0.42, direction, colour=st.body_grad(h * 0.2, h * 0.8, st.GOLD))


@vxgen.image("garage/garage-arrow-right", 128, 128)
def garage_arrow_right(ctx, w, h):
    _move_arrow(ctx, w, h, 1)


@vxgen.image("garage/garage-arrow_left", 128, 128)
def garage_arrow_left(ctx, w, h):
    _move_arrow(ctx, w, h, -1)


@vxgen.image("garage/itemboxbackground", CATALOGUE_W, CATALOGUE_H)
def item_box_background(ctx, w, h):
    """Light, so that the catalogue's tint decides its colour."""
    panel = lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 18)
    st.fill_outlined(ctx, panel, st.vgrad(0, h, [(0, st.WHITE), (1, st.mix(st.WHITE, st.GREY, 0.35))]),
                     line=st.mix(st.WHITE, st.GREY, 0.6), width=4)


@vxgen.image("garage/catalog_card_bg", CARD_W, CARD_H)
def catalog_card_bg(ctx, w, h):
    """Shown at half opacity behind the card of the part selected on the car."""
    card = lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, 12)
    st.fill_outlined(ctx, card, st.vgrad(0, h, [(0, st.lighter(st.PANEL_LIGHT, 0.5)), (1, st.PANEL_LIGHT)]),
                     line=st.WHITE, width=3)


@vxgen.image("garage/upgrade_arrow", 32, 36)
def upgrade_arrow(ctx, w, h):
    """Nearly white, so that a green tint still reads as a bright arrow."""
    cx = w / 2
    pts = [(cx, 2), (w - 3, h * 0.5), (cx + w * 0.2, h * 0.5), (cx + w * 0.2, h - 3), (cx - w * 0.2, h - 3),
           (cx - w * 0.2, h * 0.5), (3, h * 0.5)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts),
                     st.vgrad(0, h, [(0, st.WHITE), (1, st.mix(st.WHITE, st.GREEN, 0.25))]),
                     line=st.GREEN_DARK, width=2.5)


@vxgen.image("garage/garage_new_part_icon", 128, 64)
def garage_new_part_icon(ctx, w, h):
    """A NEW stamp; the card turns it a little further."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-0.08)
    stamp = lambda c: st.rounded_rect(c, -w / 2 + 8, -h / 2 + 8, w - 16, h - 16, 10)
    st.fill_outlined(ctx, stamp, st.body_grad(-h / 2, h / 2, st.RED), line=st.WHITE, width=4)
    st.text(ctx, "NEW", 0, 0, 30, fill=st.WHITE, outline=st.RED_DARK, width=3)
    ctx.restore()


@vxgen.image("shop/separator", 256, 4)
def separator(ctx, w, h):
    ctx.set_source(st.lgrad(0, 0, w, 0, [(0, st.alpha(st.WHITE, 0)), (0.5, st.alpha(st.WHITE, 0.8)),
                                         (1, st.alpha(st.WHITE, 0))]))
    ctx.rectangle(0, 1, w, 2)
    ctx.fill()


if __name__ == "__main__":
    vxgen.run()
