"""Vehicle drawings for menu icons on a 512 x 256 canvas, ground line at
y = 224: a driven vehicle put together from its run sprites in their run
pose (`posed`), every other catalogue vehicle as a short parametric recipe
(body outline, windows, wheels, colours, a few extras) in the shared
cartoon style."""
import json
import math
import os

import numpy

import vxgen
import vxicons
import vxparts
import vxstyle as st

GROUND = 224


def smooth_polygon(ctx, pts, r=14):
    """Polygon with rounded corners (radius r, clipped to half the edges)."""
    n = len(pts)
    ctx.new_path()
    for i in range(n):
        p0, p1, p2 = pts[i - 1], pts[i], pts[(i + 1) % n]
        d0 = math.hypot(p1[0] - p0[0], p1[1] - p0[1])
        d1 = math.hypot(p2[0] - p1[0], p2[1] - p1[1])
        k0 = min(r, d0 / 2) / max(d0, 1e-6)
        k1 = min(r, d1 / 2) / max(d1, 1e-6)
        a = (p1[0] + (p0[0] - p1[0]) * k0, p1[1] + (p0[1] - p1[1]) * k0)
        b = (p1[0] + (p2[0] - p1[0]) * k1, p1[1] + (p2[1] - p1[1]) * k1)
        if i == 0:
            ctx.move_to(*a)
        else:
            ctx.line_to(*a)
        ctx.curve_to(p1[0], p1[1], p1[0], p1[1], *b)
    ctx.close_path()


def body(ctx, pts, colour, r=14, gloss=True):
    ys = [p[1] for p in pts]
    shape = lambda c: smooth_polygon(c, pts, r)
    st.fill_outlined(ctx, shape, st.body_grad(min(ys), max(ys), colour), width=5)
    if gloss:
        st.gloss(ctx, shape, min(ys), min(ys) + (max(ys) - min(ys)) * 0.45, 0.35)


def window(ctx, pts, r=8):
    ys = [p[1] for p in pts]
    shape = lambda c: smooth_polygon(c, pts, r)
    st.fill_outlined(ctx, shape, st.vgrad(min(ys), max(ys), [(0, st.rgb("d9f3ff")), (1, st.rgb("7ab8e0"))]),
                     line=st.INK, width=4)
    ctx.save()
    shape(ctx)
    ctx.clip()
    ctx.move_to(min(p[0] for p in pts) + 10, max(ys))
    ctx.line_to(min(p[0] for p in pts) + 40, min(ys))
    st.stroke(ctx, st.alpha(st.WHITE, 0.6), 8)
    ctx.restore()


def wheel(ctx, x, r, rim=st.STEEL, accent=st.GOLD, y=None):
    vxparts.tire(ctx, x, (GROUND - r) if y is None else y, r, rim, accent, knobs=max(10, int(r / 4)))


def lamp(ctx, x, y, r=8, colour=st.GOLD_LIGHT):
    st.fill_outlined(ctx, lambda c: st.circle(c, x, y, r), st.rgrad(x, y, 0, r, [(0, st.WHITE), (1, colour)]),
                     line=st.INK, width=3)


def rider(ctx, x, y, scale=1.0, suit=st.BLUE, helmet=st.RED):
    """Seated rider: torso and head (for bikes and open vehicles)."""
    vxparts.driver_torso(ctx, x, y, 26 * scale, suit)
    vxparts.driver_head(ctx, x + 4 * scale, y - 50 * scale, 24 * scale, helmet)


def stripe(ctx, x0, y, x1, colour=st.WHITE, width=6):
    ctx.move_to(x0, y)
    ctx.line_to(x1, y)
    st.stroke(ctx, st.alpha(colour, 0.9), width, cap=st.BUTT)


def bar(ctx, pts, colour=st.GREY_DARK, width=8):
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    st.stroke(ctx, st.outline_of(colour), width + 5)
    ctx.move_to(*pts[0])
    for p in pts[1:]:
        ctx.line_to(*p)
    st.stroke(ctx, colour, width)


# Recipes ---------------------------------------------------------------

def sedan(colour, roof=None, extras=(), rim=st.STEEL, low=0):
    y = lambda v: v + low
    pts = [(40, y(190)), (48, y(150)), (150, y(140)), (196, y(96)), (330, y(96)), (380, y(140)), (470, y(150)),
           (478, y(190)), (470, y(204)), (44, y(204))]
    wins = [[(206, y(106)), (262, y(106)), (262, y(140)), (170, y(140))],
            [(274, y(106)), (322, y(106)), (362, y(140)), (274, y(140))]]

    def draw(ctx):
        body(ctx, pts, colour)
        for w in wins:
            window(ctx, w)
        lamp(ctx, 468, y(164), 8)
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 38, y(158), 12, 14, 3), st.RED, width=2)
        wheel(ctx, 130, 40, rim)
        wheel(ctx, 390, 40, rim)
        for e in extras:
            e(ctx)
    return draw


def van(colour, top=None, extras=(), windows=3):
    pts = [(44, 204), (40, 90), (64, 62), (400, 62), (450, 120), (476, 140), (478, 204)]

    def draw(ctx):
        body(ctx, pts, colour)
        if top:
            ctx.save()
            smooth_polygon(ctx, pts, 14)
            ctx.clip()
            ctx.rectangle(0, 0, 512, 128)
            ctx.set_source_rgba(*top)
            ctx.fill()
            ctx.restore()
            smooth_polygon(ctx, pts, 14)
            st.stroke(ctx, st.INK, 5)
        for k in range(windows):
            window(ctx, [(70 + k * 88, 76), (140 + k * 88, 76), (140 + k * 88, 120), (70 + k * 88, 120)])
        window(ctx, [(340, 76), (398, 76), (440, 122), (340, 122)])
        lamp(ctx, 470, 160)
        wheel(ctx, 120, 40)
        wheel(ctx, 400, 40)
        for e in extras:
            e(ctx)
    return draw


def pickup(colour, wheel_r=44, lift=0, extras=(), rim=st.STEEL):
    L = lift

    def draw(ctx):
        pts = [(36, 196 - L), (40, 130 - L), (236, 130 - L), (262, 76 - L), (350, 76 - L), (386, 128 - L),
               (472, 136 - L), (480, 196 - L)]
        body(ctx, pts, colour)
        window(ctx, [(270, 88 - L), (340, 88 - L), (368, 128 - L), (262, 128 - L)])
        ctx.move_to(236, 134 - L)
        ctx.line_to(236, 192 - L)
        st.stroke(ctx, st.alpha(st.INK, 0.5), 3)
        lamp(ctx, 468, 152 - L)
        if L:
            for x in (120, 400):
                bar(ctx, [(x, 190 - L), (x, GROUND - wheel_r)], st.GREY_DARK, 10)
        wheel(ctx, 120, wheel_r, rim)
        wheel(ctx, 400, wheel_r, rim)
        for e in extras:
            e(ctx)
    return draw


def bike(colour, wheel_r=48, chopper=False, small=False, suit=st.BLUE):
    s = 0.8 if small else 1.0

    def draw(ctx):
        rx, fx = (150, 390) if not chopper else (130, 420)
        wy = GROUND - wheel_r
        rider(ctx, 236 if not chopper else 220, wy - 70 * s, 1.0 * s, suit)
        bar(ctx, [(fx, wy), (fx - (60 if chopper else 40), wy - 110 * s)], st.STEEL, 9)
        bar(ctx, [(rx, wy), (250, wy - 30), (fx - 30, wy - 70 * s)], st.GREY_DARK, 9)
        tank = [(230, wy - 60 * s), (250, wy - 88 * s), (330, wy - 92 * s), (350, wy - 66 * s), (300, wy - 40 * s)]
        body(ctx, tank, colour, 10)
        st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 160, wy - 72 * s, 90, 18, 8), st.INK, width=3)
        bar(ctx, [(fx - 44 if not chopper else fx - 64, wy - 108 * s), (fx - 20, wy - 112 * s)], st.INK, 7)
        wheel(ctx, rx, wheel_r if not chopper else wheel_r + 6)
        wheel(ctx, fx, wheel_r)
    return draw


def draw_tank(ctx):
    olive = st.OLIVE
    track = lambda c: st.rounded_rect(c, 50, 160, 412, 62, 31)
    st.fill_outlined(ctx, track, st.body_grad(160, 222, st.GREY_DARK), width=5)
    for k in range(6):
        wheel(ctx, 96 + k * 64, 24, st.GREY, st.GREY_DARK, y=192)
    body(ctx, [(40, 168), (70, 120), (450, 120), (476, 168)], olive, 10)
    body(ctx, [(170, 120), (200, 74), (330, 74), (350, 120)], st.lighter(olive, 0.1), 16)
    bar(ctx, [(330, 94), (490, 86)], st.darker(olive, 0.1), 14)
    st.fill_outlined(ctx, lambda c: st.star(c, 260, 100, 16, 7), st.GOLD_LIGHT, width=2)


def draw_hovercraft(ctx):
    skirt = lambda c: st.rounded_rect(c, 40, 170, 432, 48, 24)
    st.fill_outlined(ctx, skirt, st.body_grad(170, 218, st.rgb("2b2a30")), width=5)
    body(ctx, [(50, 176), (60, 120), (300, 110), (340, 70), (420, 70), (470, 130), (476, 176)], st.rgb("ff7a1f"))
    window(ctx, [(344, 82), (412, 82), (450, 124), (330, 124)])
    st.fill_outlined(ctx, lambda c: st.circle(c, 110, 96, 52), st.alpha(st.GREY_DARK, 0.95), width=6)
    for k in range(3):
        a = k * 2 * math.pi / 3 + 0.3
        st.fill_outlined(ctx, lambda c, a=a: st.ellipse(c, 110 + math.cos(a) * 26, 96 + math.sin(a) * 26, 24, 9),
                         st.STEEL, width=2)


def draw_train(ctx):
    body(ctx, [(60, 190), (60, 120), (330, 120), (330, 60), (450, 60), (450, 190)], st.rgb("d8322e"))
    body(ctx, [(70, 150), (70, 96), (320, 96), (320, 150)], st.GREY_DARK, 40)
    window(ctx, [(360, 76), (430, 76), (430, 118), (360, 118)])
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 100, 40, 36, 60, 6), st.GREY_DARK, width=5)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 90, 30, 56, 18, 6), st.GREY_DARK, width=5)
    for k in range(4):
        wheel(ctx, 110 + k * 98, 34, st.RED, st.GOLD)
    lamp(ctx, 60, 120, 12)
    bar(ctx, [(110, GROUND - 34), (404, GROUND - 34)], st.STEEL, 7)


def draw_moonlander(ctx):
    for x0, x1 in ((200, 110), (312, 402)):
        bar(ctx, [(x0, 150), (x1, 214)], st.GREY, 8)
        st.fill_outlined(ctx, lambda c, x1=x1: st.ellipse(c, x1, 216, 30, 8), st.GREY, width=4)
    body(ctx, [(170, 160), (170, 90), (342, 90), (342, 160)], st.GOLD, 18)
    ctx.save()
    smooth_polygon(ctx, [(170, 160), (170, 90), (342, 90), (342, 160)], 18)
    ctx.clip()
    for k in range(8):
        ctx.move_to(170 + k * 26, 90)
        ctx.line_to(150 + k * 26, 160)
        st.stroke(ctx, st.alpha(st.GOLD_DARK, 0.5), 3)
    ctx.restore()
    body(ctx, [(200, 90), (220, 36), (292, 36), (312, 90)], st.STEEL, 14)
    window(ctx, [(236, 48), (276, 48), (286, 80), (226, 80)])
    bar(ctx, [(300, 40), (330, 12)], st.GREY_DARK, 5)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 334, 12, 16, 6), st.STEEL, width=3)


def draw_sleigh(ctx):
    ctx.move_to(40, 206)
    ctx.curve_to(100, 222, 380, 222, 440, 212)
    ctx.curve_to(480, 206, 490, 170, 462, 160)
    st.stroke(ctx, st.GOLD_DARK, 14)
    ctx.move_to(40, 206)
    ctx.curve_to(100, 222, 380, 222, 440, 212)
    ctx.curve_to(480, 206, 490, 170, 462, 160)
    st.stroke(ctx, st.GOLD, 8)
    for x in (140, 320):
        bar(ctx, [(x, 170), (x, 212)], st.GOLD_DARK, 8)
    rider(ctx, 220, 104, 1.0, st.RED, st.RED)
    body(ctx, [(60, 180), (50, 80), (110, 100), (130, 130), (380, 130), (420, 70), (450, 80), (420, 180)],
         st.rgb("c8262b"), 24)
    ctx.move_to(70, 150)
    ctx.curve_to(200, 160, 300, 160, 410, 150)
    st.stroke(ctx, st.GOLD, 6)


def draw_snowmobile(ctx):
    track = lambda c: st.rounded_rect(c, 70, 176, 240, 44, 22)
    st.fill_outlined(ctx, track, st.body_grad(176, 220, st.GREY_DARK), width=5)
    for k in range(4):
        wheel(ctx, 100 + k * 60, 16, st.GREY, st.GREY_DARK, y=198)
    ctx.move_to(330, 214)
    ctx.line_to(440, 214)
    ctx.curve_to(470, 214, 480, 196, 466, 188)
    st.stroke(ctx, st.INK, 10)
    bar(ctx, [(380, 170), (400, 212)], st.GREY_DARK, 7)
    rider(ctx, 220, 110, 1.0, st.PURPLE)
    body(ctx, [(60, 180), (70, 140), (260, 140), (330, 110), (430, 130), (450, 178)], st.ORANGE)
    window(ctx, [(330, 86), (356, 86), (372, 116), (318, 116)])


def draw_screw(ctx):
    for y in (176,):
        drum = lambda c: st.rounded_rect(c, 50, y, 412, 44, 22)
        st.fill_outlined(ctx, drum, st.body_grad(y, y + 44, st.STEEL), width=5)
        ctx.save()
        drum(ctx)
        ctx.clip()
        for k in range(20):
            ctx.move_to(40 + k * 24, y)
            ctx.line_to(64 + k * 24, y + 44)
            st.stroke(ctx, st.GREY_DARK, 5)
        ctx.restore()
    body(ctx, [(70, 176), (80, 110), (240, 104), (276, 60), (380, 60), (430, 116), (450, 176)], st.rgb("4aa3a0"))
    window(ctx, [(286, 72), (370, 72), (408, 114), (272, 114)])
    lamp(ctx, 446, 140)


def draw_garage(ctx):
    sedan(st.rgb("9aa3ae"))(ctx)
    st.fill_outlined(ctx, lambda c: st.circle(c, 256, 96, 70), st.alpha(st.rgb("1d2b44"), 0.9), width=5)
    vxicons.wrench(ctx, 244, 100, 50, st.GOLD)
    vxicons.gear(ctx, 284, 82, 22, st.STEEL)


def draw_onewheeler(ctx):
    wheel(ctx, 256, 96)
    bar(ctx, [(256, GROUND - 96), (256, 96)], st.GREY_DARK, 10)
    rider(ctx, 246, 60, 0.9, st.GREEN)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 206, 86, 90, 18, 8), st.INK, width=3)


def draw_bus(ctx):
    body(ctx, [(30, 204), (30, 60), (456, 60), (482, 96), (484, 204)], st.rgb("ffc21f"), 16)
    for k in range(5):
        window(ctx, [(50 + k * 78, 74), (116 + k * 78, 74), (116 + k * 78, 122), (50 + k * 78, 122)])
    window(ctx, [(446, 74), (470, 100), (470, 130), (446, 130)])
    stripe(ctx, 34, 146, 480, st.RED, 10)
    lamp(ctx, 474, 170)
    wheel(ctx, 110, 40)
    wheel(ctx, 400, 40)


def draw_firetruck(ctx):
    body(ctx, [(24, 204), (24, 110), (330, 110), (350, 60), (440, 60), (486, 120), (486, 204)], st.RED, 14)
    window(ctx, [(358, 72), (432, 72), (466, 118), (352, 118)])
    bar(ctx, [(40, 98), (330, 80)], st.STEEL, 10)
    for k in range(8):
        bar(ctx, [(60 + k * 34, 98 - k * 2.2), (60 + k * 34, 86 - k * 2.2)], st.STEEL, 4)
    stripe(ctx, 28, 160, 482, st.WHITE, 8)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 370, 46, 40, 16, 6), st.BLUE, width=3)
    wheel(ctx, 100, 40)
    wheel(ctx, 400, 40)


def draw_bubblecar(ctx):
    dome = lambda c: st.ellipse(c, 256, 130, 190, 96)
    st.fill_outlined(ctx, dome, st.body_grad(34, 226, st.rgb("ff5fa2")), width=5)
    window(ctx, [(170, 60), (330, 60), (380, 120), (140, 120)], 30)
    st.gloss(ctx, dome, 34, 120, 0.35)
    lamp(ctx, 436, 150)
    wheel(ctx, 140, 34)
    wheel(ctx, 372, 34)


def _lightbar(colours):
    def draw(ctx):
        for k, col in enumerate(colours):
            st.fill_outlined(ctx, lambda c, k=k, col=col: st.rounded_rect(c, 226 + k * 30, 80, 30, 16, 5), col,
                             width=3)
    return draw


def _cross():
    def draw(ctx):
        st.fill_outlined(ctx, lambda c: st.polygon(c, [(230, 128), (250, 128), (250, 108), (270, 108), (270, 128),
                                                       (290, 128), (290, 148), (270, 148), (270, 168), (250, 168),
                                                       (250, 148), (230, 148)]), st.RED, width=3)
    return draw


def _flowers(colours):
    def draw(ctx):
        for k, (x, y) in enumerate(((120, 160), (200, 176), (290, 158), (370, 174))):
            for j in range(5):
                a = j * 2 * math.pi / 5
                st.circle(ctx, x + math.cos(a) * 9, y + math.sin(a) * 9, 7)
                ctx.set_source_rgba(*colours[k % len(colours)])
                ctx.fill()
            st.circle(ctx, x, y, 5)
            ctx.set_source_rgba(*st.GOLD)
            ctx.fill()
    return draw


# The catalogue's vehicles that are not driven yet; vehicle_icons.py poses
# each driven one from its run sprites instead.
RECIPES = {
    "garage": draw_garage,
    "hippievan": van(st.rgb("ff8a1f"), top=st.rgb("fff4dc"), extras=(_flowers([st.PINK, st.RED, st.PURPLE]),)),
    "hippievan-brenfest": van(st.rgb("2e9e4a"), top=st.rgb("fff4dc"), extras=(_flowers([st.GOLD, st.WHITE]),)),
    "onewheeler": draw_onewheeler,
    "touristbus": draw_bus,
    "screw-tharn": draw_screw,
    "policecar": sedan(st.rgb("2b2f3a"), extras=(_lightbar([st.RED, st.BLUE]),
                                                  lambda c: stripe(c, 48, 170, 470, st.WHITE, 14))),
    "ambulance": van(st.WHITE, extras=(_cross(), lambda c: stripe(c, 44, 184, 476, st.RED, 8),
                                       lambda c: st.fill_outlined(c, lambda cc: st.rounded_rect(cc, 380, 50, 40, 14, 5),
                                                                  st.RED, width=3)), windows=2),
    "firetruck": draw_firetruck,
    "chopper-bike": bike(st.rgb("3a3f4b"), 50, chopper=True, suit=st.rgb("5b3920")),
    "lowrider": sedan(st.PURPLE, rim=st.GOLD, low=10),
    "tank": draw_tank,
    "snowmobile": draw_snowmobile,
    "super-offroad": pickup(st.GOLD, 60, 40),
    "hovercraft": draw_hovercraft,
    "minibike": bike(st.GREEN, 36, small=True),
    "train": draw_train,
    "moonlander": draw_moonlander,
    "bubblecar": draw_bubblecar,
    "sleigh": draw_sleigh,
}


# Catalogue ------------------------------------------------------------
# (recipe, card icon, menu icon, vehicle picture), in catalogue order: the
# selection index is the position.
CATALOGUE = [
    ("garage", "car-icon-garage", "caricons/garage", "caricons/vehicle-icon-garage"),
    ("jeep", "car-icon-jeep", "caricons/icon-car-jeep", "caricons/vehicle-icon-jeep"),
    ("motocross-bike", "car-icon-motocross-bike", "caricons/motocross-bike", "caricons/vehicle-icon-motocrossbike"),
    ("monster", "car-icon-monster", "caricons/monster", "caricons/vehicle-icon-monster"),
    ("tractor", "car-icon-tractor", "caricons/icon-car-tractor", "caricons/vehicle-icon-tractor"),
    ("hippievan", "car-icon-hippievan", "caricons/icon-car-hippievan", "caricons/vehicle-icon-hippievan"),
    ("onewheeler", "car-icon-onewheeler", "caricons/onewheeler", "caricons/vehicle-icon-onewheeler"),
    ("quadbike", "car-icon-quadbike", "caricons/quadbike", "caricons/vehicle-icon-quadbike"),
    ("trophy", "car-icon-trophy", "caricons/icon-car-trophy", "caricons/vehicle-icon-trophy"),
    ("touristbus", "car-icon-touristbus", "caricons/touristbus", "caricons/vehicle-icon-touristbus"),
    ("racecar", "car-icon-racecar", "caricons/racecar", "caricons/vehicle-icon-racecar"),
    ("screw-tharn", "car-icon-screw-tharn", "caricons/screw-tharn", "caricons/vehicle-icon-screwtharn"),
    ("policecar", "car-icon-policecar", "caricons/icon-car-policecar", "caricons/vehicle-icon-policecar"),
    ("ambulance", "car-icon-ambulance", "caricons/ambulance", "caricons/vehicle-icon-ambulance"),
    ("electric", "car-icon-electric", "caricons/icon-car-electric", "caricons/vehicle-icon-electric"),
    ("4x4", "car-icon-4x4", "caricons/4x4", "caricons/vehicle-icon-4x4"),
    ("rallycar", "car-icon-rallycar", "caricons/rallycar", "caricons/vehicle-icon-rallycar"),
    ("dragster", "car-icon-dragster", "caricons/dragster", "caricons/vehicle-icon-dragster"),
    ("firetruck", "car-icon-firetruck", "caricons/firetruck", "caricons/vehicle-icon-firetruck"),
    ("chopper-bike", "car-icon-chopper-bike", "caricons/icon-car-chopper", "caricons/vehicle-icon-chopper"),
    ("lowrider", "car-icon-lowrider", "caricons/icon-car-lowrider", "caricons/vehicle-icon-lowrider"),
    ("tank", "car-icon-tank", "caricons/tank", "caricons/vehicle-icon-tank"),
    ("snowmobile", "car-icon-snowmobile", "caricons/snowmobile", "caricons/vehicle-icon-snowmobile"),
    ("super-offroad", "car-icon-super-offroad", "caricons/icon-car-super-offroad", "caricons/vehicle-icon-super-offroad"),
    ("truck", "car-icon-truck", "caricons/truck", "caricons/vehicle-icon-truck"),
    ("dunebuggy", "car-icon-dunebuggy", "caricons/dunebuggy", "caricons/vehicle-icon-dunebuggy"),
    ("hovercraft", "car-icon-hovercraft", "caricons/hovercraft", "caricons/vehicle-icon-hovercraft"),
    ("minibike", "car-icon-minibike", "caricons/icon-car-minibike", "caricons/vehicle-icon-minibike"),
    ("bigtharn", "car-icon-bigtharn", "caricons/icon-car-bigtharn", "caricons/vehicle-icon-bigtharn"),
    ("train", "car-icon-train", "caricons/train", "caricons/vehicle-icon-rollercoaster"),
    ("moonlander", "car-icon-moonlander", "caricons/icon-car-moonlander", "caricons/vehicle-icon-moonlander"),
    ("hotrod", "car-icon-hotrod", "caricons/icon-car-hotrod", "caricons/vehicle-icon-hotrod"),
    ("bubblecar", "car-icon-bubblecar", "caricons/icon-car-bubblecar", "caricons/vehicle-icon-bubblecar"),
    ("sleigh", "car-icon-sleigh", "caricons/sleigh", "caricons/vehicle-icon-sleigh"),
]

# Posed vehicles --------------------------------------------------------
# Where a recipe's vehicle may stand: the frame's left and right edges and
# its top; the wheels stand on GROUND.
POSE_LEFT, POSE_RIGHT, POSE_TOP = 24, 488, 4
# Thin parts that may reach out of the frame's top (the antenna, the flag on
# its pole) and so do not size the vehicle.
POSE_OVERHANG = {"antenna", "flag"}

_ink_boxes = {}


def _ink_box(name, w, h, fn):
    """Where a drawing puts paint on its canvas, as shares of its width and
    height (u0, v0, u1, v1): a canvas may be larger than its picture."""
    if name not in _ink_boxes:
        surface = st.cairo.ImageSurface(st.cairo.FORMAT_ARGB32, w, h)
        fn(st.cairo.Context(surface), w, h)
        surface.flush()
        alpha = numpy.frombuffer(surface.get_data(), numpy.uint8).reshape(h, surface.get_stride() // 4, 4)[:, :w, 3]
        rows = numpy.nonzero(alpha.max(axis=1) > 8)[0]
        cols = numpy.nonzero(alpha.max(axis=0) > 8)[0]
        _ink_boxes[name] = ((cols[0] / w, rows[0] / h, (cols[-1] + 1) / w, (rows[-1] + 1) / h) if len(rows)
                            else (0.0, 0.0, 1.0, 1.0))
    return _ink_boxes[name]


def _ink_corners(part, drawing):
    """The chassis-metre corners of the painted part of a posed picture."""
    w, h, fn = drawing(part["sprite"])
    u0, v0, u1, v1 = _ink_box(part["sprite"], w, h, fn)
    (tlx, tly), (trx, try_), (blx, bly) = part["corners"]
    at = lambda u, v: (tlx + u * (trx - tlx) + v * (blx - tlx), tly + u * (try_ - tly) + v * (bly - tly))
    return [at(u0, v0), at(u1, v0), at(u0, v1), at(u1, v1)]


def posed(parts, drawing):
    """A recipe drawing the run sprites `parts` (each its image name and the
    chassis-metre corners of its picture: top-left, top-right, bottom-left,
    in drawing order) with the drawings `drawing(name)` gives, fitted into
    the frame with its lowest point on the ground line."""
    solid = [p for p in parts if p["sprite"] not in POSE_OVERHANG] or parts
    xs = [x for p in solid for x, _ in _ink_corners(p, drawing)]
    ys = [y for p in solid for _, y in _ink_corners(p, drawing)]
    scale = min((POSE_RIGHT - POSE_LEFT) / (max(xs) - min(xs)), (GROUND - POSE_TOP) / (max(ys) - min(ys)))
    ox = (POSE_LEFT + POSE_RIGHT) / 2 - scale * (min(xs) + max(xs)) / 2
    oy = GROUND + scale * min(ys)

    def draw(ctx):
        for part in parts:
            w, h, fn = drawing(part["sprite"])
            (tlx, tly), (trx, try_), (blx, bly) = part["corners"]
            ctx.save()
            ctx.transform(st.cairo.Matrix(scale * (trx - tlx) / w, -scale * (try_ - tly) / w,
                                          scale * (blx - tlx) / h, -scale * (bly - tly) / h,
                                          ox + scale * tlx, oy - scale * tly))
            ctx.rectangle(0, 0, w, h)
            ctx.clip()
            # Its own layer: a drawing that clears (a window, a wheel arch)
            # clears only its own picture, as on its own texture.
            ctx.push_group()
            fn(ctx, w, h)
            ctx.pop_group_to_source()
            ctx.paint()
            ctx.restore()
    return draw


# The generators whose drawings the driven vehicles are made of, and their
# run pose (kept equal to the code by tests/game/vehicles/vehicle_poses_test.cpp).
RUN_ART = ["jeep", "bikes", "monster_truck", "softtyre", "roofcage", "race_car", "diesel_truck", "rally_car",
           "truck", "dune_buggy", "chopper_snowmobile", "objects_attachments", "crew_vehicles", "objects_sites",
           "smallbikes", "moonlander_tracked", "hover_screw_sleigh", "objects_track", "level_objects", "firetruck",
           "rocket_lowrider", "train", "hippievan"]
POSES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "manifest", "vehicle_poses.json")


def use_run_poses():
    """Makes every driven vehicle's recipe its posed run sprites, for the
    generator that calls it (which then reads those generators and poses)."""
    for script in RUN_ART:
        vxgen.borrow(script)
    vxgen.depends_on(POSES)
    with open(POSES) as file:
        for index, parts in json.load(file).items():
            RECIPES[CATALOGUE[int(index)][0]] = posed(parts, vxgen.drawing)


def card(ctx, w, h, key):
    """The vehicle list's card: sky backdrop, ground, the vehicle."""
    frame = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 8, 24)
    ctx.save()
    frame(ctx)
    ctx.clip()
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("5fb1f0")), (0.75, st.rgb("d6f1ff")), (1, st.rgb("d6f1ff"))]))
    ctx.paint()
    ctx.move_to(0, h)
    for x in range(0, w + 1, 16):
        ctx.line_to(x, GROUND + 4 + 6 * math.sin(x / 50.0))
    ctx.line_to(w, h)
    ctx.close_path()
    ctx.set_source(st.vgrad(GROUND, h, [(0, st.rgb("6cc448")), (0.3, st.rgb("4a9a30")), (1, st.rgb("7d5230"))]))
    ctx.fill()
    ctx.restore()
    ctx.save()
    ctx.translate(w * 0.05, h * 0.02)
    ctx.scale(0.9, 0.9)
    RECIPES[key](ctx)
    ctx.restore()
    frame(ctx)
    st.stroke(ctx, st.rgb("1d2b44"), 6)


def plain(ctx, w, h, key):
    """The vehicle alone on a transparent canvas of any 2:1 size."""
    ctx.save()
    ctx.scale(w / 512.0, h / 256.0)
    RECIPES[key](ctx)
    ctx.restore()


# In-run bodies ----------------------------------------------------------
# A vehicle's chassis image is centred on its chassis body; the vehicle code
# gives points in body metres (y up). These helpers draw in those units.

def metres(w, h, ppm):
    """Body-local metres (origin at the canvas centre, y up) to pixels."""
    return lambda x, y: (w / 2 + x * ppm, h / 2 - y * ppm)


def body_m(ctx, to_px, pts, colour, r=12, gloss=True):
    body(ctx, [to_px(*p) for p in pts], colour, r, gloss)


def glass_m(ctx, to_px, pts, r=8):
    """A see-through side window: the driver behind it stays visible."""
    px = [to_px(*p) for p in pts]
    shape = lambda c: smooth_polygon(c, px, r)
    ctx.save()
    shape(ctx)
    ctx.set_operator(st.cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.restore()
    ys = [p[1] for p in px]
    st.fill_outlined(ctx, shape, st.vgrad(min(ys), max(ys), [(0, st.alpha(st.rgb("d9f3ff"), 0.35)),
                                                              (1, st.alpha(st.rgb("7ab8e0"), 0.25))]),
                     line=st.INK, width=4)


def bar_m(ctx, to_px, pts, colour=st.GREY_DARK, width=8):
    bar(ctx, [to_px(*p) for p in pts], colour, width)


def wheel_arch(ctx, to_px, x, y, r, ppm, trim=st.GREY_DARK):
    """Cuts the arch above a wheel out of what is drawn and lines it."""
    cx, cy = to_px(x, y)
    ctx.save()
    st.circle(ctx, cx, cy, r * ppm)
    ctx.set_operator(st.cairo.OPERATOR_CLEAR)
    ctx.fill()
    ctx.restore()
    ctx.new_path()
    ctx.arc(cx, cy, r * ppm, math.pi * 1.08, math.pi * 1.92)
    st.stroke(ctx, st.outline_of(trim), 0.16 * ppm + 6)
    ctx.new_path()
    ctx.arc(cx, cy, r * ppm, math.pi * 1.08, math.pi * 1.92)
    st.stroke(ctx, trim, 0.16 * ppm)


def hub(ctx, to_px, x, y, r):
    """The axle end a strut holds; the tyre sprite turns over it."""
    cx, cy = to_px(x, y)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.GREY_DARK, width=3)


def exhaust_tip(ctx, tip, back, width):
    """A pipe from `back` to its open end `tip` (pixels), smoke leaves there."""
    ctx.move_to(*back)
    ctx.line_to(*tip)
    st.stroke(ctx, st.INK, width + 5, cap=st.BUTT)
    ctx.move_to(*back)
    ctx.line_to(*tip)
    st.stroke(ctx, st.STEEL, width, cap=st.BUTT)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, tip[0], tip[1], width * 0.35, width * 0.6), st.INK, width=1)


def beam(ctx, w, h, stops):
    """A roof lamp's beam: a soft cone from the middle of the right edge, so
    it reads the same mirrored and at any scale; `stops` colour it from the
    lamp outwards."""
    ctx.move_to(w, h / 2 - 6)
    ctx.line_to(0, 0)
    ctx.line_to(0, h)
    ctx.line_to(w, h / 2 + 6)
    ctx.close_path()
    ctx.set_source(st.lgrad(w, 0, 0, 0, stops))
    ctx.fill()


def lamp_m(ctx, to_px, x, y, r, colour=st.GOLD_LIGHT):
    lamp(ctx, *to_px(x, y), r, colour)
