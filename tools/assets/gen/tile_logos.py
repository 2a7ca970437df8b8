"""Live-tile logos: the game's logo (the golden word over its orange speed
swoosh) on the sky of the menus, at the three tile sizes."""
import vxgen
import vxstyle as st


def _tile(ctx, w, h):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.SKY_TOP), (1, st.SKY_HORIZON)]))
    ctx.fill()
    # A strip of grass and road along the bottom, as under the menus.
    ctx.rectangle(0, h * 0.82, w, h * 0.18)
    ctx.set_source(st.vgrad(h * 0.82, h, [(0, st.LEAF), (1, st.GREEN_DARK)]))
    ctx.fill()
    # The word fills most of the width; on square tiles it sits a little high.
    size = min(w / 6.4, h * 0.36)
    cx, cy = w / 2, h * (0.46 if w > h else 0.42)
    for k in range(3):
        ctx.move_to(w * 0.1, cy + size * (0.45 + k * 0.16))
        ctx.line_to(w * 0.9 - k * w * 0.08, cy + size * (0.45 + k * 0.16))
        st.stroke(ctx, st.alpha(st.ORANGE, 0.9 - k * 0.25), size * 0.09)
    fill = st.vgrad(cy - size / 2, cy + size / 2, [(0, st.GOLD_LIGHT), (0.5, st.GOLD), (1, st.ORANGE)])
    st.text(ctx, "VELTRAX", cx + size * 0.04, cy + size * 0.06, size, fill=(0, 0, 0, 0.35), outline=None)
    st.text(ctx, "VELTRAX", cx, cy, size, fill=fill, outline=st.rgb("3a1606"), width=size * 0.14)


@vxgen.image("assets/Square150x150Logo", 150, 150)
def square150(ctx, w, h):
    _tile(ctx, w, h)


@vxgen.image("assets/Wide310x150Logo", 310, 150)
def wide310(ctx, w, h):
    _tile(ctx, w, h)


@vxgen.image("assets/Square310x310Logo", 310, 310)
def square310(ctx, w, h):
    _tile(ctx, w, h)


if __name__ == "__main__":
    vxgen.run()
