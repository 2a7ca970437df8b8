"""CountrySide: ground, grass surface, sky, bridge plank and car mud."""
import math

import numpy as np

import vxgen
import vxstyle as st
import vxterrain


vxterrain.ground("terrain-ground", 101, ("5e3b1f", "7d5230", "936238", "a8774a"),
                 ["8d8478", "a39a8c", "6f665c", "b48a5c"], streak="4a2e16")


@vxgen.image("terrain-surface", 512, 128, hd=True)
def terrain_surface(ctx, w, h):
    """Grass strip: blades above the ground line, turf fading into the soil."""
    vxterrain.grass(ctx, w, h, 201, ["4fae2f", "6fcf45", "3c9a28", "85dd57"], "5fbf3a", "6d4a28")


@vxgen.image("sky-bg", 512, 512)
def sky_bg(ctx, w, h):
    """Day sky: deep blue to a pale horizon. The run draws it as a gradient
    layer, about one repeat per screen point across, so every row is one
    colour: any detail along x would turn into streaks."""
    vxterrain.sky(ctx, w, h, "2f86dc", "7cc3f5", "e6f7ff", 301, clouds=0)


@vxgen.image("BridgeWoodBlock", 128, 64, hd=True)
def bridge_block(ctx, w, h):
    plank = lambda c: st.rounded_rect(c, 2, 16, 124, 32, 6)
    st.fill_outlined(ctx, plank, st.body_grad(16, 48, st.rgb("b5793f")), line=st.rgb("4a2a12"), width=3)
    ctx.save()
    plank(ctx)
    ctx.clip()
    for y, a in ((24, 0.35), (33, 0.25), (41, 0.3)):
        ctx.move_to(4, y)
        ctx.curve_to(40, y - 3, 80, y + 3, 124, y - 1)
        st.stroke(ctx, st.alpha(st.rgb("6b3f1c"), a), 2)
    ctx.restore()
    for x in (14, 114):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, 32, 4), st.GREY, width=1.5)


def _splat(ctx, cx, cy, r, seed):
    rng = np.random.default_rng(seed)
    mud = st.rgb("6b4a2a")
    ctx.new_path()
    pts = []
    for k in range(14):
        a = 2 * math.pi * k / 14
        rr = r * rng.uniform(0.55, 1.0)
        pts.append((cx + math.cos(a) * rr, cy + math.sin(a) * rr))
    st.polygon(ctx, pts)
    ctx.set_source_rgba(*st.alpha(mud, 0.9))
    ctx.set_line_join(st.ROUND_JOIN)
    ctx.set_line_width(r * 0.3)
    ctx.stroke_preserve()
    ctx.fill()
    for _ in range(5):
        a = rng.uniform(0, 2 * math.pi)
        d = r * rng.uniform(1.1, 1.5)
        st.circle(ctx, cx + math.cos(a) * d, cy + math.sin(a) * d, r * rng.uniform(0.1, 0.22))
        ctx.set_source_rgba(*st.alpha(mud, 0.85))
        ctx.fill()


for _k in range(1, 10):
    @vxgen.image("dirt-car-%02d" % _k, 48, 48)
    def _dirt(ctx, w, h, seed=_k):
        _splat(ctx, 24, 24, 13 + (seed % 3) * 1.5, 400 + seed)


if __name__ == "__main__":
    vxgen.run()
