"""The pieces a roof-top building is put together from: the wall that
repeats across and down, its corner pilasters, the roof slab the road runs
on with its end caps, and the kicker ramp and chimney that stand on roofs.
The tiled pieces are power-of-two sizes and tile seamlessly."""
import numpy as np

import vxgen
import vxstyle as st
import vxtex

# (wall, trim, seed, lit share) of the two facades the stages name.
FACADES = {
    "building-01": (st.rgb("a05a48"), st.rgb("5a3a3a"), 851, 0.4),
    "building-02": (st.rgb("7a8aa0"), st.rgb("4a5060"), 852, 0.3),
}


def _wall(ctx, w, h, key):
    """Brick courses and a 4 x 4 window grid; both wrap at the edges."""
    wall, trim, seed, lit = FACADES[key]
    rng = np.random.default_rng(seed)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*wall)
    ctx.fill()
    for y in range(0, h, 16):
        ctx.rectangle(0, y, w, 1.5)
        ctx.set_source_rgba(*st.alpha(st.darker(wall, 0.3), 0.5))
        ctx.fill()
        shift = 16 if (y // 16) % 2 else 0
        for x in range(shift, w + 32, 32):
            ctx.rectangle(x % w, y, 1.5, 16)
            ctx.fill()
    for row in range(4):
        for col in range(4):
            wx, wy = col * 64 + 16, row * 64 + 12
            on = rng.uniform() < lit
            glass = st.rgb("ffe9a0") if on else st.rgb("3a4660")
            # Sill and lintel first, so the frame sits on them.
            ctx.rectangle(wx - 4, wy + 40, 40, 5)
            ctx.set_source_rgba(*st.lighter(wall, 0.3))
            ctx.fill()
            ctx.rectangle(wx - 3, wy - 5, 38, 5)
            ctx.set_source_rgba(*trim)
            ctx.fill()
            st.fill_outlined(ctx, lambda c, wx=wx, wy=wy: c.rectangle(wx, wy, 32, 40),
                             st.vgrad(wy, wy + 40, [(0, st.lighter(glass, 0.2)), (1, glass)]),
                             line=st.darker(wall, 0.5), width=2)
            ctx.rectangle(wx + 15, wy, 2, 40)
            ctx.rectangle(wx, wy + 18, 32, 2)
            ctx.set_source_rgba(*st.darker(wall, 0.5))
            ctx.fill()


def _edge(ctx, w, h, key):
    """A pilaster down the building's side, lit on the left."""
    wall, trim, _, _ = FACADES[key]
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.lgrad(0, 0, w, 0, [(0, st.lighter(trim, 0.25)), (0.6, trim), (1, st.darker(trim, 0.35))]))
    ctx.fill()
    for y in range(0, h, 32):
        ctx.rectangle(0, y, w, 2)
        ctx.set_source_rgba(*st.alpha(st.darker(trim, 0.5), 0.6))
        ctx.fill()


def _roof(ctx, w, h, key):
    """The roof slab's face: a pale coping the wheels run on, a parapet band
    with drain slots, and the cornice's shadow falling onto the wall."""
    wall, trim, _, _ = FACADES[key]
    coping = st.rgb("c8c0b4")
    ctx.rectangle(0, 0, w, 14)
    ctx.set_source(st.vgrad(0, 14, [(0, st.lighter(coping, 0.3)), (1, coping)]))
    ctx.fill()
    ctx.rectangle(0, 14, w, 3)
    ctx.set_source_rgba(*st.darker(coping, 0.45))
    ctx.fill()
    ctx.rectangle(0, 17, w, 83)
    ctx.set_source(st.vgrad(17, 100, [(0, st.lighter(trim, 0.15)), (1, st.darker(trim, 0.2))]))
    ctx.fill()
    for x in range(16, w, 64):
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, x, 44, 32, 22, 5), st.darker(trim, 0.45),
                         line=st.darker(trim, 0.6), width=2)
    ctx.rectangle(0, 100, w, 10)
    ctx.set_source_rgba(*st.lighter(trim, 0.3))
    ctx.fill()
    ctx.rectangle(0, 110, w, 18)
    ctx.set_source(st.vgrad(110, 128, [(0, st.darker(wall, 0.45)), (1, st.alpha(st.darker(wall, 0.2), 0.0))]))
    ctx.fill()


def _roof_edge(ctx, w, h, key):
    """The slab's left end cap; the right one is the same picture flipped."""
    _, trim, _, _ = FACADES[key]
    cap = [(84, 89), (124, 124), (124, 2), (99, 2)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, cap),
                     st.lgrad(84, 0, 124, 0, [(0, st.darker(trim, 0.2)), (1, st.lighter(trim, 0.2))]), width=3)
    ctx.rectangle(99, 2, 25, 12)
    ctx.set_source_rgba(*st.rgb("d8d0c4"))
    ctx.fill()


for stem in FACADES:
    vxgen.images([(stem + "-body", 256, 256, stem)])(_wall)
    vxgen.images([(stem + "-edge", 32, 256, stem)])(_edge)
    vxgen.images([(stem + "-roof", 256, 128, stem)])(_roof)
    vxgen.images([(stem + "-roof-edge", 128, 128, stem)])(_roof_edge)


@vxgen.image("building-ramp", 256, 128)
def ramp(ctx, w, h):
    """A plank kicker rising to the right on steel legs, flat at the top."""
    wood = st.rgb("b07a44")
    for x in (60, 120, 180, 240):
        top = 124 - (x - 3) * 121 / 170 if x < 173 else 3
        ctx.rectangle(x - 4, max(top, 3), 8, 124 - max(top, 3))
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()
    deck = [(3, 124), (173, 3), (253, 3), (253, 16), (176, 16), (14, 124)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, deck), st.body_grad(3, 124, wood), width=3)
    for k in range(1, 9):
        t = k / 9
        x, y = 3 + t * 170, 124 - t * 121
        ctx.move_to(x, y)
        ctx.line_to(x + 10, y + 2)
        st.stroke(ctx, st.darker(wood, 0.4), 2)
    ctx.move_to(3, 124)
    ctx.line_to(253, 124)
    st.stroke(ctx, st.GREY_DARK, 5)


@vxgen.image("building-chimney", 128, 128)
def chimney(ctx, w, h):
    """A squat brick chimney with a stone cap; smoke leaves just above it."""
    brick = st.rgb("a8523c")
    st.fill_outlined(ctx, lambda c: c.rectangle(22, 40, 84, 62), st.lgrad(22, 0, 106, 0, [
        (0, st.lighter(brick, 0.2)), (0.6, brick), (1, st.darker(brick, 0.3))]), width=3)
    for row, y in enumerate(range(48, 100, 10)):
        ctx.move_to(24, y)
        ctx.line_to(104, y)
        for x in range(30 + (row % 2) * 10, 104, 20):
            ctx.move_to(x, y - 10)
            ctx.line_to(x, y)
        st.stroke(ctx, st.alpha(st.darker(brick, 0.45), 0.7), 1.5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 14, 28, 100, 14, 3), st.body_grad(28, 42, st.rgb("b8b0a4")),
                     width=3)
    st.fill_outlined(ctx, lambda c: c.rectangle(40, 20, 48, 8), st.GREY_DARK, width=2)


if __name__ == "__main__":
    vxgen.run()
