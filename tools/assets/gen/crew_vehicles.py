"""The crew vehicles: the open-top tourist bus with its three passengers, the
ambulance with its patient, and the police car, each with the pieces that
knock off, the roof lamp's beam and the seated driver's drawn leg.

Every picture is drawn in the body metres of the physics body it covers,
through `vxvehicle.metres` (origin at the canvas centre, y up); a point
(x, y) counted from the bottom-left lies at (x, h - y) in cairo.
  bus:            1024 x 512 at 121 px/m; wheels at (-2.15, -1.25) and
                  (2.95, -1.25), radius 0.55; passengers' seats at y 1.35,
                  the driver's at (2.55, 1.55)
  ambulance:      512 x 256 at 75 px/m; the lamp's beam starts at (264, 263)
                  from the bottom-left, just above the top edge
  police chassis: 512 x 128 at 65 px/m; the beam starts at (250, 170)
  legs:           drawn for rotation -10 degrees and scale 0.55, the hip at
                  the left end
"""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

BUS_YELLOW = st.rgb("ffb52e")
BUS_PPM = 121
AMBULANCE_PPM = 75
POLICE_PPM = 65
AMBULANCE_WHITE = st.rgb("f4f6fa")
POLICE_BLUE = st.rgb("1f3f8f")
POLICE_WHITE = st.rgb("f2f4f8")
SKIN = st.rgb("ffc79a")
CAST = st.rgb("f3f1ea")


def _box(ctx, m, x0, y0, x1, y1, fill, r=6, width=4):
    px0, py0 = m(x0, y1)
    px1, py1 = m(x1, y0)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, px0, py0, px1 - px0, py1 - py0, r), fill, width=width)


# ---- tourist bus ---------------------------------------------------------

@vxgen.image("car-touristbus", 1024, 512)
def touristbus(ctx, w, h):
    """An open-top sightseeing bus: the passengers ride on the upper deck
    behind glass panels, the driver sits high at the slanted front. The
    body fills most of the canvas's height, as the junkyard's wreck of it
    is drawn over a box of 9.0 x 3.6 m."""
    m = vv.metres(w, h, BUS_PPM)
    hull = [(-3.285, 1.1), (-3.285, -0.95), (3.385, -0.95), (3.785, 1.25), (3.3, 1.35), (-3.2, 1.35)]
    vv.body_m(ctx, m, hull, BUS_YELLOW, r=22)
    # Lower deck windows and the door.
    for k in range(5):
        x = -3.0 + k * 1.05
        vv.glass_m(ctx, m, [(x, 1.05), (x + 0.85, 1.05), (x + 0.85, 0.35), (x, 0.35)], 10)
    _box(ctx, m, 2.3, -0.7, 2.95, 1.05, st.darker(BUS_YELLOW, 0.15), r=8)
    vv.glass_m(ctx, m, [(2.4, 0.95), (2.85, 0.95), (2.85, 0.2), (2.4, 0.2)], 6)
    vv.stripe(ctx, *m(-3.2, 0.1), m(3.45, 0.1)[0], st.RED, 14)
    st.text(ctx, "CITY TOUR", *m(-0.6, -0.3), 38, fill=st.WHITE)
    # The upper deck: glass panels the passengers sit behind, the rail on top.
    vv.glass_m(ctx, m, [(-3.2, 1.95), (2.55, 1.95), (2.55, 1.35), (-3.2, 1.35)], 8)
    vv.glass_m(ctx, m, [(3.05, 2.05), (3.7, 1.25), (3.0, 1.25)], 8)
    vv.bar_m(ctx, m, [(-3.2, 2.02), (2.55, 2.02)], st.STEEL, 9)
    for k in range(9):
        x = -3.15 + k * 0.7
        vv.bar_m(ctx, m, [(x, 1.35), (x, 2.02)], st.STEEL, 6)
    vv.lamp_m(ctx, m, 3.65, 0.2, 12)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-3.33, 0.55), 12, 30, 3), st.RED, width=3)
    for x in (-2.15, 2.95):
        vv.wheel_arch(ctx, m, x, -1.25, 0.68, BUS_PPM, st.GREY_DARK)


def _passenger_head(ctx, w, hair, hat=None, glasses=False, beard=False):
    """A tourist's head facing right (the sprite is drawn upright on its body)."""
    cx, cy, r = w / 2, w / 2, 42
    line = st.darker(SKIN, 0.6)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.body_grad(cy - r, cy + r, SKIN), line=line,
                     width=3.4)
    # Hair on the back of the head.
    ctx.save()
    st.circle(ctx, cx, cy, r)
    ctx.clip()
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx - 18, cy - 24, 34, 26), hair, width=0)
    ctx.restore()
    st.fill_outlined(ctx, lambda c: st.circle(c, cx + 22, cy - 6, 5), st.INK, width=0)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx + 40, cy + 4, 7, 9), SKIN, line=line, width=2.5)
    ctx.move_to(cx + 14, cy + 22)
    ctx.curve_to(cx + 22, cy + 28, cx + 30, cy + 26, cx + 34, cy + 20)
    st.stroke(ctx, line, 3)
    if glasses:
        st.fill_outlined(ctx, lambda c: st.circle(c, cx + 24, cy - 6, 11), st.alpha(st.CYAN, 0.5), line=st.INK,
                         width=3)
        ctx.move_to(cx + 13, cy - 8)
        ctx.line_to(cx - 20, cy - 12)
        st.stroke(ctx, st.INK, 3)
    if beard:
        st.fill_outlined(ctx, lambda c: st.ellipse(c, cx + 18, cy + 30, 24, 14), hair, width=2)
    if hat:
        st.fill_outlined(ctx, lambda c: st.ellipse(c, cx, cy - 36, 56, 10), hat, width=3)
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - 30, cy - 66, 60, 32, 12), hat, width=3)


@vxgen.image("passanger1-head", 128, 128)
def passenger1(ctx, w, h):
    _passenger_head(ctx, w, st.rgb("e8d27a"), hat=st.rgb("f4e4b0"))


@vxgen.image("passanger2-head", 128, 128)
def passenger2(ctx, w, h):
    _passenger_head(ctx, w, st.rgb("5b3920"), glasses=True)


@vxgen.image("passanger3-head", 128, 128)
def passenger3(ctx, w, h):
    _passenger_head(ctx, w, st.rgb("b9bcc4"), beard=True)


# ---- ambulance -------------------------------------------------------------

@vxgen.image("car-ambulance-chassis", 512, 256)
def ambulance_chassis(ctx, w, h):
    """The box body and the bonnet; doors, roof, cab and lamp are pieces of
    their own drawn over it. A side window below the roof shows the patient
    on the stretcher."""
    m = vv.metres(w, h, AMBULANCE_PPM)
    hull = [(-3.105, 1.14), (-2.95, -0.33), (-2.79, -0.575), (2.79, -0.575), (2.95, -0.45), (2.95, 0.3),
            (1.0, 0.55), (1.0, 1.14)]
    vv.body_m(ctx, m, hull, AMBULANCE_WHITE, r=10)
    vv.glass_m(ctx, m, [(-2.4, 0.45), (-1.0, 0.45), (-1.0, 0.1), (-2.4, 0.1)], 6)
    vv.stripe(ctx, *m(-3.0, -0.1), m(2.9, -0.1)[0], st.RED, 10)
    vv.lamp_m(ctx, m, 2.85, 0.05, 8)
    for x in (-1.45, 2.6):
        vv.wheel_arch(ctx, m, x, -1.05, 0.6, AMBULANCE_PPM, st.GREY_DARK)


def _piece(ctx, w, h, ppm, outline, colour, windows=(), cross=None, stripe=None):
    """A knock-off piece in its body's metres: its outline, see-through
    windows, a red cross and a stripe."""
    m = vv.metres(w, h, ppm)
    vv.body_m(ctx, m, outline, colour, r=max(3, ppm * 0.05))
    for window in windows:
        vv.glass_m(ctx, m, window, max(3, ppm * 0.04))
    if stripe is not None:
        x0 = min(p[0] for p in outline)
        x1 = max(p[0] for p in outline)
        vv.stripe(ctx, *m(x0 + 0.02, stripe), m(x1 - 0.02, stripe)[0], st.RED, max(3, ppm * 0.07))
    if cross:
        cx, cy, size = cross
        for dx, dy in ((size, size / 3), (size / 3, size)):
            x0, y0 = m(cx - dx, cy + dy)
            x1, y1 = m(cx + dx, cy - dy)
            ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
            ctx.set_source_rgba(*st.RED)
            ctx.fill()


@vxgen.image("car-ambulance-backdoor", 32, 256)
def ambulance_backdoor(ctx, w, h):
    """Box 0.1 x 2.0 m centred 0.3 m above the body (110 px/m)."""
    _piece(ctx, w, h, 110, [(-0.05, -0.7), (0.05, -0.7), (0.05, 1.12), (-0.05, 1.12)], AMBULANCE_WHITE, stripe=0.0)


@vxgen.image("car-ambulance-middledoor", 128, 256)
def ambulance_middledoor(ctx, w, h):
    """Box 0.8 x 1.2 m (140 px/m) with a window over the patient."""
    _piece(ctx, w, h, 140, [(-0.4, -0.6), (0.4, -0.6), (0.4, 0.6), (-0.4, 0.6)], AMBULANCE_WHITE,
           windows=[[(-0.3, 0.5), (0.3, 0.5), (0.3, 0.15), (-0.3, 0.15)]], cross=(0.0, -0.2, 0.2), stripe=-0.5)


@vxgen.image("car-ambulance-frontdoor", 128, 256)
def ambulance_frontdoor(ctx, w, h):
    """The cab door (110 px/m); the driver looks out of its window."""
    _piece(ctx, w, h, 110, [(-0.5, -0.3), (0.4, -0.3), (0.2, 0.9), (-0.5, 0.9)], AMBULANCE_WHITE,
           windows=[[(-0.42, 0.84), (0.19, 0.84), (0.27, 0.36), (-0.42, 0.36)]], stripe=-0.1)


@vxgen.image("car-ambulance-roof", 256, 128)
def ambulance_roof(ctx, w, h):
    """The box's top, 3.0 x 1.0 m (85.7 px/m)."""
    _piece(ctx, w, h, 85.7, [(-1.49, -0.5), (1.49, -0.5), (1.49, 0.5), (-1.49, 0.5)], AMBULANCE_WHITE, stripe=0.1)


@vxgen.image("car-ambulance-cockpit", 256, 128)
def ambulance_cockpit(ctx, w, h):
    """The cab's top (144 px/m): side window and slanted windscreen."""
    _piece(ctx, w, h, 144, [(-0.8, -0.4), (0.8, -0.4), (-0.2, 0.4), (-0.8, 0.4)], AMBULANCE_WHITE,
           windows=[[(-0.72, 0.32), (-0.25, 0.32), (0.5, -0.34), (-0.72, -0.34)]])


@vxgen.image("car-ambulance-lamp", 64, 64)
def ambulance_lamp(ctx, w, h):
    _lamp(ctx, w, h, st.RED)


@vxgen.image("car-ambulance-stretcher", 256, 128)
def ambulance_stretcher(ctx, w, h):
    """Mattress and frame (2.0 x 0.4 m at 100 px/m) with the raised head rest."""
    m = vv.metres(w, h, 100)
    _box(ctx, m, -1.0, -0.2, 1.0, 0.05, st.STEEL, r=4, width=3)
    _box(ctx, m, -0.95, 0.0, 0.95, 0.2, st.rgb("9fd6e8"), r=8, width=3)
    for x in (-0.8, 0.8):
        vv.bar_m(ctx, m, [(x, -0.2), (x, -0.45)], st.GREY_DARK, 5)
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, *m(x, -0.5), 6), st.GREY_DARK, width=2)
    ctx.save()
    ctx.translate(*m(0.85, 0.3))
    ctx.rotate(-0.7)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, -30, -10, 60, 20, 8), st.rgb("9fd6e8"), width=3)
    ctx.restore()


@vxgen.image("car-ambulance-tire", 128, 128)
def ambulance_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=st.STEEL, rim_accent=st.RED, knobs=26)


def _lamp(ctx, w, h, colour):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, h * 0.55, w - 8, h * 0.4, 4), st.GREY_DARK, width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, w / 2, h * 0.55, w * 0.38, h * 0.42),
                     st.rgrad(w / 2, h * 0.45, 2, w * 0.4, [(0, st.lighter(colour, 0.6)), (1, colour)]), width=3)


# ---- police car ------------------------------------------------------------

@vxgen.image("car-policecar-chassis", 512, 128)
def police_chassis(ctx, w, h):
    """The low sedan body; hood, roof, doors and lamp are pieces drawn over it."""
    m = vv.metres(w, h, POLICE_PPM)
    hull = [(-3.335, 0.62), (-3.335, -0.2), (2.83, -0.2), (3.335, 0.1), (3.335, 0.5), (1.5, 0.65)]
    vv.body_m(ctx, m, hull, POLICE_BLUE, r=10)
    vv.stripe(ctx, *m(-3.2, 0.05), m(3.2, 0.05)[0], POLICE_WHITE, 8)
    vv.lamp_m(ctx, m, 3.25, 0.3, 7)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-3.37, 0.45), 8, 16, 2), st.RED, width=2)
    for x in (-2.05, 2.2):
        vv.wheel_arch(ctx, m, x, -0.75, 0.66, POLICE_PPM, st.GREY_DARK)


@vxgen.image("car-policecar-hood", 128, 16)
def police_hood(ctx, w, h):
    """A 1.8 m panel (53 px/m), thicker than its thin body so it reads."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 16, 4, w - 32, h - 8, 3),
                     st.body_grad(4, h - 4, POLICE_BLUE), width=2)


@vxgen.image("car-policecar-frontdoor", 128, 128)
def police_frontdoor(ctx, w, h):
    _piece(ctx, w, h, POLICE_PPM, [(-0.8, -0.5), (0.7, -0.5), (0.2, 0.5), (-0.8, 0.5)], POLICE_WHITE,
           windows=[[(-0.72, 0.44), (0.16, 0.44), (0.38, 0.06), (-0.72, 0.06)]])
    m = vv.metres(w, h, POLICE_PPM)
    st.text(ctx, "POLICE", *m(-0.15, -0.22), 13, fill=POLICE_BLUE, outline=st.WHITE)


@vxgen.image("car-policecar-reardoor", 128, 128)
def police_reardoor(ctx, w, h):
    _piece(ctx, w, h, 75.6, [(-0.4, -0.5), (0.4, -0.5), (0.4, 0.5), (-0.4, 0.5)], POLICE_WHITE,
           windows=[[(-0.32, 0.44), (0.32, 0.44), (0.32, 0.06), (-0.32, 0.06)]])


@vxgen.image("car-policecar-roof", 256, 64)
def police_roof(ctx, w, h):
    """The cabin over the doors with its side windows; the driver's head
    shows through the front one."""
    _piece(ctx, w, h, POLICE_PPM, [(-2.0, -0.3), (2.0, -0.3), (1.0, 0.3), (-1.0, 0.3)], POLICE_WHITE,
           windows=[[(-0.2, 0.22), (0.95, 0.22), (1.6, -0.26), (-0.2, -0.26)],
                    [(-0.95, 0.22), (-0.35, 0.22), (-0.35, -0.26), (-1.6, -0.26)]])


@vxgen.image("car-policecar-tire", 128, 128)
def police_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=st.STEEL, rim_accent=st.GREY_DARK, knobs=28)


@vxgen.image("car-police-light", 256, 128)
def police_light(ctx, w, h):
    """The lamp's beam, near white."""
    vv.beam(ctx, w, h, [(0, (1.0, 0.95, 0.9, 0.85)), (0.6, (1.0, 0.85, 0.8, 0.35)), (1, (1.0, 0.8, 0.8, 0.0))])


# ---- the compact driver's leg -----------------------------------------------

def _leg(ctx, w, h, trousers, shoe):
    """Thigh forward from the hip at the left end, shin down to the pedal."""
    hip, knee, ankle = (18, 30), (92, 38), (128, 72)
    for a, b, width in ((hip, knee, 30), (knee, ankle, 24)):
        for colour, extra in ((st.outline_of(trousers), 5), (trousers, 0)):
            ctx.move_to(*a)
            ctx.line_to(*b)
            st.stroke(ctx, colour, width + extra)
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(116, 64), (156, 70), (156, 88), (114, 86)], 6),
                     st.body_grad(64, 88, shoe), width=3)


@vxgen.image("bike-driver-leg-full", 160, 96)
def leg_full(ctx, w, h):
    _leg(ctx, w, h, st.BLUE_DARK, st.rgb("2b2a30"))


@vxgen.image("bike-driver-leg-full-vampire", 160, 96)
def leg_full_vampire(ctx, w, h):
    _leg(ctx, w, h, st.rgb("2b2a30"), st.rgb("4a2030"))


# ---- the patient -------------------------------------------------------------

@vxgen.image("passanger4-head", 128, 128)
def patient_head(ctx, w, h):
    _passenger_head(ctx, w, st.rgb("7a4a2a"))
    ctx.new_path()
    ctx.arc(w / 2, h / 2, 40, math.pi * 1.05, math.pi * 1.75)
    st.stroke(ctx, CAST, 14)


@vxgen.image("passenger4-torso", 64, 128)
def patient_torso(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 6, 8, w - 12, h - 16, 14),
                     st.body_grad(8, h - 8, st.rgb("a8d8c8")), width=3)
    for y in (0.35, 0.6):
        ctx.move_to(8, h * y)
        ctx.line_to(w - 8, h * y)
        st.stroke(ctx, st.rgb("7fb8a6"), 4)


@vxgen.image("passenger-lower-torso-cast", 128, 128)
def patient_lower_torso(ctx, w, h):
    """The legs in one plaster cast (0.35 x 0.65 m at 128 px/m)."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 22, h / 2 - 42, 44, 84, 16),
                     st.body_grad(h / 2 - 42, h / 2 + 42, CAST), width=3)
    for k in range(4):
        y = h / 2 - 30 + k * 18
        ctx.move_to(w / 2 - 20, y)
        ctx.line_to(w / 2 + 20, y + 6)
        st.stroke(ctx, st.darker(CAST, 0.12), 3)


@vxgen.image("passenger4-arm", 64, 192)
def patient_arm(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 16, h / 2 - 42, 32, 84, 14),
                     st.body_grad(h / 2 - 42, h / 2 + 42, st.rgb("a8d8c8")), width=3)


@vxgen.image("passenger-hand-cast", 64, 128)
def patient_hand(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 14, 18, 28, h - 36, 12),
                     st.body_grad(18, h - 18, CAST), width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h - 22, 10), SKIN, line=st.darker(SKIN, 0.6), width=2)


if __name__ == "__main__":
    vxgen.run()
