"""The race car: a long, low open-wheeler with a rear wing.

512 x 256 at 90 px/m (5.69 m x 2.84 m), centred on the chassis body; the
axles lie 0.6 m below the centre at x = -1.45 m (rear, radius 0.625 m) and
+1.45 m (front, radius 0.5 m). The tyres are drawn in front of the body."""
import vxgen
import vxstyle as st
import vxvehicle as vv

PPM = 90


@vxgen.image("car-racecar", 512, 256)
def body(ctx, w, h):
    m = vv.metres(w, h, PPM)
    # Rear wing on its post, suspension arms to the axles.
    vv.bar_m(ctx, m, [(-1.75, 0.1), (-1.7, 0.55)], st.GREY_DARK, 9)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.2, 0.78), 0.8 * PPM, 0.2 * PPM, 6),
                     st.body_grad(m(0, 0.78)[1], m(0, 0.58)[1], st.GREY_DARK), width=4)
    for x, y in ((-1.45, -0.6), (1.45, -0.6)):
        vv.bar_m(ctx, m, [(x - 0.5 if x < 0 else x - 0.6, -0.2), (x, y)], st.GREY_DARK, 6)
        vv.bar_m(ctx, m, [(x + 0.4 if x < 0 else x - 0.2, -0.25), (x, y)], st.GREY_DARK, 6)
    # The cockpit opening: the driver sits in it, the tub covers his legs.
    shell = [(-2.0, -0.45), (-2.0, 0.2), (-1.2, 0.25), (-0.35, 0.18), (-0.2, 0.0), (0.55, 0.0), (0.75, 0.12),
             (1.1, -0.02), (1.95, -0.25), (1.98, -0.42), (1.6, -0.48)]
    vv.body_m(ctx, m, shell, st.RED, r=10)
    vv.stripe(ctx, *m(-1.9, -0.2), m(1.8, -0.2)[0], st.WHITE, 7)
    # Roll hoop behind the driver, the number, the side pod intake.
    vv.bar_m(ctx, m, [(-0.28, 0.15), (-0.3, 0.42), (-0.08, 0.42), (-0.05, 0.05)], st.GREY_DARK, 6)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(0.25, -0.27), 0.16 * PPM), st.WHITE, width=3)
    st.text(ctx, "7", *m(0.25, -0.27), 20, fill=st.INK, outline=st.WHITE, width=1)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.3, 0.05), 0.55 * PPM, 0.18 * PPM, 6), st.INK, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(1.85, -0.36), 0.22 * PPM, 0.12 * PPM, 4),
                     st.GREY_DARK, width=2)


if __name__ == "__main__":
    vxgen.run()
