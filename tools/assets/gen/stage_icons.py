"""Stage pictures: a wide icon per stage ("stage-icon-*", 512 x 256, the size
of the frame, lock overlay and focus frame the menus put around it) and the
round tab-bar badge ("stage-circle-*"), drawn from one scene recipe per
stage. A scene is composed on a 256-high canvas: sky, hills and ground run
across its whole width, props stand in its middle 256 units, and the props
marked as spanning (skylines, star fields, crowds...) fill the width."""
import math

import numpy as np

import vxgen
import vxicons
import vxstyle as st


def _span(draw):
    """Marks a prop that fills the scene's width instead of its middle."""
    draw.spans = True
    return draw


def _hills(ctx, w, h, base, amp, freq, phase, colour, jagged=False):
    ctx.move_to(0, h)
    for x in range(0, w + 1, 4):
        if jagged:
            t = (x / w * freq + phase) % 1.0
            y = base - amp * (1 - abs(2 * t - 1))
        else:
            y = base - amp * (0.65 * math.sin(x / w * 2 * math.pi * freq + phase) +
                              0.35 * math.sin(x / w * 2 * math.pi * freq * 2.3 + phase * 1.7))
        ctx.line_to(x, y)
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(st.vgrad(base - amp, h, [(0, colour), (1, st.darker(colour, 0.25))]))
    ctx.fill()


def _sun(ctx, x, y, r, colour=st.GOLD_LIGHT):
    ctx.set_source(st.rgrad(x, y, 0, r * 2.2, [(0, st.alpha(colour, 0.7)), (1, st.alpha(colour, 0))]))
    ctx.paint()
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y, r), colour, line=st.darker(colour, 0.3), width=3)


def _moon(ctx, x, y, r):
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y, r), st.rgb("f4f1d0"), line=st.rgb("a9a47a"), width=3)
    for dx, dy, rr in ((-0.3, -0.2, 0.2), (0.25, 0.3, 0.14), (0.3, -0.35, 0.1)):
        st.circle(ctx, x + dx * r, y + dy * r, rr * r)
        ctx.set_source_rgba(*st.rgb("d8d3a8"))
        ctx.fill()


def _stars(ctx, w, h, seed, n=30):
    rng = np.random.default_rng(seed)
    for _ in range(n * w // 256):
        st.star(ctx, rng.uniform(0, w), rng.uniform(0, h * 0.6), rng.uniform(2, 5), 1, 4)
        ctx.set_source_rgba(1, 1, 1, rng.uniform(0.5, 1))
        ctx.fill()


def _pine(ctx, x, y, s, colour=st.rgb("2f7a3a"), snow=False):
    ctx.rectangle(x - s * 0.08, y - s * 0.25, s * 0.16, s * 0.25)
    ctx.set_source_rgba(*st.rgb("6b4220"))
    ctx.fill()
    for k in range(3):
        yy = y - s * 0.2 - k * s * 0.28
        pts = [(x - s * (0.45 - k * 0.1), yy), (x, yy - s * 0.45), (x + s * (0.45 - k * 0.1), yy)]
        st.fill_outlined(ctx, lambda c, pts=pts: st.polygon(c, pts), st.WHITE if snow and k == 2 else colour,
                         line=st.outline_of(colour), width=2)


def _round_tree(ctx, x, y, s, colour=st.LEAF):
    ctx.rectangle(x - s * 0.07, y - s * 0.4, s * 0.14, s * 0.4)
    ctx.set_source_rgba(*st.rgb("6b4220"))
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y - s * 0.6, s * 0.35), st.body_grad(y - s, y - s * 0.25, colour),
                     width=3)


def _palm(ctx, x, y, s):
    ctx.move_to(x, y)
    ctx.curve_to(x + s * 0.1, y - s * 0.4, x - s * 0.05, y - s * 0.7, x + s * 0.1, y - s)
    st.stroke(ctx, st.rgb("8a5a32"), s * 0.1)
    for a in (-2.6, -2.0, -1.2, -0.5, 0.1):
        ctx.move_to(x + s * 0.1, y - s)
        ctx.curve_to(x + s * 0.1 + math.cos(a) * s * 0.3, y - s - s * 0.2, x + s * 0.1 + math.cos(a) * s * 0.5,
                     y - s + math.sin(a) * -s * 0.1 + s * 0.1, x + s * 0.1 + math.cos(a) * s * 0.6, y - s + s * 0.2)
        st.stroke(ctx, st.GREEN_DARK, s * 0.08)


def _cactus(ctx, x, y, s):
    green = st.rgb("4caf50")
    for pts in ([(x, y), (x, y - s)], [(x - s * 0.3, y - s * 0.45), (x - s * 0.3, y - s * 0.7)],
                [(x + s * 0.3, y - s * 0.55), (x + s * 0.3, y - s * 0.85)]):
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        st.stroke(ctx, st.outline_of(green), s * 0.24)
        ctx.move_to(*pts[0])
        ctx.line_to(*pts[1])
        st.stroke(ctx, green, s * 0.17)
    for sx in (-1, 1):
        ctx.move_to(x + sx * s * 0.3, y - s * (0.45 if sx < 0 else 0.55))
        ctx.line_to(x, y - s * (0.45 if sx < 0 else 0.55))
        st.stroke(ctx, green, s * 0.17)


def _buildings(ctx, w, base, colours, seed, lit=False):
    rng = np.random.default_rng(seed)
    x = 0
    while x < w:
        bw, bh = rng.uniform(30, 60), rng.uniform(50, 130)
        col = colours[int(rng.integers(len(colours)))]
        st.fill_outlined(ctx, lambda c, x=x, bw=bw, bh=bh: c.rectangle(x, base - bh, bw, bh), col, width=2)
        for wy in range(int(base - bh + 10), int(base - 10), 16):
            for wx in range(int(x + 6), int(x + bw - 8), 12):
                if rng.uniform() < (0.55 if lit else 0.9):
                    ctx.rectangle(wx, wy, 6, 8)
                    ctx.set_source_rgba(*(st.GOLD_LIGHT if lit else st.alpha(st.WHITE, 0.5)))
                    ctx.fill()
        x += bw + 2


def _snowflakes(ctx, w, h, seed):
    rng = np.random.default_rng(seed)
    for _ in range(26 * w // 256):
        st.circle(ctx, rng.uniform(0, w), rng.uniform(0, h), rng.uniform(2, 4))
        ctx.set_source_rgba(1, 1, 1, 0.9)
        ctx.fill()


def _chimney_factory(ctx, w, base):
    for k, x in enumerate((40, 150)):
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x, base - 70, 70, 70), st.rgb("8a5a50"), width=3)
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x + 44, base - 130, 16, 60), st.rgb("6d4a40"), width=3)
        for j in range(3):
            st.circle(ctx, x + 52 + j * 10, base - 140 - j * 16, 10 + j * 4)
            ctx.set_source_rgba(0.8, 0.8, 0.8, 0.7)
            ctx.fill()


def _sign_radiation(ctx, x, y, r):
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y, r), st.GOLD, width=3)
    for k in range(3):
        a = -math.pi / 2 + k * 2 * math.pi / 3
        ctx.move_to(x, y)
        ctx.arc(x, y, r * 0.8, a - 0.5, a + 0.5)
        ctx.close_path()
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    st.circle(ctx, x, y, r * 0.15)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()


def _rainbow(ctx, w, base):
    cols = ["e8413c", "ff8a1f", "ffc21a", "5cc43a", "2f8fe8", "8a4fd8"]
    for k, col in enumerate(cols):
        ctx.new_sub_path()
        ctx.arc(w / 2, base, w * 0.42 - k * 12, math.pi, 2 * math.pi)
        st.stroke(ctx, st.rgb(col), 12, cap=st.BUTT)


def _coaster(ctx, w, base):
    k = w / 256  # the track stretches across a wide scene; the loop stays round
    ctx.move_to(0, base - 40)
    ctx.curve_to(60 * k, base - 150, 100 * k, base - 150, 140 * k, base - 60)
    ctx.curve_to(170 * k, base, 200 * k, base - 20, w, base - 110)
    st.stroke(ctx, st.RED, 8)
    for x in range(20, w, 30):
        ctx.move_to(x, base)
        ctx.line_to(x, base - 40 - 30 * math.sin(x / 40 / k))
        st.stroke(ctx, st.alpha(st.WHITE, 0.7), 3)
    ctx.new_sub_path()
    ctx.arc(190 * k, base - 90, 40, 0, 2 * math.pi)
    st.stroke(ctx, st.RED, 8)


def _ghost(ctx, x, y, s):
    shape = lambda c: (c.move_to(x - s, y + s), c.line_to(x - s, y), c.arc(x, y, s, math.pi, 0), c.line_to(x + s, y + s),
                       c.line_to(x + s * 0.5, y + s * 0.7), c.line_to(x, y + s), c.line_to(x - s * 0.5, y + s * 0.7),
                       c.close_path())
    st.fill_outlined(ctx, shape, st.alpha(st.WHITE, 0.92), line=st.rgb("6b6b8a"), width=3)
    for dx in (-0.35, 0.35):
        st.circle(ctx, x + dx * s, y, s * 0.15)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()


def _present(ctx, x, y, s, colour):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x - s / 2, y - s, s, s, 3), colour, width=3)
    ctx.rectangle(x - s * 0.08, y - s, s * 0.16, s)
    ctx.rectangle(x - s / 2, y - s * 0.58, s, s * 0.16)
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill()


def _neon_grid(ctx, w, h, base):
    for k in range(9):
        y = base + (h - base) * (k / 8.0) ** 1.7
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        st.stroke(ctx, st.alpha(st.PINK, 0.8), 2)
    for k in range(-8, 9):
        ctx.move_to(w / 2 + k * 12, base)
        ctx.line_to(w / 2 + k * 60, h)
        st.stroke(ctx, st.alpha(st.CYAN, 0.8), 2)


def _tires(ctx, w, base):
    for x, y in ((60, base - 20), (90, base - 20), (75, base - 46), (190, base - 18)):
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.ellipse(c, x, y, 22, 14), st.rgb("2b2a30"), width=3)
        st.ellipse(ctx, x, y, 10, 6)
        ctx.set_source_rgba(*st.rgb("5a5a66"))
        ctx.fill()


def _crane(ctx, base):
    ctx.move_to(170, base)
    ctx.line_to(170, 50)
    ctx.line_to(250, 50)
    ctx.move_to(110, 50)
    ctx.line_to(170, 50)
    st.stroke(ctx, st.GOLD_DARK, 10)
    ctx.move_to(170, base)
    ctx.line_to(170, 50)
    ctx.line_to(250, 50)
    ctx.move_to(110, 50)
    ctx.line_to(170, 50)
    st.stroke(ctx, st.GOLD, 6)
    ctx.move_to(230, 50)
    ctx.line_to(230, 110)
    st.stroke(ctx, st.INK, 2)
    st.fill_outlined(ctx, lambda c: c.rectangle(215, 110, 30, 18), st.GREY, width=2)


def _volcano(ctx, w, base):
    pts = [(30, base), (110, 80), (150, 80), (230, base)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(80, base, st.rgb("5a3a36")), width=3)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(110, 80), (150, 80), (140, 120), (125, 100), (118, 125)]),
                     st.ORANGE, width=2)
    for k in range(3):
        st.circle(ctx, 130 + k * 14 - 14, 60 - k * 18, 14 + k * 3)
        ctx.set_source_rgba(0.35, 0.3, 0.3, 0.7)
        ctx.fill()


def _planet(ctx, x, y, r, colour):
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y, r), st.body_grad(y - r, y + r, colour), width=3)
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(1, 0.3)
    ctx.new_sub_path()
    ctx.arc(0, 0, r * 1.6, 0, 2 * math.pi)
    ctx.restore()
    st.stroke(ctx, st.alpha(st.GOLD_LIGHT, 0.8), 4)


def _cave_ceiling(ctx, w, colour):
    ctx.move_to(0, 0)
    for x in range(0, w + 1, 16):
        ctx.line_to(x, 50 + 20 * math.sin(x / 23.0) + (14 if (x // 16) % 3 == 0 else 0))
    ctx.line_to(w, 0)
    ctx.close_path()
    ctx.set_source(st.vgrad(0, 80, [(0, st.darker(colour, 0.4)), (1, colour)]))
    ctx.fill()


def _tents(ctx, base):
    for x in (60, 170):
        st.fill_outlined(ctx, lambda c, x=x: st.polygon(c, [(x - 46, base), (x, base - 60), (x + 46, base)]),
                         st.body_grad(base - 60, base, st.OLIVE), width=3)


def _arena(ctx, w, base):
    for k in range(4):
        ctx.rectangle(0, 70 + k * 26, w, 22)
        ctx.set_source_rgba(*(st.rgb("5a4a6a") if k % 2 else st.rgb("6a5a7a")))
        ctx.fill()
    rng = np.random.default_rng(9)
    for _ in range(60 * w // 256):
        st.circle(ctx, rng.uniform(0, w), rng.uniform(72, 170), 4)
        ctx.set_source_rgba(*st.rgb(["ffc21a", "e8413c", "2f8fe8", "ffffff"][int(rng.integers(4))]))
        ctx.fill()


def _seasons(ctx, w, h):
    ctx.save()
    ctx.move_to(w / 2, 0)
    ctx.line_to(w, 0)
    ctx.line_to(w, h)
    ctx.line_to(w / 2, h)
    ctx.close_path()
    ctx.clip()
    ctx.set_source_rgba(1, 1, 1, 0.45)
    ctx.paint()
    _pine(ctx, w * 196 / 256, 210, 90, snow=True)
    ctx.restore()
    _round_tree(ctx, w * 70 / 256, 210, 100, st.ORANGE)


# stage -> (sky top, sky bottom, hills, ground, surface, profile, extras)
STAGES = {
    "countryside": ("3d9be9", "cdefff", "8cc9a0", "7d5230", "5cc43a", "hills", [lambda c, w, h: _sun(c, 200, 50, 22),
                                                                                 lambda c, w, h: _round_tree(c, 60, 196, 90)]),
    "seasons": ("5aa8e8", "e0f2ff", "a0c8a0", "7d5230", "b0d070", "hills", [_span(lambda c, w, h: _seasons(c, w, h))]),
    "desert": ("f0a640", "ffe7a8", "e8b878", "c9924a", "f1cf86", "dunes", [lambda c, w, h: _sun(c, 190, 60, 26, st.rgb("fff0b0")),
                                                                            lambda c, w, h: _cactus(c, 70, 200, 80)]),
    "arctic": ("7ab8e8", "eaf6ff", "cfe6f5", "9cc3dc", "ffffff", "hills", [lambda c, w, h: _pine(c, 190, 200, 80, snow=True),
                                                                           _span(lambda c, w, h: _snowflakes(c, w, h, 3))]),
    "highway": ("4a90d8", "d6efff", "a8b8c8", "5a5f6a", "3a3f4b", "flat", [_span(lambda c, w, h: _buildings(c, w, 180, [st.rgb("7b8aa0"), st.rgb("9aa8bc")], 4))]),
    "cave": ("2a2430", "4a3f50", "3a3040", "5a4636", "6d5a48", "hills", [_span(lambda c, w, h: _cave_ceiling(c, w, st.rgb("5a4636")))]),
    "moon": ("0b0d1f", "232848", "6a6d80", "8a8d9a", "b0b3c0", "craters", [_span(lambda c, w, h: _stars(c, w, h, 5)),
                                                                           lambda c, w, h: _planet(c, 190, 60, 24, st.BLUE)]),
    "mud": ("6aa0c8", "d8e8f0", "8aa070", "5b3920", "6b4a2a", "hills", [lambda c, w, h: _round_tree(c, 200, 190, 80, st.OLIVE)]),
    "mars": ("c0603a", "f0b080", "b06040", "8a3a20", "c05a30", "jagged", [lambda c, w, h: _sun(c, 60, 60, 16, st.rgb("fff0d0"))]),
    "alienplanet": ("2a1050", "8040a0", "6a3090", "3a6a2a", "8cf04a", "hills", [_span(lambda c, w, h: _stars(c, w, h, 6, 18)),
                                                                                lambda c, w, h: _planet(c, 70, 70, 28, st.PINK)]),
    "arctic-cave": ("2a4a6a", "6a9ac0", "8ab8d8", "8ab8d8", "e0f4ff", "hills", [_span(lambda c, w, h: _cave_ceiling(c, w, st.rgb("7aa8c8")))]),
    "forest": ("4aa0d8", "d8f0e0", "4a8a50", "5b3920", "3c9a28", "hills", [_span(lambda c, w, h: [_pine(c, x + 256 * j, 200, 90 + (x % 3) * 10)
                                                                                               for j in range(w // 256) for x in (30, 100, 170, 230)])]),
    "cliffs": ("4a9ae0", "d6efff", "9ab0c0", "8a7a6a", "6ab04a", "jagged", [lambda c, w, h: _sun(c, 60, 50, 18)]),
    "volcano": ("3a1a1a", "c0502a", "5a2a20", "3a2a28", "ff6a1a", "jagged", [lambda c, w, h: _volcano(c, w, 200)]),
    "beach": ("3ab0f0", "d0f4ff", "40c0e0", "f1cf86", "f8e0a0", "flat", [lambda c, w, h: _sun(c, 200, 50, 22),
                                                                         lambda c, w, h: _palm(c, 70, 200, 110)]),
    "rollercoaster": ("6ab0f0", "f0e0ff", "c0a0d8", "7d5230", "5cc43a", "flat", [_span(lambda c, w, h: _coaster(c, w, 200))]),
    "night": ("0a1030", "2a3870", "1a2a50", "2a2030", "2a4a30", "hills", [_span(lambda c, w, h: _stars(c, w, h, 7)),
                                                                          lambda c, w, h: _moon(c, 190, 60, 24)]),
    "rooftops": ("f08a50", "ffd8a0", "8a6a70", "5a4a50", "6a5a60", "flat", [_span(lambda c, w, h: _buildings(c, w, 210, [st.rgb("6a5a70"), st.rgb("8a6a70"), st.rgb("5a4a60")], 8, lit=True))]),
    "construction": ("5aa8e8", "e6f4ff", "c0b090", "9a7a50", "c8a060", "flat", [lambda c, w, h: _crane(c, 200)]),
    "rainbow": ("7ac8ff", "ffe0f4", "b0e0a0", "8a5ad8", "ff8ac8", "hills", [lambda c, w, h: _rainbow(c, w, 200)]),
    "haunted": ("1a1030", "4a3060", "2a2040", "2a2030", "3a3a2a", "hills", [lambda c, w, h: _moon(c, 60, 60, 26),
                                                                            lambda c, w, h: _ghost(c, 180, 100, 30)]),
    "northpole": ("1a3060", "6aa0d0", "cfe6f5", "cfe6f5", "ffffff", "hills", [_span(lambda c, w, h: _snowflakes(c, w, h, 8)),
                                                                              lambda c, w, h: _present(c, 190, 205, 40, st.RED)]),
    "xmas": ("2a4a8a", "a0c8f0", "d8ecfa", "d8ecfa", "ffffff", "hills", [lambda c, w, h: _pine(c, 70, 205, 120, st.GREEN_DARK, snow=True),
                                                                         lambda c, w, h: _present(c, 180, 210, 36, st.BLUE)]),
    "arena": ("2a2040", "6a5a8a", "4a3a5a", "7d5230", "a07a4a", "flat", [_span(lambda c, w, h: _arena(c, w, 200))]),
    "bootcamp": ("6aa0c8", "e0ecd8", "8a9a6a", "6a5a3a", "6f8f3a", "hills", [lambda c, w, h: _tents(c, 190)]),
    "factory": ("8a9aa8", "d8dde2", "7a7a80", "5a5a60", "7a7a7a", "flat", [lambda c, w, h: _chimney_factory(c, w, 200)]),
    "nuclear": ("6a8a4a", "d0e0a0", "5a6a40", "4a4a3a", "8cf04a", "flat", [lambda c, w, h: _sign_radiation(c, 128, 100, 44)]),
    "ragnarok": ("d07a2a", "ffe0a0", "2a1a10", "000000", "000000", "jagged", [lambda c, w, h: _sun(c, 128, 110, 46, st.rgb("fff0c0"))]),
    "junkyard": ("8aa0b0", "e0e4e8", "8a8a80", "6a5a4a", "7a6a5a", "hills", [lambda c, w, h: _tires(c, w, 200)]),
    "jungle": ("4ab0a0", "d0f0d0", "2a7a40", "4a3a20", "2a8a30", "hills", [lambda c, w, h: _palm(c, 60, 200, 120),
                                                                           lambda c, w, h: _palm(c, 190, 200, 100)]),
    "neon": ("0a0420", "2a0a50", "3a1070", "0a0420", "ff3ab0", "flat", [lambda c, w, h: _sun(c, 128, 120, 50, st.PINK),
                                                                        _span(lambda c, w, h: _neon_grid(c, w, h, 190))]),
}


def scene(ctx, w, h, key):
    sky_top, sky_bot, hills, ground, surface, profile, extras = STAGES[key]
    ctx.save()
    ctx.scale(h / 256.0, h / 256.0)
    H = 256
    W = round(256 * w / h)
    k = W / 256  # hills and ground keep their shape however wide the scene
    ctx.rectangle(0, 0, W, H)
    ctx.set_source(st.vgrad(0, H, [(0, st.rgb(sky_top)), (1, st.rgb(sky_bot))]))
    ctx.fill()
    _hills(ctx, W, H, 170, 24, 1.3 * k, 0.7, st.rgb(hills), jagged=(profile == "jagged"))
    for e in extras:
        if getattr(e, "spans", False):
            e(ctx, W, H)
            continue
        ctx.save()
        ctx.translate((W - 256) / 2, 0)
        e(ctx, 256, H)
        ctx.restore()
    base, amp = 206, {"hills": 12, "dunes": 14, "flat": 0, "jagged": 10, "craters": 6}[profile]
    ctx.move_to(0, H)
    for x in range(0, W + 1, 4):
        y = base - amp * math.sin(x / W * 2 * math.pi * 1.1 * k + 0.4)
        ctx.line_to(x, y)
    ctx.line_to(W, H)
    ctx.close_path()
    ctx.set_source(st.vgrad(base - amp, H, [(0, st.rgb(ground)), (1, st.darker(st.rgb(ground), 0.3))]))
    ctx.fill_preserve()
    ctx.new_path()
    for x in range(0, W + 1, 4):
        y = base - amp * math.sin(x / W * 2 * math.pi * 1.1 * k + 0.4)
        (ctx.move_to if x == 0 else ctx.line_to)(x, y)
    st.stroke(ctx, st.rgb(surface), 10, cap=st.BUTT)
    ctx.restore()


def icon(ctx, w, h, key):
    frame = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 12, 28)
    ctx.save()
    frame(ctx)
    ctx.clip()
    scene(ctx, w, h, key)
    ctx.restore()
    st.gloss(ctx, frame, 6, h * 0.4, 0.25)
    frame(ctx)
    st.stroke(ctx, st.rgb("1d2b44"), 8)


def circle(ctx, w, h, key):
    r = w / 2 - 6
    ring = lambda c: st.circle(c, w / 2, h / 2, r)
    ctx.save()
    ring(ctx)
    ctx.clip()
    scene(ctx, w, h, key)
    ctx.restore()
    st.gloss(ctx, ring, 6, h * 0.45, 0.3)
    ring(ctx)
    st.stroke(ctx, st.WHITE, 7)
    ring(ctx)
    st.stroke(ctx, st.alpha(st.rgb("1d2b44"), 0.8), 2.5)


# The icon fills the 512 x 256 frame of the stage carousel and its lock overlay.
vxgen.images([("stage-icon-" + k, 512, 256, k) for k in STAGES])(icon)
# The round badge sits on the STAGE tab above its caption.
vxgen.images([("stage-circle-" + k, 96, 96, k) for k in STAGES], hd=True)(circle)


@vxgen.image("stage-circle-daily", 64, 64, hd=True)
def daily(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 6, 10, 52, 48, 8), st.WHITE, width=4)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 6, 10, 52, 16, 6), st.RED, width=4)
    vxicons.check(ctx, 32, 42, 16)


if __name__ == "__main__":
    vxgen.run()
