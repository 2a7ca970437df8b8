"""The diesel truck: a big four-by-four pick-up with a chrome side stack.

512 x 256 at 93 px/m (5.51 m x 2.75 m), centred on the chassis body; the
axles lie 1.25 m below the centre at x = -/+1.75 m (radius 0.65 m), the
tyres in front of the body. The stack's open end is at (87, 110) counted
from the bottom-left: the smoke leaves there."""
import vxgen
import vxstyle as st
import vxvehicle as vv

PPM = 93
STACK = (87, 256 - 110)


@vxgen.image("car-pickup", 512, 256)
def body(ctx, w, h):
    m = vv.metres(w, h, PPM)
    for x in (-1.75, 1.75):
        vv.bar_m(ctx, m, [(x, -0.45), (x, -1.2)], st.GREY_DARK, 10)
    shell = [(-2.25, -0.6), (-2.28, 0.22), (-0.5, 0.22), (-0.42, 1.18), (0.72, 1.2), (1.3, 0.42), (2.22, 0.3),
             (2.34, 0.0), (2.3, -0.6)]
    vv.body_m(ctx, m, shell, st.rgb("d9a21c"), r=12)
    vv.glass_m(ctx, m, [(-0.3, 1.06), (0.62, 1.08), (1.12, 0.44), (-0.3, 0.44)], 8)
    vv.bar_m(ctx, m, [(-0.5, 0.22), (-0.5, -0.5)], st.outline_of(st.rgb("d9a21c")), 3)
    for x in (-1.75, 1.75):
        vv.wheel_arch(ctx, m, x, -1.25, 0.82, PPM, st.GREY_DARK)
    vv.stripe(ctx, *m(-2.2, -0.05), m(2.25, -0.05)[0], st.darker(st.rgb("d9a21c"), 0.45), 9)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(0.35, 0.3), 0.3 * PPM, 0.09 * PPM, 4), st.STEEL, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(2.15, -0.3), 0.3 * PPM, 0.28 * PPM, 6), st.STEEL,
                     width=3)
    vv.lamp_m(ctx, m, 2.2, 0.14, 8)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.32, 0.12), 10, 20, 3), st.RED, width=2)
    # Roof lights.
    for x in (-0.2, 0.1, 0.4):
        vv.lamp_m(ctx, m, x, 1.27, 6, st.ORANGE)
    vv.exhaust_tip(ctx, STACK, (STACK[0], m(0, -0.62)[1]), 12)


if __name__ == "__main__":
    vxgen.run()
