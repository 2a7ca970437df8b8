"""The soft tyres of the dragster and the tractor.

A soft tyre's texture is a disc read by direction: the hub fan samples inside
radius hubFactor / 2 of the texture (0.2 for the dragster, 0.3 for the
tractor) and the tread strip stretches the ring out to 0.5 over the rubber.
Texture u follows the direction's y and v its x, which mirrors the image
about its diagonal: every pattern here is symmetric under that mirror
(concentric rings, and marks at multiples of 22.5 degrees)."""
import math

import vxgen
import vxstyle as st

RUBBER = st.rgb("2b2a30")


def _lugs(ctx, c, r_in, r_out, count, width, colour):
    """Radial blocks centred on multiples of 360 / count degrees."""
    for k in range(count):
        a = 2 * math.pi * k / count
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a)
        ctx.rectangle(r_in, -width / 2, r_out - r_in, width)
        ctx.set_source_rgba(*colour)
        ctx.fill()
        ctx.restore()


def _rubber(ctx, c, r_out, r_in):
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, r_out - 2),
                     st.rgrad(c, c, r_in, r_out, [(0, st.lighter(RUBBER, 0.18)), (0.7, RUBBER),
                                                  (1, st.darker(RUBBER, 0.35))]),
                     line=st.darker(RUBBER, 0.6), width=4)


@vxgen.image("car-dragster-rear-tire", 256, 256)
def dragster_rear_tire(ctx, w, h):
    c = w / 2
    # A wide slick: smooth rubber, a sidewall ring, a polished five-ring rim.
    _rubber(ctx, c, c, c * 0.4)
    st.circle(ctx, c, c, c * 0.78)
    st.stroke(ctx, st.lighter(RUBBER, 0.14), 4)
    st.circle(ctx, c, c, c * 0.9)
    st.stroke(ctx, st.lighter(RUBBER, 0.08), 2)
    # The rim fills the hub disc (radius 0.4 of the half-width).
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.41),
                     st.rgrad(c, c, 0, c * 0.41, [(0, st.WHITE), (0.6, st.STEEL), (1, st.darker(st.STEEL, 0.35))]),
                     line=st.darker(st.STEEL, 0.6), width=3)
    _lugs(ctx, c, c * 0.19, c * 0.36, 16, 5, st.darker(st.STEEL, 0.45))
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.17), st.RED, width=3)
    st.circle(ctx, c, c, c * 0.06)
    ctx.set_source_rgba(*st.darker(st.RED, 0.5))
    ctx.fill()


@vxgen.image("car-tractor-tire", 256, 256)
def tractor_tire(ctx, w, h):
    c = w / 2
    # Deep field lugs all round, a yellow farm rim over the hub.
    _lugs(ctx, c, c * 0.7, c * 0.99, 16, 22, st.darker(RUBBER, 0.25))
    _rubber(ctx, c, c * 0.9, c * 0.5)
    _lugs(ctx, c, c * 0.72, c * 0.86, 16, 10, st.lighter(RUBBER, 0.1))
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.62),
                     st.rgrad(c, c, 0, c * 0.62, [(0, st.GOLD_LIGHT), (0.7, st.GOLD), (1, st.GOLD_DARK)]),
                     line=st.darker(st.GOLD_DARK, 0.4), width=3)
    for k in range(8):
        a = 2 * math.pi * k / 8
        st.circle(ctx, c + math.cos(a) * c * 0.45, c + math.sin(a) * c * 0.45, c * 0.06)
        ctx.set_source_rgba(*st.darker(st.GOLD_DARK, 0.3))
        ctx.fill()
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.3), st.GREY_DARK, width=3)
    st.circle(ctx, c, c, c * 0.12)
    ctx.set_source_rgba(*st.STEEL)
    ctx.fill()


if __name__ == "__main__":
    vxgen.run()
