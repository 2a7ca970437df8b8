"""Draws every garage part at the workbench's scale on one PNG, each chassis
with its slot boxes, the default tyres and engine mounted and the driver's
seat marked, so pictures, outlines and slots can be checked by eye.

    PYTHONPATH=tools/assets/lib:tools/assets/gen /usr/bin/python3 \
        tools/garage/part_sheet.py <Resources dir> <out.png>
"""
import sys

import cairo

import garage_parts as g

PPM = 100  # sheet pixels per metre


def main(resources, out):
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, 1800, 1100)
    ctx = cairo.Context(surface)
    ctx.set_source_rgb(0.8, 0.9, 1)
    ctx.paint()

    def place(name, cx, cy, metres):
        img = cairo.ImageSurface.create_from_png("%s/garage/%s.png" % (resources, name))
        k = metres * PPM / img.get_width()
        ctx.save()
        ctx.translate(cx - img.get_width() * k / 2, cy - img.get_height() * k / 2)
        ctx.scale(k, k)
        ctx.set_source_surface(img, 0, 0)
        ctx.paint()
        ctx.restore()

    def box(to_px, b, colour):
        x0, y0 = to_px((b[0], b[3]))
        x1, y1 = to_px((b[2], b[1]))
        ctx.rectangle(x0, y0, x1 - x0, y1 - y0)
        ctx.set_source_rgb(*colour)
        ctx.set_line_width(2)
        ctx.stroke()

    tire_radius = 0.4  # the default tyre's SIZE
    for i, (name, (_, scale, _, _, rear, front, engine, driver, exhaust, _)) in enumerate(g.CHASSIS.items()):
        cx, cy = 180 + (i % 3) * 560, 260 + (i // 3) * 420
        to_px = lambda p, cx=cx, cy=cy: (cx + p[0] * PPM, cy - p[1] * PPM)
        place("car_%s_chassis" % name, cx, cy, scale)
        place("card_item_engine_straight4_unit", *to_px(((engine[0] + engine[2]) / 2, (engine[1] + engine[3]) / 2)),
              g.ENGINES["straight4"][1])
        for wheel in (rear, front):
            place("car_gravel_tire", *to_px(wheel), 2 * tire_radius)
        box(to_px, engine, (1, 0, 0))
        box(to_px, driver, (0, 0, 1))
        if exhaust:
            box(to_px, exhaust, (0, 0.6, 0))
        # The seat the custom vehicle puts the driver on.
        sx, sy = to_px((driver[0] + (driver[2] - driver[0]) / 3, driver[3] + 0.25 * (driver[3] - driver[1])))
        ctx.arc(sx, sy, 8, 0, 6.3)
        ctx.set_source_rgb(1, 0, 1)
        ctx.fill()
    for i, name in enumerate(g.TIRES):
        place("car_%s_tire" % name, 1250 + (i % 4) * 130, 560 + (i // 4) * 130, 1.2)
    for i, name in enumerate(g.ENGINES):
        place("card_item_engine_%s_unit" % name, 80 + i * 150, 1020, g.ENGINES[name][1])
    surface.write_to_png(out)


if __name__ == "__main__":
    main(sys.argv[1], sys.argv[2])
