"""Garage part pictures and their physics file, from one geometry table per
chassis and engine, so outlines, slots, image scales and pictures agree.

Chassis and engine pictures are square and padded; their image scale is the
width in metres the whole square spans, and outlines have their origin at the
picture's centre (metres, y up). Tyres fill their square."""
import json
import math
import os

import vxgen
import vxparts
import vxstyle as st
import vxvehicle

CHASSIS_PX = 512
PART_PX = 256

# name: (libid, image scale m, colour, body outline, rear wheel, front wheel,
#        engine slot box, driver slot box, exhaust slot box or None, roof)
# Boxes are (x0, y0, x1, y1); wheels are centres; all in metres.
CHASSIS = {
    "jeep": (1, 3.2, st.RED, [(-1.3, -0.2), (1.3, -0.2), (1.35, 0.15), (0.95, 0.3), (-1.15, 0.35), (-1.35, 0.1)],
             (-0.85, -0.35), (0.9, -0.35), (0.35, 0.0, 1.0, 0.28), (-0.75, 0.35, 0.05, 0.55),
             (-1.35, -0.2, -1.2, -0.1), "open"),
    "monstercar": (2, 4.0, st.GREEN, [(-1.4, 0.1), (1.4, 0.1), (1.45, 0.45), (1.0, 0.6), (-1.3, 0.65), (-1.45, 0.4)],
                   (-1.0, -0.3), (1.05, -0.3), (0.4, 0.3, 1.1, 0.55), (-0.8, 0.65, 0.0, 0.85),
                   (-1.45, 0.1, -1.3, 0.2), "cab"),
    "rallycar": (3, 3.2, st.BLUE, [(-1.35, -0.15), (1.35, -0.15), (1.4, 0.1), (0.7, 0.35), (0.1, 0.5), (-0.9, 0.5),
                                   (-1.35, 0.2)],
                 (-0.85, -0.3), (0.9, -0.3), (0.45, -0.05, 1.1, 0.2), (-0.7, 0.45, 0.0, 0.6),
                 (-1.35, -0.15, -1.2, -0.05), "closed"),
    "racecar": (4, 3.6, st.ORANGE, [(-1.5, -0.2), (1.6, -0.2), (1.6, -0.05), (0.4, 0.2), (-1.1, 0.25), (-1.5, 0.15)],
                (-1.0, -0.3), (1.1, -0.3), (-1.1, -0.15, -0.45, 0.15), (-0.3, 0.2, 0.3, 0.4),
                (-1.5, -0.2, -1.35, -0.1), "open"),
    "bigmonster": (5, 4.8, st.PURPLE, [(-1.7, 0.2), (1.7, 0.2), (1.75, 0.6), (1.2, 0.8), (-1.5, 0.85), (-1.75, 0.55)],
                   (-1.2, -0.35), (1.25, -0.35), (0.45, 0.45, 1.3, 0.75), (-0.9, 0.85, -0.1, 1.05),
                   (-1.75, 0.2, -1.6, 0.3), "cab"),
}

# name: (libid, image scale m, half width, half height, colour, style, cylinders, exhaust point or None)
ENGINES = {
    "straight4": (21, 1.0, 0.32, 0.2, st.RED, "block", 4, None),
    "straight6": (22, 1.0, 0.38, 0.2, st.RED_DARK, "block", 6, None),
    "v6": (23, 1.0, 0.34, 0.22, st.BLUE, "vee", 6, (0.4, -0.1)),
    "electric": (24, 1.0, 0.3, 0.18, st.CYAN, "electric", 0, None),
    "v8": (25, 1.0, 0.38, 0.24, st.GREY_DARK, "vee", 8, (0.44, -0.12)),
    "electriczap": (26, 1.0, 0.32, 0.2, st.GOLD, "electric", 0, None),
    "diesel4": (27, 1.0, 0.34, 0.22, st.OLIVE, "block", 4, (-0.4, 0.1)),
    "diesel6": (28, 1.0, 0.4, 0.22, st.GREEN_DARK, "block", 6, (-0.46, 0.1)),
    "dieselv8": (29, 1.0, 0.4, 0.25, st.SOIL, "vee", 8, (-0.46, 0.12)),
    "v12": (30, 1.0, 0.44, 0.24, st.PINK, "vee", 12, (0.5, -0.12)),
    "turbine": (31, 1.0, 0.44, 0.18, st.STEEL, "turbine", 0, (0.5, 0.0)),
}

# name: (libid, rim, accent, tread knobs, studs)
TIRES = {
    "gravel": (10, st.STEEL, st.ORANGE, 12, None),
    "winter": (11, st.WHITE, st.CYAN, 20, st.STEEL),
    "street": (12, st.GREY_DARK, st.RED, 26, None),
    "mud": (13, st.SOIL, st.GOLD, 9, None),
    "monster": (14, st.GREEN, st.GOLD, 10, None),
    "tractor": (15, st.GOLD, st.RED, 8, None),
    "space": (16, st.PURPLE, st.CYAN, 14, st.CYAN),
    "winterpro": (17, st.CYAN, st.WHITE, 22, st.WHITE),
    "streetpro": (18, st.RED, st.GOLD, 30, None),
    "gravelpro": (19, st.ORANGE, st.GOLD_LIGHT, 14, st.GOLD),
    "formula": (20, st.GREY_DARK, st.GOLD, 40, None),
}

EFFECTS = {"basic": st.GREY, "rare": st.BLUE, "epic": st.PURPLE, "legendary": st.GOLD}


def _box(b):
    x0, y0, x1, y1 = b
    return [(x0, y0), (x1, y0), (x1, y1), (x0, y1)]


def _signed_area(pts):
    return sum(pts[i - 1][0] * p[1] - p[0] * pts[i - 1][1] for i, p in enumerate(pts)) / 2


def _check_convex(name, pts):
    assert 3 <= len(pts) <= 8, name
    assert _signed_area(pts) > 0, name + " is not counter-clockwise"
    n = len(pts)
    for i in range(n):
        a, b, c = pts[i], pts[(i + 1) % n], pts[(i + 2) % n]
        cross = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0])
        assert cross > 0, name + " is not convex"


def engine_outline(name):
    _, _, hw, hh, _, _, _, _ = ENGINES[name]
    return [(-hw, -hh), (hw, -hh), (hw, hh * 0.6), (hw * 0.8, hh), (-hw * 0.8, hh), (-hw, hh * 0.6)]


def _to_px(size, scale):
    k = size / scale
    return lambda p: (size / 2 + p[0] * k, size / 2 - p[1] * k)


def _polygon_fixture(name, pts):
    return {"name": name, "polygon": {"vertices": {"x": [round(p[0], 4) for p in pts],
                                                   "y": [round(p[1], 4) for p in pts]}}}


def physics():
    """The physics file: one body per chassis, then one per engine."""
    images, bodies = [], []
    for name, (libid, scale, _, outline, rear, front, engine, driver, exhaust, _) in CHASSIS.items():
        fixtures = [_polygon_fixture("body", outline),
                    _polygon_fixture("slottire_0", _box((rear[0] - 0.12, rear[1] - 0.12, rear[0] + 0.12, rear[1] + 0.12))),
                    _polygon_fixture("slottire_1", _box((front[0] - 0.12, front[1] - 0.12, front[0] + 0.12, front[1] + 0.12))),
                    _polygon_fixture("slotengine", _box(engine)),
                    _polygon_fixture("slotdriver", _box(driver))]
        if exhaust:
            fixtures.append(_polygon_fixture("slotexhaust", _box(exhaust)))
        images.append({"body": len(bodies), "name": "chassis", "scale": scale})
        bodies.append({"name": "chassis_" + name, "customProperties": [{"name": "libid", "int": libid}],
                       "fixture": fixtures})
    for name, (libid, scale, *_rest, exhaust) in ENGINES.items():
        fixtures = [_polygon_fixture("body", engine_outline(name))]
        if exhaust:
            fixtures.append({"name": "slotexhaust", "circle": {"center": {"x": exhaust[0], "y": exhaust[1]}}})
        images.append({"body": len(bodies), "name": "engine", "scale": scale})
        bodies.append({"name": "engine_" + name, "customProperties": [{"name": "libid", "int": libid}],
                       "fixture": fixtures})
    return {"image": images, "body": bodies}


for _name, _c in CHASSIS.items():
    _check_convex(_name, _c[3])


@vxgen.asset("garage/garage_physics.json")
def physics_file(out_dir):
    with open(os.path.join(out_dir, "garage/garage_physics.json"), "w") as f:
        json.dump(physics(), f, indent=1, sort_keys=True)
        f.write("\n")


def draw_chassis(ctx, size, name):
    _, scale, colour, outline, rear, front, _, driver, _, roof = CHASSIS[name]
    px = _to_px(size, scale)
    k = size / scale
    # Wheel arches and suspension struts under the body, so mounted tyres tuck in.
    for wheel in (rear, front):
        cx, cy = px(wheel)
        top = px((wheel[0], outline[0][1]))[1]
        ctx.move_to(cx, cy)
        ctx.line_to(cx, top)
        st.stroke(ctx, st.GREY_DARK, 0.08 * k)
    pts = [px(p) for p in outline]
    if roof in ("cab", "closed"):
        x0, y0, x1, y1 = driver
        cab = [px((x0 - 0.05, y0 - 0.05)), px((x1 + 0.25, y0 - 0.05)), px((x1 + 0.05, y1 + 0.2)), px((x0, y1 + 0.2))]
        vxvehicle.body(ctx, cab, st.darker(colour, 0.15), r=0.08 * k)
        vxvehicle.window(ctx, [px((x0 + 0.05, y0 + 0.02)), px((x1 + 0.15, y0 + 0.02)), px((x1 + 0.02, y1 + 0.12)),
                               px((x0 + 0.08, y1 + 0.12))], r=0.04 * k)
    vxvehicle.body(ctx, pts, colour, r=0.1 * k)
    # Bumper stripe and lamps.
    xs = [p[0] for p in outline]
    base = min(p[1] for p in outline)
    a, b = px((min(xs) + 0.15, base + 0.1)), px((max(xs) - 0.15, base + 0.1))
    vxvehicle.stripe(ctx, a[0], a[1], b[0], st.darker(colour, 0.4), width=0.05 * k)
    lx, ly = px((max(xs) - 0.08, base + 0.22))
    vxvehicle.lamp(ctx, lx, ly, r=0.05 * k)
    if roof == "open":
        x0, _, x1, y1 = driver
        bar = [px((x0, y1 - 0.15)), px((x0 + 0.05, y1 + 0.35)), px((x1 + 0.2, y1 + 0.35))]
        vxvehicle.bar(ctx, bar, st.GREY_DARK, width=0.05 * k)


for _name in CHASSIS:
    @vxgen.image("garage/car_%s_chassis" % _name, CHASSIS_PX, CHASSIS_PX)
    def _chassis(ctx, w, h, name=_name):
        draw_chassis(ctx, w, name)


def draw_tire(ctx, size, name):
    _, rim, accent, knobs, studs = TIRES[name]
    r = size / 2
    vxparts.tire(ctx, r, r, r * 0.98, rim, accent, knobs=knobs)
    if studs:
        for k in range(knobs):
            a = (k + 0.5) * 2 * math.pi / knobs
            st.circle(ctx, r + math.cos(a) * r * 0.86, r + math.sin(a) * r * 0.86, r * 0.03)
            ctx.set_source_rgba(*studs)
            ctx.fill()


for _name in TIRES:
    @vxgen.image("garage/car_%s_tire" % _name, PART_PX, PART_PX)
    def _tire(ctx, w, h, name=_name):
        draw_tire(ctx, w, name)


def draw_engine(ctx, size, name):
    _, scale, hw, hh, colour, style, cylinders, exhaust = ENGINES[name]
    px = _to_px(size, scale)
    k = size / scale
    if exhaust:
        ex, ey = px(exhaust)
        cx, cy = px((exhaust[0] * 0.7, exhaust[1]))
        ctx.move_to(cx, cy)
        ctx.line_to(ex, ey)
        st.stroke(ctx, st.GREY, 0.06 * k)
    outline = [px(p) for p in engine_outline(name)]
    vxvehicle.body(ctx, outline, colour, r=0.04 * k)
    left, top = px((-hw, hh))
    right, bottom = px((hw, -hh))
    if style in ("block", "vee"):
        n = cylinders // 2 if style == "vee" else cylinders
        cw = (right - left - 0.1 * k) / n
        for i in range(n):
            x = left + 0.05 * k + i * cw
            tilt = 0.04 * k if style == "vee" else 0
            st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, x + 2, top - 0.08 * k - tilt, cw - 4, 0.12 * k, 0.02 * k),
                             st.body_grad(top - 0.1 * k, top + 0.05 * k, st.STEEL), width=0.012 * k)
        st.fill_outlined(ctx, lambda c: st.circle(c, right - 0.1 * k, bottom - 0.09 * k, 0.06 * k), st.GREY_DARK,
                         width=0.012 * k)
    elif style == "electric":
        cx, cy = (left + right) / 2, (top + bottom) / 2
        bolt = [(cx + 0.02 * k, cy - 0.14 * k), (cx - 0.08 * k, cy + 0.02 * k), (cx, cy + 0.02 * k),
                (cx - 0.03 * k, cy + 0.14 * k), (cx + 0.08 * k, cy - 0.03 * k), (cx, cy - 0.03 * k)]
        st.fill_outlined(ctx, lambda c: st.polygon(c, bolt), st.GOLD_LIGHT, width=0.012 * k)
    else:  # turbine: an intake with its blades
        cx, cy = left + 0.1 * k, (top + bottom) / 2
        st.fill_outlined(ctx, lambda c: st.ellipse(c, cx, cy, 0.07 * k, hh * 0.85 * k), st.GREY_DARK, width=0.012 * k)
        for i in range(8):
            a = i * math.pi / 4
            ctx.move_to(cx, cy)
            ctx.line_to(cx + math.cos(a) * 0.05 * k, cy + math.sin(a) * hh * 0.75 * k)
            st.stroke(ctx, st.STEEL, 0.012 * k)


for _name in ENGINES:
    @vxgen.image("garage/card_item_engine_%s_unit" % _name, PART_PX, PART_PX)
    def _engine(ctx, w, h, name=_name):
        draw_engine(ctx, w, name)


def draw_effect(ctx, size, colour):
    """A soft burst drawn behind a part on its card."""
    c = size / 2
    ctx.set_source(st.rgrad(c, c, 0, c, [(0, st.alpha(st.lighter(colour, 0.6), 0.9)),
                                          (0.5, st.alpha(colour, 0.35)), (1, st.alpha(colour, 0))]))
    ctx.paint()
    for i in range(16):
        a = i * math.pi / 8
        ctx.move_to(c, c)
        ctx.line_to(c + math.cos(a - 0.08) * c, c + math.sin(a - 0.08) * c)
        ctx.line_to(c + math.cos(a + 0.08) * c, c + math.sin(a + 0.08) * c)
        ctx.close_path()
        ctx.set_source(st.rgrad(c, c, 0, c, [(0, st.alpha(st.WHITE, 0.35)), (1, st.alpha(st.WHITE, 0))]))
        ctx.fill()


for _name, _col in EFFECTS.items():
    @vxgen.image("garage/card_effect_%s" % _name, PART_PX, PART_PX)
    def _effect(ctx, w, h, col=_col):
        draw_effect(ctx, w, col)


if __name__ == "__main__":
    vxgen.run()
