"""The moon lander and the two tracked vehicles (tank, super offroad).

Every part is drawn in its body's metres (origin at the canvas centre, y up)
through vxvehicle.metres; a point (x, y) counted from the bottom-left of an
image lies at (x, h - y) in cairo.

Moon lander: hull 256 x 256 over 3.6067 x 3.5733 m (71 px/m); the thruster
mounts at image points (57, 60) and (203, 60), the nozzles at (59, 20) and
(203, 20). The thruster (40 x 56) hangs from its anchor (0.5, 0.7).
Tank and super offroad: bodies 512 x 230 at 90 px/m, back and front layers
over the same outline, the chain track drawn between them; their road
wheels are the snowmobile's "car-tank-tire".
"""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

LANDER_PPM = 71
TRACKED_PPM = 90
LUNAR_WHITE = st.rgb("e9edf2")
FOIL = st.rgb("d9a93a")
TANK_GREEN = st.rgb("5d6e34")
OFFROAD_ORANGE = st.rgb("f06a1d")


# ---- moon lander ---------------------------------------------------------

@vxgen.image("car-moonlander-hull", 256, 256)
def lander_hull(ctx, w, h):
    # The hull's tail reaches 1.885 m back, past the canvas: drawn a little narrower.
    full = vv.metres(w, h, LANDER_PPM)
    m = lambda x, y: full(x * 0.94, y)
    # The hull polygon of the body, a little rounded.
    hull = [(1.36, -1.1), (1.445, 0.3), (-1.19, 0.9), (-1.66175, 0.7), (-1.885, 0.2), (-1.285, -1.1)]
    vv.body_m(ctx, m, hull, LUNAR_WHITE, r=10)
    # Gold foil skirt along the bottom and a solar panel on the back.
    vv.body_m(ctx, m, [(-1.25, -1.05), (1.33, -1.05), (1.36, -0.7), (-1.28, -0.7)], FOIL, r=4, gloss=False)
    vv.body_m(ctx, m, [(-1.75, 0.3), (-1.3, 0.72), (-0.7, 0.6), (-1.15, 0.2)], st.BLUE_DARK, r=3)
    for k in range(1, 3):
        a = m(-1.75 + 0.15 * k, 0.3 + 0.14 * k)
        b = m(-1.15 + 0.15 * k, 0.2 + 0.13 * k)
        ctx.move_to(*a)
        ctx.line_to(*b)
        st.stroke(ctx, st.CYAN, 2)
    # The cockpit dome: the driver sits behind it.
    vv.glass_m(ctx, m, [(-0.55, 0.72), (0.55, 0.5), (1.2, 0.25), (1.25, -0.35), (-0.45, -0.35)], 16)
    vv.stripe(ctx, *m(-1.2, -0.5), m(1.3, -0.5)[0], st.RED, 6)
    vv.lamp_m(ctx, m, 1.35, -0.2, 7, st.CYAN)


@vxgen.image("car-moonlander-thruster", 40, 56)
def lander_thruster(ctx, w, h):
    # The pivot (anchor 0.5, 0.7) sits 17 px below the top; the bell opens
    # towards the bottom edge, where the exhaust leaves.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 12, 4, 16, 18, 4), st.GREY, width=3)
    bell = [(13, 20), (27, 20), (37, 53), (3, 53)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, bell), st.lgrad(3, 0, 37, 0, [(0, st.GREY_DARK), (0.5, st.STEEL),
                                                                               (1, st.GREY_DARK)]), width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 20, 53, 16, 2.5), st.rgb("7fb8ff"), width=2)


@vxgen.image("car-moonlander-axis1", 256, 118)
def lander_beam(ctx, w, h):
    m = vv.metres(w, h, 73)
    vv.body_m(ctx, m, [(-1.7, 0.14), (1.7, 0.14), (0.0, 0.78)], st.GREY, r=8)
    vv.bar_m(ctx, m, [(-1.45, 0.2), (0.0, 0.7), (1.45, 0.2)], st.STEEL, 4)
    for x in (-1.7, 1.56):
        vv.bar_m(ctx, m, [(x, 0.18), (x, -0.35)], st.GREY_DARK, 7)
    vv.hub(ctx, m, 0.1, 0.55, 6)


@vxgen.image("car-moonlander-axis2", 150, 100)
def lander_bogie(ctx, w, h):
    m = vv.metres(w, h, 73)
    vv.body_m(ctx, m, [(-0.7, 0.38), (1.0, -0.28), (0.2, 0.38)], st.GREY, r=6)
    for x in (-0.8, 0.85):
        vv.bar_m(ctx, m, [(0.2, 0.3), (x, -0.45)], st.GREY_DARK, 6)
    vv.hub(ctx, m, 0.2, 0.25, 5)


@vxgen.image("car-moonlander-front1", 96, 112)
def lander_arm(ctx, w, h):
    m = vv.metres(w, h, 73)
    a = 0.9250245
    d = (0.805 * math.cos(a), 0.805 * math.sin(a))
    vv.bar_m(ctx, m, [(-d[0], -d[1]), (d[0], d[1])], st.GREY, 7)
    vv.hub(ctx, m, -d[0], -d[1], 4)


@vxgen.image("car-moonlander-front2", 62, 155)
def lander_leg(ctx, w, h):
    m = vv.metres(w, h, 73)
    a = -1.396263
    d = (0.805 * math.cos(a), 0.805 * math.sin(a))
    top, foot = (-d[0], 0.2 - d[1]), (d[0], 0.2 + d[1])
    vv.bar_m(ctx, m, [top, foot], st.STEEL, 6)
    fx, fy = m(*foot)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, fx, fy, 14, 5), FOIL, width=3)


@vxgen.image("car-moonlander-tire", 128, 128)
def lander_tire(ctx, w, h):
    # A wire-mesh wheel with chevron treads.
    vxparts.tire(ctx, 64, 64, 62, rim=st.STEEL, rim_accent=st.CYAN, knobs=16)


# ---- tank ------------------------------------------------------------------

TANK_HULL = [(-1.2750001, -0.4), (1.2750001, -0.4), (2.0400002, 0.5), (0, 1.0), (-2.1675, 0.5), (-2.0400002, 0.2)]


@vxgen.image("car-tank-bg", 512, 230)
def tank_back(ctx, w, h):
    # The far side of the hull, seen between the track's runs.
    m = vv.metres(w, h, TRACKED_PPM)
    vv.body_m(ctx, m, [(-2.0, -0.75), (2.0, -0.75), (2.0, 0.45), (-2.0, 0.45)], st.darker(TANK_GREEN, 0.35),
              r=10, gloss=False)


@vxgen.image("car-tank-fg", 512, 230)
def tank_front(ctx, w, h):
    m = vv.metres(w, h, TRACKED_PPM)
    vv.body_m(ctx, m, TANK_HULL, TANK_GREEN, r=10)
    # Turret with the hatch the driver sits in.
    vv.body_m(ctx, m, [(-0.9, 0.55), (1.1, 0.55), (1.55, 0.85), (0.9, 1.12), (-0.7, 1.12), (-1.05, 0.85)],
              st.darker(TANK_GREEN, 0.1), r=8)
    vv.glass_m(ctx, m, [(-0.55, 1.1), (0.15, 1.1), (0.15, 0.75), (-0.55, 0.75)], 6)
    # Track guard over the wheels.
    vv.bar_m(ctx, m, [(-2.1, 0.35), (2.05, 0.35)], st.darker(TANK_GREEN, 0.3), 10)
    star = m(1.5, 0.0)
    st.fill_outlined(ctx, lambda c: st.star(c, star[0], star[1], 14, 6), st.WHITE, width=2)


@vxgen.image("car-tank-cannon", 256, 128)
def tank_cannon(ctx, w, h):
    m = vv.metres(w, h, 110)
    vv.body_m(ctx, m, [(-1.05, -0.08), (1.05, -0.08), (1.05, 0.08), (-1.05, 0.08)], st.darker(TANK_GREEN, 0.15),
              r=4)
    vv.body_m(ctx, m, [(0.8, -0.13), (1.05, -0.13), (1.05, 0.13), (0.8, 0.13)], st.GREY_DARK, r=3)


# ---- super offroad -------------------------------------------------------

OFFROAD_CHASSIS = [(-1.275, -0.4), (1.275, -0.4), (2.04, 0), (-1.7, 0.4), (-2.9325, 0.2), (-2.6775, -0.2)]
# The exhaust's open end, sprite point (10.5, 90) from the bottom-left.
OFFROAD_PIPE = (10.5, 230 - 90)


@vxgen.image("car-superoffroad-bg", 512, 230)
def offroad_back(ctx, w, h):
    m = vv.metres(w, h, TRACKED_PPM)
    vv.body_m(ctx, m, [(-2.5, -0.7), (2.0, -0.7), (2.0, 0.2), (-2.5, 0.2)], st.darker(OFFROAD_ORANGE, 0.45),
              r=10, gloss=False)


@vxgen.image("car-superoffroad-fg", 512, 230)
def offroad_front(ctx, w, h):
    m = vv.metres(w, h, TRACKED_PPM)
    vv.exhaust_tip(ctx, OFFROAD_PIPE, m(-2.2, -0.28), 10)
    vv.body_m(ctx, m, OFFROAD_CHASSIS, OFFROAD_ORANGE, r=12)
    # Cockpit and roll hoop: the driver sits at the front.
    vv.glass_m(ctx, m, [(0.3, 0.55), (1.2, 0.5), (1.75, 0.1), (0.3, 0.1)], 10)
    vv.bar_m(ctx, m, [(0.2, 0.1), (0.35, 0.72), (1.2, 0.65)], st.GREY_DARK, 7)
    # The V8's scoop.
    vv.body_m(ctx, m, [(-1.0, 0.35), (-0.2, 0.35), (-0.35, 0.62), (-0.9, 0.62)], st.STEEL, r=5)
    vv.stripe(ctx, *m(-2.6, -0.05), m(1.6, -0.05)[0], st.WHITE, 7)
    vv.lamp_m(ctx, m, 1.95, -0.05, 7)


@vxgen.image("car-superoffroad-wing", 256, 256)
def offroad_wing(ctx, w, h):
    # The wing body: struts from its foot (0, -1) up to the aerofoil.
    m = vv.metres(w, h, 90.9)
    for x in (-0.6, 0.0):
        vv.bar_m(ctx, m, [(x, -0.98), (x - 0.15, 0.75)], st.GREY_DARK, 7)
    foil = [(-1.06, 0.8), (0.36, 0.86), (0.3, 0.98), (-0.9, 0.99)]
    vv.body_m(ctx, m, foil, st.darker(OFFROAD_ORANGE, 0.1), r=6)
    for x in (-1.06, 0.34):
        vv.bar_m(ctx, m, [(x, 0.62), (x, 1.0)], st.GREY_DARK, 5)


if __name__ == "__main__":
    vxgen.run()
