"""The truck: a three-axle flatbed lorry with a tall cab.

512 x 512 at 73 px/m (7.01 m square), centred on the chassis body and drawn
turned back by 0.025 rad, which the sprite's angle offset turns forward
again. Axles 1.25 m below the centre at x = -2.65, -1.4 and +2.8 m (radius
0.55 m), the tyres in front of the body. The exhaust pipe's open end is at
(135, 217.5) counted from the bottom-left: the smoke leaves there."""
import vxgen
import vxstyle as st
import vxvehicle as vv

PPM = 73
PIPE_END = (135, 512 - 217.5)
AXLES = (-2.65, -1.4, 2.8)


@vxgen.image("car-truck", 512, 512)
def body(ctx, w, h):
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(0.025)
    ctx.translate(-w / 2, -h / 2)
    m = vv.metres(w, h, PPM)
    for x in AXLES:
        vv.bar_m(ctx, m, [(x, -0.45), (x, -1.2)], st.GREY_DARK, 9)
    # Frame rail and the flatbed with its stake sides and a load of crates.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.95, -0.2), 5.9 * PPM, 0.35 * PPM, 6),
                     st.body_grad(m(0, -0.2)[1], m(0, -0.55)[1], st.GREY_DARK), width=4)
    for k, x in enumerate((-2.8, -2.05, -1.3)):
        crate = (x, 0.9 if k != 1 else 0.75)
        st.fill_outlined(ctx, lambda c, p=crate, x=x: st.rounded_rect(c, *m(x, p[1]), 0.7 * PPM,
                                                                      (p[1] - 0.2) * PPM, 4),
                         st.body_grad(m(0, crate[1])[1], m(0, 0.2)[1], st.rgb("c68a4a")), width=3)
    vv.body_m(ctx, m, [(-2.95, 0.35), (0.2, 0.35), (0.2, -0.25), (-2.95, -0.25)], st.RED, r=6)
    for x in (-2.2, -1.45, -0.7):
        vv.bar_m(ctx, m, [(x, 0.3), (x, -0.2)], st.outline_of(st.RED), 3)
    cab = [(0.3, -0.45), (0.28, 1.85), (1.6, 1.88), (2.25, 0.95), (2.95, 0.75), (3.0, -0.45)]
    vv.body_m(ctx, m, cab, st.RED, r=14)
    vv.glass_m(ctx, m, [(0.5, 1.7), (1.5, 1.72), (1.95, 1.0), (0.5, 1.0)], 8)
    vv.stripe(ctx, *m(0.35, 0.3), m(2.95, 0.3)[0], st.WHITE, 8)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(2.8, 0.55), 0.22 * PPM, 0.7 * PPM, 5), st.STEEL, width=3)
    vv.lamp_m(ctx, m, 2.9, 0.62, 8)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(1.0, 0.85), 0.3 * PPM, 0.09 * PPM, 4), st.STEEL, width=2)
    for x in AXLES:
        vv.wheel_arch(ctx, m, x, -1.25, 0.68, PPM, st.GREY_DARK)
    ctx.restore()
    vv.exhaust_tip(ctx, PIPE_END, (PIPE_END[0] + 0.7 * PPM, PIPE_END[1]), 12)


if __name__ == "__main__":
    vxgen.run()
