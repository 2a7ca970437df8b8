"""The SETTINGS pop-up, the language dialog and the MORE screen: panel,
row stripe, switches, buttons and the list icons."""
import math

import vxgen
import vxicons
import vxstyle as st

# 0.83 of the height holds the title, 162 above the panel's middle, in the band.
PANEL_W, PANEL_H = 600, 540
SWITCH_W, SWITCH_H = 192, 96
BUTTON_W, BUTTON_H = 256, 96
ICON = 128
SWITCH_BLUE = st.rgb("2f9be8")
SWITCH_GREY = st.rgb("8d95a3")


@vxgen.image("menu-settings-bg", PANEL_W, PANEL_H, hd=True)
def menu_settings_bg(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 8, 8, w - 16, h - 20, 34)
    st.fill_outlined(ctx, body, st.vgrad(8, h - 12, [(0, st.PANEL_LIGHT), (1, st.PANEL)]), width=6,
                     shadow=(0, 8, 0.35))
    # The title band across the top.
    band = lambda c: st.rounded_rect(c, 18, 16, w - 36, 34, 16)
    st.fill_outlined(ctx, band, st.body_grad(16, 50, st.rgb("2c4670")), width=0)
    st.gloss(ctx, band, 16, 34, 0.3)
    ctx.rectangle(40, 56, w - 80, 3)
    ctx.set_source_rgba(*st.alpha(st.GOLD, 0.85))
    ctx.fill()
    inner = lambda c: st.rounded_rect(c, 16, 16, w - 32, h - 36, 28)
    inner(ctx)
    st.stroke(ctx, st.alpha(st.WHITE, 0.18), 2)


@vxgen.image("menu-title-white-bg", 70, 50, hd=True)
def menu_title_white_bg(ctx, w, h):
    # Tinted and faded by the code: plain white with soft ends.
    st.rounded_rect(ctx, 2, 4, w - 4, h - 8, (h - 8) * 0.3)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()


@vxgen.image("button-transparent", BUTTON_W, BUTTON_H, hd=True)
def button_transparent(ctx, w, h):
    # A faint frame: the flag and the name on it carry the look.
    st.rounded_rect(ctx, 6, 6, w - 12, h - 16, (h - 16) * 0.38)
    ctx.set_source_rgba(*st.alpha(st.WHITE, 0.06))
    ctx.fill_preserve()
    st.stroke(ctx, st.alpha(st.WHITE, 0.16), 3)


@vxgen.image("button-blue", BUTTON_W, BUTTON_H, hd=True)
def button_blue(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 16, (h - 16) * 0.38)
    st.fill_outlined(ctx, body, st.body_grad(6, h - 10, st.BLUE), width=max(3, h * 0.06),
                     shadow=(0, h * 0.06, 0.3))
    st.gloss(ctx, body, 6, 6 + (h - 16) * 0.5, 0.45)


def _switch(ctx, w, h, colour, on):
    track = lambda c: st.rounded_rect(c, 6, 8, w - 12, h - 20, (h - 20) / 2)
    st.fill_outlined(ctx, track, st.body_grad(8, h - 12, colour), width=5, shadow=(0, 5, 0.3))
    st.gloss(ctx, track, 8, h * 0.45, 0.3)
    r = (h - 20) / 2 - 6
    cx = w - 6 - 6 - r if on else 12 + r
    cy = 8 + (h - 20) / 2
    knob = lambda c: st.circle(c, cx, cy, r)
    st.fill_outlined(ctx, knob, st.body_grad(cy - r, cy + r, st.WHITE), line=st.INK, width=4)
    st.gloss(ctx, knob, cy - r, cy, 0.5)
    # ON and OFF as symbols, so every language reads them.
    mx = 12 + r * 2 + 10 if on else w - 12 - r * 2 - 10
    tx = (6 + 12 + mx) / 2 - 4 if on else (mx + w - 12) / 2 + 4
    if on:
        ctx.move_to(tx - 8, cy)
        ctx.line_to(tx - 1, cy + 9)
        ctx.line_to(tx + 12, cy - 10)
        st.stroke(ctx, st.WHITE, 7)
    else:
        st.circle(ctx, tx, cy, 11)
        st.stroke(ctx, st.alpha(st.WHITE, 0.85), 5)


@vxgen.image("blue_switch", SWITCH_W, SWITCH_H, hd=True)
def blue_switch(ctx, w, h):
    _switch(ctx, w, h, SWITCH_BLUE, True)


@vxgen.image("grey_switch", SWITCH_W, SWITCH_H, hd=True)
def grey_switch(ctx, w, h):
    _switch(ctx, w, h, SWITCH_GREY, False)


@vxgen.image("switch_focus", SWITCH_W, SWITCH_H, hd=True)
def switch_focus(ctx, w, h):
    # The frame round the track and a brighter ring on the knob's left place;
    # the code turns it half round while the switch is on.
    vxicons.focus_ring(ctx, 4, 6, w - 8, h - 16, (h - 16) / 2)
    r = (h - 20) / 2 - 2
    st.circle(ctx, 12 + r - 4, 8 + (h - 20) / 2, r)
    st.stroke(ctx, st.alpha(st.GOLD_LIGHT, 0.9), 4)


def _round_icon(colour, symbol):
    def draw(ctx, w, h):
        vxicons.circle_button(ctx, ICON, colour, symbol)
    return draw


def _about(ctx, x, y, r):
    st.circle(ctx, x, y - r * 0.42, r * 0.13)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()
    st.rounded_rect(ctx, x - r * 0.11, y - r * 0.18, r * 0.22, r * 0.68, r * 0.08)
    ctx.fill()


def _speech_bubble(ctx, x, y, r):
    bubble = lambda c: (st.rounded_rect(c, x - r * 0.6, y - r * 0.5, r * 1.2, r * 0.8, r * 0.25),)
    bubble(ctx)
    ctx.move_to(x - r * 0.3, y + r * 0.28)
    ctx.line_to(x - r * 0.42, y + r * 0.62)
    ctx.line_to(x + r * 0.02, y + r * 0.28)
    ctx.close_path()
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()
    for k in (-1, 0, 1):
        st.circle(ctx, x + k * r * 0.3, y - r * 0.1, r * 0.09)
        ctx.set_source_rgba(*st.BLUE_DARK)
        ctx.fill()


def _share(ctx, x, y, r):
    pts = [(x + r * 0.38, y - r * 0.4), (x - r * 0.38, y), (x + r * 0.38, y + r * 0.4)]
    ctx.move_to(*pts[0])
    ctx.line_to(*pts[1])
    ctx.line_to(*pts[2])
    st.stroke(ctx, st.WHITE, r * 0.1)
    for px, py in pts:
        st.circle(ctx, px, py, r * 0.17)
        ctx.set_source_rgba(*st.WHITE)
        ctx.fill()


def _shirt(ctx, x, y, r):
    s = r * 0.62
    pts = [(x - s * 0.35, y - s), (x - s, y - s * 0.6), (x - s * 0.75, y - s * 0.1), (x - s * 0.5, y - s * 0.25),
           (x - s * 0.5, y + s), (x + s * 0.5, y + s), (x + s * 0.5, y - s * 0.25), (x + s * 0.75, y - s * 0.1),
           (x + s, y - s * 0.6), (x + s * 0.35, y - s)]
    st.polygon(ctx, pts)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()
    ctx.new_sub_path()
    ctx.arc(x, y - s, s * 0.3, 0, math.pi)
    ctx.set_source_rgba(*st.darker(st.ORANGE, 0.1))
    ctx.fill()


def _tiles(ctx, x, y, r):
    t = r * 0.42
    for dx in (-1, 1):
        for dy in (-1, 1):
            st.rounded_rect(ctx, x + dx * t * 0.58 - t / 2, y + dy * t * 0.58 - t / 2, t, t, t * 0.22)
            ctx.set_source_rgba(*st.WHITE)
            ctx.fill()


def _scrolling(ctx, x, y, r):
    # Hills with an arrow over them: the backdrop that moves.
    ctx.move_to(x - r * 0.7, y + r * 0.45)
    ctx.line_to(x - r * 0.3, y - r * 0.05)
    ctx.line_to(x, y + r * 0.25)
    ctx.line_to(x + r * 0.3, y - r * 0.15)
    ctx.line_to(x + r * 0.7, y + r * 0.45)
    ctx.close_path()
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()
    vxicons.arrow(ctx, x, y - r * 0.45, r * 0.42, -1, st.GOLD_LIGHT)


def _dirt(on):
    def draw(ctx, x, y, r):
        # A wheel spraying mud; crossed out when off.
        st.circle(ctx, x - r * 0.15, y + r * 0.1, r * 0.42)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
        st.circle(ctx, x - r * 0.15, y + r * 0.1, r * 0.18)
        ctx.set_source_rgba(*st.STEEL)
        ctx.fill()
        for dx, dy, s in ((0.42, -0.35, 0.12), (0.55, -0.05, 0.1), (0.35, -0.58, 0.08), (0.6, -0.35, 0.07)):
            st.circle(ctx, x + dx * r, y + dy * r, s * r)
            ctx.set_source_rgba(*st.SOIL)
            ctx.fill()
        if not on:
            ctx.move_to(x - r * 0.6, y - r * 0.6)
            ctx.line_to(x + r * 0.6, y + r * 0.6)
            st.stroke(ctx, st.INK, r * 0.2)
            ctx.move_to(x - r * 0.6, y - r * 0.6)
            ctx.line_to(x + r * 0.6, y + r * 0.6)
            st.stroke(ctx, st.RED, r * 0.11)
    return draw


def _pedal(ctx, x, y, r):
    body = lambda c: st.rounded_rect(c, x - r * 0.32, y - r * 0.6, r * 0.64, r * 1.15, r * 0.16)
    st.fill_outlined(ctx, body, st.body_grad(y - r * 0.6, y + r * 0.55, st.STEEL), width=r * 0.08)
    for k in range(4):
        ctx.rectangle(x - r * 0.2, y - r * 0.42 + k * r * 0.24, r * 0.4, r * 0.08)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()


ICONS = [
    ("icon-moreapps-about", st.BLUE, _about),
    ("icon-moreapps-facebook", st.BLUE_DARK, _speech_bubble),
    ("icon-moreapps-share", st.GREEN, _share),
    ("icon-moreapps-merchandise", st.ORANGE, _shirt),
    ("icon-moreapps-moreapps", st.PURPLE, _tiles),
    ("icon-scrolling-toggle", st.CYAN, _scrolling),
    ("icon-render-dirt-on", st.GREEN, _dirt(True)),
    ("icon-render-dirt-off", st.GREY, _dirt(False)),
    ("icon-pedal", st.GREY_DARK, _pedal),
]

for _name, _colour, _symbol in ICONS:
    vxgen.image(_name, ICON, ICON, hd=True)(_round_icon(_colour, _symbol))


if __name__ == "__main__":
    vxgen.run()
