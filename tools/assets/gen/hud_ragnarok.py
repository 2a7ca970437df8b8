"""The run's HUD in the Norse stage: carved runestone pedals, a round shield
for pause, a mead horn for fuel, a horned helmet for the record marker, the
troll coin and an ember fuel bar. Sizes match the ordinary HUD art they
replace, so the layout's scales fit both."""
import math

import vxgen
import vxicons
import vxstyle as st

PEDAL_W, PEDAL_H = 200, 260  # the ordinary pedals' canvas
SLATE = st.rgb("59677a")
IRON = st.rgb("3a3d44")
EMBER = st.rgb("ff9a2e")
WOOD = st.rgb("9a6233")


def _rune_glow(ctx, draw_rune, colour, width):
    """A carved rune: soft glow, dark groove, bright core."""
    for w, c in ((width * 2.6, st.alpha(colour, 0.25)), (width * 1.6, st.alpha(colour, 0.45)),
                 (width * 1.15, st.rgb("2a1a10")), (width * 0.6, st.lighter(colour, 0.35))):
        draw_rune(ctx)
        st.stroke(ctx, c, w)


def _runestone(ctx, wide, rune, colour):
    """A pedal-sized standing stone bound with an iron band at its foot.
    The HUD shows the same picture pressed and released, only more opaque."""
    w = PEDAL_W - 20 if wide else PEDAL_W - 56
    x0 = (PEDAL_W - w) / 2
    top, bottom = 12, PEDAL_H - 30
    stone = lambda c: (c.move_to(x0 + 6, bottom), c.line_to(x0, top + 60),
                       c.curve_to(x0, top + 6, x0 + w * 0.3, top, x0 + w / 2, top),
                       c.curve_to(x0 + w * 0.7, top, x0 + w, top + 6, x0 + w, top + 60),
                       c.line_to(x0 + w - 6, bottom), c.close_path())
    st.fill_outlined(ctx, stone, st.lgrad(x0, top, x0 + w, bottom, [(0, st.lighter(SLATE, 0.25)), (0.6, SLATE),
                                                                     (1, st.darker(SLATE, 0.35))]),
                     line=st.rgb("1b2230"), width=7, shadow=(0, 6, 0.3))
    # Cracks and speckles give the stone its grain.
    ctx.save()
    stone(ctx)
    ctx.clip()
    for (ax, ay), (bx, by), (cx, cy) in (((0.1, 0.35), (0.22, 0.42), (0.18, 0.55)),
                                         ((0.92, 0.2), (0.8, 0.3), (0.86, 0.38)),
                                         ((0.75, 0.8), (0.86, 0.86), (0.95, 0.84))):
        ctx.move_to(x0 + ax * w, top + ay * (bottom - top))
        ctx.line_to(x0 + bx * w, top + by * (bottom - top))
        ctx.line_to(x0 + cx * w, top + cy * (bottom - top))
        st.stroke(ctx, st.alpha(st.rgb("1b2230"), 0.55), 3)
    for k in range(26):
        px = x0 + w * ((k * 0.618) % 1.0)
        py = top + (bottom - top) * ((k * 0.377 + 0.1) % 1.0)
        st.circle(ctx, px, py, 1.5 + (k % 3))
        ctx.set_source_rgba(1, 1, 1, 0.08 if k % 2 else 0.0)
        ctx.fill()
        st.circle(ctx, px + 7, py + 5, 1 + (k % 2))
        ctx.set_source_rgba(0, 0, 0, 0.12)
        ctx.fill()
    ctx.restore()
    st.gloss(ctx, stone, top, top + (bottom - top) * 0.4, 0.22)
    _rune_glow(ctx, lambda c: rune(c, x0 + w / 2, top + (bottom - top) * 0.46, (bottom - top) * 0.3), colour, 12)
    # Iron band with rivets.
    band = lambda c: st.rounded_rect(c, x0 - 4, bottom - 8, w + 8, 30, 8)
    st.fill_outlined(ctx, band, st.body_grad(bottom - 8, bottom + 22, IRON), line=st.INK, width=4)
    for k in range(5):
        st.fill_outlined(ctx, lambda c, k=k: st.circle(c, x0 + 10 + (w - 20) * k / 4, bottom + 7, 4),
                         st.STEEL, width=1.5)


def _rune_up(ctx, cx, cy, s):
    """An arrow rune pointing up: go."""
    ctx.move_to(cx, cy + s)
    ctx.line_to(cx, cy - s)
    ctx.move_to(cx - s * 0.55, cy - s * 0.45)
    ctx.line_to(cx, cy - s)
    ctx.line_to(cx + s * 0.55, cy - s * 0.45)


def _rune_halt(ctx, cx, cy, s):
    """Two uprights joined by a falling stroke: hold."""
    for dx in (-0.45, 0.45):
        ctx.move_to(cx + dx * s, cy - s)
        ctx.line_to(cx + dx * s, cy + s)
    ctx.move_to(cx - 0.45 * s, cy - s * 0.35)
    ctx.line_to(cx + 0.45 * s, cy + s * 0.35)


@vxgen.image("ragnarok-pedal-gas", PEDAL_W, PEDAL_H, hd=True)
def pedal_gas(ctx, w, h):
    _runestone(ctx, False, _rune_up, EMBER)


@vxgen.image("ragnarok-pedal-brake", PEDAL_W, PEDAL_H, hd=True)
def pedal_brake(ctx, w, h):
    _runestone(ctx, True, _rune_halt, st.rgb("ff5a3c"))


def _shield(ctx, cx, cy, r):
    """Round wooden shield: planks, iron rim and boss."""
    face = lambda c: st.circle(c, cx, cy, r)
    st.fill_outlined(ctx, face, st.body_grad(cy - r, cy + r, WOOD), line=st.INK, width=r * 0.06,
                     shadow=(0, r * 0.05, 0.3))
    ctx.save()
    face(ctx)
    ctx.clip()
    for k in range(-2, 3):
        ctx.move_to(cx + k * r * 0.4, cy - r)
        ctx.line_to(cx + k * r * 0.4, cy + r)
        st.stroke(ctx, st.alpha(st.darker(WOOD, 0.5), 0.7), r * 0.035, cap=st.BUTT)
    # Painted quarters in deep red.
    for q in (0, 2):
        ctx.move_to(cx, cy)
        ctx.arc(cx, cy, r, q * math.pi / 2, (q + 1) * math.pi / 2)
        ctx.close_path()
        ctx.set_source_rgba(*st.alpha(st.RED_DARK, 0.55))
        ctx.fill()
    ctx.restore()
    st.circle(ctx, cx, cy, r * 0.94)
    st.stroke(ctx, IRON, r * 0.12)
    for k in range(8):
        a = k * math.pi / 4 + math.pi / 8
        st.fill_outlined(ctx, lambda c, a=a: st.circle(c, cx + math.cos(a) * r * 0.94, cy + math.sin(a) * r * 0.94,
                                                       r * 0.045), st.STEEL, width=1)
    st.gloss(ctx, face, cy - r, cy, 0.3)


@vxgen.image("ragnarok-icon-pause", 128, 128, hd=True)
def icon_pause(ctx, w, h):
    _shield(ctx, 64, 62, 56)
    boss = lambda c: st.circle(c, 64, 62, 30)
    st.fill_outlined(ctx, boss, st.rgrad(64, 62, 4, 30, [(0, st.lighter(st.STEEL, 0.3)), (1, st.darker(IRON, 0.1))],
                                         fx=56, fy=52), line=st.INK, width=3)
    for dx in (-9, 9):
        st.fill_outlined(ctx, lambda c, dx=dx: st.rounded_rect(c, 64 + dx - 5, 47, 10, 30, 3), st.WHITE,
                         line=st.INK, width=2.5)


@vxgen.image("ragnarok-icon-fuel", 64, 64, hd=True)
def icon_fuel(ctx, w, h):
    """A drinking horn of mead: the Norse fuel."""
    horn = lambda c: (c.move_to(4, 20), c.curve_to(6, 46, 30, 60, 60, 56), c.curve_to(44, 50, 30, 40, 28, 16),
                      c.close_path())
    st.fill_outlined(ctx, horn, st.lgrad(4, 14, 60, 56, [(0, st.CREAM), (0.55, st.rgb("e2c08e")),
                                                         (1, st.rgb("6b4526"))]), line=st.rgb("3a2412"), width=3)
    # Gold bands along the horn, mead brimming at the mouth.
    for (x0, y0), (x1, y1) in (((10, 36), (30, 28)), ((24, 50), (40, 40))):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        st.stroke(ctx, st.GOLD_DARK, 5, cap=st.BUTT)
        ctx.move_to(x0, y0 - 1.5)
        ctx.line_to(x1, y1 - 1.5)
        st.stroke(ctx, st.GOLD, 2, cap=st.BUTT)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 16, 18, 12, 6), st.body_grad(12, 24, st.GOLD),
                     line=st.rgb("3a2412"), width=2.5)
    st.ellipse(ctx, 14, 17, 6, 2.5)
    ctx.set_source_rgba(1, 1, 1, 0.6)
    ctx.fill()
    st.gloss(ctx, horn, 20, 44, 0.3)


@vxgen.image("ragnarok-icon-coin", 64, 64, hd=True)
def icon_coin(ctx, w, h):
    # The same troll coin the stage's pick-ups show.
    vxicons.coin(ctx, 32, 32, 29, "troll", star=True)


@vxgen.image("ragnarok-icon-trophy", 88, 88, hd=True)
def icon_trophy(ctx, w, h):
    """A horned helmet marks the record."""
    for side in (-1, 1):
        horn = lambda c, s=side: (c.move_to(44 + s * 20, 48), c.curve_to(44 + s * 40, 44, 44 + s * 42, 24, 44 + s * 36, 6),
                                  c.curve_to(44 + s * 32, 22, 44 + s * 26, 32, 44 + s * 14, 36), c.close_path())
        st.fill_outlined(ctx, horn, st.body_grad(6, 48, st.CREAM), line=st.rgb("3a2412"), width=2.5)
    dome = lambda c: (c.move_to(18, 60), c.curve_to(18, 22, 70, 22, 70, 60), c.close_path())
    st.fill_outlined(ctx, dome, st.body_grad(26, 60, st.STEEL), line=st.INK, width=3, shadow=(0, 3, 0.3))
    ctx.move_to(44, 28)
    ctx.line_to(44, 60)
    st.stroke(ctx, st.GOLD_DARK, 6, cap=st.BUTT)
    band = lambda c: st.rounded_rect(c, 14, 56, 60, 14, 5)
    st.fill_outlined(ctx, band, st.body_grad(56, 70, st.GOLD), line=st.GOLD_DARK, width=2.5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 39, 62, 10, 20, 3), st.body_grad(62, 82, st.STEEL),
                     line=st.INK, width=2.5)
    st.gloss(ctx, dome, 26, 46, 0.45)


@vxgen.image("ragnarok-progressbar", 1, 22, hd=True)
def progressbar(ctx, w, h):
    # Drawn in its own colours (the bar is not tinted here) and shown without
    # a background, so it carries its own dark edges.
    ctx.rectangle(0, 0, 1, 22)
    ctx.set_source(st.vgrad(0, 22, [(0, st.rgb("3a1606")), (0.12, st.rgb("ffe08a")), (0.45, EMBER),
                                    (0.85, st.rgb("b3380c")), (1, st.rgb("3a1606"))]))
    ctx.fill()


if __name__ == "__main__":
    vxgen.run()
