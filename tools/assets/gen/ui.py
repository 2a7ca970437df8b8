"""Menus and dialogs: buttons, tabs, icons, panels, logos, loader screen."""
import math
import cairo

import numpy as np

import vxgen
import vxicons
import vxstyle as st


def _pill(ctx, x, y, w, h, colour, r=None):
    r = h * 0.38 if r is None else r
    body = lambda c: st.rounded_rect(c, x, y, w, h, r)
    st.fill_outlined(ctx, body, st.body_grad(y, y + h, colour), width=max(3, h * 0.06),
                     shadow=(0, h * 0.06, 0.3))
    st.gloss(ctx, body, y, y + h * 0.5, 0.45)
    inner = lambda c: st.rounded_rect(c, x + h * 0.08, y + h * 0.08, w - h * 0.16, h - h * 0.16, r * 0.8)
    inner(ctx)
    st.stroke(ctx, st.alpha(st.WHITE, 0.25), 2)


_focus_ring = vxicons.focus_ring


BUTTON_W, BUTTON_H = 256, 96
BUTTON_BLUE = st.rgb("2f9be8")


@vxgen.image("button-bg", BUTTON_W, BUTTON_H, hd=True)
def button_bg(ctx, w, h):
    _pill(ctx, 6, 6, w - 12, h - 16, BUTTON_BLUE)


@vxgen.image("button-bg-long", 384, BUTTON_H, hd=True)
def button_bg_long(ctx, w, h):
    _pill(ctx, 6, 6, w - 12, h - 16, BUTTON_BLUE)


@vxgen.image("button-bg_focus", BUTTON_W, BUTTON_H, hd=True)
def button_bg_focus(ctx, w, h):
    _focus_ring(ctx, 8, 8, w - 16, h - 20, (h - 20) * 0.38)


def _arrow_button(ctx, w, h, direction):
    tip = 30
    if direction < 0:
        pts = [(6 + tip, 6), (w - 6, 6), (w - 6, h - 10), (6 + tip, h - 10), (6, (h - 4) / 2)]
    else:
        pts = [(6, 6), (w - 6 - tip, 6), (w - 6, (h - 4) / 2), (w - 6 - tip, h - 10), (6, h - 10)]
    body = lambda c: st.polygon(c, pts)
    ctx.set_line_join(st.ROUND_JOIN)
    st.fill_outlined(ctx, body, st.body_grad(6, h - 10, BUTTON_BLUE), width=5, shadow=(0, 5, 0.3))
    st.gloss(ctx, body, 6, h / 2, 0.45)


@vxgen.image("button-bg-left", 160, BUTTON_H, hd=True)
def button_bg_left(ctx, w, h):
    _arrow_button(ctx, w, h, -1)


@vxgen.image("button-bg-right", 160, BUTTON_H, hd=True)
def button_bg_right(ctx, w, h):
    _arrow_button(ctx, w, h, 1)


_circle_button = vxicons.circle_button


@vxgen.image("button-exit", 128, 128, hd=True)
def button_exit(ctx, w, h):
    _circle_button(ctx, 128, st.RED, lambda c, x, y, r: vxicons.cross(c, x, y, r * 0.9, st.WHITE))


@vxgen.image("button-exit_focus", 128, 128, hd=True)
def button_exit_focus(ctx, w, h):
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.circle(ctx, 64, 62, 54)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


# The focus ring and the merchandise toggle go with the full-screen toggle:
# drawn at 0.75, so two thirds of the 128 px title buttons' canvas.
TOGGLE_SIZE = 86


@vxgen.image("button-circle_focus", TOGGLE_SIZE, TOGGLE_SIZE, hd=True)
def button_circle_focus(ctx, w, h):
    ctx.scale(w / 128, h / 128)
    button_exit_focus(ctx, 128, 128)


@vxgen.image("button-settings", 128, 128, hd=True)
def button_settings(ctx, w, h):
    _circle_button(ctx, 128, st.GREY_DARK, lambda c, x, y, r: vxicons.gear(c, x, y, r * 0.62, st.STEEL))


@vxgen.image("button-settings_focus", 128, 128, hd=True)
def button_settings_focus(ctx, w, h):
    button_exit_focus(ctx, w, h)


@vxgen.image("button-merchandise", TOGGLE_SIZE, TOGGLE_SIZE, hd=True)
def button_merchandise(ctx, w, h):
    def shirt(c, x, y, r):
        pts = [(x - r * 0.3, y - r * 0.55), (x - r * 0.75, y - r * 0.3), (x - r * 0.55, y), (x - r * 0.35, y - r * 0.1),
               (x - r * 0.35, y + r * 0.55), (x + r * 0.35, y + r * 0.55), (x + r * 0.35, y - r * 0.1),
               (x + r * 0.55, y), (x + r * 0.75, y - r * 0.3), (x + r * 0.3, y - r * 0.55)]
        st.fill_outlined(c, lambda cc: st.polygon(cc, pts), st.WHITE, line=st.INK, width=r * 0.08)
    _circle_button(ctx, w, st.PURPLE, shirt)


@vxgen.image("icon-moreapps-highscores", 128, 128, hd=True)
def icon_moreapps_highscores(ctx, w, h):
    _circle_button(ctx, 128, st.GREY_DARK, lambda c, x, y, r: vxicons.trophy(c, x, y, r * 0.7))


@vxgen.image("icon-highscores-focus", 128, 128, hd=True)
def icon_highscores_focus(ctx, w, h):
    button_exit_focus(ctx, w, h)


@vxgen.image("icon-notification-green", 64, 64, hd=True)
def icon_notification_green(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, 32, 26), st.body_grad(6, 58, st.GREEN), width=4)
    st.text(ctx, "!", 32, 32, 34, fill=st.WHITE, outline=None)


@vxgen.image("notification-bubble", 64, 64, hd=True)
def notification_bubble(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, 32, 26), st.body_grad(6, 58, st.RED), width=4)
    st.text(ctx, "!", 32, 32, 34, fill=st.WHITE, outline=None)


# Icons (128 x 128) shown on buttons.
ICONS = {
    "icon-accept": lambda c: vxicons.check(c, 64, 66, 56),
    "icon-discard": lambda c: vxicons.cross(c, 64, 64, 56),
    "icon-next": lambda c: vxicons.arrow(c, 64, 64, 56, 1),
    "icon-previous": lambda c: vxicons.arrow(c, 64, 64, 56, -1),
    "icon-lock": lambda c: vxicons.padlock(c, 64, 62, 48),
}


def _register_icons():
    for name, draw in ICONS.items():
        @vxgen.image(name, 128, 128, hd=True)
        def _icon(ctx, w, h, draw=draw):
            draw(ctx)


_register_icons()


@vxgen.image("icon-start", 128, 128, hd=True)
def icon_start(ctx, w, h):
    pts = [(40, 22), (108, 64), (40, 106)]
    ctx.set_line_join(st.ROUND_JOIN)
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(22, 106, st.GREEN), width=8)


@vxgen.image("icon-restart", 128, 128, hd=True)
def icon_restart(ctx, w, h):
    for width, col in ((22, st.INK), (12, st.WHITE)):
        ctx.new_path()
        ctx.arc(64, 66, 36, math.radians(-60), math.radians(220))
        st.stroke(ctx, col, width, cap=st.BUTT)
    head = [(82, 14), (104, 44), (70, 48)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, head), st.WHITE, line=st.INK, width=6)


@vxgen.image("icon-moreapps", 128, 128, hd=True)
def icon_moreapps(ctx, w, h):
    for k, col in enumerate((st.RED, st.GREEN, st.BLUE, st.GOLD)):
        x, y = 22 + (k % 2) * 46, 22 + (k // 2) * 46
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.rounded_rect(c, x, y, 38, 38, 10), st.body_grad(y, y + 38, col),
                         width=4)


# The canvas and reach of "diamond", so GET COINS holds it as GET GEMS holds the gem.
@vxgen.image("icon-morecoins", 96, 96, hd=True)
def icon_morecoins(ctx, w, h):
    for k in range(3):
        vxicons.coin(ctx, 42, 62 - k * 11, 22, "gold")
    st.fill_outlined(ctx, lambda c: st.circle(c, 70, 26, 15), st.body_grad(11, 41, st.GREEN), width=3)
    st.text(ctx, "+", 70, 25, 24, fill=st.WHITE, outline=None)


@vxgen.image("shop_icon", 128, 128, hd=True)
def shop_icon(ctx, w, h):
    ctx.move_to(10, 24)
    ctx.line_to(28, 24)
    ctx.line_to(42, 86)
    ctx.line_to(104, 86)
    st.stroke(ctx, st.INK, 12)
    basket = [(30, 34), (116, 34), (104, 76), (40, 76)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, basket), st.body_grad(34, 76, st.GOLD), width=6)
    for x in (50, 96):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, 102, 11), st.GREY_DARK, width=4)


@vxgen.image("upgrade-icon", 128, 128, hd=True)
def upgrade_icon(ctx, w, h):
    vxicons.wrench(ctx, 56, 70, 50)
    pts = [(96, 14), (122, 48), (106, 48), (106, 80), (86, 80), (86, 48), (70, 48)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(14, 80, st.GREEN), width=5)


@vxgen.image("start-icon", 128, 128, hd=True)
def start_icon(ctx, w, h):
    ctx.move_to(26, 120)
    ctx.line_to(26, 10)
    st.stroke(ctx, st.INK, 10)
    cloth = lambda c: (c.move_to(30, 12), c.curve_to(60, 2, 80, 26, 118, 14), c.line_to(118, 74),
                       c.curve_to(80, 86, 60, 62, 30, 72), c.close_path())
    st.fill_outlined(ctx, cloth, st.WHITE, width=5)
    ctx.save()
    cloth(ctx)
    ctx.clip()
    for i in range(6):
        for j in range(4):
            if (i + j) % 2 == 0:
                ctx.rectangle(30 + i * 15, 2 + j * 20 + i * 1.5, 15, 20)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()
    ctx.restore()
    cloth(ctx)
    st.stroke(ctx, st.INK, 5)


def _tab(ctx, w, h, colour):
    body = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 10, 24)
    st.fill_outlined(ctx, body, st.body_grad(4, h, colour), width=5, shadow=(0, 5, 0.3))
    st.gloss(ctx, body, 4, h * 0.45, 0.35)


TAB_W, TAB_H = 256, 160


@vxgen.image("tab-button-bg", TAB_W, TAB_H, hd=True)
def tab_bg(ctx, w, h):
    _tab(ctx, w, h, st.rgb("3d4b66"))


@vxgen.image("tab-button-bg-blue", TAB_W, TAB_H, hd=True)
def tab_bg_blue(ctx, w, h):
    _tab(ctx, w, h, st.rgb("2f8fe8"))


@vxgen.image("tab-button-bg-start", TAB_W, TAB_H, hd=True)
def tab_bg_start(ctx, w, h):
    _tab(ctx, w, h, st.rgb("4cbb2a"))


@vxgen.image("tab-button-bg-focus", TAB_W, TAB_H, hd=True)
def tab_bg_focus(ctx, w, h):
    _focus_ring(ctx, 6, 6, w - 12, h - 14, 24)


def _panel(ctx, w, h, header=True):
    body = lambda c: st.rounded_rect(c, 10, 10, w - 20, h - 24, 36)
    st.fill_outlined(ctx, body, st.vgrad(10, h, [(0, st.rgb("3a5c8c")), (1, st.rgb("1e2f4d"))]),
                     line=st.rgb("0c1424"), width=8, shadow=(0, 10, 0.35))
    inner = lambda c: st.rounded_rect(c, 26, 26, w - 52, h - 56, 26)
    inner(ctx)
    st.stroke(ctx, st.alpha(st.WHITE, 0.18), 3)
    if header:
        ctx.save()
        body(ctx)
        ctx.clip()
        ctx.rectangle(0, 0, w, 96)
        ctx.set_source(st.vgrad(0, 96, [(0, st.rgb("4f86c6")), (1, st.rgb("335a92"))]))
        ctx.fill()
        ctx.move_to(0, 96)
        ctx.line_to(w, 96)
        st.stroke(ctx, st.alpha(st.WHITE, 0.3), 3)
        ctx.restore()
    st.gloss(ctx, body, 10, 60, 0.2)
    body(ctx)
    st.stroke(ctx, st.rgb("0c1424"), 8)


# 0.7 of it, 25 above the middle, fits a window 480 high with the corner
# button, and the message box's text area (0.925 of the width from 260
# left of the middle) stays on the panel; the boxes lay their contents out
# from its edges and middle.
@vxgen.image("MessageBoxBackground", 570, 560, hd=True)
def message_box(ctx, w, h):
    _panel(ctx, w, h)


# Centred 35 above the middle of a window 480 high, corner button included.
@vxgen.image("PauseScreen", 440, 400, hd=True)
def pause_screen(ctx, w, h):
    _panel(ctx, w, h)


@vxgen.image("scrollbar-bg", 32, 128, hd=True)
def scrollbar_bg(ctx, w, h):
    st.rounded_rect(ctx, 4, 2, 24, 124, 12)
    ctx.set_source_rgba(0.1, 0.12, 0.18, 0.8)
    ctx.fill()


@vxgen.image("scrollbar-bar", 32, 128, hd=True)
def scrollbar_bar(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, 2, 24, 124, 12), st.lgrad(4, 0, 28, 0, [
        (0, st.WHITE), (1, st.rgb("b9c4d6"))]), line=st.rgb("5a6880"), width=2)


def _landscape(ctx, w, h, seed):
    """Sunny hills with a winding road: the menus' backdrop."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("2f86dc")), (0.6, st.rgb("9ad6fb")), (1, st.rgb("dff4ff"))]))
    ctx.fill()
    ctx.set_source(st.rgrad(w * 0.78, h * 0.2, 0, h * 0.35, [(0, (1, 1, 0.85, 0.9)), (0.25, (1, 0.95, 0.6, 0.5)),
                                                             (1, (1, 1, 1, 0))]))
    ctx.paint()
    rng = np.random.default_rng(seed)
    for _ in range(6):
        x, y, s = rng.uniform(0, w), rng.uniform(h * 0.08, h * 0.4), rng.uniform(h * 0.05, h * 0.09)
        ctx.new_path()
        for dx, dy, r in ((-1.2, 0.2, 0.7), (-0.5, -0.25, 0.95), (0.35, -0.35, 0.85), (1.1, 0.1, 0.7), (0, 0.25, 0.9)):
            st.circle(ctx, x + dx * s, y + dy * s, r * s)
        ctx.set_source_rgba(1, 1, 1, 0.85)
        ctx.fill()
    layers = [(0.62, 0.06, "9fd4bf", 1.3), (0.7, 0.07, "7cc47e", 2.1), (0.8, 0.06, "5cb048", 3.3)]
    for base, amp, col, freq in layers:
        ctx.move_to(0, h)
        for x in range(0, w + 1, 8):
            y = h * (base - amp * (math.sin(x / w * math.pi * freq + seed) * 0.7 + math.sin(x / w * 9.1) * 0.3))
            ctx.line_to(x, y)
        ctx.line_to(w, h)
        ctx.close_path()
        ctx.set_source(st.vgrad(h * (base - amp), h, [(0, st.rgb(col)), (1, st.darker(st.rgb(col), 0.2))]))
        ctx.fill()
    # Road sweeping through the foreground.
    ctx.move_to(-20, h * 0.98)
    ctx.curve_to(w * 0.3, h * 0.8, w * 0.6, h * 1.0, w + 20, h * 0.84)
    st.stroke(ctx, st.rgb("6b5b4b"), h * 0.08)
    ctx.move_to(-20, h * 0.98)
    ctx.curve_to(w * 0.3, h * 0.8, w * 0.6, h * 1.0, w + 20, h * 0.84)
    st.stroke(ctx, st.rgb("a8916f"), h * 0.06)


@vxgen.image("menu-bg", 1024, 512, hd=True)
def menu_bg(ctx, w, h):
    _landscape(ctx, w, h, 7)


@vxgen.image("menu-titlebar", 1024, 80, hd=True)
def menu_titlebar(ctx, w, h):
    ctx.rectangle(0, 0, w, h - 8)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("1c2a44", 0.95)), (1, st.rgb("2c4670", 0.9))]))
    ctx.fill()
    ctx.rectangle(0, h - 10, w, 4)
    ctx.set_source_rgba(*st.alpha(st.GOLD, 0.9))
    ctx.fill()
    ctx.rectangle(0, h - 6, w, 6)
    ctx.set_source(st.vgrad(h - 6, h, [(0, (0, 0, 0, 0.35)), (1, (0, 0, 0, 0))]))
    ctx.fill()


def _logo(ctx, w, h, title_size):
    cx, cy = w / 2, h / 2
    # A wheel behind the word, with a speed swoosh.
    for k in range(3):
        ctx.move_to(w * 0.1, cy + title_size * (0.45 + k * 0.16))
        ctx.line_to(w * 0.9 - k * 40, cy + title_size * (0.45 + k * 0.16))
        st.stroke(ctx, st.alpha(st.ORANGE, 0.9 - k * 0.25), title_size * 0.09)
    fill = st.vgrad(cy - title_size / 2, cy + title_size / 2, [(0, st.GOLD_LIGHT), (0.5, st.GOLD), (1, st.ORANGE)])
    st.text(ctx, "VELTRAX", cx + 4, cy + 6, title_size, fill=(0, 0, 0, 0.35), outline=None)
    st.text(ctx, "VELTRAX", cx, cy, title_size, fill=fill, outline=st.rgb("3a1606"), width=title_size * 0.14)


@vxgen.image("game-logo", 512, 256, hd=True)
def game_logo(ctx, w, h):
    _logo(ctx, w, h, 96)


@vxgen.image("result-logo", 256, 128, hd=True)
def result_logo(ctx, w, h):
    _logo(ctx, w, h, 50)


@vxgen.image("logo-korvane", 256, 96, hd=True)
def logo_maker(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 44, 48, 30), st.body_grad(18, 78, st.PURPLE), width=4)
    st.fill_outlined(ctx, lambda c: st.star(c, 44, 48, 20, 9), st.GOLD_LIGHT, width=2)
    st.text(ctx, "KORVANE", 158, 48, 34, fill=st.WHITE, outline=st.rgb("2a1846"), width=5)


@vxgen.image("windows-store", 200, 64, hd=True)
def store_badge(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 12)
    st.fill_outlined(ctx, body, st.vgrad(0, h, [(0, st.rgb("2b2f3a")), (1, st.rgb("12141a"))]),
                     line=st.rgb("8a90a0"), width=3)
    bag = lambda c: st.rounded_rect(c, 18, 20, 32, 30, 6)
    st.fill_outlined(ctx, bag, st.body_grad(20, 50, st.BLUE), width=2)
    ctx.new_sub_path()
    ctx.arc(34, 22, 9, math.pi, 0)
    st.stroke(ctx, st.WHITE, 3)
    st.text(ctx, "VELTRAX", 124, 32, 24, fill=st.WHITE, outline=None)


def _share_button(ctx, w, h, s, logo):
    # Photo frame for the result thumbnail (238 px square centred at (130, 135)
    # from the bottom-left), a share tab above it.
    frame = lambda c: st.rounded_rect(c, 4 * s, 30 * s, w - 8 * s, h - 36 * s, 16 * s)
    st.fill_outlined(ctx, frame, st.vgrad(0, h, [(0, st.WHITE), (1, st.rgb("dfe6f0"))]), line=st.INK,
                     width=5 * s, shadow=(0, 6 * s, 0.3))
    # The window: cut through so the thumbnail behind the button shows. It is a
    # little smaller than the thumbnail, so the frame hides the picture's edges.
    window = lambda c: st.rounded_rect(c, 15 * s, 50 * s, 230 * s, 230 * s, 10 * s)
    ctx.save()
    ctx.set_operator(cairo.OPERATOR_CLEAR)
    window(ctx)
    ctx.fill()
    ctx.restore()
    window(ctx)
    st.stroke(ctx, st.INK, 3 * s)
    tab = lambda c: st.rounded_rect(c, w / 2 - 60 * s, 4 * s, 120 * s, 44 * s, 18 * s)
    st.fill_outlined(ctx, tab, st.body_grad(4 * s, 48 * s, st.GREEN), width=4 * s)
    # Share glyph: three linked dots.
    pts = [(w / 2 - 22 * s, 26 * s), (w / 2 + 18 * s, 14 * s), (w / 2 + 18 * s, 38 * s)]
    ctx.move_to(*pts[1])
    ctx.line_to(*pts[0])
    ctx.line_to(*pts[2])
    st.stroke(ctx, st.WHITE, 4 * s)
    for p in pts:
        st.circle(ctx, p[0], p[1], 7 * s)
        ctx.set_source_rgba(1, 1, 1, 1)
        ctx.fill()
    if logo:
        st.text(ctx, "VELTRAX", w / 2, h - 14 * s, 16 * s, fill=st.GOLD, outline=st.INK, width=3 * s)


for _name, _s, _logo_on in (("share-result-button", 1, True), ("share-result-button_HD", 2, True),
                            ("share-result-button-no-logo", 1, False), ("share-result-button-no-logo_HD", 2, False)):
    @vxgen.image(_name, 260 * _s, 300 * _s)
    def _share(ctx, w, h, s=_s, logo=_logo_on):
        _share_button(ctx, w, h, s, logo)


def _sale_badge(ctx, w, h, label):
    st.fill_outlined(ctx, lambda c: st.star(c, w / 2, h / 2, w * 0.48, w * 0.4, 16), st.body_grad(0, h, st.RED),
                     width=4)
    st.text(ctx, label, w / 2, h / 2, w * 0.26, fill=st.WHITE, outline=st.RED_DARK, width=4)


for _pct in (25, 50, 60):
    @vxgen.image("save-%d" % _pct, 128, 128, hd=True)
    def _save(ctx, w, h, pct=_pct):
        _sale_badge(ctx, w, h, "-%d%%" % pct)


if __name__ == "__main__":
    vxgen.run()
