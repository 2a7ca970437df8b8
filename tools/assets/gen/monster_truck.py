"""The monster truck: a lifted pick-up tub on long struts over its big tyres.

The body is 256 x 128 at 60 px/m (4.27 m x 2.13 m), centred on the chassis
body; the wheel axles lie 1 m below the centre at x = -/+1.45 m."""
import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

PPM = 60
AXLE_X, AXLE_Y, WHEEL_R = 1.45, -1.0, 0.7


@vxgen.image("car-monster", 256, 128)
def body(ctx, w, h):
    m = vv.metres(w, h, PPM)
    for x in (-AXLE_X, AXLE_X):
        vv.bar_m(ctx, m, [(x - 0.15, -0.3), (x, AXLE_Y)], st.GREY_DARK, 7)
        vv.bar_m(ctx, m, [(x + 0.2, -0.3), (x, AXLE_Y)], st.STEEL, 5)
    # Roll bar and windscreen frame behind the tub's top edge.
    vv.bar_m(ctx, m, [(-0.8, 0.1), (-0.72, 0.66), (-0.28, 0.66), (-0.22, 0.1)], st.GREY_DARK, 6)
    vv.bar_m(ctx, m, [(0.38, 0.12), (0.62, 0.6)], st.GREY_DARK, 5)
    tub = [(-1.72, -0.4), (-1.74, 0.14), (0.42, 0.14), (1.42, 0.04), (1.74, -0.1), (1.72, -0.4)]
    vv.body_m(ctx, m, tub, st.GREEN, r=8)
    for x in (-AXLE_X, AXLE_X):
        vv.wheel_arch(ctx, m, x, AXLE_Y, WHEEL_R + 0.12, PPM, st.GREY_DARK)
    vv.hub(ctx, m, -AXLE_X, AXLE_Y, 6)
    vv.hub(ctx, m, AXLE_X, AXLE_Y, 6)
    # Flames on the flank, bumper and lights.
    for k, x in enumerate((-0.4, -0.05, 0.3)):
        flame = [m(x, -0.28), m(x + 0.22, -0.05), m(x + 0.12, -0.28)]
        st.fill_outlined(ctx, lambda c, f=flame: st.polygon(c, f), st.ORANGE if k % 2 else st.GOLD, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(1.6, -0.22), 14, 10, 3), st.GREY_DARK, width=2)
    vv.lamp_m(ctx, m, 1.64, -0.04, 5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.76, 0.06), 5, 9, 2), st.RED, width=2)


@vxgen.image("car-monster-tire", 128, 128)
def tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=st.STEEL, rim_accent=st.RED, knobs=16)


if __name__ == "__main__":
    vxgen.run()
