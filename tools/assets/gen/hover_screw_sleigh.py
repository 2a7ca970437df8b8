"""The special vehicles without driven wheels: the hovercraft, the screw
vehicle and the reindeer sleigh.

Hovercraft: the hull "hovercraft" is 512 x 256 at 90 px/m (5.69 x 2.84 m),
centred on the hull body; the skirt is drawn by the game below its flat
bottom at -0.6 m. The engine mount "hovercraft_engine" is 2 x 2 m at 128
px/m around the mount body, the propeller ring at its top. "propeller" is
one thin blade whose height the game animates.

Screw vehicle: the hull "car-screwtharn-hull" covers 5.69 x 2.02 m on 512 x
256 (90 px/m across, 126.7 px/m up), centred on the hull body; the exhaust
smoke leaves at (0, 230) from its bottom-left. "wheel-base-placeholder" is
the empty canvas on the carrier that carries the screw drawing; the sheet
"atlas/screwtharn" holds the drawing's parts in the drawing's own pixels
(0.0094 m across, 0.0085 m up): the screw over the six rollers in eight
frames of a turn, its cover and the cover's dark back.

Sleigh: the sheet "atlas/sleigh". "sleigh-small.png" (512 x 288, 110 px/m)
has the chassis origin at 0.65 of its height; "reindeer-torso.png" (256 x
128, 107 px/m) has the hips at (70, 60) and (200, 60) from its bottom-left,
the legs hang from them; "reindeer-head.png" (128 x 128) has the nose at
(125, 40); the leg parts are 32 x 160, their joint near the top (0.9)."""
import math
import os

import vxgen
import vxsheet
import vxstyle as st
import vxvehicle as vv

HOVER_PPM = 90
HOVER_ORANGE = st.rgb("ff7a1f")


@vxgen.image("hovercraft", 512, 256)
def hovercraft(ctx, w, h):
    m = vv.metres(w, h, HOVER_PPM)
    # The hull follows the physics outline; a rubbing strip along its foot.
    hull = [(-2.7, -0.6), (2.0, -0.6), (2.2, -0.2), (1.2, 0.7), (-2.1, -0.1)]
    vv.body_m(ctx, m, hull, HOVER_ORANGE, r=10)
    vv.bar_m(ctx, m, [(-2.6, -0.5), (2.05, -0.5)], st.GREY_DARK, 10)
    # The canopy over the driver's seat: see-through, so the driver shows.
    vv.glass_m(ctx, m, [(-0.55, 0.05), (0.75, 0.55), (1.15, 0.6), (1.55, 0.25), (0.55, -0.25), (-0.55, -0.25)], 8)
    vv.stripe(ctx, *m(-2.3, -0.32), m(1.95, -0.32)[0], st.WHITE, 7)
    vv.lamp_m(ctx, m, 2.02, -0.3, 7)
    # A vent grille on the rear deck in front of the engine.
    for k in range(4):
        x = -1.9 + 0.22 * k
        vv.bar_m(ctx, m, [(x, -0.2), (x + 0.1, 0.0)], st.darker(HOVER_ORANGE, 0.35), 4)


@vxgen.image("hovercraft_engine", 256, 256)
def hovercraft_engine(ctx, w, h):
    m = vv.metres(w, h, 128)
    # A pylon from the deck up to the propeller's hub at (0.8, 0.32).
    vv.body_m(ctx, m, [(-0.55, -0.8), (0.55, -0.8), (0.95, 0.2), (0.65, 0.45), (-0.2, -0.1)], st.GREY_DARK, r=8)
    cx, cy = m(0.8, 0.32)
    r = 0.62 * 128
    # The duct ring around the propeller's disc.
    ctx.save()
    ctx.translate(cx, cy)
    ctx.scale(0.26, 1.0)
    ctx.arc(0, 0, r, 0, 2 * math.pi)
    ctx.restore()
    ctx.set_source_rgba(*st.STEEL)
    ctx.set_line_width(14)
    ctx.stroke_preserve()
    ctx.set_source_rgba(*st.INK)
    ctx.set_line_width(3)
    ctx.stroke()
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, 12), st.GOLD, width=3)


@vxgen.image("propeller", 16, 128)
def propeller(ctx, w, h):
    # One blade end to end, seen edge-on as the game squeezes it.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 3, 2, w - 6, h - 4, 5),
                     st.lgrad(0, 0, w, 0, [(0, st.GREY_DARK), (0.5, st.STEEL), (1, st.GREY_DARK)]), width=2)


# ---- Screw vehicle -------------------------------------------------------

SCREW_GREEN = st.rgb("6f9a3a")
SCREW_STEEL = st.rgb("b9c2cf")
SCREW_FRAMES = 8


def _hull_metres(w, h):
    return lambda x, y: (w / 2 + x * 90.0, h / 2 - y * (256 / 2.02))


@vxgen.image("car-screwtharn-hull", 512, 256)
def screw_hull(ctx, w, h):
    m = _hull_metres(w, h)
    # A flat deck over the carrier, a wedge rising to the cab, a roll bar.
    vv.body_m(ctx, m, [(-2.05, -0.12), (1.85, -0.12), (1.95, 0.05), (1.1, 0.35), (0.0, 0.52), (-2.05, 0.12)],
              SCREW_GREEN, r=8)
    vv.bar_m(ctx, m, [(-1.95, -0.05), (1.8, -0.05)], st.darker(SCREW_GREEN, 0.4), 5)
    vv.bar_m(ctx, m, [(0.05, 0.5), (0.15, 1.05), (0.95, 1.05), (1.25, 0.35)], st.GREY_DARK, 7)
    vv.glass_m(ctx, m, [(0.95, 0.95), (1.2, 0.4), (0.9, 0.42)], 4)
    vv.lamp_m(ctx, m, 1.85, -0.02, 6)
    for x in (-1.6, -1.1, -0.6):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, *m(x, 0.02), 6), st.STEEL, width=2)


@vxgen.image("wheel-base-placeholder", 512, 256)
def screw_placeholder(ctx, w, h):
    # The carrier's beam with struts down to the screw's housing. The screw
    # drawing on it shows this image again behind its screw, which hides it.
    cx, cy = w / 2, h / 2
    for x in (-150, -55, 55, 150):
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, cx + x - 7, cy, 14, 40, 4), st.GREY_DARK, width=2)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - 185, cy - 20, 370, 40, 10),
                     st.body_grad(cy - 20, cy + 20, st.GREY), width=3)
    for x in (-160, -80, 0, 80, 160):
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, cx + x, cy, 5), st.STEEL, width=2)


@vxgen.image("car-screwtharn-exhaust", 128, 128)
def screw_exhaust(ctx, w, h):
    m = vv.metres(w, h, 100)
    # A pipe along the hull that bends up at its rear end.
    ctx.move_to(*m(0.55, 0.0))
    ctx.line_to(*m(-0.35, 0.0))
    ctx.curve_to(*m(-0.5, 0.0), *m(-0.55, 0.1), *m(-0.58, 0.3))
    st.stroke(ctx, st.INK, 16)
    ctx.move_to(*m(0.55, 0.0))
    ctx.line_to(*m(-0.35, 0.0))
    ctx.curve_to(*m(-0.5, 0.0), *m(-0.55, 0.1), *m(-0.58, 0.3))
    st.stroke(ctx, SCREW_STEEL, 10)


SCREW_SIZE = (440, 84)
COVER_SIZE = (460, 34)
COVER_BACK_SIZE = (450, 70)


def _screw(ctx, w, h, frame):
    """The auger over the rollers, its flights moved on by 1/8 of a pitch."""
    r = h / 2 - 3
    cy = h / 2
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 4, cy - r * 0.45, w - 8, r * 0.9, r * 0.4),
                     st.vgrad(cy - r, cy + r, [(0, st.GREY), (0.5, st.STEEL), (1, st.GREY_DARK)]), width=3)
    pitch = 44.0
    shift = pitch * frame / SCREW_FRAMES
    x = 8 - pitch + shift
    while x < w - 8:
        x0 = max(8.0, x)
        x1 = min(w - 8.0, x + pitch * 0.55)
        if x1 > x0:
            for colour, width in ((st.INK, 9), (SCREW_STEEL, 5)):
                ctx.move_to(x0, cy + r)
                ctx.curve_to(x0 + 6, cy + r * 0.2, x1 - 6, cy - r * 0.2, x1, cy - r)
                st.stroke(ctx, colour, width)
        x += pitch


def _screw_frame(i):
    @vxgen.frame("screwtharn-screw-f%d" % i, *SCREW_SIZE)
    def draw(ctx, w, h):
        _screw(ctx, w, h, i)
    return draw


SCREW_FRAME_DRAWINGS = [_screw_frame(i) for i in range(SCREW_FRAMES)]


@vxgen.frame("screwtharn-drillcover", *COVER_SIZE)
def screw_cover(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 12),
                     st.body_grad(3, h - 3, SCREW_GREEN), width=3)


@vxgen.frame("screwtharn-drillcover_bg", *COVER_BACK_SIZE)
def screw_cover_back(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, 14), st.alpha(st.INK, 0.8), width=2)


@vxgen.asset("atlas/screwtharn.png", "atlas/screwtharn.plist")
def screw_sheet(out_dir):
    r = vxsheet.render
    frames = [
        ("screwtharn-drillcover_bg.png", r(*COVER_BACK_SIZE, screw_cover_back)),
        ("screwtharn-drillcover.png", r(*COVER_SIZE, screw_cover)),
    ]
    for i, draw in enumerate(SCREW_FRAME_DRAWINGS):
        frames.append(("screwtharn-screw-f%d.png" % i, r(*SCREW_SIZE, draw)))
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/screwtharn", frames)


# ---- Sleigh and reindeer ---------------------------------------------------

SLEIGH_RED = st.rgb("c8262b")
FUR = st.rgb("9a6a3e")
FUR_DARK = st.rgb("6e4626")
ANTLER = st.rgb("e8d2a6")
LEG_SIZE = (32, 160)


def _from_bottom(h, origin_x, origin_y, ppm):
    """Body metres (y up) to pixels for an image whose origin lies at
    (origin_x, origin_y) counted from its bottom-left."""
    return lambda x, y: (origin_x + x * ppm, h - (origin_y + y * ppm))


@vxgen.frame("sleigh-small", 512, 288)
def sleigh_small(ctx, w, h):
    m = _from_bottom(h, w / 2, 0.65 * h, 110)
    # Runners: a curled steel skid on two struts under each runner wheel.
    for x in (-1.3, 1.03):
        vv.bar_m(ctx, m, [(x - 0.2, -0.45), (x, -1.55)], st.GREY_DARK, 8)
        vv.bar_m(ctx, m, [(x + 0.2, -0.45), (x, -1.55)], st.GREY_DARK, 8)
    ctx.move_to(*m(-2.2, -1.6))
    ctx.line_to(*m(1.5, -1.6))
    ctx.curve_to(*m(2.05, -1.6), *m(2.1, -1.0), *m(1.75, -0.95))
    st.stroke(ctx, st.INK, 14)
    ctx.move_to(*m(-2.2, -1.6))
    ctx.line_to(*m(1.5, -1.6))
    ctx.curve_to(*m(2.05, -1.6), *m(2.1, -1.0), *m(1.75, -0.95))
    st.stroke(ctx, st.GOLD, 8)
    # The body: a tub with a tall curled back behind the seat.
    vv.body_m(ctx, m, [(-2.2, -0.55), (1.4, -0.55), (1.55, 0.1), (0.8, 0.05), (-1.65, 0.05), (-1.65, 0.9),
                       (-2.15, 0.95)], SLEIGH_RED, r=16)
    vv.stripe(ctx, *m(-2.0, -0.3), m(1.35, -0.3)[0], st.GOLD, 7)
    for x in (-1.2, -0.4, 0.4):
        st.fill_outlined(ctx, lambda c, x=x: st.star(c, *m(x, -0.12), 9, 4), st.GOLD_LIGHT, width=2)


@vxgen.frame("reindeer-torso", 256, 128)
def reindeer_torso(ctx, w, h):
    m = _from_bottom(h, 0.52 * w, 0.68 * h, 106.7)
    # Rump at the rear hip (70, 60), chest at the front hip (200, 60).
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 133, h - 72, 114, 44), st.body_grad(h - 116, h - 28, FUR),
                     width=4)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 135, h - 62, 80, 14), st.alpha(st.CREAM, 0.55), width=0)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 30, h - 86, 14, 10), st.CREAM, width=2)
    # The harness strap across the chest.
    vv.bar_m(ctx, m, [(0.55, 0.25), (0.85, -0.45)], SLEIGH_RED, 9)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(0.72, -0.12), 6), st.GOLD, width=2)


@vxgen.frame("reindeer-head", 128, 128)
def reindeer_head(ctx, w, h):
    # Antlers up and back, the snout forward with the nose at (125, 40).
    for side in (0, 1):
        dx = -8 * side
        ctx.move_to(48 + dx, h - 70)
        ctx.curve_to(40 + dx, h - 100, 28 + dx, h - 112, 18 + dx, h - 124)
        ctx.move_to(40 + dx, h - 96)
        ctx.line_to(58 + dx, h - 118)
        st.stroke(ctx, st.INK, 9)
        ctx.move_to(48 + dx, h - 70)
        ctx.curve_to(40 + dx, h - 100, 28 + dx, h - 112, 18 + dx, h - 124)
        ctx.move_to(40 + dx, h - 96)
        ctx.line_to(58 + dx, h - 118)
        st.stroke(ctx, ANTLER, 5)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 40, h - 60, 10, 16), FUR_DARK, width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 70, h - 55, 30, 24), st.body_grad(h - 80, h - 30, FUR), width=4)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 100, h - 42, 24, 14), st.body_grad(h - 56, h - 28, FUR), width=4)
    st.fill_outlined(ctx, lambda c: st.circle(c, 76, h - 62, 5), st.INK, width=0)
    st.fill_outlined(ctx, lambda c: st.circle(c, 118, h - 40, 8), st.RED, width=2)


def _leg_part(ctx, w, h, hoof):
    # From the joint near the top (0.9 of the height from the bottom) down.
    top = 0.1 * h
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 11, top - 10, 22, h - top - 4, 10),
                     st.lgrad(0, 0, w, 0, [(0, FUR_DARK), (0.5, FUR), (1, FUR_DARK)]), width=3)
    if hoof:
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w / 2 - 10, h - 18, 20, 14, 4), st.INK, width=0)


@vxgen.frame("reindeer-leg-up", *LEG_SIZE)
def reindeer_leg_up(ctx, w, h):
    _leg_part(ctx, w, h, False)


@vxgen.frame("reindeer-leg-low", *LEG_SIZE)
def reindeer_leg_low(ctx, w, h):
    _leg_part(ctx, w, h, True)


@vxgen.frame("soft-circle-64", 64, 64)
def soft_circle(ctx, w, h):
    ctx.set_source(st.rgrad(w / 2, h / 2, 0, w / 2, [(0, st.WHITE), (0.5, st.alpha(st.WHITE, 0.5)),
                                                      (1, st.alpha(st.WHITE, 0.0))]))
    ctx.paint()


@vxgen.asset("atlas/sleigh.png", "atlas/sleigh.plist")
def sleigh_sheet(out_dir):
    r = vxsheet.render
    frames = [
        ("sleigh-small.png", r(512, 288, sleigh_small)),
        ("reindeer-torso.png", r(256, 128, reindeer_torso)),
        ("reindeer-head.png", r(128, 128, reindeer_head)),
        ("reindeer-leg-up.png", r(*LEG_SIZE, reindeer_leg_up)),
        ("reindeer-leg-low.png", r(*LEG_SIZE, reindeer_leg_low)),
        ("soft-circle-64.png", r(64, 64, soft_circle)),
    ]
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/sleigh", frames)


if __name__ == "__main__":
    vxgen.run()
