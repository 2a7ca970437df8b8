"""The kiddie train: a small fairground locomotive with an open cab, two open
carriages, their couplings in three states of wear, and the children who
ride in them.

Every picture is drawn in the body metres of the physics body it covers,
through `vxvehicle.metres` (origin at the canvas centre, y up); a point
(x, y) counted from the bottom-left lies at (x, h - y) in cairo.
  locomotive: 256 x 128 at 65 px/m; wheels at (-0.82, -0.9) and (0.93, -0.9),
              radius 0.45; the chimney's top at (197.5, 130) from the
              bottom-left, just above the top edge; the steering wheel at
              (156, 56), the rear coupling at (40, 28), both behind the body
  carriage:   256 x 128 at 80 px/m; wheels at (-0.8, -0.75) and (0.8, -0.75);
              couplings at (240, 32.5) and (20, 31), behind the body; the
              children sit at x 0.42 and -0.6, seat at y -0.15
  coupling:   a bar whose two ends meet at the coupling's pin, shown at
              scale 0.9 in its parent's pixels
  children:   torso 0.6 x 1.14 m (the shirt from 0.3 below the centre to
              0.28 above, where the head starts), arm 0.36 x 1.08 m with
              the shoulder at the top, hand 0.3 x 1.08 m with the hand at
              the bottom
"""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

LOCO_PPM = 65
CARRIAGE_PPM = 80
LOCO_RED = st.rgb("e8413c")
CAB_BLUE = st.rgb("2f8fe8")
TRIM = st.GOLD
CARRIAGE_COLOURS = (st.rgb("ffc21a"), st.rgb("5cc43a"))
SKIN = st.rgb("ffc79a")


def _box(ctx, m, x0, y0, x1, y1, fill, r=6, width=3):
    px0, py0 = m(x0, y1)
    px1, py1 = m(x1, y0)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, px0, py0, px1 - px0, py1 - py0, r), fill, width=width)


# ---- the locomotive ----------------------------------------------------------

@vxgen.image("car-train", 256, 128)
def locomotive(ctx, w, h):
    """Open cab at the back (the driver sits in it at x -0.3), the boiler in
    front with its funnel chimney, a cow-catcher and a lamp."""
    m = vv.metres(w, h, LOCO_PPM)
    # Frame and buffer beam along the bottom.
    _box(ctx, m, -1.56, -0.5, 1.26, -0.22, st.GREY_DARK, r=5)
    for x in (-1.2, -0.45, 0.3, 1.0):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, *m(x, -0.36), 3), st.GOLD, width=1.5)
    # The cow-catcher.
    vv.body_m(ctx, m, [(1.1, -0.22), (1.5, -0.5), (1.1, -0.5)], st.GREY, r=3, gloss=False)
    # The boiler with its gold bands, a dome and the funnel chimney.
    vv.body_m(ctx, m, [(0.25, 0.42), (1.2, 0.42), (1.26, 0.3), (1.26, -0.22), (0.25, -0.22)], LOCO_RED, r=12)
    for x in (0.55, 0.9):
        vv.bar_m(ctx, m, [(x, 0.4), (x, -0.2)], TRIM, 4)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, *m(0.62, 0.48), 11, 9), TRIM, width=2.5)
    chimney = [(0.99, 0.42), (1.15, 0.42), (1.19, 0.78), (1.26, 0.99), (0.88, 0.99), (0.95, 0.78)]
    vv.body_m(ctx, m, chimney, st.GREY_DARK, r=3)
    vv.bar_m(ctx, m, [(0.89, 0.95), (1.25, 0.95)], TRIM, 4)
    vv.lamp_m(ctx, m, 1.18, 0.18, 6)
    # The cab: low walls so the driver shows from the waist, a window post
    # and a little roof bracket at the back.
    vv.body_m(ctx, m, [(-1.56, 0.2), (0.3, 0.2), (0.3, -0.22), (-1.56, -0.22)], CAB_BLUE, r=8)
    vv.stripe(ctx, *m(-1.5, 0.0), m(0.25, 0.0)[0], TRIM, 4)
    vv.bar_m(ctx, m, [(-1.45, 0.2), (-1.45, 0.72)], st.outline_of(CAB_BLUE), 5)
    vv.bar_m(ctx, m, [(-1.5, 0.72), (-1.2, 0.72)], CAB_BLUE, 6)
    st.fill_outlined(ctx, lambda c: st.star(c, *m(-0.9, -0.06), 9, 4), st.GOLD_LIGHT, width=1.5)
    # Axle boxes the tyres turn over.
    for x in (-0.82, 0.93):
        vv.hub(ctx, m, x, -0.5, 5)


@vxgen.image("car-train-tire", 128, 128)
def train_tire(ctx, w, h):
    """A red-spoked train wheel with a steel tyre and a flange."""
    cx, cy, r = w / 2, h / 2, w / 2 - 3
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.GREY_DARK, width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.86), st.STEEL, width=2.5)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.72), LOCO_RED, width=2.5)
    for k in range(8):
        a = 2 * math.pi * k / 8
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * r * 0.7, cy + math.sin(a) * r * 0.7)
        st.stroke(ctx, st.RED_DARK if k else st.GOLD, 7)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.2), st.GOLD, width=2.5)


@vxgen.image("car-train-steering-wheel", 48, 64)
def steering_wheel(ctx, w, h):
    """A small wheel on a column; it stands up out of the cab behind the wall."""
    ctx.move_to(w / 2, h - 6)
    ctx.line_to(w / 2 - 4, 20)
    st.stroke(ctx, st.INK, 9)
    ctx.move_to(w / 2, h - 6)
    ctx.line_to(w / 2 - 4, 20)
    st.stroke(ctx, st.GREY, 5)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, w / 2 - 4, 16, 16, 7), st.GREY_DARK, line=st.INK, width=3)


# ---- the carriages and their couplings --------------------------------------

def _carriage(ctx, w, h, colour):
    m = vv.metres(w, h, CARRIAGE_PPM)
    _box(ctx, m, -1.45, -0.45, 1.45, -0.25, st.GREY_DARK, r=5)
    # The open tub; the children sit behind its wall.
    vv.body_m(ctx, m, [(-1.4, 0.3), (1.4, 0.3), (1.4, -0.3), (-1.4, -0.3)], colour, r=10)
    vv.bar_m(ctx, m, [(-1.38, 0.3), (1.38, 0.3)], TRIM if colour != TRIM else LOCO_RED, 6)
    vv.stripe(ctx, *m(-1.3, -0.05), m(1.3, -0.05)[0], st.WHITE, 5)
    for x in (-1.0, 0.0, 1.0):
        st.fill_outlined(ctx, lambda c, x=x: st.star(c, *m(x, 0.12), 8, 3.5), st.WHITE, width=1.5)
    for x in (-0.8, 0.8):
        vv.hub(ctx, m, x, -0.42, 4)


@vxgen.image("car-train-carriage", 256, 128)
def carriage(ctx, w, h):
    _carriage(ctx, w, h, CARRIAGE_COLOURS[0])


def _coupling(ctx, w, h, wear):
    """A drawbar with an eye at each end; wear 0 bright, 1 rusted and
    cracked, 2 bent and nearly through."""
    y = h / 2
    bar = st.mix(st.GREY, st.rgb("b0603a"), 0.5 * wear)
    pts = [(10, y), (w / 2 - 6, y), (w / 2 + 6, y + (5 if wear == 2 else 0)), (w - 10, y)]
    for colour, width in ((st.INK, 12 - 2 * wear), (bar, 7 - 2 * wear)):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        st.stroke(ctx, colour, width)
    for x in (10, w - 10):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, y, 7), bar, line=st.INK, width=2.5)
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, y, 2.5), st.INK, width=0)
    if wear:
        for k in range(wear * 2):
            x = w / 2 - 14 + k * 9
            ctx.move_to(x, y - 5)
            ctx.line_to(x + 4, y + 1)
            ctx.line_to(x + 1, y + 5)
            st.stroke(ctx, st.RED_DARK, 2)


@vxgen.image("car-train-joint1", 112, 24)
def coupling_new(ctx, w, h):
    _coupling(ctx, w, h, 0)


@vxgen.image("car-train-joint2", 112, 24)
def coupling_worn(ctx, w, h):
    _coupling(ctx, w, h, 1)


@vxgen.image("car-train-joint3", 112, 24)
def coupling_breaking(ctx, w, h):
    _coupling(ctx, w, h, 2)


# ---- the children -----------------------------------------------------------

def _torso(ctx, w, h, shirt, shorts, pattern=None):
    """Upright; the head's sprite covers the top, the tub the shorts."""
    ppm = h / 1.14
    top, waist, bottom = h / 2 - 0.28 * ppm, h / 2 + 0.3 * ppm, h - 4
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 10, waist - 6, w - 20, bottom - waist + 6, 8),
                     st.body_grad(waist, bottom, shorts), width=3)
    shape = lambda c: st.rounded_rect(c, 6, top, w - 12, waist - top, 14)
    st.fill_outlined(ctx, shape, st.body_grad(top, waist, shirt), width=3)
    if pattern == "stripes":
        ctx.save()
        shape(ctx)
        ctx.clip()
        for k in range(4):
            yy = top + 10 + k * 14
            ctx.move_to(6, yy)
            ctx.line_to(w - 6, yy)
            st.stroke(ctx, st.WHITE, 6)
        ctx.restore()
        shape(ctx)
        st.stroke(ctx, st.outline_of(shirt), 3)
    elif pattern == "star":
        st.fill_outlined(ctx, lambda c: st.star(c, w / 2, (top + waist) / 2, 12, 5), st.GOLD_LIGHT, width=2)
    elif pattern == "dungarees":
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 14, (top + waist) / 2, w - 28, waist - (top + waist) / 2, 5),
                         shorts, width=2.5)
        for x in (18, w - 18):
            ctx.move_to(x, top + 4)
            ctx.line_to(x, (top + waist) / 2 + 4)
            st.stroke(ctx, st.outline_of(shorts), 5)


def _arm(ctx, w, h, sleeve):
    """The upper arm: a short sleeve from the shoulder at the top."""
    ppm = h / 1.08
    y0, y1 = h / 2 - 0.25 * ppm, h / 2 + 0.25 * ppm
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 13, y0, 26, y1 - y0, 12), st.body_grad(y0, y1, SKIN),
                     line=st.darker(SKIN, 0.6), width=2.5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 16, y0 - 4, 32, (y1 - y0) * 0.45, 12),
                     st.body_grad(y0, y1, sleeve), width=2.5)


def _hand(ctx, w, h, mitten=None):
    """The forearm, the hand at the bottom end."""
    ppm = h / 1.08
    y0, y1 = h / 2 - 0.3 * ppm, h / 2 + 0.3 * ppm
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 11, y0, 22, y1 - y0, 10), st.body_grad(y0, y1, SKIN),
                     line=st.darker(SKIN, 0.6), width=2.5)
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, y1 - 6, 13), mitten or SKIN,
                     line=st.darker(mitten or SKIN, 0.6), width=2.5)


@vxgen.image("passenger1-torso", 64, 128)
def child1_torso(ctx, w, h):
    _torso(ctx, w, h, st.RED, st.BLUE_DARK, "stripes")


@vxgen.image("passenger1-arm", 64, 192)
def child1_arm(ctx, w, h):
    _arm(ctx, w, h, st.RED)


@vxgen.image("passenger1-hand", 64, 192)
def child1_hand(ctx, w, h):
    _hand(ctx, w, h)


@vxgen.image("passenger2-torso", 64, 128)
def child2_torso(ctx, w, h):
    _torso(ctx, w, h, st.GREEN, st.rgb("7a5230"), "star")


@vxgen.image("passenger3-torso", 64, 128)
def child3_torso(ctx, w, h):
    _torso(ctx, w, h, st.rgb("fff4dc"), st.PURPLE, "dungarees")


@vxgen.image("passenger3-arm", 64, 192)
def child3_arm(ctx, w, h):
    _arm(ctx, w, h, st.rgb("fff4dc"))


@vxgen.image("passenger3-hand", 64, 192)
def child3_hand(ctx, w, h):
    _hand(ctx, w, h, st.PINK)


@vxgen.image("passenger4-hand", 128, 224)
def child4_hand(ctx, w, h):
    """Wider than the others (0.6 m): a big foam hand from the fair."""
    ppm = h / 1.08
    y0, y1 = h / 2 - 0.3 * ppm, h / 2 + 0.3 * ppm
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 13, y0, 26, y1 - y0, 12), st.body_grad(y0, y1, SKIN),
                     line=st.darker(SKIN, 0.6), width=2.5)
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(w / 2 - 34, y1 - 30), (w / 2 + 34, y1 - 30),
                                                          (w / 2 + 30, y1 + 20), (w / 2 - 30, y1 + 20)], 14),
                     st.body_grad(y1 - 30, y1 + 20, st.ORANGE), width=3)
    vv.bar_m(ctx, lambda x, y: (x, y), [(w / 2 + 6, y1 + 18), (w / 2 + 6, y1 + 44)], st.ORANGE, 14)


if __name__ == "__main__":
    vxgen.run()
