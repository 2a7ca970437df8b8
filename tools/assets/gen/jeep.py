"""The Jeep, its wheels, the driver and the antenna.

The images are drawn at the canvases the vehicle code assumes: the body
512 x 256 (3.657 m at 140 px/m), the tyre and the driver parts 128 x 128 (the
driver's torso is drawn left of centre because the code shifts it 37 px
forward; the head lamp is placed at (81, 106) on the head)."""
import vxgen
import vxparts
import vxstyle as st


@vxgen.image("Car", 512, 256)
def car(ctx, w, h):
    vxparts.jeep_body(ctx)


@vxgen.image("car-christmas", 512, 256)
def car_christmas(ctx, w, h):
    vxparts.jeep_body(ctx, body=st.rgb("2e9e4a"), trim=st.rgb("b3262b"), snow=True)


@vxgen.image("Tire", 128, 128)
def tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62)


@vxgen.image("driver-head", 128, 128)
def head(ctx, w, h):
    vxparts.driver_head(ctx, 64, 64, 42)


@vxgen.image("driver-body", 128, 128)
def body(ctx, w, h):
    # Torso centre at (27, 55): the sprite is drawn 37 px right, 9 px down.
    vxparts.driver_torso(ctx, 27, 57, 40)


@vxgen.image("antenna", 20, 52)
def antenna(ctx, w, h):
    ctx.move_to(10, 1)
    ctx.line_to(10, 51)
    st.stroke(ctx, st.INK, 6, cap=0)
    ctx.move_to(9, 1)
    ctx.line_to(9, 51)
    st.stroke(ctx, st.GREY, 2, cap=0)


@vxgen.image("driver-head-lamp", 32, 24)
def head_lamp(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 4, 22, 16, 5), st.body_grad(4, 20, st.GREY_DARK), width=2)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 25, 12, 5, 8),
                     st.rgrad(25, 12, 0, 8, [(0, st.WHITE), (1, st.GOLD_LIGHT)]), line=st.INK, width=2)


@vxgen.image("driver-head-lamp-light", 128, 64)
def head_lamp_light(ctx, w, h):
    ctx.move_to(0, 32)
    ctx.line_to(128, 0)
    ctx.line_to(128, 64)
    ctx.close_path()
    ctx.set_source(st.lgrad(0, 0, 128, 0, [(0, (1, 0.97, 0.8, 0.8)), (1, (1, 0.97, 0.8, 0.0))]))
    ctx.fill()


if __name__ == "__main__":
    vxgen.run()
