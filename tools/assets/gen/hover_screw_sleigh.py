"""The special vehicles without driven wheels: the hovercraft, the screw
vehicle and the reindeer sleigh.

Hovercraft: the hull "hovercraft" is 512 x 256 at 90 px/m (5.69 x 2.84 m),
centred on the hull body; the skirt is drawn by the game below its flat
bottom at -0.6 m. The engine mount "hovercraft_engine" is 2 x 2 m at 128
px/m around the mount body, the propeller ring at its top. "propeller" is
one thin blade whose height the game animates."""
import math

import vxgen
import vxstyle as st
import vxvehicle as vv

HOVER_PPM = 90
HOVER_ORANGE = st.rgb("ff7a1f")


@vxgen.image("hovercraft", 512, 256)
def hovercraft(ctx, w, h):
    m = vv.metres(w, h, HOVER_PPM)
    # The hull follows the physics outline; a rubbing strip along its foot.
    hull = [(-2.7, -0.6), (2.0, -0.6), (2.2, -0.2), (1.2, 0.7), (-2.1, -0.1)]
    vv.body_m(ctx, m, hull, HOVER_ORANGE, r=10)
    vv.bar_m(ctx, m, [(-2.6, -0.5), (2.05, -0.5)], st.GREY_DARK, 10)
    # The canopy over the driver's seat: see-through, so the driver shows.
    vv.glass_m(ctx, m, [(-0.55, 0.05), (0.75, 0.55), (1.15, 0.6), (1.55, 0.25), (0.55, -0.25), (-0.55, -0.25)], 8)
    vv.stripe(ctx, *m(-2.3, -0.32), m(1.95, -0.32)[0], st.WHITE, 7)
    vv.lamp_m(ctx, m, 2.02, -0.3, 7)
    # A vent grille on the rear deck in front of the engine.
    for k in range(4):
        x = -1.9 + 0.22 * k
        vv.bar_m(ctx, m, [(x, -0.2), (x + 0.1, 0.0)], st.darker(HOVER_ORANGE, 0.35), 4)


@vxgen.image("hovercraft_engine", 256, 256)
def hovercraft_engine(ctx, w, h):
    m = vv.metres(w, h, 128)
    # A pylon from the deck up to the propeller's hub at (0.8, 0.32).
    vv.body_m(ctx, m, [(-0.55, -0.8), (0.55, -0.8), (0.95, 0.2), (0.65, 0.45), (-0.2, -0.1)], st.GREY_DARK, r=8)
    cx, cy = m(0.8, 0.32)
    r = 0.62 * 128
    # The duct ring around the propeller's disc.
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(0.26, 1.0)
    ctx.arc(0, 0, r, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(*st.STEEL)
    ctx.set_line_width(14)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*st.INK)
    ctx.set_line_width(3)
    ctx.stroke()
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, 12), st.GOLD, width=3)


@vxgen.image("propeller", 16, 128)
def propeller(ctx, w, h):
    # One blade end to end, seen edge-on as the game squeezes it.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 3, 2, w - 6, h - 4, 5),
                     st.lgrad(0, 0, w, 0, [(0, st.GREY_DARK), (0.5, st.STEEL), (1, st.GREY_DARK)]), width=2)


if __name__ == "__main__":
    vxgen.run()
