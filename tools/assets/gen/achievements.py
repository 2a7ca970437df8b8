"""Achievement medals (the toast that pops up during a run and the list),
with the toast strip and the list cell."""
import math

import vxgen
import vxicons
import vxparts
import vxstyle as st

RIMS = {"bronze": vxicons.COIN_METALS["bronze"], "silver": vxicons.COIN_METALS["silver"],
        "gold": vxicons.COIN_METALS["gold"]}


def _label(text):
    return lambda c: st.text(c, text, 64, 66, 34 if len(text) < 4 else 26, fill=st.WHITE, outline=st.INK, width=5)


def _flip(reverse=False):
    def draw(c):
        c.save()
        if reverse:
            c.translate(128, 0)
            c.scale(-1, 1)
        for width, col in ((16, st.INK), (9, st.WHITE)):
            c.new_path()
            c.arc(64, 66, 28, math.radians(-40), math.radians(240))
            st.stroke(c, col, width)
        st.fill_outlined(c, lambda cc: st.polygon(cc, [(78, 26), (100, 48), (70, 54)]), st.WHITE, line=st.INK, width=4)
        c.restore()
    return draw


def _with_number(n, inner):
    def draw(c):
        inner(c)
        st.text(c, n, 92, 96, 26, fill=st.GOLD_LIGHT, outline=st.INK, width=5)
    return draw


def _up(double=False):
    def draw(c):
        for k in range(2 if double else 1):
            dy = -14 * k
            pts = [(64, 30 + dy), (90, 62 + dy), (74, 62 + dy), (74, 96 + dy), (54, 96 + dy), (54, 62 + dy),
                   (38, 62 + dy)]
            st.fill_outlined(c, lambda cc, pts=pts: st.polygon(cc, pts), st.GREEN, width=4)
    return draw


SYMBOLS = {
    "100000": _label("100K"),
    "1000000": _label("1M"),
    "10backflipsin1": _with_number("10", _flip(True)),
    "10flipsin1": _with_number("10", _flip()),
    "backflips": _flip(True),
    "flips": _flip(),
    "credits": lambda c: st.fill_outlined(c, lambda cc: st.star(cc, 64, 66, 34, 15), st.GOLD_LIGHT, width=4),
    "grasshopper": _up(),
    "hiphopper": _up(True),
    "liftoff": _up(True),
    "jungleking": lambda c: st.fill_outlined(c, lambda cc: st.polygon(cc, [(36, 86), (36, 46), (50, 62), (64, 38),
                                                                          (78, 62), (92, 46), (92, 86)]),
                                              st.GOLD, width=4),
    "neonking": lambda c: st.fill_outlined(c, lambda cc: st.star(cc, 64, 66, 34, 15), st.PINK, width=4),
    "levels": lambda c: vxicons.flag(c, 66, 66, 34, st.GREEN),
    "losecarriages": lambda c: vxicons.gear(c, 64, 66, 32),
    "naughtydriver": lambda c: vxicons.cross(c, 64, 66, 36),
    "neckflipin5": _with_number("5", _flip()),
    "neckflips": _with_number("!", _flip()),
    "old-timer": lambda c: (st.fill_outlined(c, lambda cc: st.circle(cc, 64, 66, 32), st.WHITE, width=4),
                            c.move_to(64, 66), c.line_to(64, 44), c.move_to(64, 66), c.line_to(80, 72),
                            st.stroke(c, st.INK, 5)),
    "present": lambda c: (st.fill_outlined(c, lambda cc: st.rounded_rect(cc, 38, 44, 52, 46, 5), st.RED, width=4),
                          c.rectangle(59, 44, 10, 46), c.rectangle(38, 62, 52, 10), c.set_source_rgba(*st.GOLD),
                          c.fill()),
    "pumpkins": lambda c: st.fill_outlined(c, lambda cc: st.ellipse(cc, 64, 70, 32, 26), st.ORANGE, width=4),
    "secretfound": lambda c: vxicons.gem(c, 64, 66, 32),
    "share": lambda c: [st.fill_outlined(c, lambda cc, p=p: st.circle(cc, p[0], p[1], 9), st.WHITE, width=3)
                        for p in ((44, 66), (84, 46), (84, 86))],
    "tankonempty": lambda c: vxicons.canister(c, 64, 68, 26),
    "totaldistance": lambda c: vxicons.flag(c, 66, 66, 34, st.BLUE),
    "treasurehunter": lambda c: vxicons.coin(c, 64, 66, 30, "gold", star=True),
    "trollmaster": lambda c: vxicons.coin(c, 64, 66, 30, "troll", star=True),
    "upgrades": lambda c: vxicons.wrench(c, 64, 68, 32),
    "vehiclemastery": lambda c: vxicons.trophy(c, 64, 64, 34),
    "vehicles": lambda c: vxparts.tire(c, 64, 66, 30),
}


def medal(ctx, w, h, key):
    base, tier = key, None
    for t in RIMS:
        if key.endswith(t):
            base, tier = key[:-len(t)], t
    face, edge, shine = RIMS[tier] if tier else (st.rgb("4f86c6"), st.rgb("1d2b44"), st.rgb("a8d4ff"))
    st.fill_outlined(ctx, lambda c: st.circle(c, 64, 66, 58), st.rgrad(64, 60, 10, 58, [(0, shine), (1, face)]),
                     line=st.darker(edge, 0.3), width=6, shadow=(0, 3, 0.3))
    st.fill_outlined(ctx, lambda c: st.circle(c, 64, 66, 46), st.vgrad(20, 112, [(0, st.rgb("2c4670")),
                                                                                (1, st.rgb("16213a"))]),
                     line=st.darker(edge, 0.2), width=3)
    SYMBOLS[base](ctx)
    st.gloss(ctx, lambda c: st.circle(c, 64, 66, 56), 8, 66, 0.3)


NAMES = sorted(list(SYMBOLS) + [b + t for b in ("levels", "upgrades", "vehicles") for t in RIMS])
vxgen.images([("achievements/" + n, 128, 128, n) for n in NAMES])(medal)


@vxgen.image("achievement_popup_bg", 512, 96, hd=True)
def popup_bg(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, (h - 8) / 2)
    st.fill_outlined(ctx, body, st.vgrad(0, h, [(0, st.rgb("2c4670", 0.95)), (1, st.rgb("16213a", 0.95))]),
                     line=st.GOLD, width=4)
    st.gloss(ctx, body, 4, h / 2, 0.25)


@vxgen.image("achievement_menu_bg", 544, 200)
def menu_cell(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 12, 28)
    st.fill_outlined(ctx, body, st.vgrad(0, h, [(0, st.rgb("3a5c8c")), (1, st.rgb("1e2f4d"))]),
                     line=st.rgb("0c1424"), width=6)
    st.gloss(ctx, body, 6, h * 0.4, 0.2)


if __name__ == "__main__":
    vxgen.run()
