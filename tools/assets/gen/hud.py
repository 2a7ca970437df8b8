"""The run's HUD: pedals, gauges and needle, fuel bar, distance ruler,
pause and full-screen buttons, record and goal markers."""
import math

import vxgen
import vxicons
import vxstyle as st

PEDAL_W, PEDAL_H = 200, 260


def _pedal(ctx, accent, wide, pressed):
    """A metal pedal plate with rubber grip ribs on a dark base."""
    w = PEDAL_W - 20 if wide else PEDAL_W - 56
    x0 = (PEDAL_W - w) / 2
    squash = 18 if pressed else 0
    top, bottom = 14 + squash, PEDAL_H - 26
    # Hinge base.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x0 + 10, PEDAL_H - 38, w - 20, 30, 10),
                     st.body_grad(PEDAL_H - 38, PEDAL_H - 8, st.GREY_DARK), width=4)
    plate = lambda c: st.rounded_rect(c, x0, top, w, bottom - top, 26)
    glow = st.lighter(accent, 0.25) if pressed else accent
    st.fill_outlined(ctx, plate, st.body_grad(top, bottom, glow), line=st.outline_of(accent), width=7,
                     shadow=(0, 6, 0.3))
    inner = lambda c: st.rounded_rect(c, x0 + 14, top + 14, w - 28, bottom - top - 28, 16)
    st.fill_outlined(ctx, inner, st.body_grad(top, bottom, st.rgb("3b3f4a" if not pressed else "4a4f5c")),
                     line=st.darker(accent, 0.4), width=3)
    ctx.save()
    inner(ctx)
    ctx.clip()
    ribs = 7
    span = bottom - top - 40
    for k in range(ribs):
        y = top + 26 + span * k / (ribs - 1)
        st.rounded_rect(ctx, x0 + 24, y - 5, w - 48, 10, 5)
        ctx.set_source_rgba(*st.rgb("23262e"))
        ctx.fill()
        st.rounded_rect(ctx, x0 + 24, y - 5, w - 48, 4, 2)
        ctx.set_source_rgba(1, 1, 1, 0.12)
        ctx.fill()
    ctx.restore()
    st.gloss(ctx, plate, top, top + (bottom - top) * 0.45, 0.35 if not pressed else 0.55)


def _register_pedals():
    for name, accent, wide in (("pedal-gas", st.GREEN, False), ("pedal-brake", st.RED, True)):
        for state in ("normal", "pressed"):
            @vxgen.image("%s-%s" % (name, state), PEDAL_W, PEDAL_H, hd=True)
            def draw(ctx, w, h, accent=accent, wide=wide, pressed=(state == "pressed")):
                _pedal(ctx, accent, wide, pressed)


_register_pedals()

GAUGE = 256
C = GAUGE / 2
SWEEP_FROM, SWEEP_TO = math.radians(135), math.radians(405)  # cairo angles, clockwise


def _gauge_face(ctx, rim, red_from=0.8, label=None, icon=None):
    r = C - 8
    st.fill_outlined(ctx, lambda c: st.circle(c, C, C, r), st.body_grad(0, GAUGE, rim), line=st.outline_of(rim),
                     width=6, shadow=(0, 5, 0.3))
    face = lambda c: st.circle(c, C, C, r - 14)
    st.fill_outlined(ctx, face, st.rgrad(C, C * 0.7, 10, r, [(0, st.rgb("3a4256")), (1, st.rgb("161a24"))]),
                     line=st.INK, width=3)
    # Red zone.
    a_red = SWEEP_FROM + (SWEEP_TO - SWEEP_FROM) * red_from
    ctx.new_sub_path()
    ctx.arc(C, C, r - 30, a_red, SWEEP_TO)
    st.stroke(ctx, st.alpha(st.RED, 0.9), 14, cap=st.BUTT)
    # Ticks.
    for k in range(41):
        a = SWEEP_FROM + (SWEEP_TO - SWEEP_FROM) * k / 40
        major = k % 5 == 0
        r0 = r - (44 if major else 36)
        ctx.move_to(C + math.cos(a) * r0, C + math.sin(a) * r0)
        ctx.line_to(C + math.cos(a) * (r - 24), C + math.sin(a) * (r - 24))
        st.stroke(ctx, st.WHITE if major else st.alpha(st.WHITE, 0.6), 6 if major else 3, cap=st.BUTT)
    for k in range(9):
        a = SWEEP_FROM + (SWEEP_TO - SWEEP_FROM) * k / 8
        st.text(ctx, str(k), C + math.cos(a) * (r - 66), C + math.sin(a) * (r - 66), 20,
                fill=st.WHITE, outline=None)
    if label:
        st.text(ctx, label, C, C + 52, 22, fill=st.lighter(st.CYAN, 0.4), outline=None)
    if icon:
        icon(ctx)
    st.gloss(ctx, face, 14, C, 0.18)
    # Hub.
    st.fill_outlined(ctx, lambda c: st.circle(c, C, C, 16), st.body_grad(C - 16, C + 16, st.STEEL), width=3)


@vxgen.image("meter-rpm", GAUGE, GAUGE, hd=True)
def meter_rpm(ctx, w, h):
    _gauge_face(ctx, st.rgb("4b5468"), 0.78, label="RPM")


@vxgen.image("meter-boost", GAUGE, GAUGE, hd=True)
def meter_boost(ctx, w, h):
    def snail(c):
        c.new_path()
        for k in range(60):
            a = k / 59 * 4 * math.pi
            rr = 3 + k * 0.28
            p = (C + math.cos(a) * rr, C + 56 + math.sin(a) * rr * 0.8)
            (c.move_to if k == 0 else c.line_to)(*p)
        st.stroke(c, st.lighter(st.CYAN, 0.4), 3)
    _gauge_face(ctx, st.rgb("4b5468"), 0.85, icon=snail)


@vxgen.image("meter-overheat", GAUGE, GAUGE, hd=True)
def meter_overheat(ctx, w, h):
    def thermometer(c):
        st.fill_outlined(c, lambda cc: st.rounded_rect(cc, C - 5, C + 34, 10, 26, 5), st.WHITE, width=2)
        st.fill_outlined(c, lambda cc: st.circle(cc, C, C + 64, 9), st.RED, width=2)
    _gauge_face(ctx, st.rgb("5a4b4b"), 0.7, icon=thermometer)


@vxgen.image("meter-needle", 32, 128, hd=True)
def meter_needle(ctx, w, h):
    # Pivot at (16.5, 104.5): the gauge places the needle's anchor there.
    px, py = 16.5, 104.5
    pts = [(px - 6, py + 14), (px - 2.5, 6), (px + 2.5, 6), (px + 6, py + 14)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.lgrad(px - 6, 0, px + 6, 0,
                                                                [(0, st.rgb("ff7b5c")), (1, st.RED_DARK)]),
                     line=st.rgb("4a0c0c"), width=2)
    st.fill_outlined(ctx, lambda c: st.circle(c, px, py, 9), st.body_grad(py - 9, py + 9, st.GREY_DARK), width=2)


def _flame(ctx, cx, by, s, outer=st.ORANGE, inner=st.GOLD_LIGHT):
    def shape(c, k):
        c.move_to(cx, by - s * 2.0 * k)
        c.curve_to(cx + s * 0.9 * k, by - s * 1.1 * k, cx + s * 0.9 * k, by, cx, by)
        c.curve_to(cx - s * 0.9 * k, by, cx - s * 0.9 * k, by - s * 1.1 * k, cx, by - s * 2.0 * k)
        c.close_path()
    st.fill_outlined(ctx, lambda c: shape(c, 1.0), st.vgrad(by - 2 * s, by, [(0, st.RED), (1, outer)]), width=3)
    st.fill_outlined(ctx, lambda c: shape(c, 0.55), inner, width=0)


@vxgen.image("meter-overheat-flame", 48, 64, hd=True)
def overheat_flame(ctx, w, h):
    _flame(ctx, 24, 60, 26)


@vxgen.image("meter-overheat-electric", 48, 64, hd=True)
def overheat_electric(ctx, w, h):
    bolt = [(30, 2), (8, 36), (22, 36), (16, 62), (40, 24), (26, 24)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, bolt), st.GOLD_LIGHT, line=st.GOLD_DARK, width=3)


@vxgen.image("meter-bubble-flame", 48, 64, hd=True)
def bubble_flame(ctx, w, h):
    for x, y, r in ((24, 48, 12), (14, 26, 8), (32, 16, 6), (22, 6, 4)):
        st.fill_outlined(ctx, lambda c, x=x, y=y, r=r: st.circle(c, x, y, r), st.alpha(st.lighter(st.CYAN, 0.4), 0.6),
                         line=st.BLUE_DARK, width=2)


@vxgen.image("progressbar", 1, 22, hd=True)
def progressbar(ctx, w, h):
    # White so the meter can colour it; shaded top to bottom.
    ctx.rectangle(0, 0, 1, 22)
    ctx.set_source(st.vgrad(0, 22, [(0, st.WHITE), (0.45, st.rgb("e6e6e6")), (1, st.rgb("9a9a9a"))]))
    ctx.fill()


@vxgen.image("progressbar-bg", 128, 30, hd=True)
def progressbar_bg(ctx, w, h):
    # Drawn over the coloured bar: a glass tube, clear inside so the bar shows,
    # with a dark rim and a soft highlight along its top.
    tube = lambda c: st.rounded_rect(c, 2, 2, 124, 26, 9)
    tube(ctx)
    ctx.set_source(st.vgrad(2, 28, [(0, st.alpha(st.WHITE, 0.35)), (0.45, st.alpha(st.WHITE, 0.08)),
                                    (0.55, st.alpha(st.WHITE, 0.0)), (1, st.alpha(st.INK, 0.25))]))
    ctx.fill()
    tube(ctx)
    st.stroke(ctx, st.INK, 5)
    tube(ctx)
    st.stroke(ctx, st.alpha(st.WHITE, 0.85), 2.5)


@vxgen.image("pointer_arrow", 64, 64, hd=True)
def pointer_arrow(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(32, 4), (60, 58), (4, 58)]), st.body_grad(4, 58, st.GOLD),
                     width=6)


def _stroke(ctx, tick):
    # One 100 m stretch of the distance ruler; the tick marks its start.
    st.rounded_rect(ctx, -8, 14, 144, 12, 0)
    ctx.set_source_rgba(0, 0, 0, 0.35)
    ctx.fill()
    ctx.rectangle(0, 18, 128, 4)
    ctx.set_source_rgba(1, 1, 1, 0.85)
    ctx.fill()
    for k in range(1, 10):
        x = k * 12.8
        ctx.move_to(x, 14)
        ctx.line_to(x, 22)
        st.stroke(ctx, st.alpha(st.WHITE, 0.55), 2, cap=st.BUTT)
    ctx.move_to(1.5, 32 - 4 - tick)
    ctx.line_to(1.5, 26)
    st.stroke(ctx, st.WHITE, 3, cap=st.BUTT)


for _i, _tick in ((0, 26), (1, 18), (2, 10)):
    @vxgen.image("dst_stroke%d" % _i, 128, 32)
    def _draw(ctx, w, h, tick=_tick):
        _stroke(ctx, tick)


@vxgen.image("icon-highscore", 128, 128, hd=True)
def icon_highscore(ctx, w, h):
    vxicons.trophy(ctx, 64, 60, 56)


@vxgen.image("icon-milestone", 128, 128, hd=True)
def icon_milestone(ctx, w, h):
    vxicons.flag(ctx, 64, 64, 56, st.GREEN)


@vxgen.image("icon-distance", 128, 128, hd=True)
def icon_distance(ctx, w, h):
    road = [(40, 12), (88, 12), (118, 118), (10, 118)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, road), st.body_grad(12, 118, st.GREY_DARK), width=5)
    for y0, y1 in ((20, 40), (52, 76), (90, 112)):
        ctx.move_to(64, y0)
        ctx.line_to(64, y1)
        st.stroke(ctx, st.GOLD, 6 + y0 / 20, cap=st.BUTT)


def _round_button(ctx, s, colour, symbol):
    r = s / 2 - 6
    body = lambda c: st.circle(c, s / 2, s / 2, r)
    st.fill_outlined(ctx, body, st.body_grad(0, s, colour), width=s * 0.035, shadow=(0, s * 0.03, 0.3))
    st.gloss(ctx, body, 6, s / 2, 0.45)
    symbol(ctx, s / 2, s / 2, r)


def _pause_symbol(ctx, cx, cy, r):
    for dx in (-0.28, 0.28):
        st.fill_outlined(ctx, lambda c, dx=dx: st.rounded_rect(c, cx + dx * r - r * 0.13, cy - r * 0.45, r * 0.26,
                                                               r * 0.9, r * 0.08), st.WHITE, line=st.INK, width=r * 0.06)


@vxgen.image("CloseNormal", 256, 256, hd=True)
def close_normal(ctx, w, h):
    # The HUD anchors this picture at (0.2, 0.2), 50 points in from the
    # top-right corner at scale 0.3: the button sits centred with a margin, so
    # that anchor is its lower-left rim and the whole button stays on screen.
    button = 176
    ctx.translate((w - button) / 2, (h - button) / 2)
    _round_button(ctx, button, st.BLUE, _pause_symbol)


def _fullscreen_symbol(inward):
    def draw(ctx, cx, cy, r):
        for sx in (-1, 1):
            for sy in (-1, 1):
                tip = (cx + sx * r * (0.22 if inward else 0.55), cy + sy * r * (0.22 if inward else 0.55))
                d = 1 if inward else -1
                pts = [tip, (tip[0] + sx * d * r * 0.3, tip[1]), (tip[0], tip[1] + sy * d * r * 0.3)]
                st.fill_outlined(ctx, lambda c, pts=pts: st.polygon(c, pts), st.WHITE, line=st.INK, width=r * 0.08)
    return draw


# The full-screen toggle is drawn at 0.75 where the round buttons beside it
# are drawn at 0.5 from 128 px: two thirds of their canvas gives the same size
# on screen, and keeps it clear of the HUD's pause button 40 points away.
TOGGLE_SIZE = 86


@vxgen.image("button-fullscreen-maximize", TOGGLE_SIZE, TOGGLE_SIZE, hd=True)
def fullscreen_max(ctx, w, h):
    _round_button(ctx, w, st.GREY_DARK, _fullscreen_symbol(False))


@vxgen.image("button-fullscreen-minimize", TOGGLE_SIZE, TOGGLE_SIZE, hd=True)
def fullscreen_min(ctx, w, h):
    _round_button(ctx, w, st.GREY_DARK, _fullscreen_symbol(True))


def _nitro(ctx, s, colour, lit):
    """The booster button: a round tank; the lit picture is the fill that the
    HUD reveals from the bottom as the booster recharges."""
    r = s / 2 - 8
    body = lambda c: st.circle(c, s / 2, s / 2, r)
    fill = colour if lit else st.rgb("2c3342")
    st.fill_outlined(ctx, body, st.body_grad(0, s, fill), line=st.INK, width=s * 0.04)
    st.gloss(ctx, body, 8, s / 2, 0.45 if lit else 0.2)
    flame = [(s * 0.5, s * 0.2), (s * 0.66, s * 0.5), (s * 0.58, s * 0.5), (s * 0.62, s * 0.78),
             (s * 0.4, s * 0.45), (s * 0.48, s * 0.45), (s * 0.42, s * 0.2)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, flame), st.WHITE if lit else st.alpha(st.WHITE, 0.35),
                     line=st.INK if lit else st.alpha(st.INK, 0.4), width=s * 0.03)


for _suffix, _colour in (("", st.CYAN), ("-rgck", st.rgb("f0f0f0"))):
    @vxgen.image("nitro_button" + _suffix, 192, 192, hd=True)
    def _nitro_lit(ctx, w, h, colour=_colour):
        _nitro(ctx, w, colour, True)

    @vxgen.image("nitro_button_pressed" + _suffix, 192, 192, hd=True)
    def _nitro_empty(ctx, w, h, colour=_colour):
        _nitro(ctx, w, colour, False)

    @vxgen.image("nitro_icon_ingame" + _suffix, 128, 128, hd=True)
    def _nitro_icon(ctx, w, h, colour=_colour):
        flame = [(64, 10), (100, 70), (80, 70), (88, 118), (30, 56), (50, 56), (40, 10)]
        st.fill_outlined(ctx, lambda c: st.polygon(c, flame), st.body_grad(10, 118, colour), width=6)


if __name__ == "__main__":
    vxgen.run()
