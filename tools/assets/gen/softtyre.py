"""The soft tyres of the dragster and the tractor.

A soft tyre's texture is a disc read by direction: the hub fan samples inside
radius hubFactor / 2 of the texture (0.2 for the dragster, 0.3 for the
tractor) and the tread strip stretches the ring out to 0.5 over the rubber.
Texture u follows the direction's y and v its x, which mirrors the image
about its diagonal: every pattern here is symmetric under that mirror
(concentric rings, and marks at multiples of 22.5 degrees)."""
import math

import vxgen
import vxparts
import vxstyle as st
import vxvehicle as vv

RUBBER = st.rgb("2b2a30")


def _lugs(ctx, c, r_in, r_out, count, width, colour):
    """Radial blocks centred on multiples of 360 / count degrees."""
    for k in range(count):
        a = 2 * math.pi * k / count
        ctx.save()
        ctx.translate(c, c)
        ctx.rotate(a)
        ctx.rectangle(r_in, -width / 2, r_out - r_in, width)
        ctx.set_source_rgba(*colour)
        ctx.fill()
        ctx.restore()


def _rubber(ctx, c, r_out, r_in):
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, r_out - 2),
                     st.rgrad(c, c, r_in, r_out, [(0, st.lighter(RUBBER, 0.18)), (0.7, RUBBER),
                                                  (1, st.darker(RUBBER, 0.35))]),
                     line=st.darker(RUBBER, 0.6), width=4)


@vxgen.image("car-dragster-rear-tire", 256, 256)
def dragster_rear_tire(ctx, w, h):
    c = w / 2
    # A wide slick: smooth rubber, a sidewall ring, a polished five-ring rim.
    _rubber(ctx, c, c, c * 0.4)
    st.circle(ctx, c, c, c * 0.78)
    st.stroke(ctx, st.lighter(RUBBER, 0.14), 4)
    st.circle(ctx, c, c, c * 0.9)
    st.stroke(ctx, st.lighter(RUBBER, 0.08), 2)
    # The rim fills the hub disc (radius 0.4 of the half-width).
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.41),
                     st.rgrad(c, c, 0, c * 0.41, [(0, st.WHITE), (0.6, st.STEEL), (1, st.darker(st.STEEL, 0.35))]),
                     line=st.darker(st.STEEL, 0.6), width=3)
    _lugs(ctx, c, c * 0.19, c * 0.36, 16, 5, st.darker(st.STEEL, 0.45))
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.17), st.RED, width=3)
    st.circle(ctx, c, c, c * 0.06)
    ctx.set_source_rgba(*st.darker(st.RED, 0.5))
    ctx.fill()


@vxgen.image("car-tractor-tire", 256, 256)
def tractor_tire(ctx, w, h):
    c = w / 2
    # Deep field lugs all round, a yellow farm rim over the hub.
    _lugs(ctx, c, c * 0.7, c * 0.99, 16, 22, st.darker(RUBBER, 0.25))
    _rubber(ctx, c, c * 0.9, c * 0.5)
    _lugs(ctx, c, c * 0.72, c * 0.86, 16, 10, st.lighter(RUBBER, 0.1))
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.62),
                     st.rgrad(c, c, 0, c * 0.62, [(0, st.GOLD_LIGHT), (0.7, st.GOLD), (1, st.GOLD_DARK)]),
                     line=st.darker(st.GOLD_DARK, 0.4), width=3)
    for k in range(8):
        a = 2 * math.pi * k / 8
        st.circle(ctx, c + math.cos(a) * c * 0.45, c + math.sin(a) * c * 0.45, c * 0.06)
        ctx.set_source_rgba(*st.darker(st.GOLD_DARK, 0.3))
        ctx.fill()
    st.fill_outlined(ctx, lambda x: st.circle(x, c, c, c * 0.3), st.GREY_DARK, width=3)
    st.circle(ctx, c, c, c * 0.12)
    ctx.set_source_rgba(*st.STEEL)
    ctx.fill()


# The dragster's chassis: 512 x 256 for 9.009 m x 4.505 m (56.83 px/m),
# centred on the chassis body. Rear hub at (-2.599, -0.274), radius 1.2 (the
# soft tyre draws itself); front axle at (3.2025, -0.348), radius 0.47.
DRAG_PPM = 512 / 9.009232
EXHAUST_ENDS = [(87.5, 195), (62.5, 212.5), (37.5, 222.5), (7.5, 230)]


@vxgen.image("car-dragster", 512, 256)
def dragster(ctx, w, h):
    m = vv.metres(w, h, DRAG_PPM)
    # Four headers sweeping up and back from the engine to the points the
    # smoke leaves from (image points count from the bottom-left).
    for k, (x, y) in enumerate(EXHAUST_ENDS):
        root = m(-2.2 + 0.18 * k, 0.35)
        tip = (x, h - y)
        ctx.move_to(*root)
        ctx.curve_to(root[0] - 10, root[1] - 25, tip[0] + 25, tip[1] + 10, *tip)
        st.stroke(ctx, st.INK, 11)
        ctx.move_to(*root)
        ctx.curve_to(root[0] - 10, root[1] - 25, tip[0] + 25, tip[1] + 10, *tip)
        st.stroke(ctx, st.STEEL, 6)
        st.fill_outlined(ctx, lambda c, t=tip: st.circle(c, t[0], t[1], 5), st.GREY_DARK, width=2)
    # Engine block with its blower.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.9, 0.75), 1.3 * DRAG_PPM, 0.5 * DRAG_PPM, 6),
                     st.body_grad(m(0, 0.75)[1], m(0, 0.25)[1], st.GREY), width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-2.6, 1.0), 0.7 * DRAG_PPM, 0.28 * DRAG_PPM, 5),
                     st.body_grad(m(0, 1.0)[1], m(0, 0.72)[1], st.STEEL), width=3)
    # The long, low body on the chassis outline, nose at the front.
    shell = [(-3.6, 0.5), (-3.45, 0.55), (-1.3, 0.35), (-0.1, 0.38), (0.3, 0.2), (3.15, -0.05), (3.15, -0.38),
             (-2.9, -0.48)]
    vv.body_m(ctx, m, shell, st.RED, r=10)
    vv.stripe(ctx, *m(-2.8, -0.2), m(3.0, -0.2)[0], st.GOLD, 6)
    # Front struts to the small wheel, the cockpit roll hoop.
    vv.bar_m(ctx, m, [(2.6, -0.2), (3.2025, -0.348)], st.GREY_DARK, 5)
    vv.bar_m(ctx, m, [(-0.6, 0.3), (-0.6, 0.8), (-0.2, 0.8), (-0.15, 0.3)], st.GREY_DARK, 6)
    st.fill_outlined(ctx, lambda c: st.circle(c, *m(1.2, -0.12), 0.16 * DRAG_PPM), st.WHITE, width=3)
    st.text(ctx, "1", *m(1.2, -0.12), 16, fill=st.INK, outline=st.WHITE, width=1)


@vxgen.image("car-dragster-wing", 256, 256)
def dragster_wing(ctx, w, h):
    # 2.815 m square; the wing body's box is 1.464 x 2.013 m centred 0.35 m
    # behind the sprite's centre: a tall strut and a wide blade on top.
    ppm = w / 2.815385
    m = vv.metres(w, h, ppm)
    vv.bar_m(ctx, m, [(-0.2, -1.0), (-0.3, 0.7)], st.GREY_DARK, 9)
    vv.bar_m(ctx, m, [(-0.7, -0.9), (-0.5, 0.7)], st.GREY_DARK, 7)
    blade = [(-1.08, 0.62), (-1.05, 1.0), (0.35, 0.92), (0.38, 0.7)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, [m(x, y) for x, y in blade]),
                     st.body_grad(m(0, 1.0)[1], m(0, 0.62)[1], st.RED), width=4)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.1, 1.02), 0.12 * ppm, 0.5 * ppm, 3), st.GREY_DARK,
                     width=3)


@vxgen.image("car-dragster-front-tire", 128, 128)
def dragster_front_tire(ctx, w, h):
    vxparts.tire(ctx, 64, 64, 62, rim=st.STEEL, rim_accent=st.RED, knobs=18)



# The tractor's chassis: 512 x 256 for 6.693 m x 3.346 m (76.5 px/m), centred
# on the chassis body. Rear hub at (-1.226, -0.424), radius 1.09 (the soft
# tyre draws itself over the fender); front axle at (1.83, -0.498), radius
# 0.47. The driver sits at (-1.176, 1.013) in the open cab behind this image,
# and so does the steering wheel, whose sprite hangs at (260, 210).
# The stack's stub ends at (347.5, 250): the smoke leaves there once the
# exhaust pipe has broken off.
TRACTOR_PPM = 512 / 6.692572
TRACTOR_GREEN = st.rgb("3f9e2f")
TRACTOR_STUB = (347.5, 250)


@vxgen.image("car-tractor", 512, 256)
def tractor(ctx, w, h):
    m = vv.metres(w, h, TRACTOR_PPM)
    ppm = TRACTOR_PPM
    # Frame rails, the gearbox under the cab and the front axle bracket.
    vv.bar_m(ctx, m, [(-1.4, -0.25), (1.9, -0.2)], st.GREY_DARK, 14)
    vv.bar_m(ctx, m, [(1.6, -0.1), (1.83, -0.498)], st.GREY_DARK, 12)
    vv.hub(ctx, m, 1.83, -0.498, 0.14 * ppm)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-0.9, 0.35), 1.5 * ppm, 0.75 * ppm, 8),
                     st.body_grad(m(0, 0.35)[1], m(0, -0.4)[1], st.GREY), width=3)
    # The three-point hitch at the back.
    vv.bar_m(ctx, m, [(-2.05, 0.1), (-2.45, -0.25), (-2.2, -0.55)], st.GREY_DARK, 8)
    # The cab's lower panel and its floor step.
    vv.body_m(ctx, m, [(-2.1, 0.45), (-2.1, 0.92), (0.45, 0.92), (0.45, 0.3), (-0.6, 0.3)], TRACTOR_GREEN, r=10)
    # An open cab: the driver's head stands above the image, so a roll bar
    # behind the seat instead of a roof; the steering wheel shows above the
    # dashboard, where the image is left clear.
    vv.bar_m(ctx, m, [(-2.0, 0.85), (-2.0, 1.5), (-1.85, 1.6)], st.GREY_DARK, 10)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, *m(-1.95, 1.25), 0.28 * ppm, 0.4 * ppm, 5),
                     st.body_grad(m(0, 1.25)[1], m(0, 0.85)[1], st.GREY_DARK), width=3)
    vv.body_m(ctx, m, [(0.18, 0.85), (0.28, 1.0), (0.45, 1.05), (0.45, 0.85)], st.GREY_DARK, r=4, gloss=False)
    # The fender arching over the big rear tyre.
    cx, cy = m(-1.226, -0.424)
    ctx.new_path()
    ctx.arc(cx, cy, 1.33 * ppm, math.pi * 1.03, math.pi * 1.97)
    ctx.arc_negative(cx, cy, 1.16 * ppm, math.pi * 1.97, math.pi * 1.03)
    ctx.close_path()
    path = ctx.copy_path()
    st.fill_outlined(ctx, lambda c: c.append_path(path),
                     st.body_grad(cy - 1.33 * ppm, cy - 1.0 * ppm, TRACTOR_GREEN), width=4)
    # The long hood over the engine, its grille and lamp.
    hood = [(0.35, -0.05), (0.35, 1.12), (1.95, 1.1), (2.2, 0.88), (2.2, 0.0), (1.95, -0.2)]
    vv.body_m(ctx, m, hood, TRACTOR_GREEN, r=12)
    vv.stripe(ctx, *m(0.45, 0.62), m(2.1, 0.62)[0], st.GOLD, 8)
    for k in range(4):
        y = 0.1 + 0.15 * k
        vv.bar_m(ctx, m, [(2.08, y), (2.18, y)], st.GREY_DARK, 3)
    vv.lamp_m(ctx, m, 2.12, 0.84, 8)
    for k in range(3):
        vv.bar_m(ctx, m, [(0.9 + 0.22 * k, 0.05), (0.9 + 0.22 * k, 0.45)], st.darker(TRACTOR_GREEN, 0.4), 4)
    # The stack's muffler stub on the hood; the pipe rises from inside it.
    sx, sy = TRACTOR_STUB
    top = (sx, h - sy)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, top[0] - 9, top[1], 20, m(0, 1.08)[1] - top[1], 4),
                     st.lgrad(top[0] - 9, 0, top[0] + 11, 0, [(0, st.GREY_DARK), (0.4, st.GREY), (1, st.GREY_DARK)]),
                     line=st.INK, width=3)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, top[0], top[1] + 2, 7, 3), st.INK, width=1)


@vxgen.image("car-tractor-exhaust", 64, 128)
def tractor_exhaust(ctx, w, h):
    # 0.837 m x 1.673 m: the pipe's box is 0.183 m wide and 1.373 m tall on
    # the centre. At the top it curves forward to its open end at (47.5, 120),
    # where the smoke leaves.
    tip = (47.5, h - 120)
    cx = w / 2

    def pipe(c):
        c.move_to(cx, 118)
        c.line_to(cx, 30)
        c.curve_to(cx, 18, tip[0] - 8, tip[1] + 10, *tip)

    pipe(ctx)
    st.stroke(ctx, st.INK, 18, cap=st.BUTT)
    pipe(ctx)
    st.stroke(ctx, st.STEEL, 11, cap=st.BUTT)
    ctx.move_to(cx - 2, 116)
    ctx.line_to(cx - 2, 32)
    st.stroke(ctx, st.alpha(st.WHITE, 0.6), 3, cap=st.BUTT)
    # The perforated heat shield half-way up.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - 10, 56, 20, 40, 4),
                     st.lgrad(cx - 10, 0, cx + 10, 0, [(0, st.GREY_DARK), (0.45, st.GREY), (1, st.GREY_DARK)]),
                     line=st.INK, width=3)
    for row in range(4):
        for col in range(2):
            st.circle(ctx, cx - 4 + 8 * col, 63 + 9 * row, 2)
            ctx.set_source_rgba(*st.INK)
            ctx.fill()
    # The open end, cut square to the bend.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, tip[0], tip[1], 6, 3.5), st.INK, width=1)


@vxgen.image("car-tractor-steering-wheel", 64, 64)
def tractor_steering_wheel(ctx, w, h):
    # Seen from the side, tilted up towards the driver: the column runs down
    # and forward into the dashboard.
    ctx.move_to(32, 32)
    ctx.line_to(60, 62)
    st.stroke(ctx, st.INK, 9)
    ctx.move_to(32, 32)
    ctx.line_to(60, 62)
    st.stroke(ctx, st.GREY_DARK, 5)
    ctx.save()
    ctx.translate(32, 32)
    ctx.rotate(-math.pi / 4)
    ctx.scale(1.0, 0.36)
    ctx.new_path()
    ctx.arc(0, 0, 27, 0, 2 * math.pi)
    ctx.restore()
    st.stroke(ctx, st.INK, 10)
    ctx.save()
    ctx.translate(32, 32)
    ctx.rotate(-math.pi / 4)
    ctx.scale(1.0, 0.36)
    ctx.new_path()
    ctx.arc(0, 0, 27, 0, 2 * math.pi)
    ctx.restore()
    st.stroke(ctx, st.GREY_DARK, 5)
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, 32, 5), st.GOLD, width=2)

if __name__ == "__main__":
    vxgen.run()
