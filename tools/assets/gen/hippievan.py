"""The hippie van: its two sprite sheets (plain and festival skin) and the
hippie's sheet (the second passenger's head and torso are the bus's and the
train's drawings).

Every van frame is cut to its physics body at 85 px/m (the doors at 85 x
0.99 and 85 x 0.983) and drawn in that body's metres through
`vxvehicle.metres` (origin at the canvas centre, y up); the hippie's frames
at 95 px/m (his leg at 95 x 0.8). A point (x, y) counted from a frame's
bottom-left lies at (x, h - y) in cairo.
  chassis:   500 x 260, the body origin in the middle; wheels at (-1.76,
             -1.06) and (1.77, -1.06), radius 0.54; the roof starts 1.06 up.
             Points from the bottom-left: the driver's leg (427, 107), the
             repair smoke at the front wheel (400, 40) and the rear wheel
             (100, 40), the dust under the roof (150, 230) and of the side
             doors (240, 180) and (280, 180), the steam pipe (60, 115)
  front door: the mirror's mount at (77, 140) from its bottom-left
Windows are see-through: the passengers and the driver sit below the body.
"""
import math
import os

import vxgen
import vxsheet
import vxstyle as st
import vxvehicle as vv

PPM = 85
HIPPIE_PPM = 95

VAN_CREAM = st.rgb("fff4dc")
PLAIN = {"body": st.ORANGE, "flowers": [st.PINK, st.RED, st.PURPLE], "stripe": None}
FESTIVAL = {"body": st.rgb("2e9e4a"), "flowers": [st.GOLD, st.WHITE, st.PINK],
            "stripe": [st.RED, st.ORANGE, st.GOLD, st.GREEN, st.BLUE, st.PURPLE]}
RUBBER = st.rgb("2b2a30")

CHASSIS = (500, 260)
ROOF = (340, 68)
COCKPIT = (119, 68)
SIDE_DOOR = (84, 202)
FRONT_DOOR = (84, 150)
SMALL = (17, 17)
FRONT_PIECE = (17, 51)
MIRROR = (24, 16)
TIRE = (100, 100)
DRIVER_LEG = (80, 64)
VAMPIRE_LEG = (160, 96)

CREW = vxgen.borrow("crew_vehicles")


def _flower(ctx, x, y, r, petals):
    for j in range(5):
        a = j * 2 * math.pi / 5
        st.circle(ctx, x + math.cos(a) * r, y + math.sin(a) * r, r * 0.8)
        ctx.set_source_rgba(*petals)
        ctx.fill()
    st.circle(ctx, x, y, r * 0.55)
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill()


def _two_tone(ctx, shape, belt_y, skin):
    """The van's paint: the colour below the belt line, cream above, and the
    festival's rainbow band along the belt."""
    ctx.save()
    shape(ctx)
    ctx.clip()
    ctx.set_source_rgba(*VAN_CREAM)
    ctx.paint()
    ctx.rectangle(0, belt_y, 2000, 2000)
    ctx.set_source(st.body_grad(belt_y, belt_y + 120, skin["body"]))
    ctx.fill()
    if skin["stripe"]:
        for k, colour in enumerate(skin["stripe"]):
            ctx.rectangle(0, belt_y - 18 + 4 * k, 2000, 4)
            ctx.set_source_rgba(*colour)
            ctx.fill()
    ctx.restore()
    shape(ctx)
    st.stroke(ctx, st.INK, 4)


# ---- van frames ----------------------------------------------------------

def chassis(ctx, w, h, skin):
    m = vv.metres(w, h, PPM)
    # Bumpers front and back; the headlamp sits at the front one's end.
    vv.bar_m(ctx, m, [(2.25, -0.25), (2.8, -0.2)], st.STEEL, 9)
    vv.bar_m(ctx, m, [(-2.5, -0.3), (-2.2, -0.3)], st.STEEL, 9)
    pts = [m(-2.375, -0.475), m(2.25, -0.475), m(2.45, -0.2), m(2.55, 1.07), m(-2.375, 1.07)]
    shape = lambda c: vv.smooth_polygon(c, pts, 14)
    _two_tone(ctx, shape, m(0, 0.3)[1], skin)
    # The rear window, the foot-well below the front door where the
    # driver's leg shows, the steam pipe and the flower decals.
    vv.glass_m(ctx, m, [(-2.2, 0.98), (-0.8, 0.98), (-0.8, 0.5), (-2.2, 0.5)], 8)
    well = [m(1.45, 0.22), m(2.3, 0.22), m(2.3, -0.4), m(1.45, -0.4)]
    ctx.save()
    vv.smooth_polygon(ctx, well, 6)
    ctx.set_operator(st.cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.restore()
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, well, 6), st.alpha(st.rgb("2a1a10"), 0.55),
                     line=st.INK, width=3)
    vv.exhaust_tip(ctx, (60, h - 115), (82, h - 115), 9)
    for k, x in enumerate((-2.0, -1.45, -0.95)):
        _flower(ctx, *m(x, 0.05), 7, skin["flowers"][k % 3])
    for x in (-1.76, 1.77):
        vv.wheel_arch(ctx, m, x, -1.06, 0.66, PPM)
    vv.stripe(ctx, *m(-2.3, -0.38), m(2.2, -0.38)[0], st.outline_of(skin["body"]), 4)


def roof(ctx, w, h, skin):
    """The upper body: a band of see-through windows under the cream cap."""
    m = vv.metres(w, h, PPM)
    shape = lambda c: vv.smooth_polygon(c, [m(-1.98, -0.38), m(1.98, -0.38), m(1.95, 0.3), m(1.7, 0.38),
                                           m(-1.75, 0.38), m(-1.98, 0.22)], 10)
    st.fill_outlined(ctx, shape, st.body_grad(m(0, 0.38)[1], m(0, -0.38)[1], VAN_CREAM), width=4)
    for x0 in (-1.8, -0.85, 0.1, 1.05):
        vv.glass_m(ctx, m, [(x0, 0.16), (x0 + 0.8, 0.16), (x0 + 0.8, -0.3), (x0, -0.3)], 6)
    if skin["stripe"]:
        for k, colour in enumerate(skin["stripe"]):
            ctx.rectangle(*m(-1.9, 0.32 - 0.025 * k), 3.8 * PPM, 2)
            ctx.set_source_rgba(*colour)
            ctx.fill()
    # A luggage rail along the top.
    vv.bar_m(ctx, m, [(-1.6, 0.36), (1.5, 0.36)], st.GREY_DARK, 3)


def cockpit(ctx, w, h):
    """The cab's top with the driver's side window and the split windscreen."""
    m = vv.metres(w, h, PPM)
    outline = [m(-0.69, -0.39), m(0.69, -0.39), m(0.3, 0.23), m(-0.69, 0.39)]
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, outline, 8),
                     st.body_grad(m(0, 0.39)[1], m(0, -0.39)[1], VAN_CREAM), width=4)
    vv.glass_m(ctx, m, [(-0.64, 0.3), (0.2, 0.16), (0.5, -0.32), (-0.64, -0.32)], 6)


def _side_door(ctx, w, h, skin, mark):
    m = vv.metres(w, h, PPM * 0.99)
    shape = lambda c: vv.smooth_polygon(c, [m(-0.49, -0.79), m(0.49, -0.79), m(0.49, 1.19), m(-0.49, 1.19)], 6)
    _two_tone(ctx, shape, m(0, 0.3)[1], skin)
    vv.glass_m(ctx, m, [(-0.38, 1.12), (0.38, 1.12), (0.38, 0.62), (-0.38, 0.62)], 6)
    mark(ctx, m, skin)


def _peace(ctx, m, skin):
    cx, cy = m(0.0, -0.15)
    r = 0.28 * PPM
    st.circle(ctx, cx, cy, r)
    st.stroke(ctx, st.WHITE, 7)
    for a in (math.pi / 2, math.pi / 2 + math.pi / 4, math.pi / 2 - math.pi / 4):
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * r, cy + math.sin(a) * r)
    ctx.move_to(cx, cy - r)
    ctx.line_to(cx, cy)
    st.stroke(ctx, st.WHITE, 7)


def _big_flower(ctx, m, skin):
    _flower(ctx, *m(0.0, -0.2), 14, skin["flowers"][0])
    _flower(ctx, *m(-0.25, 0.15), 7, skin["flowers"][1])


def left_door(ctx, w, h, skin):
    _side_door(ctx, w, h, skin, _big_flower)


def right_door(ctx, w, h, skin):
    _side_door(ctx, w, h, skin, _peace)


def front_door(ctx, w, h, skin):
    m = vv.metres(w, h, PPM * 0.983)
    shape = lambda c: vv.smooth_polygon(c, [m(-0.49, -0.29), m(0.39, -0.29), m(0.2, 0.89), m(-0.49, 0.89)], 6)
    _two_tone(ctx, shape, m(0, 0.2)[1], skin)
    vv.glass_m(ctx, m, [(-0.45, 0.82), (0.17, 0.82), (0.27, 0.34), (-0.45, 0.34)], 5)
    vv.bar_m(ctx, m, [(-0.4, 0.12), (-0.22, 0.12)], st.STEEL, 4)
    _flower(ctx, *m(0.05, -0.05), 6, skin["flowers"][2])


@vxgen.frame("car-hippievan-lamp", *SMALL)
def lamp(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h / 2, 7),
                     st.rgrad(w / 2, h / 2, 0, 7, [(0, st.WHITE), (1, st.GOLD_LIGHT)]), line=st.INK, width=2)


@vxgen.frame("car-hippievan-frontpiece", *FRONT_PIECE)
def front_piece(ctx, w, h):
    """A sunflower on a stem stuck on the cab's roof."""
    ctx.move_to(w / 2, h - 2)
    ctx.line_to(w / 2, 10)
    st.stroke(ctx, st.GREEN_DARK, 4)
    _flower(ctx, w / 2, 9, 4.2, st.GOLD)


@vxgen.frame("car-hippievan-mirror", *MIRROR)
def mirror(ctx, w, h):
    vv.bar(ctx, [(2, h - 3), (12, h / 2)], st.GREY_DARK, 3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 16, h / 2, 6, 6), st.STEEL, width=2)


def _tyre(ctx, w, h, wear):
    """A whitewall tyre with a round hubcap; wear greys the rubber, nearly
    flat it has lost its shape and wears a patch."""
    r = w / 2 - 2
    cx = cy = w / 2
    rubber = st.mix(RUBBER, st.GREY, 0.25 * wear)
    if wear < 2:
        st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), rubber, line=st.INK, width=3)
    else:
        lumps = [(cx + math.cos(a) * r * (0.9 + 0.1 * math.sin(5 * a)), cy + math.sin(a) * r * (0.9 + 0.1 * math.sin(5 * a)))
                 for a in [k * 2 * math.pi / 24 for k in range(24)]]
        st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, lumps, 4), rubber, line=st.INK, width=3)
    for k in range(12):
        a = 2 * math.pi * k / 12
        ctx.move_to(cx + math.cos(a) * r * 0.8, cy + math.sin(a) * r * 0.8)
        ctx.line_to(cx + math.cos(a) * r * 0.95, cy + math.sin(a) * r * 0.95)
    st.stroke(ctx, st.lighter(rubber, 0.2), 3 - wear)
    st.circle(ctx, cx, cy, r * 0.66)
    st.stroke(ctx, st.mix(st.WHITE, st.GREY, 0.3 * wear), r * 0.14)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.5),
                     st.rgrad(cx, cy, 0, r * 0.5, [(0, st.WHITE), (0.7, st.STEEL), (1, st.GREY)],
                              fx=cx - 6, fy=cy - 6), line=st.GREY_DARK, width=2)
    # A mark so the turning shows.
    st.fill_outlined(ctx, lambda c: st.circle(c, cx + r * 0.3, cy, r * 0.08), st.GREY_DARK, width=0)
    if wear >= 1:
        for a in (0.6, 2.4, 4.4):
            ctx.move_to(cx + math.cos(a) * r * 0.82, cy + math.sin(a) * r * 0.82)
            ctx.line_to(cx + math.cos(a + 0.2) * r * 0.9, cy + math.sin(a + 0.2) * r * 0.9)
        st.stroke(ctx, st.INK, 2)
    if wear >= 2:
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - 12, cy + r * 0.72, 24, 10, 3),
                         st.rgb("b86a3a"), width=2)


@vxgen.frame("car-hippievan-tire", *TIRE)
def tyre_new(ctx, w, h):
    _tyre(ctx, w, h, 0)


@vxgen.frame("car-hippievan-tire2", *TIRE)
def tyre_worn(ctx, w, h):
    _tyre(ctx, w, h, 1)


@vxgen.frame("car-hippievan-tire3", *TIRE)
def tyre_flat(ctx, w, h):
    _tyre(ctx, w, h, 2)


@vxgen.frame("driver-leg-full", *DRIVER_LEG)
def driver_leg(ctx, w, h):
    """Flared jeans from the hip (top left) to a sandal on the pedal."""
    hip, knee, ankle = (10, 12), (46, 18), (58, 42)
    jeans = st.rgb("3b6fc4")
    for a, b, width in ((hip, knee, 18), (knee, ankle, 15)):
        for colour, extra in ((st.outline_of(jeans), 4), (jeans, 0)):
            ctx.move_to(*a)
            ctx.line_to(*b)
            st.stroke(ctx, colour, width + extra)
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(50, 42), (67, 42), (70, 52), (48, 52)], 3),
                     st.lgrad(48, 0, 70, 0, [(0, jeans), (1, st.lighter(jeans, 0.2))]), width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 54, 51, 22, 5, 2), st.rgb("8a5a32"), width=2)


def _frame_drawings(skin, festival):
    """(frame name, size, drawing) of one van sheet."""
    prefix = "car-hippievan-brenfest-" if festival else "car-hippievan-"
    own = lambda name: prefix + name
    return [
        (own("chassis"), CHASSIS, lambda c, w, h: chassis(c, w, h, skin)),
        (own("roof"), ROOF, lambda c, w, h: roof(c, w, h, skin)),
        (own("leftdoor"), SIDE_DOOR, lambda c, w, h: left_door(c, w, h, skin)),
        (own("rightdoor"), SIDE_DOOR, lambda c, w, h: right_door(c, w, h, skin)),
        (own("frontdoor"), FRONT_DOOR, lambda c, w, h: front_door(c, w, h, skin)),
        ("car-hippievan-cockpit", COCKPIT, cockpit),
        ("car-hippievan-lamp", SMALL, lamp),
        ("car-hippievan-frontpiece", FRONT_PIECE, front_piece),
        ("car-hippievan-mirror", MIRROR, mirror),
        ("car-hippievan-tire", TIRE, tyre_new),
        ("car-hippievan-tire2", TIRE, tyre_worn),
        ("car-hippievan-tire3", TIRE, tyre_flat),
        ("driver-leg-full", DRIVER_LEG, driver_leg),
        ("bike-driver-leg-full-vampire", VAMPIRE_LEG, CREW.leg_full_vampire),
    ]


def _register_skin_frames(skin, festival):
    for name, size, draw in _frame_drawings(skin, festival)[:5]:
        vxgen.frame(name, *size)(draw)


_register_skin_frames(PLAIN, False)
_register_skin_frames(FESTIVAL, True)
vxgen.frame("car-hippievan-cockpit", *COCKPIT)(cockpit)


def _write_van_sheet(out_dir, base, skin, festival):
    frames = [(name + ".png", vxsheet.render(*size, draw)) for name, size, draw in _frame_drawings(skin, festival)]
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, base, frames)


@vxgen.asset("atlas/car-hippievan.png", "atlas/car-hippievan.plist")
def van_sheet(out_dir):
    _write_van_sheet(out_dir, "atlas/car-hippievan", PLAIN, False)


@vxgen.asset("atlas/car-hippievan-brenfest.png", "atlas/car-hippievan-brenfest.plist")
def festival_sheet(out_dir):
    _write_van_sheet(out_dir, "atlas/car-hippievan-brenfest", FESTIVAL, True)


# ---- the hippie -------------------------------------------------------------

SKIN = st.rgb("f2c29a")
HAIR = st.rgb("7a4a22")
TIE_DYE = [st.PINK, st.GOLD, st.CYAN, st.PURPLE]
HIPPIE_FRAMES = {
    "passenger-hippie-head": (64, 64),
    "passenger-hippie-hair": (8, 16),
    "passenger-hippie-hair2": (8, 16),
    "passenger-hippie-body": (58, 58),
    "passenger-hippie-leg": (24, 61),
    "passenger-hippie-arm": (20, 43),
    "passenger-hippie-hand": (57, 20),
}


def _tie_dye(ctx, cx, cy, r):
    for k, colour in enumerate(TIE_DYE * 2):
        st.circle(ctx, cx, cy, r * (1.0 - k / 8.0))
        ctx.set_source_rgba(*colour)
        ctx.fill()


@vxgen.frame("passenger-hippie-head", *HIPPIE_FRAMES["passenger-hippie-head"])
def hippie_head(ctx, w, h):
    """Long hair, a headband, round shades and a beard; facing right."""
    cx, cy = w / 2, h / 2
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx - 4, cy + 2, 27, 29), HAIR, width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx + 4, cy, 21, 23), SKIN, width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx + 8, cy + 16, 14, 9), HAIR, width=2)
    ctx.rectangle(cx - 18, cy - 14, 44, 6)
    ctx.set_source_rgba(*st.RED)
    ctx.fill()
    for x in (cx + 6, cx + 18):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, cy - 1, 5), st.PURPLE, line=st.INK, width=2)


def _strand(ctx, w, h):
    ctx.move_to(w / 2, 1)
    ctx.curve_to(w / 2 - 3, h / 3, w / 2 + 3, 2 * h / 3, w / 2, h - 1)
    st.stroke(ctx, HAIR, 5)


@vxgen.frame("passenger-hippie-hair", *HIPPIE_FRAMES["passenger-hippie-hair"])
def hippie_hair(ctx, w, h):
    _strand(ctx, w, h)


@vxgen.frame("passenger-hippie-hair2", *HIPPIE_FRAMES["passenger-hippie-hair2"])
def hippie_hair2(ctx, w, h):
    _strand(ctx, w, h)


@vxgen.frame("passenger-hippie-body", *HIPPIE_FRAMES["passenger-hippie-body"])
def hippie_body(ctx, w, h):
    shape = lambda c: st.rounded_rect(c, 6, 4, w - 12, h - 8, 12)
    ctx.save()
    shape(ctx)
    ctx.clip()
    _tie_dye(ctx, w / 2, h / 2, w * 0.7)
    ctx.restore()
    shape(ctx)
    st.stroke(ctx, st.INK, 3)
    st.circle(ctx, w / 2 + 6, 18, 6)
    st.stroke(ctx, st.WHITE, 2)


@vxgen.frame("passenger-hippie-leg", *HIPPIE_FRAMES["passenger-hippie-leg"])
def hippie_leg(ctx, w, h):
    """A flared jeans leg, the hip at the top."""
    jeans = st.rgb("3b6fc4")
    st.fill_outlined(ctx, lambda c: vv.smooth_polygon(c, [(6, 2), (w - 6, 2), (w - 2, h - 3), (2, h - 3)], 4),
                     st.lgrad(0, 0, w, 0, [(0, st.darker(jeans, 0.2)), (1, jeans)]), width=2)


@vxgen.frame("passenger-hippie-arm", *HIPPIE_FRAMES["passenger-hippie-arm"])
def hippie_arm(ctx, w, h):
    shape = lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, 8)
    ctx.save()
    shape(ctx)
    ctx.clip()
    _tie_dye(ctx, w / 2, 6, h)
    ctx.restore()
    shape(ctx)
    st.stroke(ctx, st.INK, 2)


@vxgen.frame("passenger-hippie-hand", *HIPPIE_FRAMES["passenger-hippie-hand"])
def hippie_hand(ctx, w, h):
    """The forearm lying along x, the hand with two fingers up at the right."""
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, h / 2 - 6, w - 16, 12, 6), SKIN, width=2)
    st.fill_outlined(ctx, lambda c: st.circle(c, w - 12, h / 2, 7), SKIN, width=2)
    for dy in (-4, 2):
        ctx.move_to(w - 10, h / 2 + dy)
        ctx.line_to(w - 2, h / 2 + dy - 4)
    st.stroke(ctx, st.outline_of(SKIN), 4)


@vxgen.asset("atlas/passenger-hippie.png", "atlas/passenger-hippie.plist")
def hippie_sheet(out_dir):
    draws = {"passenger-hippie-head": hippie_head, "passenger-hippie-hair": hippie_hair,
             "passenger-hippie-hair2": hippie_hair2, "passenger-hippie-body": hippie_body,
             "passenger-hippie-leg": hippie_leg, "passenger-hippie-arm": hippie_arm,
             "passenger-hippie-hand": hippie_hand}
    frames = [(name + ".png", vxsheet.render(*HIPPIE_FRAMES[name], draw)) for name, draw in draws.items()]
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/passenger-hippie", frames)


if __name__ == "__main__":
    vxgen.run()
