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
    st.stroke(ctx, st.INK, 6, cap=st.BUTT)
    ctx.move_to(9, 1)
    ctx.line_to(9, 51)
    st.stroke(ctx, st.GREY, 2, cap=st.BUTT)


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


# Seasonal drivers (remote switches): Santa and the vampire. The torsos keep
# the code's drawing offsets: Santa (29, -9), the vampire (14, 12).

def _santa_hat(ctx, cx, cy, r):
    hat = lambda c: (c.move_to(cx - r * 1.05, cy - r * 0.3), c.curve_to(cx - r * 0.9, cy - r * 1.2,
                     cx + r * 0.6, cy - r * 1.35, cx + r * 1.0, cy - r * 0.45), c.close_path())
    st.fill_outlined(ctx, hat, st.body_grad(cy - r * 1.3, cy - r * 0.3, st.RED), width=r * 0.08)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - r * 1.15, cy - r * 0.5, r * 2.25, r * 0.36, r * 0.18),
                     st.WHITE, line=st.GREY, width=r * 0.06)


@vxgen.image("driver-head-santa", 128, 128)
def head_santa(ctx, w, h):
    vxparts.driver_head(ctx, 64, 64, 42, helmet=None)
    _santa_hat(ctx, 64, 64, 42)


@vxgen.image("driver-body-santa", 128, 128)
def body_santa(ctx, w, h):
    vxparts.driver_torso(ctx, 35, 57, 40, suit=st.RED, glove=st.rgb("2b2a30"))
    ctx.move_to(35, 20)
    ctx.line_to(35, 100)
    st.stroke(ctx, st.WHITE, 8, cap=st.BUTT)


@vxgen.image("driver-head-vampire", 128, 128)
def head_vampire(ctx, w, h):
    vxparts.driver_head(ctx, 64, 64, 42, helmet=st.rgb("1d1a2b"), visor=st.RED, skin=st.rgb("d9e4d0"))


@vxgen.image("driver-body-vampire", 128, 128)
def body_vampire(ctx, w, h):
    vxparts.driver_torso(ctx, 50, 76, 40, suit=st.rgb("2b2a30"), glove=st.WHITE)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(28, 40), (50, 54), (72, 40), (72, 28), (28, 28)]), st.RED_DARK,
                     width=3)


@vxgen.image("driver-hat-extension-part2", 64, 64)
def hat_part2(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(20, 2), (44, 2), (38, 62), (26, 62)]),
                     st.body_grad(0, 64, st.RED), width=3)


@vxgen.image("driver-hat-extension-part1", 64, 64)
def hat_part1(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(26, 2), (38, 2), (34, 44), (30, 44)]),
                     st.body_grad(0, 64, st.RED), width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, 50, 11), st.WHITE, line=st.GREY, width=2)


for _part, _width in (("driver-beard-part1", 22), ("driver-beard-part2", 15)):
    @vxgen.image(_part, 64, 64)
    def _beard(ctx, w, h, width=_width):
        beard = lambda c: (c.move_to(32 - width, 0), c.curve_to(32 - width, 40, 32 - width * 0.3, 60, 32, 62),
                           c.curve_to(32 + width * 0.3, 60, 32 + width, 40, 32 + width, 0), c.close_path())
        st.fill_outlined(ctx, beard, st.vgrad(0, 64, [(0, st.WHITE), (1, st.rgb("dde6ee"))]), line=st.GREY, width=3)


if __name__ == "__main__":
    vxgen.run()
