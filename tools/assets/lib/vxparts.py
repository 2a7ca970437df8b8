"""Reusable drawings shared by several families: wheels, the driver, the
jeep body. Coordinates are cairo's (y down)."""
import math

import vxstyle as st


def tire(ctx, cx, cy, r, rim=st.STEEL, rim_accent=st.GOLD, knobs=14):
    """Off-road tyre seen from the side, with a spoked rim (turning shows)."""
    rubber = st.rgb("2b2a30")
    # Tread blocks.
    ctx.save()
    ctx.translate(cx, cy)
    for k in range(knobs):
        a = 2 * math.pi * k / knobs
        ctx.save()
        ctx.rotate(a)
        st.rounded_rect(ctx, -r * 0.16, -r * 1.0, r * 0.32, r * 0.22, r * 0.05)
        ctx.set_source_rgba(*st.darker(rubber, 0.3))
        ctx.fill()
        ctx.restore()
    ctx.restore()
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.9),
                     st.rgrad(cx, cy, r * 0.5, r * 0.9, [(0, st.lighter(rubber, 0.15)), (1, rubber)]),
                     line=st.darker(rubber, 0.5), width=r * 0.05)
    # Sidewall ring.
    st.circle(ctx, cx, cy, r * 0.72)
    st.stroke(ctx, st.lighter(rubber, 0.12), r * 0.04)
    # Rim.
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.56),
                     st.rgrad(cx, cy, 0, r * 0.56, [(0, st.lighter(rim, 0.3)), (0.8, rim), (1, st.darker(rim, 0.3))],
                              fx=cx - r * 0.15, fy=cy - r * 0.15),
                     line=st.darker(rim, 0.55), width=r * 0.04)
    # Five spokes with holes between them, one spoke marked so spinning reads.
    for k in range(5):
        a = -math.pi / 2 + 2 * math.pi * k / 5 + math.pi / 5
        hx, hy = cx + math.cos(a) * r * 0.34, cy + math.sin(a) * r * 0.34
        st.circle(ctx, hx, hy, r * 0.11)
        ctx.set_source_rgba(*st.darker(rim, 0.55))
        ctx.fill()
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.2), rim_accent,
                     width=r * 0.03)
    for k in range(5):
        a = -math.pi / 2 + 2 * math.pi * k / 5
        st.circle(ctx, cx + math.cos(a) * r * 0.12, cy + math.sin(a) * r * 0.12, r * 0.025)
        ctx.set_source_rgba(*st.darker(rim_accent, 0.5))
        ctx.fill()
    # Tyre shine.
    ctx.save()
    st.circle(ctx, cx, cy, r * 0.88)
    ctx.clip()
    ctx.set_source(st.lgrad(cx - r, cy - r, cx, cy, [(0, (1, 1, 1, 0.18)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()


def driver_head(ctx, cx, cy, r, helmet=st.RED, visor=st.CYAN, skin=st.rgb("ffc79a")):
    """Cartoon driver's head facing right, with a helmet and goggles."""
    line = st.darker(skin, 0.6)
    # Ear side and neck shadow.
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.body_grad(cy - r, cy + r, skin),
                     line=line, width=r * 0.08)
    # Nose.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx + r * 0.92, cy + r * 0.12, r * 0.2, r * 0.17), skin,
                     line=line, width=r * 0.06)
    # Cheek.
    st.ellipse(ctx, cx + r * 0.45, cy + r * 0.38, r * 0.18, r * 0.11)
    ctx.set_source_rgba(*st.alpha(st.rgb("ff7f7f"), 0.45))
    ctx.fill()
    # Smile.
    ctx.arc(cx + r * 0.55, cy + r * 0.25, r * 0.3, math.radians(30), math.radians(110))
    st.stroke(ctx, line, r * 0.07)
    # Eye.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, cx + r * 0.5, cy - r * 0.08, r * 0.2, r * 0.24), st.WHITE,
                     line=line, width=r * 0.05)
    st.circle(ctx, cx + r * 0.6, cy - r * 0.05, r * 0.1)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()
    st.circle(ctx, cx + r * 0.63, cy - r * 0.1, r * 0.035)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()
    if helmet is None:
        return
    # Helmet over the top, open at the face.
    def shell(c):
        c.new_sub_path()
        c.arc(cx, cy, r * 1.06, math.radians(170), math.radians(350))
        c.line_to(cx + r * 0.96, cy - r * 0.38)
        c.curve_to(cx + r * 0.5, cy - r * 0.46, cx + r * 0.1, cy - r * 0.5, cx - r * 0.2, cy - r * 0.3)
        c.curve_to(cx - r * 0.3, cy + r * 0.1, cx - r * 0.6, cy + r * 0.4, cx - r * 0.9, cy + r * 0.45)
        c.close_path()
    st.fill_outlined(ctx, shell, st.body_grad(cy - r, cy + r * 0.4, helmet), line=st.outline_of(helmet), width=r * 0.08)
    # Helmet stripe.
    ctx.save()
    shell(ctx)
    ctx.clip()
    ctx.arc(cx, cy + r * 0.1, r * 0.95, math.radians(200), math.radians(330))
    st.stroke(ctx, st.WHITE, r * 0.14)
    ctx.restore()
    st.gloss(ctx, shell, cy - r, cy - r * 0.2, 0.5)
    # Goggles resting on the helmet's brow.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx + r * 0.1, cy - r * 0.72, r * 0.62, r * 0.3, r * 0.14),
                     st.vgrad(cy - r * 0.72, cy - r * 0.42, [(0, st.lighter(visor, 0.5)), (1, visor)]),
                     line=st.INK, width=r * 0.06)


def driver_torso(ctx, cx, cy, s, suit=st.BLUE, glove=st.rgb("f2f2f2")):
    """Torso with both arms reaching forward (right) to the steering wheel.
    (cx, cy) is the torso centre, s the torso half-height in pixels."""
    line = st.outline_of(suit)
    # Back arm (darker, behind the body).
    ctx.move_to(cx + s * 0.05, cy - s * 0.55)
    ctx.curve_to(cx + s * 0.6, cy - s * 0.2, cx + s * 1.1, cy - s * 0.05, cx + s * 1.75, cy - s * 0.18)
    st.stroke(ctx, st.outline_of(suit), s * 0.34)
    ctx.move_to(cx + s * 0.05, cy - s * 0.55)
    ctx.curve_to(cx + s * 0.6, cy - s * 0.2, cx + s * 1.1, cy - s * 0.05, cx + s * 1.75, cy - s * 0.18)
    st.stroke(ctx, st.darker(suit, 0.3), s * 0.24)
    # Trunk.
    def trunk(c):
        st.rounded_rect(c, cx - s * 0.55, cy - s * 0.95, s * 1.1, s * 1.95, s * 0.45)
    st.fill_outlined(ctx, trunk, st.lgrad(cx - s * 0.6, 0, cx + s * 0.6, 0,
                                          [(0, st.darker(suit, 0.2)), (0.5, suit), (1, st.lighter(suit, 0.2))]),
                     line=line, width=s * 0.08)
    ctx.save()
    trunk(ctx)
    ctx.clip()
    ctx.move_to(cx - s * 0.1, cy - s)
    ctx.line_to(cx - s * 0.1, cy + s)
    st.stroke(ctx, st.WHITE, s * 0.16)
    ctx.restore()
    # Collar.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, cx - s * 0.35, cy - s * 1.02, s * 0.7, s * 0.22, s * 0.1),
                     st.WHITE, line=line, width=s * 0.06)
    # Front arm.
    path = [(cx + s * 0.1, cy - s * 0.6), (cx + s * 0.8, cy - s * 0.05), (cx + s * 1.9, cy - s * 0.1)]
    ctx.move_to(*path[0])
    ctx.curve_to(path[1][0], path[1][1], path[1][0] + s * 0.4, path[1][1], *path[2])
    st.stroke(ctx, line, s * 0.38)
    ctx.move_to(*path[0])
    ctx.curve_to(path[1][0], path[1][1], path[1][0] + s * 0.4, path[1][1], *path[2])
    st.stroke(ctx, suit, s * 0.28)
    # Gloves.
    for gx, gy in ((cx + s * 1.8, cy - s * 0.18), (cx + s * 1.95, cy - s * 0.1)):
        st.fill_outlined(ctx, lambda c, gx=gx, gy=gy: st.circle(c, gx, gy, s * 0.2), glove,
                         line=st.darker(glove, 0.6), width=s * 0.06)


def _arch(ctx, cx, cy, r, y_cut, from_right=True):
    """Arc of a wheel arch between the two points where it meets y = y_cut."""
    dy = cy - y_cut
    dx = math.sqrt(max(r * r - dy * dy, 0.0))
    a0 = math.atan2(y_cut - cy, dx)
    a1 = math.atan2(y_cut - cy, -dx)
    if from_right:
        ctx.arc_negative(cx, cy, r, a0, a1)
    else:
        ctx.arc(cx, cy, r, a1, a0)


def jeep_body(ctx, body=st.RED, trim=st.rgb("3a3f4b"), snow=False):
    """The jeep's chassis picture on its 512 x 256 canvas. The physics body
    spans 3.657 m x 1.829 m at 140 px/m; wheels sit 1 m below the centre at
    x = 95 and 417, below the canvas."""
    wheel_y, arch_r = 268, 76
    # Spare wheel behind the tub.
    tire(ctx, 40, 150, 40)

    def tub(c):
        c.move_to(40, 206)
        c.line_to(34, 128)
        c.curve_to(34, 118, 40, 114, 50, 114)
        c.line_to(300, 114)
        c.line_to(318, 112)
        c.curve_to(380, 116, 440, 124, 474, 138)
        c.curve_to(486, 143, 488, 152, 488, 162)
        c.line_to(490, 206)
        c.line_to(462, 206)
        _arch(c, 417, wheel_y, arch_r, 206)
        c.line_to(140, 206)
        _arch(c, 95, wheel_y, arch_r, 206)
        c.close_path()
    st.fill_outlined(ctx, tub, st.body_grad(112, 210, body), line=st.outline_of(body), width=5)
    st.gloss(ctx, tub, 112, 150, 0.4)
    # Fender flares.
    for wx in (95, 417):
        ctx.new_path()
        _arch(ctx, wx, wheel_y, arch_r + 7, 206, from_right=False)
        st.stroke(ctx, st.outline_of(trim), 20, cap=st.ROUND)
        ctx.new_path()
        _arch(ctx, wx, wheel_y, arch_r + 7, 206, from_right=False)
        st.stroke(ctx, trim, 13, cap=st.ROUND)
    # Door cut, hinges and handle.
    ctx.move_to(172, 128)
    ctx.line_to(172, 196)
    ctx.move_to(296, 124)
    ctx.line_to(300, 196)
    st.stroke(ctx, st.alpha(st.outline_of(body), 0.7), 3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 250, 140, 30, 9, 4), st.STEEL, width=2)
    # Side stripe.
    ctx.move_to(44, 168)
    ctx.line_to(484, 168)
    st.stroke(ctx, st.alpha(st.WHITE, 0.85), 7, cap=st.BUTT)
    # Bonnet vents.
    for k in range(3):
        ctx.move_to(370 + k * 22, 132 + k * 3)
        ctx.line_to(386 + k * 22, 133 + k * 3)
        st.stroke(ctx, st.alpha(st.outline_of(body), 0.6), 4)
    # Bumpers.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 470, 186, 34, 20, 6), st.body_grad(186, 206, trim), width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 20, 188, 30, 18, 6), st.body_grad(188, 206, trim), width=3)
    # Lights.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 478, 152, 9, 13),
                     st.rgrad(478, 152, 0, 13, [(0, st.WHITE), (1, st.GOLD_LIGHT)]), line=st.INK, width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 34, 132, 10, 18, 3), st.RED, line=st.INK, width=2)
    # Windshield: frame plus a hint of glass.
    glass = [(306, 114), (344, 40), (356, 40), (322, 114)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, glass), st.alpha(st.lighter(st.CYAN, 0.4), 0.45),
                     line=st.outline_of(trim), width=3)
    ctx.move_to(310, 116)
    ctx.line_to(348, 38)
    st.stroke(ctx, st.outline_of(trim), 11)
    ctx.move_to(310, 116)
    ctx.line_to(348, 38)
    st.stroke(ctx, trim, 6)
    # Roll hoop behind the seat.
    ctx.move_to(92, 116)
    ctx.curve_to(96, 60, 130, 46, 168, 48)
    ctx.line_to(176, 116)
    st.stroke(ctx, st.outline_of(trim), 13)
    ctx.move_to(92, 116)
    ctx.curve_to(96, 60, 130, 46, 168, 48)
    ctx.line_to(176, 116)
    st.stroke(ctx, st.lighter(trim, 0.2), 7)
    # Mirror.
    st.fill_outlined(ctx, lambda c: st.ellipse(c, 360, 82, 9, 6), trim, width=2)
    if snow:
        def cap(c):
            c.move_to(36, 120)
            c.curve_to(80, 100, 150, 104, 200, 110)
            c.curve_to(260, 104, 300, 108, 318, 112)
            c.curve_to(380, 108, 440, 118, 478, 136)
            c.curve_to(440, 132, 380, 126, 318, 124)
            c.curve_to(250, 122, 120, 126, 36, 130)
            c.close_path()
        st.fill_outlined(ctx, cap, st.vgrad(100, 130, [(0, st.WHITE), (1, st.rgb("d8ecff"))]),
                         line=st.rgb("9ab8d8"), width=2)
