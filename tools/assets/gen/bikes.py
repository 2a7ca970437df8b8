"""The motocross bike, the quad bike, the bike tyre and the bike rider.

Bodies are drawn in chassis metres (origin at the canvas centre, y up): the
bike is 256 x 128 at 80 px/m (3.2 m x 1.6 m), the quad 256 x 128 at 75 px/m.
Both carry their wheel axles at (-/+1.25, -0.8), the rider's seat at
(-0.3, 0.35), the hand grip at (0.32, 0.71) and the foot peg at (-0.12, -0.45).

The rider's parts are drawn at the Jeep driver's scale (128 px for 0.96 m,
about 133 px/m) so that the code's draw offsets (in these pixels) put each
part over its body: every drawing below names where its body's box lies."""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

RIDER_PPM = 128 / 0.96
SEAT = (-0.3, 0.35)
GRIP = (0.32, 0.71)
PEG = (-0.12, -0.45)
AXLE_X, AXLE_Y = 1.25, -0.8

BIKE_RED = st.rgb("e8413c")
QUAD_GREEN = st.rgb("5cc43a")
RUBBER = st.rgb("2b2a30")


# ---- vehicles -----------------------------------------------------------

def _peg(ctx, m):
    x, y = m(*PEG)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x - 9, y - 3, 18, 6, 3), st.GREY, width=2)


def _handlebar(ctx, m, from_pt):
    vv.bar_m(ctx, m, [from_pt, (GRIP[0] + 0.06, GRIP[1] - 0.02)], st.GREY_DARK, 5)
    gx, gy = m(*GRIP)
    st.fill_outlined(ctx, lambda c: st.circle(c, gx, gy, 5), RUBBER, width=2)


@vxgen.image("bike-motocross", 256, 128)
def bike(ctx, w, h):
    m = vv.metres(w, h, 80)
    # Swingarm from the engine to the rear axle; the fork along its leaning axis.
    vv.bar_m(ctx, m, [(-0.3, -0.3), (-AXLE_X, AXLE_Y + 0.02)], st.GREY_DARK, 7)
    fork_top = (AXLE_X - 0.41 * 1.25, AXLE_Y + 0.91 * 1.25)
    vv.bar_m(ctx, m, [(AXLE_X, AXLE_Y + 0.02), fork_top], st.STEEL, 6)
    vv.bar_m(ctx, m, [(AXLE_X - 0.12, AXLE_Y + 0.3), fork_top], st.GOLD, 7)
    # Frame, engine and exhaust.
    vv.bar_m(ctx, m, [(-0.35, 0.2), (0.1, -0.3), (0.75, 0.3)], st.GREY_DARK, 6)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-0.25, 0.0), 46, 30, 8), st.body_grad(64, 94, st.GREY),
                     width=3)
    for k in range(3):
        x, y = m(-0.2 + k * 0.16, -0.02)
        ctx.move_to(x, y)
        ctx.line_to(x, y + 22)
        st.stroke(ctx, st.GREY_DARK, 2)
    vv.bar_m(ctx, m, [(0.2, -0.25), (0.05, -0.38), (-0.6, -0.2), (-1.15, 0.12)], st.STEEL, 5)
    # Rear fender and seat, tank and side plate, front fender.
    vv.body_m(ctx, m, [(-0.5, 0.18), (-1.5, 0.42), (-1.55, 0.3), (-0.9, 0.02), (-0.4, -0.02)], BIKE_RED, r=6)
    seat = [(-1.05, 0.36), (0.05, 0.36), (0.1, 0.26), (-1.0, 0.22)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [m(*p) for p in seat], 6), st.body_grad(30, 46, RUBBER),
                     width=3)
    vv.body_m(ctx, m, [(0.0, 0.3), (0.2, 0.48), (0.62, 0.46), (0.72, 0.22), (0.3, 0.05)], BIKE_RED, r=8)
    vv.body_m(ctx, m, [(-0.55, 0.22), (-0.1, 0.22), (-0.15, -0.1), (-0.5, -0.05)], st.WHITE, r=6)
    st.text(ctx, "7", *m(-0.33, 0.08), 18, fill=BIKE_RED)
    vv.body_m(ctx, m, [(0.95, -0.02), (1.2, 0.02), (1.58, -0.12), (1.55, -0.18), (1.15, -0.1)], BIKE_RED, r=5)
    # Number plate and lamp at the fork's top.
    vv.body_m(ctx, m, [(0.62, 0.5), (0.88, 0.6), (0.95, 0.32), (0.72, 0.22)], st.WHITE, r=5, gloss=False)
    vv.lamp_m(ctx, m, 0.9, 0.3, 5)
    _handlebar(ctx, m, fork_top)
    _peg(ctx, m)
    vv.hub(ctx, m, -AXLE_X, AXLE_Y + 0.03, 5)
    vv.hub(ctx, m, AXLE_X, AXLE_Y + 0.03, 5)


@vxgen.image("car-quadbike", 256, 128)
def quad(ctx, w, h):
    m = vv.metres(w, h, 75)
    # Suspension arms to both axles, steering column to the bar.
    for x in (-AXLE_X, AXLE_X):
        vv.bar_m(ctx, m, [(x * 0.55, -0.3), (x, AXLE_Y + 0.02)], st.GREY_DARK, 7)
        vv.bar_m(ctx, m, [(x * 0.7, 0.05), (x, AXLE_Y + 0.02)], st.GOLD, 5)
    vv.bar_m(ctx, m, [(0.55, 0.1), (0.42, 0.62)], st.GREY_DARK, 6)
    # Engine block and footwell.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-0.45, 0.0), 60, 28, 8), st.body_grad(64, 92, st.GREY),
                     width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-0.5, -0.38), 60, 10, 4), st.GREY_DARK, width=2)
    # Body: rear fender, seat, tank and front fender in one shell.
    shell = [(-1.72, 0.1), (-1.6, 0.34), (-0.9, 0.3), (-0.6, 0.22), (0.15, 0.22), (0.5, 0.42), (0.8, 0.42),
             (1.05, 0.3), (1.72, 0.22), (1.72, 0.02), (1.1, 0.0), (0.7, -0.2), (-0.7, -0.2), (-1.2, 0.0)]
    vv.body_m(ctx, m, shell, QUAD_GREEN, r=8)
    seat = [(-1.0, 0.44), (0.1, 0.42), (0.12, 0.28), (-1.0, 0.3)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [m(*p) for p in seat], 6), st.body_grad(28, 42, RUBBER),
                     width=3)
    # Racks front and back, lamps.
    vv.bar_m(ctx, m, [(-1.55, 0.42), (-1.05, 0.42)], st.GREY_DARK, 4)
    vv.bar_m(ctx, m, [(1.05, 0.42), (1.55, 0.34)], st.GREY_DARK, 4)
    vv.lamp_m(ctx, m, 1.6, 0.14, 6)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.74, 0.22), 5, 8, 2), st.RED, width=2)
    vv.stripe(ctx, *m(-0.5, 0.08), m(0.6, 0.08)[0], st.WHITE, 5)
    _handlebar(ctx, m, (0.42, 0.62))
    _peg(ctx, m)
    vv.hub(ctx, m, -AXLE_X, AXLE_Y + 0.03, 5)
    vv.hub(ctx, m, AXLE_X, AXLE_Y + 0.03, 5)


@vxgen.image("bike-tire", 128, 128)
def bike_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=st.STEEL, rim_accent=st.GREY_DARK, knobs=22)


# ---- rider --------------------------------------------------------------
# Costumes: (suit, trim, glove, boot). Santa's suit is red with white fur,
# the vampire's black with a red collar.

COSTUMES = {
    "": (st.BLUE, st.WHITE, st.rgb("f2f2f2"), RUBBER),
    "santa": (st.RED, st.WHITE, st.rgb("2b2a30"), RUBBER),
    "vampire": (st.rgb("2b2a30"), st.RED_DARK, st.WHITE, st.rgb("4a2030")),
}


def _limb(ctx, x0, y0, x1, y1, width, colour, trim=None):
    for colour_, extra in ((st.outline_of(colour), 5), (colour, 0)):
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        st.stroke(ctx, colour_, width + extra)
    if trim:
        ctx.move_to(x0, y0)
        ctx.line_to(x1, y1)
        st.stroke(ctx, st.alpha(trim, 0.8), width * 0.22)


def _torso(ctx, cx, cy, costume, width):
    """Trunk box (0.6 m) centred at (cx, cy), leaning forward a little."""
    suit, trim, _, _ = COSTUMES[costume]
    half = 0.3 * RIDER_PPM
    hw = min(width / 2 - 4, half * 0.85)
    ctx.save()
    ctx.translate(cx, cy)
    ctx.rotate(math.radians(12))
    trunk = lambda c: st.rounded_rect(c, -hw, -half - 2, 2 * hw, 2 * half + 10, hw * 0.7)
    st.fill_outlined(ctx, trunk, st.lgrad(-hw, 0, hw, 0, [(0, st.darker(suit, 0.2)), (0.6, suit),
                                                           (1, st.lighter(suit, 0.2))]), width=4)
    ctx.save()
    trunk(ctx)
    ctx.clip()
    if costume == "santa":
        ctx.move_to(-hw, half * 0.55)
        ctx.line_to(hw, half * 0.55)
        st.stroke(ctx, st.INK, 7, cap=st.BUTT)
        ctx.move_to(hw * 0.45, -half)
        ctx.line_to(hw * 0.45, half + 10)
        st.stroke(ctx, trim, 9, cap=st.BUTT)
    elif costume == "vampire":
        st.polygon(ctx, [(-hw, -half - 2), (hw * 0.5, -half * 0.2), (hw, -half - 2)])
        ctx.set_source_rgba(*trim)
        ctx.fill()
    else:
        for k in (-0.35, 0.15):
            ctx.move_to(-hw, half * k)
            ctx.line_to(hw, half * k)
            st.stroke(ctx, trim, 6, cap=st.BUTT)
    ctx.restore()
    # Collar at the neck.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, -hw * 0.6, -half - 6, hw * 1.2, 10, 5),
                     trim if costume != "vampire" else st.RED, width=3)
    ctx.restore()


def _register_torso(costume, w, centre):
    name = "bike-driver-body" + (f"-{costume}" if costume else "")

    @vxgen.image(name, w, 128)
    def draw(ctx, w_, h_):
        _torso(ctx, centre[0], centre[1], costume, w_)


# Box centres from the draw offsets: plain and Santa (1, -13), vampire (1, 0).
_register_torso("", 68, (33, 51))
_register_torso("santa", 96, (47, 51))
_register_torso("vampire", 96, (47, 64))


def _upper_arm(ctx, w, top, costume):
    """Shoulder at y = top, elbow 0.55 m lower."""
    suit, trim, _, _ = COSTUMES[costume]
    cx = w / 2
    _limb(ctx, cx, top + 4, cx, top + 0.55 * RIDER_PPM - 4, 22, suit, trim if costume == "" else None)
    if costume == "santa":
        _limb(ctx, cx, top + 0.5 * RIDER_PPM, cx, top + 0.55 * RIDER_PPM, 24, st.WHITE)


def _forearm(ctx, w, top, costume):
    """Elbow at y = top, the gripping hand 0.6 m lower, 0.1 m forward."""
    suit, trim, glove, _ = COSTUMES[costume]
    cx = w / 2
    hand = (cx + 0.1 * RIDER_PPM, top + 0.6 * RIDER_PPM)
    _limb(ctx, cx, top + 4, hand[0] - 3, hand[1] - 10, 20, suit)
    if costume == "santa":
        _limb(ctx, hand[0] - 4, hand[1] - 16, hand[0] - 3, hand[1] - 10, 22, st.WHITE)
    st.fill_outlined(ctx, lambda c: st.circle(c, hand[0] - 2, hand[1] - 2, 11), glove,
                     line=st.darker(glove, 0.6), width=3)


def _thigh(ctx, w, top, costume):
    """Hip at y = top, knee 0.55 m lower."""
    suit, trim, _, _ = COSTUMES[costume]
    cx = w / 2
    _limb(ctx, cx, top + 8, cx, top + 0.55 * RIDER_PPM, 26, suit, trim if costume == "" else None)


def _shin(ctx, w, top, costume):
    """Knee at y = top, ankle 0.65 m lower; the boot's shaft covers its lower half."""
    suit, trim, _, boot = COSTUMES[costume]
    cx = w / 2
    ankle = top + 0.65 * RIDER_PPM
    _limb(ctx, cx, top + 6, cx, ankle - 30, 24, suit)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - 14, ankle - 46, 28, 46, 6),
                     st.body_grad(ankle - 46, ankle, boot), width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, top + 10, 11), st.lighter(suit, 0.25) if costume != "santa"
                     else st.WHITE, width=3)


def _shoe(ctx, w, costume):
    """Foot box (0.5 m x 0.2 m) centred at (40, 22); the ankle at (26, 11)."""
    _, _, _, boot = COSTUMES[costume]
    sole = [(10, 30), (72, 30), (76, 36), (8, 37)]
    upper = lambda c: vv.smooth_polygon(c, [(14, 4), (40, 4), (44, 16), (70, 20), (74, 31), (10, 31)], 6)
    st.fill_outlined(ctx, upper, st.body_grad(4, 31, boot), width=3)
    st.fill_outlined(ctx, lambda c: st.polygon(c, sole), st.INK, width=2)
    for x in (20, 32):
        ctx.move_to(x, 10)
        ctx.line_to(x + 6, 10)
        st.stroke(ctx, st.GREY, 3)
    if costume == "santa":
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 12, 1, 32, 8, 4), st.WHITE, width=2)


# Names keep the game's spellings: Santa's parts carry "-santa" inside the
# name, the vampire's at the end.
PARTS = [
    # (plain name, santa name, vampire name, size, drawing, top per costume)
    ("bike-driver-hand-part1", "bike-driver-hand-santa-part1", "bike-driver-hand-part1-vampire", (44, 100),
     _upper_arm, (12, 12, 7)),
    ("bike-driver-hand-part2", "bike-driver-hand-santa-part2", "bike-driver-hand-part2-vampire", (51, 114),
     _forearm, (12, 12, 7)),
    ("bike-driver-leg-part1", "bike-driver-leg-santa-part1", "bike-driver-leg-part1-vampire", (42, 114),
     _thigh, (7, 7, 7)),
    ("bike-driver-leg-part2", "bike-driver-leg-santa-part2", "bike-driver-leg-part2-vampire", (42, 104),
     _shin, (9, 9, 9)),
]

for _plain, _santa, _vampire, (_w, _h), _draw, _tops in PARTS:
    for _name, _costume, _top in ((_plain, "", _tops[0]), (_santa, "santa", _tops[1]),
                                  (_vampire, "vampire", _tops[2])):
        @vxgen.image(_name, _w, _h)
        def _part(ctx, w, h, draw=_draw, top=_top, costume=_costume):
            draw(ctx, w, top, costume)

for _name, _costume in (("bike-driver-leg-shoe", ""), ("bike-driver-leg-santa-shoe", "santa"),
                        ("bike-driver-leg-shoe-vampire", "vampire")):
    @vxgen.image(_name, 80, 64)
    def _shoe_image(ctx, w, h, costume=_costume):
        _shoe(ctx, w, costume)


if __name__ == "__main__":
    vxgen.run()
