"""The garage screens' widget pictures: the workbench's slot box and move
arrows, the part catalogue's panel, cards, badges and separator; the chest
screen's glow, the part cards and the chassis chooser's list item."""
import math

import vxgen
import os

import vxicons
import vxsheet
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


# --- Chest screen, part cards and chassis chooser ---------------------------

# The card's rarity colours, far apart so a glance tells them apart.
CARD_RARITY = {"basic": st.GREY, "rare": st.BLUE, "epic": st.PURPLE, "legendary": st.GOLD}

# The full card is 420 x 600 units: 150 x 200 apart in the chest screen's
# grid at 0.3, and 0.7 of it fits under the window's top at 480 high.
PART_CARD_W, PART_CARD_H = 420, 600


# The chest screen's glow is the shop's cartoon glow, turned behind the chest
# at 2.5 times a larger picture.
_shop_rewards = vxgen.borrow("shop_rewards")


@vxgen.image("garage/cartoonglow_med", 256, 256, hd=True)
def cartoon_glow_med(ctx, w, h):
    _shop_rewards.cartoon_glow(ctx, w, h)


def _card_face(ctx, w, h, colour):
    frame = lambda c: st.rounded_rect(c, 10, 10, w - 20, h - 20, 30)
    st.fill_outlined(ctx, frame, st.vgrad(10, h - 10, [(0, st.lighter(colour, 0.3)), (1, st.darker(colour, 0.45))]),
                     line=st.outline_of(colour), width=8, shadow=(0, 8, 0.3))
    # The picture window: a darker field the part stands on.
    window = lambda c: st.rounded_rect(c, 34, 200, w - 68, 300, 22)
    st.fill_outlined(ctx, window, st.rgrad(w / 2, 350, 10, 220, [(0, st.lighter(colour, 0.15)),
                                                                  (1, st.darker(colour, 0.6))]),
                     line=st.alpha(st.WHITE, 0.35), width=3)
    ctx.save()
    window(ctx)
    ctx.clip()
    for k in range(14):
        a = k * math.pi / 7
        ctx.move_to(w / 2, 350)
        ctx.line_to(w / 2 + math.cos(a) * w, 350 + math.sin(a) * w)
        ctx.line_to(w / 2 + math.cos(a + 0.18) * w, 350 + math.sin(a + 0.18) * w)
        ctx.close_path()
        ctx.set_source_rgba(1, 1, 1, 0.07)
        ctx.fill()
    ctx.restore()
    st.gloss(ctx, frame, 10, h * 0.3, 0.25)


for _name, _col in CARD_RARITY.items():
    @vxgen.image("garage/garage-card_bg_%s" % _name, PART_CARD_W, PART_CARD_H, hd=True)
    def _card_bg(ctx, w, h, col=_col):
        _card_face(ctx, w, h, col)

    # The top band with the rarity name and the cards held; tall enough for
    # the scripts whose marks reach above and below the line.
    @vxgen.image("garage/card_class_banner_%s" % _name, 380, 80, hd=True)
    def _class_banner(ctx, w, h, col=_col):
        band = lambda c: st.rounded_rect(c, 4, 6, w - 8, h - 12, (h - 12) / 2)
        st.fill_outlined(ctx, band, st.body_grad(6, h - 6, st.darker(col, 0.15)), line=st.outline_of(col), width=4)
        st.gloss(ctx, band, 6, h * 0.5, 0.35)


@vxgen.image("garage/card_amount_bg", 120, 64, hd=True)
def card_amount_bg(ctx, w, h):
    plate = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, (h - 8) / 2)
    st.fill_outlined(ctx, plate, st.alpha(st.INK, 0.85), line=st.alpha(st.WHITE, 0.8), width=4)


@vxgen.image("garage/card_headline_banner", 380, 130, hd=True)
def card_headline_banner(ctx, w, h):
    band = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, 18)
    st.fill_outlined(ctx, band, st.vgrad(4, h - 4, [(0, st.alpha(st.PANEL_LIGHT, 0.95)), (1, st.alpha(st.PANEL, 0.95))]),
                     line=st.INK, width=4)
    st.gloss(ctx, band, 4, h * 0.45, 0.2)


# Room for a system font's taller line (Chinese, Thai).
@vxgen.image("garage/card_feature_banner", 250, 130, hd=True)
def card_feature_banner(ctx, w, h):
    pts = [(14, 6), (w - 4, 6), (w - 14, h - 6), (4, h - 6)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(6, h - 6, st.RED), line=st.RED_DARK, width=4,
                     shadow=(0, 4, 0.3))


# One chassis of the chooser: three to a row of the message box.
@vxgen.image("garage/chassis-list-item-bg", 256, 240, hd=True)
def chassis_list_item_bg(ctx, w, h):
    tile = lambda c: st.rounded_rect(c, 8, 8, w - 16, h - 16, 20)
    st.fill_outlined(ctx, tile, st.vgrad(8, h - 8, [(0, st.PANEL_LIGHT), (1, st.PANEL)]), line=st.INK, width=5,
                     shadow=(0, 5, 0.3))
    st.gloss(ctx, tile, 8, h * 0.4, 0.25)

# --- end of the chest screen, part cards and chassis chooser ----------------


# --- part panels: the tab bar, the tune rows and the upgrade panel ----------

# Three tabs and their 20-point gaps span the catalogue's width.
PART_TAB_W, PART_TAB_H = 72, 56
PART_TAB_ICON = 44


def _part_tab(ctx, w, h, selected):
    tab = lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 12)
    colour = st.BLUE if selected else st.GREY_DARK
    st.fill_outlined(ctx, tab, st.body_grad(3, h - 3, colour), line=st.INK, width=3)
    st.gloss(ctx, tab, 3, h * 0.45, 0.3 if selected else 0.15)


def _tab_icon_tires(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w * 0.42
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.GREY_DARK, line=st.INK, width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.5), st.body_grad(cy - r, cy + r, st.STEEL),
                     line=st.INK, width=2)


def _tab_icon_engines(ctx, w, h):
    block = lambda c: st.rounded_rect(c, w * 0.14, h * 0.3, w * 0.72, h * 0.56, 5)
    st.fill_outlined(ctx, block, st.body_grad(h * 0.3, h * 0.86, st.STEEL), line=st.INK, width=3)
    for k in range(3):
        x = w * (0.22 + 0.2 * k)
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, x, h * 0.12, w * 0.16, h * 0.2, 3), st.GREY,
                         line=st.INK, width=2)
    vxicons.gear(ctx, w / 2, h * 0.58, w * 0.15, st.GREY_DARK)


def _tab_icon_body(ctx, w, h):
    pts = [(w * 0.06, h * 0.72), (w * 0.06, h * 0.5), (w * 0.3, h * 0.46), (w * 0.42, h * 0.24),
           (w * 0.72, h * 0.24), (w * 0.86, h * 0.46), (w * 0.94, h * 0.5), (w * 0.94, h * 0.72)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(h * 0.24, h * 0.72, st.RED), line=st.INK,
                     width=3)
    for x in (0.27, 0.73):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, w * x, h * 0.74, w * 0.12), st.GREY_DARK, line=st.INK,
                         width=2)


@vxgen.asset("garage/garage-parts-tab.png", "garage/garage-parts-tab.plist")
def part_tab_sheet(out_dir):
    frames = [
        ("part-tab_selected.png", vxsheet.render(PART_TAB_W, PART_TAB_H, lambda c, w, h: _part_tab(c, w, h, True))),
        ("part-tab_unselected.png", vxsheet.render(PART_TAB_W, PART_TAB_H,
                                                   lambda c, w, h: _part_tab(c, w, h, False))),
        ("icon-tab-tires.png", vxsheet.render(PART_TAB_ICON, PART_TAB_ICON, _tab_icon_tires)),
        ("icon-tab-engines.png", vxsheet.render(PART_TAB_ICON, PART_TAB_ICON, _tab_icon_engines)),
        ("icon-tab-body.png", vxsheet.render(PART_TAB_ICON, PART_TAB_ICON, _tab_icon_body)),
    ]
    os.makedirs(os.path.join(out_dir, "garage"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "garage/garage-parts-tab", frames)


# A tab's focus frame, shown at half size round the tab.
@vxgen.image("icon_bg_focus", 2 * PART_TAB_W + 16, 2 * PART_TAB_H + 16)
def icon_bg_focus(ctx, w, h):
    vxicons.focus_ring(ctx, 8, 8, w - 16, h - 16, 24)


# Drawn twice by a tune row: tinted black as the track and grey as the fill,
# so it is white.
@vxgen.image("garage/upgrade_node_progress", 264, 44)
def upgrade_node_progress(ctx, w, h):
    st.rounded_rect(ctx, 2, 2, w - 4, h - 4, (h - 4) / 2)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


# The cards bar inside the upgrade panel's greyed cards button (256 x 96).
@vxgen.image("garage/upgrade_progress", 224, 72)
def upgrade_progress(ctx, w, h):
    st.rounded_rect(ctx, 2, 2, w - 4, h - 4, 16)
    ctx.set_source_rgb(1, 1, 1)
    ctx.fill()


# The focus frame round the upgrade panel's arrows; flipped for the right one.
@vxgen.image("garage/garage-arrow_left-focus", 128, 128)
def garage_arrow_left_focus(ctx, w, h):
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.circle(ctx, w / 2, h / 2, w * 0.44)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)

# --- end of the part panels -------------------------------------------------

# --- garage main screen -----------------------------------------------------

@vxgen.image("garage/garage-bg", 1024, 512, hd=True)
def garage_bg(ctx, w, h):
    """The garage's own workshop wall: painted planks over a concrete floor,
    scaled like "menu-bg" to cover any window."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h * 0.72, [(0, st.rgb("2a3b55")), (1, st.rgb("3f5676"))]))
    ctx.fill()
    for i in range(0, 14):
        y = h * 0.72 * i / 14
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        st.stroke(ctx, st.rgb("1c2a40", 0.6), 2, st.BUTT)
    # Tool board and lamps on the wall.
    for cx in (w * 0.18, w * 0.82):
        board = lambda c, cx=cx: st.rounded_rect(c, cx - 90, h * 0.12, 180, 120, 10)
        st.fill_outlined(ctx, board, st.rgb("8a5a32"), line=st.rgb("5b3920"), width=4)
        for k in range(4):
            ctx.move_to(cx - 60 + k * 40, h * 0.12 + 20)
            ctx.line_to(cx - 60 + k * 40, h * 0.12 + 70 + (k % 2) * 25)
            st.stroke(ctx, st.STEEL, 7)
    ctx.rectangle(0, h * 0.72, w, h * 0.28)
    ctx.set_source(st.vgrad(h * 0.72, h, [(0, st.rgb("7d8794")), (1, st.rgb("4a525e"))]))
    ctx.fill()
    ctx.rectangle(0, h * 0.72 - 6, w, 8)
    ctx.set_source_rgba(*st.alpha(st.GOLD, 0.85))
    ctx.fill()
    # A pool of light where the cars stand.
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.rgrad(w / 2, h * 0.45, 0, w * 0.45, [(0, (1, 1, 1, 0.18)), (1, (1, 1, 1, 0))]))
    ctx.fill()


@vxgen.image("garage/garage-new-car-slot", 512, 256, hd=True)
def garage_new_car_slot(ctx, w, h):
    """An empty slot: a dashed car outline with a plus."""
    ctx.set_dash([18, 12])
    st.rounded_rect(ctx, 20, 20, w - 40, h - 40, 36)
    st.stroke(ctx, st.alpha(st.WHITE, 0.75), 8)
    ctx.set_dash([])
    st.circle(ctx, w / 2, h / 2, 58)
    ctx.set_source_rgba(*st.alpha(st.WHITE, 0.2))
    ctx.fill()
    for dx, dy in ((1, 0), (0, 1)):
        ctx.move_to(w / 2 - 34 * dx, h / 2 - 34 * dy)
        ctx.line_to(w / 2 + 34 * dx, h / 2 + 34 * dy)
        st.stroke(ctx, st.WHITE, 16)


@vxgen.image("garage/garage-edit-name", 80, 80)
def garage_edit_name(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h / 2, w / 2 - 4), st.body_grad(4, h - 4, st.BLUE), width=4)
    ctx.move_to(w * 0.3, h * 0.7)
    ctx.line_to(w * 0.68, h * 0.32)
    st.stroke(ctx, st.CREAM, 11)
    st.polygon(ctx, [(w * 0.24, h * 0.76), (w * 0.27, h * 0.62), (w * 0.38, h * 0.73)])
    ctx.set_source_rgba(*st.CREAM)
    ctx.fill()


@vxgen.image("garage/garage-delete-slot", 80, 80)
def garage_delete_slot(ctx, w, h):
    """Light, so that the screen's tint decides its colour."""
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h / 2, w / 2 - 4), st.WHITE, width=4)
    bin_body = lambda c: st.rounded_rect(c, w * 0.32, h * 0.36, w * 0.36, h * 0.38, 5)
    st.fill_outlined(ctx, bin_body, st.GREY_DARK, line=st.GREY_DARK, width=2)
    ctx.move_to(w * 0.26, h * 0.3)
    ctx.line_to(w * 0.74, h * 0.3)
    st.stroke(ctx, st.GREY_DARK, 6)


@vxgen.image("garage/highlight", 256, 256)
def garage_highlight(ctx, w, h):
    """The pulsing glow of the garage tutorial."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.rgrad(w / 2, h / 2, w * 0.18, w / 2,
                            [(0, st.alpha(st.GOLD_LIGHT, 0.0)), (0.35, st.alpha(st.GOLD_LIGHT, 0.9)),
                             (1, st.alpha(st.GOLD, 0.0))]))
    ctx.fill()


# The need-more-parts box's picture: an open gold parts chest with a tyre, an
# engine and a wrench springing out of it, and the shop's green plus. It
# stands between the box's text and its buttons at scale 1.
_garage_parts = vxgen.borrow("garage_parts")
GET_PARTS_W, GET_PARTS_H = 320, 192


def _open_parts_chest(ctx, w, h, parts):
    """The chest's lid and glow, then `parts` (drawn into its mouth), then its
    front over their lower ends."""
    x0, x1 = w * 0.27, w * 0.73
    mouth, bottom = h * 0.62, h * 0.96
    lid = lambda c: st.polygon(c, [(x0 + w * 0.01, mouth), (x0 - w * 0.05, mouth - h * 0.3),
                                   (x1 + w * 0.05, mouth - h * 0.3), (x1 - w * 0.01, mouth)])
    st.fill_outlined(ctx, lid, st.body_grad(mouth - h * 0.3, mouth, st.darker(st.GOLD, 0.2)), width=5)
    ctx.set_source(st.rgrad(w / 2, mouth, 0, w * 0.34, [(0, st.alpha(st.GOLD_LIGHT, 0.95)),
                                                         (1, st.alpha(st.GOLD_LIGHT, 0))]))
    st.ellipse(ctx, w / 2, mouth - h * 0.08, w * 0.34, h * 0.4)
    ctx.fill()
    parts()
    base = lambda c: st.rounded_rect(c, x0, mouth, x1 - x0, bottom - mouth, h * 0.05)
    st.fill_outlined(ctx, base, st.body_grad(mouth, bottom, st.GOLD), width=5, shadow=(0, 4, 0.3))
    for fx in (0.22, 0.78):
        st.rounded_rect(ctx, x0 + (x1 - x0) * fx - w * 0.025, mouth + 3, w * 0.05, bottom - mouth - 6, 3)
        ctx.set_source(st.body_grad(mouth, bottom, st.GOLD_DARK))
        ctx.fill()
    st.gloss(ctx, base, mouth, bottom, 0.35)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - w * 0.04, mouth - h * 0.02, w * 0.08, h * 0.13, 4),
                     st.body_grad(mouth, mouth + h * 0.1, st.GOLD_DARK), width=3)


def _part_at(ctx, draw, size, cx, cy, drawn, turn):
    """A part picture of `size` pixels drawn `drawn` wide round (cx, cy)."""
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(turn)
    ctx.scale(drawn / size, drawn / size)
    ctx.translate(-size / 2, -size / 2)
    draw(ctx, size)
    ctx.restore()


@vxgen.image("garage/icon-get-more-parts", GET_PARTS_W, GET_PARTS_H, hd=True)
def icon_get_more_parts(ctx, w, h):
    def parts():
        size = _garage_parts.PART_PX
        _part_at(ctx, lambda c, s: _garage_parts.draw_engine(c, s, "v6"), size, w * 0.6, h * 0.47, h * 0.62, -0.2)
        _part_at(ctx, lambda c, s: _garage_parts.draw_tire(c, s, "gravel"), size, w * 0.38, h * 0.42, h * 0.46, 0)
        vxicons.wrench(ctx, w * 0.52, h * 0.22, h * 0.2, st.STEEL)
    _open_parts_chest(ctx, w, h, parts)
    badge = lambda c: st.circle(c, w * 0.86, h * 0.2, h * 0.12)
    st.fill_outlined(ctx, badge, st.body_grad(h * 0.08, h * 0.32, st.GREEN), width=4)
    st.gloss(ctx, badge, h * 0.08, h * 0.2, 0.35)
    st.text(ctx, "+", w * 0.86, h * 0.195, h * 0.19, fill=st.WHITE, outline=None)


if __name__ == "__main__":
    vxgen.run()
