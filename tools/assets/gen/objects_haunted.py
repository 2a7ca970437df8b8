"""The haunted stage's level objects: tombstones, the jointed dead tree,
bats, the haunted house, breakable pumpkins, bridge planks and mist (sheet
"atlas/haunted", 50 px per world unit, pumpkins 80), the skeleton zombie's
bones (sheet "atlas/skeleton", 89 px per unit, drawn facing right: the game
flips them to face the oncoming car), the lightning bolt, the black storm
mist, the two target rings, and their sounds.

Every physics frame covers its body's box at the sheet's scale, so sprites
and bodies line up."""
import math
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen
import vxsheet
import vxstyle as st

STONE = st.rgb("8c8a9a")
STONE_DARK = st.rgb("5a5868")
MOSS = st.rgb("5f7a3a")
BARK = st.rgb("4a3428")
BARK_LIGHT = st.rgb("6e5040")
BAT = st.rgb("2a1e34")
PUMPKIN = st.rgb("ff7a1a")
PUMPKIN_DARK = st.rgb("c24e08")
STEM = st.rgb("4e6a24")
BONE = st.rgb("eae3cc")
BONE_SHADE = st.rgb("b9ae90")
HOUSE = st.rgb("3a3048")
HOUSE_ROOF = st.rgb("241c30")
WINDOW = st.rgb("ffd24a")
PLANK = st.rgb("7a5636")
BOLT = st.rgb("f4f0ff")
BOLT_GLOW = st.rgb("9a8cff")


# ---- atlas/haunted -------------------------------------------------------

def tombstone(ctx, w, h, kind):
    m = 3
    if kind == 0:    # round-topped slab with a cross
        def path(c):
            c.move_to(m, h - m)
            c.line_to(m, w / 2)
            c.arc(w / 2, w / 2, w / 2 - m, math.pi, 0)
            c.line_to(w - m, h - m)
            c.close_path()
    elif kind == 1:  # a cross
        def path(c):
            a = w * 0.32
            st.polygon(c, [(a, h - m), (a, h * 0.42), (m, h * 0.42), (m, h * 0.26), (a, h * 0.26), (a, m),
                           (w - a, m), (w - a, h * 0.26), (w - m, h * 0.26), (w - m, h * 0.42),
                           (w - a, h * 0.42), (w - a, h - m)])
    else:            # low, wide, leaning headstone
        def path(c):
            st.polygon(c, [(m, h - m), (m + 4, h * 0.3), (w * 0.3, m), (w * 0.75, m + 2), (w - m, h * 0.35),
                           (w - m, h - m)])
    st.fill_outlined(ctx, path, STONE, line=st.INK, width=3)
    ctx.save()
    path(ctx)
    ctx.clip()
    ctx.rectangle(0, h * 0.78, w, h)
    ctx.set_source_rgba(*st.alpha(MOSS, 0.8))
    ctx.fill()
    for i in range(3):  # cracks
        x = w * (0.3 + 0.2 * i)
        ctx.move_to(x, h * 0.35 + 6 * i)
        ctx.line_to(x + 4, h * 0.45 + 6 * i)
        ctx.line_to(x - 2, h * 0.55 + 6 * i)
        st.stroke(ctx, STONE_DARK, 1.5)
    ctx.restore()
    if kind == 0:
        ctx.move_to(w / 2, h * 0.3)
        ctx.line_to(w / 2, h * 0.62)
        ctx.move_to(w * 0.36, h * 0.42)
        ctx.line_to(w * 0.64, h * 0.42)
        st.stroke(ctx, STONE_DARK, 3)


def bark_box(ctx, w, h, x0, y0, x1, y1, colour=BARK):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, x0, y0, x1 - x0, y1 - y0, 4), colour, line=st.INK, width=2.5)
    for k in range(3):
        ctx.move_to(x0 + (x1 - x0) * (0.3 + 0.2 * k), y0 + 4)
        ctx.line_to(x0 + (x1 - x0) * (0.25 + 0.2 * k), y1 - 4)
        st.stroke(ctx, st.alpha(BARK_LIGHT, 0.8), 1.5)


def tree_root(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(2, h - 2), (w - 2, h - 2), (w * 0.88, 3), (w * 0.12, 3)]),
                     BARK, line=st.INK, width=2.5)
    ctx.move_to(w * 0.2, h - 3)
    ctx.curve_to(w * 0.25, h * 0.6, w * 0.35, h * 0.4, w * 0.4, 4)
    ctx.move_to(w * 0.8, h - 3)
    ctx.curve_to(w * 0.75, h * 0.6, w * 0.65, h * 0.4, w * 0.6, 4)
    st.stroke(ctx, BARK_LIGHT, 1.5)


def trunk(ctx, w, h):
    bark_box(ctx, w, h, 2, 1, w - 2, h - 1)
    st.ellipse(ctx, w * 0.5, h * 0.4, 4, 6)  # a knot hole
    ctx.set_source_rgba(*st.INK)
    ctx.fill()


def branch(ctx, w, h, flip):
    ctx.save()
    if flip:
        ctx.translate(w, 0)
        ctx.scale(-1, 1)
    def path(c):
        c.move_to(2, h * 0.25)
        c.line_to(w * 0.7, h * 0.35)
        c.line_to(w - 2, 3)
        c.line_to(w - 6, h * 0.55)
        c.line_to(w * 0.75, h * 0.75)
        c.line_to(2, h * 0.8)
        c.close_path()
    st.fill_outlined(ctx, path, BARK, line=st.INK, width=2.5)
    ctx.move_to(6, h * 0.5)
    ctx.line_to(w * 0.7, h * 0.52)
    st.stroke(ctx, BARK_LIGHT, 1.5)
    ctx.restore()


def bat(ctx, w, h, frame):
    # Seven frames of one flap: the wing tips swing from high to low and back.
    a = math.sin(frame / 7 * 2 * math.pi)
    cx, cy = w / 2, h / 2 + 1
    tip = cy - a * h * 0.45
    for side in (-1, 1):
        ctx.move_to(cx, cy - 2)
        ctx.curve_to(cx + side * w * 0.2, tip - 2, cx + side * w * 0.35, tip - 3, cx + side * (w / 2 - 1), tip)
        ctx.line_to(cx + side * w * 0.36, tip + 4)
        ctx.line_to(cx + side * w * 0.28, tip + 2)
        ctx.line_to(cx + side * w * 0.18, cy + 3)
        ctx.close_path()
        ctx.set_source_rgba(*BAT)
        ctx.fill()
    st.ellipse(ctx, cx, cy + 1, 4, 5)
    ctx.set_source_rgba(*BAT)
    ctx.fill()
    for side in (-1, 1):
        st.circle(ctx, cx + side * 1.6, cy - 1, 1.0)
        ctx.set_source_rgba(*st.RED)
        ctx.fill()


def haunted_house(ctx, w, h):
    body = [(w * 0.12, h - 4), (w * 0.12, h * 0.45), (w * 0.88, h * 0.45), (w * 0.88, h - 4)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, body), HOUSE, line=st.INK, width=4)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(w * 0.05, h * 0.47), (w * 0.5, h * 0.12), (w * 0.95, h * 0.47)]),
                     HOUSE_ROOF, line=st.INK, width=4)
    # A crooked tower on the left.
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(w * 0.16, h * 0.45), (w * 0.18, h * 0.2), (w * 0.36, h * 0.22),
                                                   (w * 0.34, h * 0.45)]), HOUSE, line=st.INK, width=4)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(w * 0.13, h * 0.22), (w * 0.26, 4), (w * 0.4, h * 0.23)]),
                     HOUSE_ROOF, line=st.INK, width=4)
    lit = [(0.22, 0.28, True), (0.3, 0.58, True), (0.62, 0.58, False), (0.46, 0.33, True)]
    for fx, fy, on in lit:
        x, y = w * fx, h * fy
        colour = WINDOW if on else st.darker(HOUSE, 0.4)
        st.fill_outlined(ctx, lambda c, x=x, y=y: c.rectangle(x, y, w * 0.09, h * 0.1), colour, line=st.INK, width=3)
        ctx.move_to(x + w * 0.045, y)
        ctx.line_to(x + w * 0.045, y + h * 0.1)
        st.stroke(ctx, st.INK, 2)
    # Door.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w * 0.45, h * 0.75, w * 0.12, h * 0.25 - 4, 6),
                     st.SOIL_DARK, line=st.INK, width=3)
    # Boarded planks across the right window.
    ctx.move_to(w * 0.6, h * 0.6)
    ctx.line_to(w * 0.73, h * 0.66)
    st.stroke(ctx, PLANK, 4)


def pumpkin_part(ctx, w, h, key):
    def body(c, cx, cy, rx, ry):
        st.ellipse(c, cx, cy, rx, ry)
    g = lambda y0, y1: st.body_grad(y0, y1, PUMPKIN)
    if key == "whole":  # the single-piece pumpkin
        st.fill_outlined(ctx, lambda c: body(c, w / 2, h * 0.58, w / 2 - 3, h * 0.38), g(h * 0.2, h),
                         line=PUMPKIN_DARK, width=3)
        for dx in (-0.22, 0, 0.22):
            st.ellipse(ctx, w / 2 + dx * w, h * 0.58, w * 0.1, h * 0.36)
            st.stroke(ctx, PUMPKIN_DARK, 2)
        face(ctx, w / 2, h * 0.58, w * 0.36)
        ctx.rectangle(w / 2 - 3, 4, 6, h * 0.2)
        ctx.set_source_rgba(*STEM)
        ctx.fill()
    elif key == "stem":
        st.fill_outlined(ctx, lambda c: st.polygon(c, [(w * 0.3, h - 2), (w * 0.35, h * 0.3), (w * 0.7, 3),
                                                       (w * 0.75, h * 0.3), (w * 0.7, h - 2)]),
                         STEM, line=st.INK, width=2)
    elif key == "left":
        st.fill_outlined(ctx, lambda c: body(c, w * 0.8, h / 2, w * 0.75, h / 2 - 3), g(0, h),
                         line=PUMPKIN_DARK, width=3)
    elif key == "right":
        st.fill_outlined(ctx, lambda c: body(c, w * 0.4, h / 2, w * 0.55, h / 2 - 3), g(0, h),
                         line=PUMPKIN_DARK, width=3)
        face(ctx, w * 0.25, h * 0.5, w * 0.5)
    elif key == "middle":
        st.fill_outlined(ctx, lambda c: body(c, w / 2, h / 2, w / 2 - 3, h / 2 - 3), g(0, h),
                         line=PUMPKIN_DARK, width=3)
        face(ctx, w / 2, h / 2, w * 0.7)
    else:  # the anchor: a flattened bottom on the ground
        st.fill_outlined(ctx, lambda c: body(c, w / 2, h * 0.3, w / 2 - 3, h * 0.5), g(0, h),
                         line=PUMPKIN_DARK, width=3)


def face(ctx, cx, cy, size):
    """Carved eyes and a jagged grin, lit from inside."""
    glow = st.GOLD_LIGHT
    for side in (-1, 1):
        st.polygon(ctx, [(cx + side * size * 0.28, cy - size * 0.28), (cx + side * size * 0.1, cy - size * 0.06),
                         (cx + side * size * 0.42, cy - size * 0.06)])
        ctx.set_source_rgba(*glow)
        ctx.fill()
    pts = [(cx - size * 0.4, cy + size * 0.08)]
    for k in range(6):
        x = cx - size * 0.4 + (k + 0.5) * size * 0.8 / 6
        pts.append((x, cy + size * (0.14 if k % 2 else 0.24)))
    pts += [(cx + size * 0.4, cy + size * 0.08), (cx, cy + size * 0.36)]
    st.polygon(ctx, pts)
    ctx.set_source_rgba(*glow)
    ctx.fill()


def bridge_plank(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, 3), PLANK, line=st.INK, width=2)
    ctx.move_to(6, h * 0.45)
    ctx.line_to(w - 8, h * 0.5)
    st.stroke(ctx, st.darker(PLANK, 0.3), 1.5)
    for x in (8, w - 8):
        st.circle(ctx, x, h / 2, 2)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()


def mist_patch(ctx, w, h):
    for k in range(7):
        cx = w * (0.12 + 0.13 * k)
        cy = h * (0.55 + 0.12 * math.sin(k * 1.7))
        r = h * (0.35 + 0.1 * math.cos(k * 2.3))
        ctx.set_source(st.rgrad(cx, cy, 0, r, [(0, st.alpha(st.WHITE, 0.35)), (1, st.alpha(st.WHITE, 0))]))
        ctx.arc(cx, cy, r, 0, 2 * math.pi)
        ctx.fill()


@vxgen.asset("atlas/haunted.png", "atlas/haunted.plist")
def haunted_sheet(out_dir):
    r = vxsheet.render
    frames = [
        ("tombstone1.png", r(56, 72, lambda c, w, h: tombstone(c, w, h, 0))),
        ("tombstone2.png", r(50, 72, lambda c, w, h: tombstone(c, w, h, 1))),
        ("tombstone3.png", r(64, 46, lambda c, w, h: tombstone(c, w, h, 2))),
        ("haunted-tree-root.png", r(50, 30, tree_root)),
        ("haunted-tree0.png", r(30, 90, trunk)),
        ("haunted-tree2.png", r(30, 115, trunk)),
        ("haunted-house.png", r(240, 270, haunted_house)),
        ("haunted-pumpkin1.png", r(24, 40, lambda c, w, h: pumpkin_part(c, w, h, "stem"))),
        ("haunted-pumpkin2.png", r(32, 64, lambda c, w, h: pumpkin_part(c, w, h, "left"))),
        ("haunted-pumpkin3.png", r(48, 48, lambda c, w, h: pumpkin_part(c, w, h, "right"))),
        ("haunted-pumpkin4.png", r(48, 48, lambda c, w, h: pumpkin_part(c, w, h, "middle"))),
        ("haunted-pumpkin5.png", r(80, 24, lambda c, w, h: pumpkin_part(c, w, h, "base"))),
        ("haunted-pumpkin-lowres.png", r(64, 64, lambda c, w, h: pumpkin_part(c, w, h, "whole"))),
        ("haunted-bridge.png", r(130, 23, bridge_plank)),
        ("haunted-mist.png", r(120, 24, mist_patch)),
    ]
    for i in range(4):
        frames.append(("haunted-tree-branch%d.png" % i, r(70, 30, lambda c, w, h, f=(i >= 2): branch(c, w, h, f))))
    for i in range(7):
        frames.append(("bat%d.png" % i, r(40, 24, lambda c, w, h, f=i: bat(c, w, h, f))))
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/haunted", frames)


# ---- atlas/skeleton ------------------------------------------------------

def bone(ctx, x0, y0, x1, y1, width):
    """A long bone with knobbly ends from (x0, y0) to (x1, y1)."""
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    st.stroke(ctx, st.INK, width + 4)
    for x, y in ((x0, y0), (x1, y1)):
        st.circle(ctx, x, y, width * 0.75 + 2)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y1)
    st.stroke(ctx, BONE, width)
    for x, y in ((x0, y0), (x1, y1)):
        st.circle(ctx, x, y, width * 0.75)
        ctx.set_source_rgba(*BONE)
        ctx.fill()


def skull(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, w / 2, h * 0.45, w * 0.42), BONE, line=st.INK, width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, w * 0.3, h * 0.62, w * 0.4, h * 0.3, 5), BONE,
                     line=st.INK, width=3)
    for side in (-1, 1):
        st.ellipse(ctx, w / 2 + side * w * 0.16, h * 0.45, w * 0.1, h * 0.12)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
        st.circle(ctx, w / 2 + side * w * 0.16, h * 0.46, 2)
        ctx.set_source_rgba(*st.GREEN)
        ctx.fill()
    for k in range(4):
        x = w * (0.35 + 0.1 * k)
        ctx.move_to(x, h * 0.74)
        ctx.line_to(x, h * 0.88)
        st.stroke(ctx, st.INK, 1.5)


def ribcage(ctx, w, h):
    ctx.move_to(w / 2, 4)
    ctx.line_to(w / 2, h - 6)
    st.stroke(ctx, st.INK, 10)
    ctx.move_to(w / 2, 4)
    ctx.line_to(w / 2, h - 6)
    st.stroke(ctx, BONE, 6)
    for k in range(5):
        y = h * (0.14 + 0.12 * k)
        span = w * (0.42 - 0.03 * k)
        ctx.move_to(w / 2 - span, y + 8)
        ctx.curve_to(w / 2 - span, y - 2, w / 2 + span, y - 2, w / 2 + span, y + 8)
        st.stroke(ctx, st.INK, 7)
        ctx.move_to(w / 2 - span, y + 8)
        ctx.curve_to(w / 2 - span, y - 2, w / 2 + span, y - 2, w / 2 + span, y + 8)
        st.stroke(ctx, BONE, 3.5)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, w / 2, h * 0.88, w * 0.32, h * 0.08), BONE, line=st.INK, width=3)


def foot(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 5), BONE, line=st.INK, width=2.5)
    for k in range(3):
        ctx.move_to(w * (0.55 + 0.13 * k), 4)
        ctx.line_to(w * (0.55 + 0.13 * k), h - 4)
        st.stroke(ctx, BONE_SHADE, 1.5)


def hand(ctx, w, h):
    bone(ctx, w / 2, 6, w / 2, h * 0.66, 5)
    for k in (-1, 0, 1):
        ctx.move_to(w / 2, h * 0.7)
        ctx.line_to(w / 2 + k * 5, h - 3)
        st.stroke(ctx, st.INK, 4.5)
        ctx.move_to(w / 2, h * 0.7)
        ctx.line_to(w / 2 + k * 5, h - 3)
        st.stroke(ctx, BONE, 2)


@vxgen.asset("atlas/skeleton.png", "atlas/skeleton.plist")
def skeleton_sheet(out_dir):
    r = vxsheet.render
    frames = [
        ("skeleton-head.png", r(60, 60, skull)),
        ("skeleton-body.png", r(54, 90, ribcage)),
        ("skeleton-leg1.png", r(32, 86, lambda c, w, h: bone(c, w / 2, 8, w / 2, h - 8, 8))),
        ("skeleton-leg2.png", r(32, 86, lambda c, w, h: bone(c, w / 2, 8, w / 2 + 2, h - 8, 7))),
        ("skeleton-foot.png", r(46, 20, foot)),
        ("skeleton-arm.png", r(20, 54, lambda c, w, h: bone(c, w / 2, 6, w / 2, h - 6, 5))),
        ("skeleton-hand.png", r(20, 54, hand)),
    ]
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/skeleton", frames)


# ---- single images ---------------------------------------------------------

def _bolt_path(w, h):
    pts = [(w * 0.55, 0), (w * 0.38, h * 0.3), (w * 0.56, h * 0.33), (w * 0.34, h * 0.62), (w * 0.52, h * 0.64),
           (w * 0.45, h)]
    return pts


@vxgen.image("haunted-lightning", 128, 320)
def lightning(ctx, w, h):
    pts = _bolt_path(w, h)
    for width, colour in ((26, st.alpha(BOLT_GLOW, 0.25)), (14, st.alpha(BOLT_GLOW, 0.6)), (6, BOLT)):
        ctx.move_to(*pts[0])
        for p in pts[1:]:
            ctx.line_to(*p)
        ctx.set_line_join(st.ROUND_JOIN)
        st.stroke(ctx, colour, width)
    # A side fork.
    ctx.move_to(*pts[2])
    ctx.line_to(w * 0.78, h * 0.45)
    ctx.line_to(w * 0.72, h * 0.52)
    st.stroke(ctx, BOLT, 3)


@vxgen.image("haunted-mist", 128, 128)
def storm_mist(ctx, w, h):
    # White, soft-edged puffs; the field tints it black.
    for k in range(6):
        a = k / 6 * 2 * math.pi
        cx, cy = w / 2 + math.cos(a) * w * 0.2, h / 2 + math.sin(a) * h * 0.12
        ctx.set_source(st.rgrad(cx, cy, 0, w * 0.3, [(0, st.alpha(st.WHITE, 0.8)), (1, st.alpha(st.WHITE, 0))]))
        ctx.arc(cx, cy, w * 0.3, 0, 2 * math.pi)
        ctx.fill()


@vxgen.image("haunted-lightning-target", 64, 64)
def target_ring(ctx, w, h):
    st.circle(ctx, w / 2, h / 2, w / 2 - 5)
    st.stroke(ctx, st.alpha(st.RED, 0.9), 4)
    st.circle(ctx, w / 2, h / 2, 5)
    ctx.set_source_rgba(*st.RED)
    ctx.fill()


@vxgen.image("haunted-lightning-target2", 80, 80)
def target_ring_dashed(ctx, w, h):
    for k in range(8):
        a0 = k / 8 * 2 * math.pi
        ctx.arc(w / 2, h / 2, w / 2 - 5, a0, a0 + 0.5)
        st.stroke(ctx, st.alpha(st.ORANGE, 0.9), 4, cap=st.BUTT)
        ctx.new_path()


# ---- sounds ----------------------------------------------------------------

def _effect(name, fn):
    @vxgen.asset(name)
    def write(out_dir):
        x = au.fade_edges(au.normalise(fn()))
        au.write_ogg(os.path.join(out_dir, name), x, serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)
    return write


def thunder():
    n = au.seconds(1.6)
    crack = au.band(au.noise(n, 61), 1200, 9000) * au.exp_decay(n, 0.05)
    rumble = au.shaped_noise(n, 62, 30, 220) * au.exp_decay(n, 0.5) * 2.5
    return crack + rumble


def branch_snap():
    n = au.seconds(0.25)
    snap = au.band(au.noise(n, 71), 1500, 7000) * au.exp_decay(n, 0.012)
    tick = au.band(au.noise(n, 72), 600, 3000) * au.exp_decay(n, 0.04) * 0.5
    return snap + tick


def wood_crack():
    n = au.seconds(0.6)
    t = au.t_axis(n)
    creak = au.sweep(180, 90, n) * au.exp_decay(n, 0.2) * 0.4
    splinters = au.band(au.noise(n, 81), 500, 5000) * (0.6 + 0.4 * np.sin(2 * np.pi * 34 * t)) * au.exp_decay(n, 0.15)
    return creak + splinters


def splat():
    n = au.seconds(0.35)
    thud = au.sweep(220, 60, n) * au.exp_decay(n, 0.06)
    wet = au.band(au.noise(n, 91), 300, 2500) * au.exp_decay(n, 0.09) * 0.7
    return thud + wet


def bone_crack():
    n = au.seconds(0.18)
    click = au.band(au.noise(n, 101), 2500, 9000) * au.exp_decay(n, 0.006)
    knock = au.tone(820, n, ((1, 1.0), (2.7, 0.4))) * au.exp_decay(n, 0.02) * 0.5
    return click + knock


_effect("audio/lightning.ogg", thunder)
_effect("audio/cracking-branch.ogg", branch_snap)
_effect("audio/cracking-wood.ogg", wood_crack)
_effect("audio/splat.ogg", splat)
_effect("audio/bone-crack.ogg", bone_crack)

if __name__ == "__main__":
    vxgen.run()
