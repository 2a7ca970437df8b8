"""Built places: the highway's city, the night road under the moon, the
roof tops at sunset, the junkyard, the construction site and the fairground
of the roller coaster, with the grounds, skies and buildings they name."""
import math

import numpy as np

import vxbackdrop as bd
import vxgen
import vxstyle as st
import vxtex
import vxterrain as vt

CITY_DAY = [st.rgb("7b8aa0"), st.rgb("9aa8bc"), st.rgb("8a98b0")]
CITY_DUSK = [st.rgb("6a5a70"), st.rgb("8a6a70"), st.rgb("5a4a60")]


# Highway -------------------------------------------------------------------------

def highway_far(ctx, w, h):
    bd.skyline(ctx, w, h - 100, (80, 300), (50, 110), CITY_DAY, 701, lit=0.0)
    bd.haze(ctx, w, h, h - 320, st.rgb("e8f2fa"), 0.55)


def highway_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(22, 2, 0.3), (10, 5, 1.6)])
    bd.scatter(ctx, w, h, pts, 10, 702, lambda c, x, y, s, r: bd.round_tree(c, x, y, 120 * s, st.rgb("5aa040")))
    bd.fill_profile(ctx, pts, h, st.rgb("6aa848"), shade=0.25, width=3)
    for k in range(8):
        x = k * w / 8 + 40
        y = bd.height_at(pts, x)
        ctx.move_to(x, y)
        ctx.line_to(x, y - 150)
        ctx.line_to(x + 30, y - 150)
        st.stroke(ctx, st.GREY_DARK, 5)
        st.circle(ctx, x + 30, y - 146, 6)
        ctx.set_source_rgba(*st.GOLD_LIGHT)
        ctx.fill()


bd.register_layer("highway-bg-far", highway_far)
bd.register_layer("highway-bg-near", highway_near)


# Night ------------------------------------------------------------------------------

vt.ground("terrain-night", 711, ("1e1a24", "2a2430", "362e3c", "443a4a"), ["3a3446", "524a5e", "2a2430"], 28)


@vxgen.image("terrain-night-surface", 512, 128, hd=True)
def night_surface(ctx, w, h):
    vt.grass(ctx, w, h, 712, ["1f4a2c", "2a5a34", "17402a", "2f6a3a"], "24502e", "2a2430", flowers=0, rim="10301a")


@vxgen.image("sky-bg-night-fade", 512, 512)
def night_fade(ctx, w, h):
    bd.fade_sky(ctx, w, h, "2a3870", 0.0, 0.85)


def night_stars(ctx, w, h, scale):
    bd.gradient_sky(ctx, w, h, [(0, "0d1434"), (1, "0d1434")])
    bd.stars(ctx, w, h, 721, int(70 * scale), 0, 1, size=(1.0 * scale, 3.4 * scale))


vxgen.image("sky-bg-night", 512, 256)(lambda ctx, w, h: night_stars(ctx, w, h, 1.0))
vxgen.image("lowres-sky-bg-night", 256, 128)(lambda ctx, w, h: night_stars(ctx, w, h, 0.5))


@vxgen.image("moon", 512, 512, hd=True)
def moon(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w * 0.36
    bd.glow(ctx, cx, cy, r * 1.38, st.rgb("fffbe0"), 0.35)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r),
                     st.rgrad(cx - r * 0.3, cy - r * 0.3, r * 0.1, r, [(0, st.rgb("fffbe8")), (1, st.rgb("e8e2b8"))]),
                     line=st.rgb("b0a878"), width=6)
    for dx, dy, rr in ((-0.3, -0.2, 0.2), (0.25, 0.3, 0.14), (0.35, -0.35, 0.1), (-0.2, 0.45, 0.09)):
        st.fill_outlined(ctx, lambda c, dx=dx, dy=dy, rr=rr: st.circle(c, cx + dx * r, cy + dy * r, rr * r),
                         st.rgb("d8d2a8"), line=st.rgb("c4be94"), width=3)


def night_far(ctx, w, h):
    pts = bd.ridge(w, h - 210, [(50, 2, 1.3), (24, 5, 0.5)])
    bd.fill_profile(ctx, pts, h, st.rgb("1c2a4a"), shade=0.2, line=st.rgb("0e1630"), width=2)
    bd.scatter(ctx, w, h, pts, 14, 731, lambda c, x, y, s, r: bd.pine(c, x, y, 70 * s, st.rgb("16223c"),
                                                                      trunk="10182c"))


def night_near(ctx, w, h):
    pts = bd.ridge(w, h - 120, [(24, 3, 0.7), (10, 7, 2.1)])

    def house(c, x, y, s, rng):
        if rng.uniform() < 0.5:
            bd.pine(c, x, y, 150 * s, st.rgb("15301e"), trunk="0e1a12")
            return
        body = st.rgb("2e2a40")
        st.fill_outlined(c, lambda cc: cc.rectangle(x - 45 * s, y - 60 * s, 90 * s, 62 * s), body, width=2)
        st.fill_outlined(c, lambda cc: st.polygon(cc, [(x - 55 * s, y - 58 * s), (x, y - 100 * s),
                                                        (x + 55 * s, y - 58 * s)]), st.rgb("3a2030"), width=2)
        for dx in (-22, 12):
            c.rectangle(x + dx * s, y - 44 * s, 14 * s, 16 * s)
            c.set_source_rgba(*st.rgb("ffd860"))
            c.fill()
            bd.glow(c, x + (dx + 7) * s, y - 36 * s, 40 * s, st.rgb("ffd860"), 0.35)
    bd.scatter(ctx, w, h, pts, 10, 732, house)
    bd.fill_profile(ctx, pts, h, st.rgb("1a2a22"), shade=0.3, line=st.rgb("0a140e"), width=3)


bd.register_layer("night-bg-far", night_far)
bd.register_layer("night-bg-near", night_near)


# Roof tops: a city at sunset ------------------------------------------------------

@vxgen.image("sky-bg-rooftops", 512, 512)
def rooftops_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "3a4a8a"), (0.5, "f08a50"), (1, "ffd8a0")])


def rooftops_far(ctx, w, h):
    bd.glow(ctx, w * 0.5, h - 300, 220, st.rgb("ffb060"), 0.55)
    st.circle(ctx, w * 0.5, h - 300, 70)
    ctx.set_source_rgba(*st.rgb("ffe0a0"))
    ctx.fill()
    bd.skyline(ctx, w, h - 100, (120, 360), (40, 90), [st.rgb("8a6a80"), st.rgb("9a7a88")], 741, lit=0.15)
    bd.haze(ctx, w, h, h - 360, st.rgb("ffc890"), 0.5)


def rooftops_near(ctx, w, h):
    bd.skyline(ctx, w, h - 40, (60, 240), (70, 140), CITY_DUSK, 742, lit=0.45)


bd.register_layer("rooftops-bg-far", rooftops_far)
bd.register_layer("rooftops-bg-near", rooftops_near)


def facade(ctx, w, h, wall, trim, seed, lit):
    """A building the roof-top road runs over: roof ledge at the top, the
    wall repeating downwards."""
    rng = np.random.default_rng(seed)
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.lgrad(0, 0, w, 0, [(0, st.darker(wall, 0.15)), (0.5, wall), (1, st.darker(wall, 0.25))]))
    ctx.fill()
    ctx.rectangle(0, 0, w, 18)
    ctx.set_source_rgba(*trim)
    ctx.fill()
    ctx.rectangle(0, 18, w, 4)
    ctx.set_source_rgba(*st.darker(trim, 0.4))
    ctx.fill()
    for wy in range(40, h - 20, 48):
        for wx in range(18, w - 30, 44):
            on = rng.uniform() < lit
            st.fill_outlined(ctx, lambda c, wx=wx, wy=wy: c.rectangle(wx, wy, 26, 32),
                             st.rgb("ffe9a0") if on else st.rgb("3a4660"), line=st.darker(wall, 0.5), width=2)
            ctx.rectangle(wx + 12, wy, 2, 32)
            ctx.set_source_rgba(*st.darker(wall, 0.5))
            ctx.fill()


vxgen.image("building-01", 256, 512, hd=True)(
    lambda ctx, w, h: facade(ctx, w, h, st.rgb("a05a48"), st.rgb("5a3a3a"), 751, 0.4))
vxgen.image("building-02", 256, 512, hd=True)(
    lambda ctx, w, h: facade(ctx, w, h, st.rgb("7a8aa0"), st.rgb("4a5060"), 752, 0.3))


# Junkyard ---------------------------------------------------------------------------

vt.ground("terrain-junkyard", 761, ("4a3e32", "5a4c3e", "6a5a4a", "7a6a58"), ["8d95a3", "a05a30", "5a5a66"], 36,
          streak="3c3228")


@vxgen.image("terrain-junkyard-surface", 512, 128, hd=True)
def junkyard_surface(ctx, w, h):
    vt.crust(ctx, w, h, 762, "7a6a5a", "5a4c3e", ["8d95a3", "a05a30", "5a5a66", "c8d0dc"], lump_size=(4, 12))


def junk_pile(ctx, x, y, s, rng):
    """A heap of tyres, panels and a car body."""
    pts = [(x - s, y + 2), (x - s * 0.5, y - s * 0.55), (x + s * 0.1, y - s * 0.7), (x + s * 0.6, y - s * 0.4),
           (x + s, y + 2)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.body_grad(y - s * 0.7, y, st.rgb("6a5a4a")), width=2)
    car = st.rgb(["c0503a", "3a6ab0", "c8a040"][int(rng.integers(3))])
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x - s * 0.45, y - s * 0.62, s * 0.7, s * 0.24, s * 0.06),
                     st.body_grad(y - s * 0.62, y - s * 0.38, car), width=2)
    for dx in (-0.55, 0.45, 0.05):
        st.fill_outlined(ctx, lambda c, dx=dx: st.circle(c, x + dx * s, y - s * 0.18, s * 0.14), st.rgb("2b2a30"),
                         width=2)
        st.circle(ctx, x + dx * s, y - s * 0.18, s * 0.06)
        ctx.set_source_rgba(*st.rgb("6a6a76"))
        ctx.fill()


@vxgen.image("junkyard-parallax", 512, 256)
def junkyard_parallax(ctx, w, h):
    junk_pile(ctx, w / 2, h - 4, 240, np.random.default_rng(771))


@vxgen.image("sky-bg-construction", 512, 512)
def construction_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "4a98e0"), (0.55, "a8d4f5"), (1, "eef6ff")])


def junkyard_far(ctx, w, h):
    bd.skyline(ctx, w, h - 100, (60, 200), (60, 120), [st.rgb("8a94a0"), st.rgb("a0a8b0")], 781, lit=0.0)
    bd.haze(ctx, w, h, h - 260, st.rgb("e0e4e8"), 0.6)


def junkyard_near(ctx, w, h):
    pts = bd.ridge(w, h - 90, [(10, 3, 0.3)])
    bd.scatter(ctx, w, h, pts, 7, 782, lambda c, x, y, s, r: junk_pile(c, x, y, 130 * s, r))
    # chain-link fence along the front
    top = h - 200
    ctx.rectangle(0, top, w, 110)
    ctx.set_source_rgba(*st.alpha(st.GREY_DARK, 0.18))
    ctx.fill()
    for x in range(-64, w + 64, 16):
        ctx.move_to(x, top)
        ctx.line_to(x + 55, top + 110)
        ctx.move_to(x + 55, top)
        ctx.line_to(x, top + 110)
    ctx.save()
    ctx.rectangle(0, 0, w, h)
    ctx.clip()
    st.stroke(ctx, st.alpha(st.GREY, 0.55), 1.5)
    ctx.restore()
    for x in range(60, w, 128):
        ctx.rectangle(x, top - 10, 8, 130)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()
    bd.fill_profile(ctx, pts, h, st.rgb("5a4c3e"), shade=0.3, width=3)


bd.register_layer("junkyard-bg-far", junkyard_far)
bd.register_layer("junkyard-bg-near", junkyard_near)


# Construction site ---------------------------------------------------------------

def crane(ctx, x, base, height, jib):
    for width, col in ((10, st.GOLD_DARK), (6, st.GOLD)):
        ctx.move_to(x, base)
        ctx.line_to(x, base - height)
        ctx.move_to(x - jib * 0.3, base - height)
        ctx.line_to(x + jib, base - height)
        st.stroke(ctx, col, width)
    for k in range(int(height / 24)):
        y = base - k * 24
        ctx.move_to(x - 5, y)
        ctx.line_to(x + 5, y - 24)
    st.stroke(ctx, st.GOLD_DARK, 2)
    ctx.move_to(x + jib * 0.8, base - height)
    ctx.line_to(x + jib * 0.8, base - height + 90)
    st.stroke(ctx, st.INK, 2)
    st.fill_outlined(ctx, lambda c: c.rectangle(x + jib * 0.8 - 16, base - height + 90, 32, 16), st.GREY, width=2)


@vxgen.image("construction-bg", 1024, 512)
def construction_panorama(ctx, w, h):
    """The site's panorama: half-built towers in scaffolding and cranes."""
    rng = np.random.default_rng(791)
    for k in range(6):
        x = 40 + k * 170 + rng.uniform(-20, 20)
        bh = rng.uniform(160, 360)
        bw = rng.uniform(100, 140)
        st.fill_outlined(ctx, lambda c, x=x, bh=bh, bw=bw: c.rectangle(x, h - bh, bw, bh + 2),
                         st.body_grad(h - bh, h, st.rgb("b8b0a0")), width=2)
        for fy in range(int(h - bh), h, 30):
            ctx.rectangle(x, fy, bw, 5)
            ctx.set_source_rgba(*st.rgb("8a8070"))
            ctx.fill()
        for fx in range(int(x), int(x + bw), 28):
            ctx.move_to(fx, h - bh - 30)
            ctx.line_to(fx, h)
        st.stroke(ctx, st.alpha(st.ORANGE, 0.8), 2)
    crane(ctx, 300, h, 440, 260)
    crane(ctx, 820, h, 380, 180)


vxgen.image("construction-building1", 256, 512, hd=True)(
    lambda ctx, w, h: facade(ctx, w, h, st.rgb("c8b890"), st.rgb("8a7a5a"), 801, 0.0))


@vxgen.image("construction-building2", 256, 512, hd=True)
def construction_frame(ctx, w, h):
    """An open steel frame: girders and a concrete floor slab per storey."""
    for y in range(0, h, 64):
        ctx.rectangle(0, y, w, 14)
        ctx.set_source(st.vgrad(y, y + 14, [(0, st.rgb("d0ccc4")), (1, st.rgb("9a968e"))]))
        ctx.fill()
    for x in (8, w / 2 - 8, w - 24):
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x, 0, 16, h), st.rgb("d05a2a"), width=2)
    for y in range(14, h, 64):
        ctx.move_to(24, y)
        ctx.line_to(w / 2 - 8, y + 50)
        ctx.move_to(w / 2 + 8, y + 50)
        ctx.line_to(w - 24, y)
        st.stroke(ctx, st.rgb("a04020"), 5)


def construction_far(ctx, w, h):
    bd.skyline(ctx, w, h - 100, (100, 280), (50, 100), CITY_DAY, 811, lit=0.0)
    bd.haze(ctx, w, h, h - 300, st.rgb("eef6ff"), 0.6)


bd.register_layer("construction-bg-far", construction_far)


# Roller coaster: a fairground ----------------------------------------------------

vt.ground("terrain-rollercoaster", 821, ("5e3b1f", "7d5230", "936238", "a8774a"), ["8d8478", "a39a8c", "6f665c"], 30)


# The stage lifts this strip 0.56 units off the road and draws it 3.75 units
# tall, so the rail's top lies that far below the picture's ground line and
# the wheels roll on the rail.
COASTER_LIFT = 0.56 / 3.75


@vxgen.image("terrain-rollercoaster-surface", 512, 128, hd=True)
def coaster_surface(ctx, w, h):
    """The track: a red steel rail on wooden sleepers over a grass verge."""
    ctx.translate(0, h * COASTER_LIFT + 10 * h / 128)
    line = h * vt.SURFACE_LINE
    vt.grass(ctx, w, h, 822, ["4fae2f", "6fcf45", "3c9a28"], "5fbf3a", "6d4a28", flowers=0)
    for k in range(16):
        x = k * w / 16 + 6
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x, line - 4, 18, 20), st.rgb("8a5a32"), width=1.5)
    ctx.rectangle(0, line - 10, w, 8)
    ctx.set_source(st.vgrad(line - 10, line - 2, [(0, st.rgb("ff6a5a")), (1, st.rgb("a01e22"))]))
    ctx.fill()


def ferris_wheel(ctx, x, base, r):
    cy = base - r - 30
    ctx.move_to(x - r * 0.5, base)
    ctx.line_to(x, cy)
    ctx.line_to(x + r * 0.5, base)
    st.stroke(ctx, st.rgb("8a6aa8"), 8)
    st.circle(ctx, x, cy, r)
    st.stroke(ctx, st.rgb("c0a0d8"), 6)
    for k in range(12):
        a = 2 * math.pi * k / 12
        ctx.move_to(x, cy)
        ctx.line_to(x + math.cos(a) * r, cy + math.sin(a) * r)
        st.stroke(ctx, st.rgb("c0a0d8"), 2)
        col = st.rgb(["e8413c", "ffc21a", "2f8fe8", "5cc43a"][k % 4])
        st.fill_outlined(ctx, lambda c, a=a: st.rounded_rect(c, x + math.cos(a) * r - 12, cy + math.sin(a) * r,
                                                              24, 18, 4), col, width=2)


def tent(ctx, x, base, s):
    for k in range(6):
        x0 = x - s + k * s / 3
        st.polygon(ctx, [(x0, base), (x, base - s * 1.1), (x0 + s / 3, base)])
        ctx.set_source_rgba(*(st.RED if k % 2 == 0 else st.WHITE))
        ctx.fill()
    ctx.move_to(x, base - s * 1.1)
    ctx.line_to(x, base - s * 1.35)
    st.stroke(ctx, st.INK, 3)
    st.polygon(ctx, [(x, base - s * 1.35), (x + 22, base - s * 1.3), (x, base - s * 1.25)])
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill()


def coaster_far(ctx, w, h):
    pts = bd.ridge(w, h - 200, [(30, 2, 0.6), (14, 5, 2.2)])
    bd.fill_profile(ctx, pts, h, st.rgb("a0c8a0"), shade=0.15, width=2)
    ferris_wheel(ctx, w * 0.3, h - 190, 150)
    tent(ctx, w * 0.62, h - 180, 80)
    tent(ctx, w * 0.85, h - 185, 60)
    bd.haze(ctx, w, h, h - 300, st.rgb("f0e0ff"), 0.4)


def coaster_near(ctx, w, h):
    pts = bd.ridge(w, h - 100, [(10, 3, 0.6)])
    track = [(x, h - 320 - 120 * math.sin(2 * math.pi * 2 * x / w) ** 2) for x in range(0, w + 1, 8)]
    for x, y in track[::4]:
        ctx.move_to(x, y)
        ctx.line_to(x, h)
    st.stroke(ctx, st.rgb("c0a080"), 4)
    for i, (x, y) in enumerate(track[:-4:4]):
        x2, y2 = track[i * 4 + 4]
        ctx.move_to(x, y)
        ctx.line_to(x2, h)
    st.stroke(ctx, st.rgb("a08060"), 2)
    ctx.move_to(*track[0])
    for p in track[1:]:
        ctx.line_to(*p)
    st.stroke(ctx, st.rgb("a01e22"), 10)
    ctx.move_to(*track[0])
    for p in track[1:]:
        ctx.line_to(*p)
    st.stroke(ctx, st.rgb("ff6a5a"), 5)
    bd.fill_profile(ctx, pts, h, st.rgb("5fb04a"), shade=0.25, width=3)


bd.register_layer("rollercoaster-bg-far", coaster_far)
bd.register_layer("rollercoaster-bg-near", coaster_near)

if __name__ == "__main__":
    vxgen.run()
