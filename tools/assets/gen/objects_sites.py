"""The construction site and the junkyard: the half-built towers whose roofs
are the road (tiled walls, corner columns, roof railings), tower cranes with
their jibs and lattice masts, girders, pipes, bricks, hooks and ropes; the
junkyard's crawler crane with its magnet and scrap car, the shed and its
barrels, and the wrecks with their loose parts; and the heavy crash the
wreck parts make. Tiled pieces are power-of-two sizes and tile seamlessly."""
import math
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen
import vxstyle as st

STEEL_ORANGE = st.rgb("e8742a")
STEEL_RED = st.rgb("c8462e")
CRANE_YELLOW = st.rgb("f2b51c")
CONCRETE = st.rgb("a9a49a")
RUST = st.rgb("9a5a34")
POLICE_BLUE = st.rgb("2a4a8a")


# ---- construction buildings -------------------------------------------------

# (wall, frame, glass, seed) of the two buildings the stage names.
BUILDINGS = {
    "construction-building1": (CONCRETE, st.rgb("7d786e"), st.rgb("2c3038"), 381),
    "construction-building2": (st.rgb("b8c4cc"), st.rgb("5a6a78"), st.rgb("4a7aa8"), 382),
}


def _bays(ctx, w, h, key):
    """Floors every 64 px and columns every 64 px; the bays are open
    (unfinished) or glazed, and the whole grid wraps at the edges."""
    wall, frame, glass, seed = BUILDINGS[key]
    rng = np.random.default_rng(seed)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source_rgba(*wall)
    ctx.fill()
    for row in range(h // 64):
        for col in range(w // 64):
            x, y = col * 64 + 8, row * 64 + 10
            bay = lambda c, x=x, y=y: c.rectangle(x, y, 48, 44)
            if key.endswith("1") and rng.uniform() < 0.45:
                # An open bay: the dark inside, a prop and a lamp glow.
                st.fill_outlined(ctx, bay, st.vgrad(y, y + 44, [(0, st.darker(glass, 0.3)), (1, glass)]),
                                 line=st.darker(frame, 0.4), width=2)
                ctx.rectangle(x + 20 + rng.integers(-10, 10), y, 3, 44)
                ctx.set_source_rgba(*st.alpha(st.lighter(frame, 0.2), 0.8))
                ctx.fill()
            else:
                lit = rng.uniform() < 0.25
                pane = st.rgb("ffe9a0") if lit else glass
                st.fill_outlined(ctx, bay, st.vgrad(y, y + 44, [(0, st.lighter(pane, 0.3)), (1, pane)]),
                                 line=st.darker(frame, 0.4), width=2)
                ctx.rectangle(x + 23, y, 2, 44)
                ctx.set_source_rgba(*st.darker(frame, 0.2))
                ctx.fill()
    for y in range(0, h, 64):
        # The floor slab's edge and its shadow.
        ctx.rectangle(0, y, w, 6)
        ctx.set_source_rgba(*st.lighter(wall, 0.25))
        ctx.fill()
        ctx.rectangle(0, y + 6, w, 3)
        ctx.set_source_rgba(*st.alpha(st.darker(wall, 0.5), 0.6))
        ctx.fill()
    for x in range(0, w, 64):
        ctx.rectangle(x, 0, 5, h)
        ctx.set_source(st.lgrad(x, 0, x + 5, 0, [(0, st.lighter(frame, 0.3)), (1, frame)]))
        ctx.fill()


def _column(ctx, w, h, key):
    """The corner column, lit on the left, with a joint at every floor."""
    wall, frame, _, _ = BUILDINGS[key]
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.lgrad(0, 0, w, 0, [(0, st.lighter(frame, 0.3)), (0.6, frame), (1, st.darker(frame, 0.4))]))
    ctx.fill()
    for y in range(0, h, 64):
        ctx.rectangle(0, y, w, 3)
        ctx.set_source_rgba(*st.alpha(st.darker(frame, 0.5), 0.7))
        ctx.fill()


def _railing(ctx, w, h, key):
    """Behind the road along the roof: the slab's lip at the bottom, a
    yellow-and-black guard board and a rail on posts."""
    wall, _, _, _ = BUILDINGS[key]
    ctx.rectangle(0, h - 4, w, 4)
    ctx.set_source_rgba(*st.lighter(wall, 0.3))
    ctx.fill()
    for x in range(0, w, 32):
        ctx.rectangle(x + 2, 4, 4, h - 8)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()
    ctx.rectangle(0, 4, w, 4)
    ctx.set_source(st.vgrad(4, 8, [(0, st.lighter(st.GREY, 0.3)), (1, st.GREY_DARK)]))
    ctx.fill()
    ctx.save()
    ctx.rectangle(0, h - 13, w, 8)
    ctx.clip()
    ctx.set_source_rgba(*CRANE_YELLOW)
    ctx.paint()
    for x in range(-16, w + 16, 16):
        st.polygon(ctx, [(x, h - 5), (x + 8, h - 5), (x + 16, h - 13), (x + 8, h - 13)])
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    ctx.restore()


for stem in BUILDINGS:
    vxgen.images([(stem + "-body", 256, 256, stem)])(_bays)
    vxgen.images([(stem + "-edge", 32, 256, stem)])(_column)
    vxgen.images([(stem + "-roof", 256, 32, stem)])(_railing)


@vxgen.image("construction-decoration", 512, 512)
def decoration(ctx, w, h):
    """A scaffold bay hung with a green safety net and a builder's sign."""
    net = st.alpha(st.rgb("3f9a5a"), 0.75)
    ctx.rectangle(24, 24, w - 48, h - 48)
    ctx.set_source_rgba(*net)
    ctx.fill()
    for k in range(0, w, 16):
        ctx.move_to(k, 24)
        ctx.line_to(k + 120, h - 24)
        ctx.move_to(k, h - 24)
        ctx.line_to(k + 120, 24)
    ctx.save()
    ctx.rectangle(24, 24, w - 48, h - 48)
    ctx.clip()
    st.stroke(ctx, st.alpha(st.darker(net, 0.4), 0.5), 1.5)
    ctx.restore()
    for x in (16, w // 2 - 6, w - 28):
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x, 8, 12, h - 16), st.lgrad(x, 0, x + 12, 0, [
            (0, st.lighter(st.GREY, 0.4)), (1, st.GREY_DARK)]), width=2)
    for y in (8, h // 2 - 6, h - 20):
        st.fill_outlined(ctx, lambda c, y=y: c.rectangle(8, y, w - 16, 12), st.vgrad(y, y + 12, [
            (0, st.lighter(st.GREY, 0.4)), (1, st.GREY_DARK)]), width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 120, 300, 272, 120, 10), st.body_grad(300, 420, CRANE_YELLOW),
                     width=4)
    st.text(ctx, "SITE", 256, 340, 44, fill=st.INK, outline=CRANE_YELLOW, width=2)
    for k in range(6):
        x = 140 + k * 40
        st.polygon(ctx, [(x, 396), (x + 20, 396), (x + 32, 380), (x + 12, 380)])
        ctx.set_source_rgba(*st.INK)
        ctx.fill()


@vxgen.image("construction-girder", 128, 64)
def girder(ctx, w, h):
    """An I-beam seen from the side: flanges top and bottom, a web with
    lightening holes; one tile of 2.5 units that repeats along the girder."""
    ctx.rectangle(0, 10, w, 44)
    ctx.set_source(st.vgrad(10, 54, [(0, st.darker(STEEL_ORANGE, 0.15)), (0.5, STEEL_ORANGE),
                                     (1, st.darker(STEEL_ORANGE, 0.35))]))
    ctx.fill()
    for cx in (32, 96):
        st.circle(ctx, cx, 32, 11)
        ctx.set_source_rgba(*st.darker(STEEL_RED, 0.45))
        ctx.fill()
    for y0, y1 in ((0, 12), (52, 64)):
        ctx.rectangle(0, y0, w, y1 - y0)
        ctx.set_source(st.vgrad(y0, y1, [(0, st.lighter(STEEL_RED, 0.35)), (1, st.darker(STEEL_RED, 0.3))]))
        ctx.fill()
    for x in range(8, w, 16):
        for y in (6, 58):
            st.circle(ctx, x, y, 2)
            ctx.set_source_rgba(*st.darker(STEEL_RED, 0.5))
            ctx.fill()
    ctx.rectangle(63, 12, 2, 40)
    ctx.set_source_rgba(*st.alpha(st.darker(STEEL_RED, 0.5), 0.6))
    ctx.fill()


@vxgen.image("construction-pipe", 64, 32)
def pipe(ctx, w, h):
    """A steel pipe seen from the side, stretched along a ramp."""
    ctx.rectangle(0, 4, w, 24)
    ctx.set_source(st.vgrad(4, 28, [(0, st.lighter(st.STEEL, 0.4)), (0.35, st.STEEL), (1, st.GREY_DARK)]))
    ctx.fill()
    ctx.rectangle(0, 3, w, 2)
    ctx.rectangle(0, 27, w, 2)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()


@vxgen.image("brick", 64, 32)
def brick(ctx, w, h):
    """A solid red brick with a mortar rim."""
    base = st.rgb("b5472e")
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, 4), st.body_grad(2, h - 2, base),
                     line=st.darker(base, 0.5), width=3)
    for x in (18, 38):
        st.circle(ctx, x, 16, 3)
        ctx.set_source_rgba(*st.alpha(st.darker(base, 0.5), 0.6))
        ctx.fill()


def _lattice(ctx, x0, y0, x1, y1, depth, colour, bays):
    """A truss between two points: two chords `depth` apart and zig-zag
    bracing, the way tower-crane jibs are drawn."""
    dx, dy = x1 - x0, y1 - y0
    length = math.hypot(dx, dy)
    nx, ny = -dy / length * depth, dx / length * depth
    for ox, oy in ((0, 0), (nx, ny)):
        ctx.move_to(x0 + ox, y0 + oy)
        ctx.line_to(x1 + ox, y1 + oy)
    st.stroke(ctx, st.darker(colour, 0.45), 6)
    for ox, oy in ((0, 0), (nx, ny)):
        ctx.move_to(x0 + ox, y0 + oy)
        ctx.line_to(x1 + ox, y1 + oy)
    st.stroke(ctx, colour, 3.5)
    for k in range(bays):
        t0, t1 = k / bays, (k + 1) / bays
        ax, ay = x0 + dx * t0, y0 + dy * t0
        bx, by = x0 + dx * t1, y0 + dy * t1
        ctx.move_to(ax, ay)
        ctx.line_to(bx + nx, by + ny)
        ctx.line_to(bx, by)
    st.stroke(ctx, st.darker(colour, 0.2), 2.5)


@vxgen.image("crane-tower", 128, 128)
def crane_tower(ctx, w, h):
    """One storey of a tower crane's lattice mast; repeats downward."""
    for x in (22, 102):
        ctx.rectangle(x - 6, 0, 12, h)
        ctx.set_source(st.lgrad(x - 6, 0, x + 6, 0, [(0, st.lighter(CRANE_YELLOW, 0.3)),
                                                     (1, st.darker(CRANE_YELLOW, 0.3))]))
        ctx.fill()
    ctx.move_to(22, 0)
    ctx.line_to(102, 64)
    ctx.line_to(22, 128)
    ctx.move_to(22, 64)
    ctx.line_to(102, 64)
    st.stroke(ctx, st.darker(CRANE_YELLOW, 0.2), 5, cap=st.BUTT)
    ctx.rectangle(16, 0, 92, 4)
    ctx.set_source_rgba(*st.darker(CRANE_YELLOW, 0.45))
    ctx.fill()


@vxgen.image("crane-lifter", 1024, 128)
def crane_lifter(ctx, w, h):
    """The jib reaching from the mast (left) out over the hook, hung from
    the mast's peak by two ties; the hook's trolley rides under it."""
    _lattice(ctx, 40, 120, 1016, 120, -56, CRANE_YELLOW, 24)
    ctx.move_to(98, 4)
    ctx.line_to(560, 66)
    ctx.move_to(98, 4)
    ctx.line_to(900, 66)
    st.stroke(ctx, st.GREY_DARK, 3)
    st.fill_outlined(ctx, lambda c: c.rectangle(1000, 56, 20, 66), st.body_grad(56, 122, STEEL_RED), width=2)
    st.fill_outlined(ctx, lambda c: c.rectangle(438, 112, 24, 12), st.body_grad(112, 124, st.GREY), width=2)


@vxgen.image("crane-center", 512, 256)
def crane_center(ctx, w, h):
    """The head of the crane over its mast (at x 354): the driver's cab
    under the slewing ring, the peak, and the counter-jib to the left with
    its concrete weights."""
    mast = 354
    # Counter-jib at the jib's height.
    _lattice(ctx, 10, 150, mast + 10, 150, -50, CRANE_YELLOW, 8)
    for k in range(3):
        x = 16 + k * 34
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x, 150, 30, 64), st.body_grad(150, 214, CONCRETE), width=3)
    # The peak and its ties.
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(mast - 40, 150), (mast, 4), (mast + 40, 150)]),
                     st.alpha(CRANE_YELLOW, 0.0), line=st.darker(CRANE_YELLOW, 0.3), width=7)
    ctx.move_to(mast, 6)
    ctx.line_to(30, 100)
    st.stroke(ctx, st.GREY_DARK, 3)
    # Slewing ring and cab.
    st.fill_outlined(ctx, lambda c: c.rectangle(mast - 48, 150, 96, 26), st.body_grad(150, 176, st.GREY), width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, mast + 20, 176, 80, 76, 8),
                     st.body_grad(176, 252, CRANE_YELLOW), width=4)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, mast + 50, 186, 42, 36, 5),
                     st.vgrad(186, 222, [(0, st.lighter(st.SKY_HORIZON, 0.2)), (1, st.BLUE)]), width=3)


@vxgen.image("junkyard-crane-hook", 32, 32)
def crane_hook(ctx, w, h):
    """The hook block: a pulley cheek with a bolt."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, 3, 24, 26, 6), st.body_grad(3, 29, CRANE_YELLOW), width=3)
    st.circle(ctx, 16, 14, 4)
    ctx.set_source_rgba(*st.GREY_DARK)
    ctx.fill()


@vxgen.image("junkyard-rope", 16, 32)
def rope(ctx, w, h):
    """A piece of steel cable; stretched along its rope it stays seamless."""
    ctx.rectangle(4, 0, 8, h)
    ctx.set_source(st.lgrad(4, 0, 12, 0, [(0, st.GREY_DARK), (0.4, st.STEEL), (1, st.GREY_DARK)]))
    ctx.fill()
    for y in range(0, h, 6):
        ctx.move_to(4, y)
        ctx.line_to(12, y + 4)
    st.stroke(ctx, st.alpha(st.INK, 0.4), 1)


# ---- junkyard ---------------------------------------------------------------

@vxgen.image("junkyard-crane", 640, 560)
def junkyard_crane(ctx, w, h):
    """A crawler crane: tracks and cab at the bottom centre, the lattice
    boom rising right to its tip over the hook (at x 563, y 80)."""
    base = 560
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 180, base - 56, 280, 52, 24),
                     st.body_grad(base - 56, base - 4, st.GREY_DARK), width=4)
    for x in range(206, 440, 38):
        st.circle(ctx, x, base - 30, 14)
        ctx.set_source_rgba(*st.GREY)
        ctx.fill()
    _lattice(ctx, 330, base - 110, 566, 74, 26, CRANE_YELLOW, 14)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 220, base - 150, 170, 96, 10),
                     st.body_grad(base - 150, base - 54, CRANE_YELLOW), width=4)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 232, base - 140, 60, 46, 6),
                     st.vgrad(base - 140, base - 94, [(0, st.lighter(st.SKY_HORIZON, 0.2)), (1, st.BLUE)]), width=3)
    st.fill_outlined(ctx, lambda c: c.rectangle(160, base - 130, 64, 64), st.body_grad(base - 130, base - 66, st.GREY),
                     width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, 563, 78, 12), st.body_grad(66, 90, st.GREY), width=3)
    ctx.move_to(300, base - 150)
    ctx.line_to(560, 86)
    st.stroke(ctx, st.GREY_DARK, 2.5)


@vxgen.image("junkyard-magnet", 256, 32)
def magnet(ctx, w, h):
    """The lifting magnet's disc seen edge-on, with warning stripes."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 8), st.body_grad(3, h - 3, st.GREY_DARK),
                     width=3)
    ctx.save()
    ctx.rectangle(20, 9, w - 40, 8)
    ctx.clip()
    ctx.set_source_rgba(*CRANE_YELLOW)
    ctx.paint()
    for x in range(0, w, 20):
        st.polygon(ctx, [(x, 17), (x + 10, 17), (x + 18, 9), (x + 8, 9)])
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    ctx.restore()


def _car_shell(ctx, x0, y0, w, h, colour, seed):
    """A flattened, rusted sedan body with its wheels gone."""
    rng = np.random.default_rng(seed)
    body = [(x0, y0 + h * 0.55), (x0 + w * 0.18, y0 + h * 0.5), (x0 + w * 0.3, y0 + h * 0.12),
            (x0 + w * 0.68, y0 + h * 0.1), (x0 + w * 0.82, y0 + h * 0.45), (x0 + w, y0 + h * 0.5),
            (x0 + w, y0 + h * 0.92), (x0, y0 + h * 0.92)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, body), st.body_grad(y0, y0 + h, colour), width=3)
    win = [(x0 + w * 0.34, y0 + h * 0.2), (x0 + w * 0.64, y0 + h * 0.18), (x0 + w * 0.74, y0 + h * 0.45),
           (x0 + w * 0.28, y0 + h * 0.47)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, win), st.alpha(st.GREY_DARK, 0.9), width=2)
    for _ in range(7):
        st.circle(ctx, x0 + rng.uniform(0.05, 0.95) * w, y0 + rng.uniform(0.5, 0.85) * h, rng.uniform(2, 5) * w / 128)
        ctx.set_source_rgba(*st.alpha(RUST, 0.8))
        ctx.fill()
    for fx in (0.2, 0.78):
        st.circle(ctx, x0 + fx * w, y0 + h * 0.92, h * 0.14)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()


@vxgen.image("junkyard-car", 128, 64)
def junkyard_car(ctx, w, h):
    """The scrap car that hangs from the magnet (35 pixels a unit)."""
    _car_shell(ctx, 4, 8, 120, 50, st.rgb("5f8a6a"), 231)


@vxgen.image("junkyard-building", 512, 192)
def junkyard_building(ctx, w, h):
    """A corrugated-iron shed, its flat roof 170 px above the ground line,
    with a hand-painted sign."""
    top = h - 170
    st.fill_outlined(ctx, lambda c: c.rectangle(2, top, w - 4, 170), st.body_grad(top, h, st.rgb("7a8a94")), width=4)
    for x in range(10, w - 4, 12):
        ctx.rectangle(x, top + 4, 4, 166)
        ctx.set_source_rgba(*st.alpha(st.darker(st.rgb("7a8a94"), 0.4), 0.5))
        ctx.fill()
    ctx.rectangle(0, top, w, 10)
    ctx.set_source_rgba(*st.GREY_DARK)
    ctx.fill()
    st.fill_outlined(ctx, lambda c: c.rectangle(300, top + 60, 120, 110), st.body_grad(top + 60, h, RUST), width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 60, top + 40, 180, 50, 6), st.body_grad(top + 40, top + 90,
                                                                                                 st.CREAM), width=3)
    st.text(ctx, "SCRAP", 150, top + 65, 30, fill=st.RED_DARK, outline=st.CREAM, width=2)


@vxgen.image("junkyard-barrel", 64, 128)
def barrel(ctx, w, h):
    """An oil drum; the drum fills the middle of the picture (its body is
    1.1 units of the 1.6 drawn)."""
    y0, y1 = 20, 108
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, y0, w - 8, y1 - y0, 6),
                     st.lgrad(4, 0, w - 4, 0, [(0, st.lighter(st.BLUE, 0.2)), (0.4, st.BLUE),
                                               (1, st.BLUE_DARK)]), width=3)
    for y in (y0 + 22, y1 - 22):
        ctx.rectangle(4, y, w - 8, 4)
        ctx.set_source_rgba(*st.BLUE_DARK)
        ctx.fill()
    st.circle(ctx, 40, y0 + 50, 8)
    ctx.set_source_rgba(*st.alpha(RUST, 0.7))
    ctx.fill()


# ---- wrecks ----------------------------------------------------------------

@vxgen.image("junkyard-car-policecar-chassis", 512, 128)
def police_chassis(ctx, w, h):
    """The police car's lower body without roof and door (65 px a unit,
    centre at 256, 64): sills, flat tyres and a dented bonnet on the right."""
    u = 65.0
    body = [(256 - 3.48 * u, 64 - 0.30 * u), (256 - 2.08 * u, 64 - 0.52 * u), (256 + 3.78 * u, 64 - 0.38 * u),
            (256 + 3.78 * u, 64 + 0.38 * u), (256 - 3.48 * u, 64 + 0.38 * u)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, body), st.body_grad(30, 90, st.WHITE), width=4)
    ctx.rectangle(256 - 3.4 * u, 64 + 0.05 * u, 7.1 * u, 0.22 * u)
    ctx.set_source_rgba(*POLICE_BLUE)
    ctx.fill()
    for fx in (-2.3, 2.5):
        st.fill_outlined(ctx, lambda c, fx=fx: st.ellipse(c, 256 + fx * u, 64 + 0.45 * u, 0.58 * u, 0.45 * u),
                         st.body_grad(70, 122, st.GREY_DARK), width=3)
    for k in range(5):
        st.circle(ctx, 120 + k * 64, 80 - (k % 2) * 10, 4)
        ctx.set_source_rgba(*st.alpha(RUST, 0.8))
        ctx.fill()


@vxgen.image("junkyard-car-policecar-frontdoor", 128, 128)
def police_door(ctx, w, h):
    """The front door (65 px a unit): a window slanting to the right."""
    u = 65.0
    door = [(64 - 0.8 * u, 64 + 0.4 * u), (64 + 0.7 * u, 64 + 0.4 * u), (64 + 0.2 * u, 64 - 0.4 * u),
            (64 - 0.8 * u, 64 - 0.4 * u)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, door), st.body_grad(38, 90, st.WHITE), width=3)
    win = [(64 - 0.7 * u, 64 - 0.05 * u), (64 + 0.35 * u, 64 - 0.05 * u), (64 + 0.12 * u, 64 - 0.32 * u),
           (64 - 0.7 * u, 64 - 0.32 * u)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, win), st.alpha(st.GREY_DARK, 0.85), width=2)
    ctx.rectangle(64 - 0.75 * u, 64 + 0.1 * u, 1.3 * u, 0.15 * u)
    ctx.set_source_rgba(*POLICE_BLUE)
    ctx.fill()


@vxgen.image("junkyard-car-policecar-roof", 512, 128)
def police_roof(ctx, w, h):
    """The cabin's roof and pillars (130 px a unit): a trapezoid with two
    broken side windows."""
    u = 130.0
    shell = [(256 - 2 * u, 64 + 0.3 * u), (256 + 2 * u, 64 + 0.3 * u), (256 + u, 64 - 0.3 * u),
             (256 - u, 64 - 0.3 * u)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, shell), st.body_grad(25, 103, st.WHITE), width=4)
    for a, b in ((-1.75, -0.1), (0.1, 1.7)):
        win = [(256 + a * u, 64 + 0.25 * u), (256 + b * u, 64 + 0.25 * u),
               (256 + min(b, 0.9) * u, 64 - 0.22 * u), (256 + max(a, -0.9) * u, 64 - 0.22 * u)]
        st.fill_outlined(ctx, lambda c, win=win: st.polygon(c, win), st.alpha(st.GREY_DARK, 0.85), width=2)


@vxgen.image("car-policecar-lamp", 64, 64)
def police_lamp(ctx, w, h):
    """The light bar: red and blue halves on a grey foot."""
    st.fill_outlined(ctx, lambda c: c.rectangle(8, 44, 48, 10), st.body_grad(44, 54, st.GREY), width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 8, 16, 24, 28, 6), st.body_grad(16, 44, st.RED), width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 32, 16, 24, 28, 6), st.body_grad(16, 44, st.BLUE), width=3)


@vxgen.image("junkyard-car-tractor", 512, 128)
def wrecked_tractor(ctx, w, h):
    """A tractor left to rust (55 px a unit, centre 256, 64): the big rear
    wheel on the right, the bonnet on the left, the exhaust's stub on top."""
    u = 55.0
    X = lambda x: 256 + x * u
    Y = lambda y: 64 - y * u
    rear = [(X(2.65), Y(1.0)), (X(0.15), Y(1.0)), (X(-0.91), Y(0.55)), (X(0.0), Y(-0.35)), (X(2.44), Y(-0.72))]
    bonnet = [(X(-1.67), Y(0.62)), (X(-2.89), Y(-0.2)), (X(0.0), Y(-0.2)), (X(-1.07), Y(0.62))]
    st.fill_outlined(ctx, lambda c: st.polygon(c, bonnet), st.body_grad(Y(0.7), Y(-0.2), STEEL_RED), width=3)
    st.fill_outlined(ctx, lambda c: st.polygon(c, rear), st.body_grad(Y(1.1), Y(-0.7), STEEL_RED), width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, X(1.6), Y(-0.3), 0.95 * u), st.body_grad(Y(0.6), Y(-1.2),
                                                                                        st.GREY_DARK), width=4)
    st.circle(ctx, X(1.6), Y(-0.3), 0.4 * u)
    ctx.set_source_rgba(*st.alpha(RUST, 0.9))
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.circle(c, X(-2.2), Y(-0.55), 0.5 * u), st.body_grad(Y(0), Y(-1.05),
                                                                                          st.GREY_DARK), width=3)
    for k in range(6):
        st.circle(ctx, X(-2.4 + k * 0.9), Y(0.3 - (k % 3) * 0.15), 3)
        ctx.set_source_rgba(*st.alpha(RUST, 0.9))
        ctx.fill()


# ---- sound -----------------------------------------------------------------

@vxgen.asset("audio/crash03.ogg")
def crash03(out_dir):
    """A heavy panel torn off: a low metal crunch, a clang and a thump,
    built like the other two crashes, lower and longer."""
    n = au.seconds(0.85)
    metal = au.band(au.noise(n, 33), 200, 5000) * au.exp_decay(n, 0.85 / 4)
    t = np.arange(n) / au.RATE
    clang = sum(a * np.sin(2 * np.pi * 240.0 * k * t) for k, a in ((1, 1.0), (2.32, 0.6), (3.9, 0.4), (5.1, 0.3)))
    clang *= au.exp_decay(n, 0.85 / 3)
    thump = au.sweep(100, 35, n) * au.exp_decay(n, 0.1)
    x = au.fade_edges(au.normalise(metal + 0.35 * clang + thump))
    au.write_ogg(os.path.join(out_dir, "audio/crash03.ogg"), x, serial=zlib.crc32(b"audio/crash03.ogg") & 0x7FFFFFFF)


if __name__ == "__main__":
    vxgen.run()
