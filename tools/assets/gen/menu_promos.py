"""Menu extras: the vehicle list's promotion cards (a poster for the next
game, and its race variant) and the booster button with its focus ring."""
import math

import vxgen
import vxstyle as st
import vxvehicle as vv

CARD_W, CARD_H = 512, 256  # the vehicle list's card size
NIGHT = st.rgb("1c2450")
# The posters show the driven vehicles as they are driven.
vv.use_run_poses()
DUSK = st.rgb("7a3a8c")


def _badge_two(ctx, cx, cy, r):
    """A gold burst with a big 2: the sequel's mark."""
    st.fill_outlined(ctx, lambda c: st.star(c, cx, cy, r, r * 0.78, 14), st.body_grad(cy - r, cy + r, st.GOLD),
                     line=st.GOLD_DARK, width=4, shadow=(0, 4, 0.35))
    st.text(ctx, "2", cx, cy + 2, r * 1.15, fill=st.WHITE, outline=st.RED_DARK, width=r * 0.16)


def _poster(ctx, w, h, draw_scene):
    frame = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, 24)
    ctx.save()
    frame(ctx)
    ctx.clip()
    ctx.set_source(st.vgrad(0, h, [(0, NIGHT), (0.65, DUSK), (1, st.rgb("ff8a4a"))]))
    ctx.paint()
    # Speed streaks behind the vehicles.
    for k in range(9):
        y = 40 + k * 20
        ctx.move_to(-10, y)
        ctx.line_to(w * (0.35 + 0.07 * (k % 4)), y)
        st.stroke(ctx, st.alpha(st.WHITE, 0.10 + 0.04 * (k % 3)), 5 + 2 * (k % 2))
    ctx.move_to(0, h)
    for x in range(0, w + 1, 16):
        ctx.line_to(x, vv.GROUND + 6 + 5 * math.sin(x / 40.0))
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(st.vgrad(vv.GROUND, h, [(0, st.rgb("3a2a4a")), (1, st.rgb("161226"))]))
    ctx.fill()
    draw_scene(ctx)
    ctx.restore()
    _badge_two(ctx, w - 70, 66, 50)
    frame(ctx)
    st.stroke(ctx, st.rgb("1d2b44"), 6)


def _vehicle(ctx, key, x, y, scale):
    ctx.save()
    ctx.translate(x, y)
    ctx.scale(scale, scale)
    vv.RECIPES[key](ctx)
    ctx.restore()


@vxgen.image("car-icon-vtx2-1", CARD_W, CARD_H)
def promo_poster(ctx, w, h):
    _poster(ctx, w, h, lambda c: _vehicle(c, "rallycar", 10, 20, 0.82))


@vxgen.image("car-icon-vtx2-2", CARD_W, CARD_H)
def promo_race(ctx, w, h):
    """The race variant: two vehicles side by side under a chequered banner."""
    def scene(c):
        _vehicle(c, "monster", 176, 100, 0.52)
        _vehicle(c, "racecar", 4, 106, 0.58)
        # Chequered banner across the top left.
        for i in range(12):
            for j in range(2):
                c.rectangle(24 + i * 18, 16 + j * 14, 18, 14)
                c.set_source_rgba(*(st.WHITE if (i + j) % 2 else st.INK))
                c.fill()
        c.rectangle(24, 16, 216, 28)
        st.stroke(c, st.INK, 3)
    _poster(ctx, w, h, scene)


def _bottle(ctx, cx, cy, s):
    """A nitro bottle, s = half height."""
    body = lambda c: st.rounded_rect(c, cx - s * 0.42, cy - s * 0.62, s * 0.84, s * 1.6, s * 0.36)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - s * 0.18, cy - s * 0.95, s * 0.36, s * 0.4, s * 0.08),
                     st.body_grad(cy - s, cy - s * 0.55, st.STEEL), width=s * 0.06)
    st.fill_outlined(ctx, body, st.lgrad(cx - s * 0.42, 0, cx + s * 0.42, 0,
                                         [(0, st.lighter(st.BLUE, 0.35)), (0.55, st.BLUE), (1, st.BLUE_DARK)]),
                     width=s * 0.08, shadow=(0, s * 0.05, 0.3))
    flame = [(cx, cy - s * 0.35), (cx + s * 0.26, cy + s * 0.15), (cx + s * 0.08, cy + s * 0.15),
             (cx + s * 0.14, cy + s * 0.62), (cx - s * 0.26, cy + s * 0.02), (cx - s * 0.06, cy + s * 0.02),
             (cx - s * 0.14, cy - s * 0.35)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, flame), st.body_grad(cy - s * 0.35, cy + s * 0.62, st.GOLD),
                     line=st.GOLD_DARK, width=s * 0.05)
    st.gloss(ctx, body, cy - s * 0.62, cy, 0.45)


# The booster count is written over the lower right quarter, so the bottle
# leans to the upper left.
@vxgen.image("boost-icon", 128, 128, hd=True)
def boost_icon(ctx, w, h):
    disc = lambda c: st.circle(c, 64, 62, 56)
    st.fill_outlined(ctx, disc, st.body_grad(6, 118, st.GREY_DARK), width=5, shadow=(0, 4, 0.3))
    st.gloss(ctx, disc, 6, 62, 0.35)
    ctx.save()
    ctx.translate(52, 56)
    ctx.rotate(-0.35)
    _bottle(ctx, 0, 0, 40)
    ctx.restore()


@vxgen.image("boost-icon-focus", 128, 128, hd=True)
def boost_icon_focus(ctx, w, h):
    for width, a in ((14, 0.25), (9, 0.5), (5, 1.0)):
        st.circle(ctx, 64, 62, 56)
        st.stroke(ctx, st.alpha(st.GOLD_LIGHT, a), width)


if __name__ == "__main__":
    vxgen.run()
