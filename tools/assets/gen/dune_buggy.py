"""The dune buggy: a tube-frame buggy with a sand tub, fat sand tyres and a
flag on a whip antenna.

The body is 512 x 256 at 100 px/m (5.12 m x 2.56 m), centred on the chassis
body; the axles lie 0.65 m below the centre at x = -1.6 m (rear, radius
0.625 m) and +1.6 m (front, radius 0.5 m), the tyres in front of the body.
The flag replaces the antenna's top link: its sprite is 0.5 m x 1 m centred
on that link, so the link's tip is 22 px above the canvas centre."""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

PPM = 100


@vxgen.image("car-dune-buggy", 512, 256)
def body(ctx, w, h):
    m = vv.metres(w, h, PPM)
    for x, y in ((-1.6, -0.65), (1.6, -0.65)):
        vv.bar_m(ctx, m, [(x + (0.55 if x < 0 else -0.55), -0.2), (x, y)], st.GREY_DARK, 7)
        vv.bar_m(ctx, m, [(x + (0.45 if x < 0 else -0.4), -0.4), (x, y)], st.GREY_DARK, 6)
    # Engine block and air filter behind the seat.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.85, 0.3), 0.7 * PPM, 0.55 * PPM, 8),
                     st.body_grad(m(0, 0.3)[1], m(0, -0.25)[1], st.STEEL), width=4)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-1.5, 0.42), 0.16 * PPM), st.RED, width=3)
    tub = [(-1.2, -0.45), (-1.25, 0.1), (0.35, 0.1), (1.2, -0.05), (1.85, -0.25), (1.8, -0.45)]
    vv.body_m(ctx, m, tub, st.ORANGE, r=10)
    vv.stripe(ctx, *m(-1.15, -0.2), m(1.6, -0.2)[0], st.WHITE, 6)
    # Roll cage over the seat: the driver sits inside it.
    vv.bar_m(ctx, m, [(-1.1, 0.05), (-0.8, 0.95), (0.25, 0.95), (0.9, 0.02)], st.GREY_DARK, 8)
    vv.bar_m(ctx, m, [(-0.8, 0.95), (-0.45, 0.05)], st.GREY_DARK, 6)
    vv.bar_m(ctx, m, [(-1.95, 0.0), (-1.2, -0.1)], st.GREY_DARK, 6)
    vv.lamp_m(ctx, m, 1.75, -0.2, 7)
    for x in (0.0, 0.5):
        vv.lamp_m(ctx, m, x, 1.03, 6, st.GOLD)


@vxgen.image("car-dune-buggy-tire", 128, 128)
def tire(ctx, w, h):
    # Sand tyre: fat, with paddles, on a gold rim.
    vxparts.tire(ctx, 64, 64, 62, rim=st.GOLD, rim_accent=st.GREY_DARK, knobs=10)
    for k in range(10):
        a = 2 * math.pi * (k + 0.5) / 10
        ctx.move_to(64 + math.cos(a) * 44, 64 + math.sin(a) * 44)
        ctx.line_to(64 + math.cos(a) * 56, 64 + math.sin(a) * 56)
        st.stroke(ctx, st.rgb("4a4950"), 5)


@vxgen.image("flag", 64, 128)
def flag(ctx, w, h):
    tip, foot = 42, 86
    ctx.move_to(32, tip)
    ctx.line_to(32, foot)
    st.stroke(ctx, st.INK, 6, cap=st.BUTT)
    ctx.move_to(32, tip)
    ctx.line_to(32, foot)
    st.stroke(ctx, st.GREY, 2, cap=st.BUTT)
    # The cloth streams backwards from the tip, a little wavy.
    cloth = lambda c: (c.move_to(31, tip), c.curve_to(20, tip - 5, 10, tip + 7, 1, tip + 2),
                       c.line_to(4, tip + 42), c.curve_to(13, tip + 47, 22, tip + 35, 31, tip + 42), c.close_path())
    st.fill_outlined(ctx, cloth, st.body_grad(tip, tip + 44, st.RED), width=3)
    st.star(ctx, 16, tip + 21, 9, 4)
    ctx.set_source_rgba(*st.GOLD_LIGHT)
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, tip, 4), st.GOLD, width=2)


if __name__ == "__main__":
    vxgen.run()
