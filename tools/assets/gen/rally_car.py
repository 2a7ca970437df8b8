"""The rally car: a hatchback in rally livery with a roof scoop and mud flaps.

512 x 256 at 117 px/m (4.38 m x 2.19 m), centred on the chassis body; the
axles lie 0.75 m below the centre at x = -/+1.3 m (radius 0.5 m). The body
covers the tyres, so the arches are cut out; the driver shows through the
side window."""
import vxgen
import vxstyle as st
import vxvehicle as vv

PPM = 117
AXLE_X, AXLE_Y, WHEEL_R = 1.3, -0.75, 0.5


@vxgen.image("car-rallycar", 512, 256)
def body(ctx, w, h):
    m = vv.metres(w, h, PPM)
    shell = [(-1.98, -0.62), (-2.0, 0.12), (-1.6, 1.0), (-0.05, 1.02), (0.55, 0.2), (1.6, 0.06), (1.85, -0.1),
             (1.85, -0.6)]
    vv.body_m(ctx, m, shell, st.BLUE, r=14)
    # Livery: a white band and a gold stripe along the flank.
    ctx.save()
    vv.smooth_polygon(ctx, [m(*p) for p in shell], 14)
    ctx.clip()
    ctx.rectangle(0, m(0, -0.05)[1], w, 0.2 * PPM)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()
    ctx.rectangle(0, m(0, -0.3)[1], w, 0.07 * PPM)
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill()
    ctx.restore()
    vv.smooth_polygon(ctx, [m(*p) for p in shell], 14)
    st.stroke(ctx, st.outline_of(st.BLUE), 5)
    for x in (-AXLE_X, AXLE_X):
        vv.wheel_arch(ctx, m, x, AXLE_Y, WHEEL_R + 0.08, PPM, st.GREY_DARK)
    vv.glass_m(ctx, m, [(-1.48, 0.9), (-0.12, 0.92), (0.4, 0.22), (-1.65, 0.22)], 10)
    vv.bar_m(ctx, m, [(-0.75, 0.92), (-0.77, 0.22)], st.outline_of(st.BLUE), 5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.2, 1.08), 0.6 * PPM, 0.07 * PPM, 5), st.GREY_DARK,
                     width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(-0.35, -0.2), 0.17 * PPM), st.WHITE, width=3)
    st.text(ctx, "16", *m(-0.35, -0.2), 20, fill=st.INK, outline=st.WHITE, width=1)
    vv.lamp_m(ctx, m, 1.72, -0.05, 8)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.02, 0.05), 10, 18, 3), st.RED, width=2)
    # Mud flaps behind each wheel.
    for x in (-AXLE_X - 0.55, AXLE_X - 0.55):
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, *m(x, -0.5), 8, 0.35 * PPM, 3), st.INK, width=1)


if __name__ == "__main__":
    vxgen.run()
