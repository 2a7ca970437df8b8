"""Weather of the seasons stage: the snowflake, the autumn leaf, the summer
mote and the spring spark that its sections' emitters scatter over the
road. The leaf, mote and spark are drawn in light greys: the emitters tint
them (leaves from yellow to red-brown, motes in any colour). The sky's
sun, clouds and planet come with the open-country and block-built stages."""
import math

import vxgen
import vxstyle as st


@vxgen.image("particle_snow", 32, 32)
def particle_snow(ctx, w, h):
    """A round flake with a soft blue rim and a six-armed crystal on it."""
    cx, cy = w / 2, h / 2
    st.circle(ctx, cx, cy, 13)
    ctx.set_source(st.rgrad(cx, cy, 0, 13, [(0, st.WHITE), (0.6, st.rgb("f2f9ff")), (1, st.rgb("b8d8f4", 0.0))]))
    ctx.fill()
    for k in range(6):
        a = k * math.pi / 3
        ex, ey = cx + math.cos(a) * 9, cy + math.sin(a) * 9
        ctx.move_to(cx, cy)
        ctx.line_to(ex, ey)
        for side in (-1, 1):  # the little barbs on each arm
            bx, by = cx + math.cos(a) * 6, cy + math.sin(a) * 6
            ctx.move_to(bx, by)
            ctx.line_to(bx + math.cos(a + side * 0.9) * 3, by + math.sin(a + side * 0.9) * 3)
    st.stroke(ctx, st.rgb("9cc4ea"), 1.6)
    st.circle(ctx, cx, cy, 2.5)
    ctx.set_source_rgba(*st.WHITE)
    ctx.fill()


@vxgen.image("leaf1", 32, 32)
def leaf1(ctx, w, h):
    """A pointed leaf on a slant with its stalk and veins, in greys."""
    ctx.save()
    ctx.translate(w / 2, h / 2)
    ctx.rotate(-math.pi / 4)

    def blade(c):
        c.move_to(-12, 0)
        c.curve_to(-6, -9, 6, -9, 13, 0)
        c.curve_to(6, 9, -6, 9, -12, 0)
        c.close_path()
    st.fill_outlined(ctx, blade, st.lgrad(0, -8, 0, 8, [(0, st.WHITE), (1, st.rgb("c4c4c4"))]),
                     line=st.rgb("5a5a5a"), width=1.8)
    ctx.move_to(-15, 0)
    ctx.line_to(10, 0)
    for x in (-5, 1, 6):
        ctx.move_to(x - 3, 0)
        ctx.line_to(x + 1, -4.5)
        ctx.move_to(x - 3, 0)
        ctx.line_to(x + 1, 4.5)
    st.stroke(ctx, st.rgb("8a8a8a"), 1.2)
    ctx.restore()


@vxgen.image("particle_summer", 32, 32)
def particle_summer(ctx, w, h):
    """A glowing mote of pollen: a bright core in a soft halo."""
    cx, cy = w / 2, h / 2
    ctx.set_source(st.rgrad(cx, cy, 0, 15, [(0, (1, 1, 1, 1)), (0.25, (1, 1, 1, 0.9)), (0.6, (1, 1, 1, 0.3)),
                                            (1, (1, 1, 1, 0))]))
    ctx.paint()


@vxgen.image("spark", 32, 32)
def spark(ctx, w, h):
    """A four-pointed twinkle over a round glow."""
    cx, cy = w / 2, h / 2
    ctx.set_source(st.rgrad(cx, cy, 0, 14, [(0, (1, 1, 1, 0.9)), (0.4, (1, 1, 0.9, 0.35)), (1, (1, 1, 0.9, 0))]))
    ctx.paint()
    st.star(ctx, cx, cy, 15, 3.2, n=4)
    ctx.set_source(st.rgrad(cx, cy, 0, 15, [(0, st.WHITE), (0.5, st.rgb("fffbe0")), (1, st.rgb("fff0a0", 0.2))]))
    ctx.fill()


if __name__ == "__main__":
    vxgen.run()
