"""The UPGRADE tab's art: the rows' arrows, price buttons, picture plate and
bar segment, the plain video mark, one pictogram per upgrade, and the two
controller guide pictures."""
import math

import vxgen
import vxicons
import vxstyle as st


# ---- arrows, buttons, plate and bar ----------------------------------------

def _chevron(ctx, w, h, up):
    """A fat rounded arrow head pointing up or down."""
    cx = w / 2
    top, bottom = (8, h - 10) if up else (h - 10, 8)
    pts = [(cx, top), (w - 8, bottom), (cx + w * 0.2, bottom), (cx, top + (bottom - top) * 0.45),
           (cx - w * 0.2, bottom), (8, bottom)]
    body = lambda c: st.polygon(c, pts)
    st.fill_outlined(ctx, body, st.body_grad(8, h - 8, st.GREEN), width=4, shadow=(0, 3, 0.3))
    st.gloss(ctx, body, 8, h * 0.5, 0.35)


@vxgen.image("upgrade-arrow-up", 80, 48, hd=True)
def arrow_up(ctx, w, h):
    _chevron(ctx, w, h, True)


@vxgen.image("upgrade-arrow-down", 80, 48, hd=True)
def arrow_down(ctx, w, h):
    _chevron(ctx, w, h, False)


@vxgen.image("upgrade-arrow-up_focus", 96, 64, hd=True)
def arrow_focus(ctx, w, h):
    vxicons.focus_ring(ctx, 6, 6, w - 12, h - 12, 14)


def _price_button(ctx, w, h, colour):
    body = lambda c: st.rounded_rect(c, 4, 4, w - 8, h - 12, (h - 12) * 0.4)
    st.fill_outlined(ctx, body, st.body_grad(4, h - 8, colour), width=4, shadow=(0, 4, 0.3))
    st.gloss(ctx, body, 6, h * 0.45, 0.45)


@vxgen.image("upgrade-button-yellow", 176, 64, hd=True)
def button_yellow(ctx, w, h):
    _price_button(ctx, w, h, st.GOLD)


@vxgen.image("upgrade-button-blue", 176, 64, hd=True)
def button_blue(ctx, w, h):
    _price_button(ctx, w, h, st.BLUE)


@vxgen.image("upgrade-button-grey", 176, 64, hd=True)
def button_grey(ctx, w, h):
    _price_button(ctx, w, h, st.GREY)


@vxgen.image("upgrade-button_focus", 192, 88, hd=True)
def button_focus(ctx, w, h):
    vxicons.focus_ring(ctx, 6, 6, w - 12, h - 12, 26)


@vxgen.image("upgrade-item-bg", 200, 210, hd=True)
def item_bg(ctx, w, h):
    body = lambda c: st.rounded_rect(c, 6, 6, w - 12, h - 14, 22)
    st.fill_outlined(ctx, body, st.vgrad(6, h - 8, [(0, st.PANEL_LIGHT), (1, st.PANEL)]), width=5,
                     shadow=(0, 5, 0.3))
    st.gloss(ctx, body, 8, h * 0.35, 0.18)
    # The slot the level bar stands in.
    st.rounded_rect(ctx, 14, 18, 24, h - 40, 8)
    ctx.set_source_rgba(*st.alpha(st.INK, 0.45))
    ctx.fill()


@vxgen.image("upgrade-bar", 24, 12, hd=True)
def bar(ctx, w, h):
    # White, so the row's tint gives each segment its colour.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 2, w - 4, h - 4, 3), st.WHITE,
                     line=st.rgb("b9c2cf"), width=1.5)


@vxgen.image("ad-icon_plain", 128, 128, hd=True)
def ad_icon_plain(ctx, w, h):
    """A little screen with a play mark: 'watch a video'."""
    screen = lambda c: st.rounded_rect(c, 10, 22, w - 20, h - 44, 16)
    st.fill_outlined(ctx, screen, st.body_grad(22, h - 22, st.PURPLE), width=6, shadow=(0, 4, 0.3))
    st.gloss(ctx, screen, 24, h * 0.5, 0.35)
    pts = [(w * 0.40, h * 0.33), (w * 0.40, h * 0.67), (w * 0.70, h * 0.5)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), st.WHITE, line=st.INK, width=4)


# ---- upgrade pictograms ----------------------------------------------------

def _wheel(ctx, cx, cy, r, tread=True):
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.GREY_DARK, width=r * 0.08)
    if tread:
        for k in range(12):
            a = k * math.pi / 6
            ctx.move_to(cx + r * 0.82 * math.cos(a), cy + r * 0.82 * math.sin(a))
            ctx.line_to(cx + r * 0.98 * math.cos(a), cy + r * 0.98 * math.sin(a))
        st.stroke(ctx, st.INK, r * 0.08)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.5), st.body_grad(cy - r, cy + r, st.STEEL),
                     width=r * 0.06)
    st.circle(ctx, cx, cy, r * 0.14)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()


def _spring(ctx, x, y0, y1, r, coils=5, colour=st.RED):
    ctx.move_to(x, y0)
    n = coils * 2
    for k in range(1, n + 1):
        ctx.line_to(x + (r if k % 2 else -r), y0 + (y1 - y0) * k / (n + 1))
    ctx.line_to(x, y1)
    st.stroke(ctx, st.INK, r * 0.55)
    ctx.move_to(x, y0)
    for k in range(1, n + 1):
        ctx.line_to(x + (r if k % 2 else -r), y0 + (y1 - y0) * k / (n + 1))
    ctx.line_to(x, y1)
    st.stroke(ctx, colour, r * 0.3)


def _engine(ctx, s):
    block = lambda c: st.rounded_rect(c, s * 0.18, s * 0.36, s * 0.64, s * 0.4, s * 0.05)
    st.fill_outlined(ctx, block, st.body_grad(s * 0.36, s * 0.76, st.RED), width=s * 0.03)
    for k in range(3):
        x = s * (0.24 + k * 0.18)
        st.fill_outlined(ctx, lambda c, x=x: st.rounded_rect(c, x, s * 0.2, s * 0.14, s * 0.18, s * 0.03),
                         st.body_grad(s * 0.2, s * 0.38, st.STEEL), width=s * 0.025)
    st.gloss(ctx, block, s * 0.36, s * 0.55, 0.35)
    vxicons.gear(ctx, s * 0.5, s * 0.58, s * 0.11, st.STEEL)


def _suspension(ctx, s):
    _spring(ctx, s * 0.5, s * 0.14, s * 0.66, s * 0.12)
    for y in (s * 0.12, s * 0.64):
        st.fill_outlined(ctx, lambda c, y=y: st.rounded_rect(c, s * 0.3, y, s * 0.4, s * 0.07, s * 0.03),
                         st.STEEL, width=s * 0.02)
    _wheel(ctx, s * 0.5, s * 0.8, s * 0.13)


def _tires(ctx, s):
    _wheel(ctx, s * 0.5, s * 0.5, s * 0.36)


def _fuel(ctx, s):
    vxicons.canister(ctx, s * 0.46, s * 0.52, s * 0.3, st.RED)


def _downforce(ctx, s):
    wing = [(s * 0.12, s * 0.4), (s * 0.88, s * 0.32), (s * 0.88, s * 0.44), (s * 0.12, s * 0.5)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, wing), st.body_grad(s * 0.3, s * 0.5, st.BLUE), width=s * 0.025)
    for x in (s * 0.35, s * 0.65):
        ctx.save()
        ctx.translate(x, s * 0.72)
        ctx.rotate(math.pi / 2)  # pressing down
        vxicons.arrow(ctx, 0, 0, s * 0.16, direction=1, colour=st.GOLD)
        ctx.restore()


def _rotate_arrow(ctx, s, cx, cy, r, colour):
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, math.pi * 0.9, math.pi * 2.2)
    st.stroke(ctx, st.INK, s * 0.09)
    ctx.new_sub_path()
    ctx.arc(cx, cy, r, math.pi * 0.9, math.pi * 2.2)
    st.stroke(ctx, colour, s * 0.05)
    a = math.pi * 2.2
    tx, ty = cx + r * math.cos(a), cy + r * math.sin(a)
    pts = [(tx - s * 0.09, ty - s * 0.02), (tx + s * 0.08, ty - s * 0.04), (tx, ty + s * 0.1)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, pts), colour, width=s * 0.02)


def _awd(ctx, s):
    for x in (s * 0.26, s * 0.74):
        for y in (s * 0.28, s * 0.72):
            _wheel(ctx, x, y, s * 0.13, tread=False)
    for y in (s * 0.28, s * 0.72):
        ctx.move_to(s * 0.36, y)
        ctx.line_to(s * 0.64, y)
    ctx.move_to(s * 0.5, s * 0.28)
    ctx.line_to(s * 0.5, s * 0.72)
    st.stroke(ctx, st.INK, s * 0.05)
    st.text(ctx, "4", s * 0.5, s * 0.5, s * 0.2, fill=st.GOLD)


def _tires_size(ctx, s):
    _wheel(ctx, s * 0.3, s * 0.62, s * 0.16)
    _wheel(ctx, s * 0.66, s * 0.5, s * 0.28)
    vxicons.arrow(ctx, s * 0.3, s * 0.24, s * 0.16, direction=1, colour=st.GREEN)


def _aerodynamics(ctx, s):
    for k, y in enumerate((0.3, 0.5, 0.7)):
        ctx.move_to(s * 0.1, s * y)
        ctx.curve_to(s * 0.4, s * (y - 0.12), s * 0.6, s * (y + 0.1), s * 0.9, s * (y - 0.04))
        st.stroke(ctx, st.INK, s * 0.07)
        ctx.move_to(s * 0.1, s * y)
        ctx.curve_to(s * 0.4, s * (y - 0.12), s * 0.6, s * (y + 0.1), s * 0.9, s * (y - 0.04))
        st.stroke(ctx, st.CYAN, s * 0.04)


def _battery(ctx, s):
    vxicons.battery(ctx, s * 0.5, s * 0.5, s * 0.32)


def _battery_car(ctx, s):
    vxicons.battery(ctx, s * 0.44, s * 0.44, s * 0.24)
    bolt = [(s * 0.56, s * 0.6), (s * 0.42, s * 0.8), (s * 0.52, s * 0.8), (s * 0.44, s * 0.96),
            (s * 0.64, s * 0.74), (s * 0.54, s * 0.74)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, bolt), st.GOLD, width=s * 0.02)


def _bike_fork(ctx, s):
    for x in (s * 0.42, s * 0.58):
        ctx.move_to(x, s * 0.14)
        ctx.line_to(x - s * 0.04, s * 0.62)
        st.stroke(ctx, st.INK, s * 0.09)
        ctx.move_to(x, s * 0.14)
        ctx.line_to(x - s * 0.04, s * 0.62)
        st.stroke(ctx, st.STEEL, s * 0.05)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, s * 0.3, s * 0.1, s * 0.4, s * 0.08, s * 0.03), st.RED,
                     width=s * 0.02)
    _wheel(ctx, s * 0.46, s * 0.74, s * 0.18)


def _bike_rotation(ctx, s):
    _wheel(ctx, s * 0.5, s * 0.56, s * 0.2)
    _rotate_arrow(ctx, s, s * 0.5, s * 0.52, s * 0.34, st.GREEN)


def _bike_seat(ctx, s):
    seat = lambda c: (c.move_to(s * 0.14, s * 0.4), c.curve_to(s * 0.3, s * 0.24, s * 0.7, s * 0.26, s * 0.88, s * 0.36),
                      c.curve_to(s * 0.8, s * 0.5, s * 0.3, s * 0.54, s * 0.14, s * 0.4), c.close_path())
    st.fill_outlined(ctx, seat, st.body_grad(s * 0.24, s * 0.54, st.GREY_DARK), width=s * 0.03)
    st.gloss(ctx, seat, s * 0.24, s * 0.4, 0.35)
    _spring(ctx, s * 0.5, s * 0.5, s * 0.86, s * 0.08, coils=4)


def _boost(ctx, s):
    flame = [(s * 0.12, s * 0.5), (s * 0.4, s * 0.3), (s * 0.34, s * 0.44), (s * 0.88, s * 0.5),
             (s * 0.34, s * 0.56), (s * 0.4, s * 0.7)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, flame), st.body_grad(s * 0.3, s * 0.7, st.ORANGE), width=s * 0.03)
    vxicons.arrow(ctx, s * 0.62, s * 0.5, s * 0.2, direction=1, colour=st.GOLD)


def _brake(ctx, s):
    st.fill_outlined(ctx, lambda c: st.circle(c, s * 0.5, s * 0.5, s * 0.36), st.body_grad(s * 0.14, s * 0.86, st.STEEL),
                     width=s * 0.03)
    for k in range(6):
        a = k * math.pi / 3
        st.circle(ctx, s * 0.5 + s * 0.24 * math.cos(a), s * 0.5 + s * 0.24 * math.sin(a), s * 0.04)
        ctx.set_source_rgba(*st.GREY_DARK)
        ctx.fill()
    st.circle(ctx, s * 0.5, s * 0.5, s * 0.1)
    ctx.set_source_rgba(*st.GREY_DARK)
    ctx.fill()
    caliper = lambda c: st.rounded_rect(c, s * 0.66, s * 0.24, s * 0.16, s * 0.3, s * 0.05)
    st.fill_outlined(ctx, caliper, st.body_grad(s * 0.24, s * 0.54, st.RED), width=s * 0.025)


def _friction(ctx, s):
    ctx.move_to(s * 0.08, s * 0.78)
    for k in range(9):
        ctx.line_to(s * (0.08 + 0.1 * k + 0.05), s * (0.72 if k % 2 else 0.84))
    ctx.line_to(s * 0.92, s * 0.78)
    st.stroke(ctx, st.SOIL_DARK, s * 0.05)
    _wheel(ctx, s * 0.5, s * 0.46, s * 0.26)


def _reindeer_food(ctx, s):
    vxicons.hay_bucket(ctx, s * 0.5, s * 0.42, s * 0.3)


def _reindeer_shoes(ctx, s):
    ctx.new_sub_path()
    ctx.arc(s * 0.5, s * 0.5, s * 0.28, math.pi * 0.15, math.pi * 0.85 + math.pi)
    st.stroke(ctx, st.INK, s * 0.16, cap=st.BUTT)
    ctx.new_sub_path()
    ctx.arc(s * 0.5, s * 0.5, s * 0.28, math.pi * 0.15, math.pi * 0.85 + math.pi)
    st.stroke(ctx, st.STEEL, s * 0.1, cap=st.BUTT)
    for k in range(5):
        a = math.pi * (0.2 + 0.32 * k) + math.pi * 0.5
        st.circle(ctx, s * 0.5 + s * 0.28 * math.cos(a), s * 0.5 + s * 0.28 * math.sin(a), s * 0.025)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()


def _antler(ctx, s, x, flip):
    d = -1 if flip else 1
    ctx.move_to(x, s * 0.62)
    ctx.curve_to(x, s * 0.4, x + d * s * 0.1, s * 0.3, x + d * s * 0.2, s * 0.16)
    ctx.move_to(x + d * s * 0.04, s * 0.42)
    ctx.line_to(x + d * s * 0.18, s * 0.38)
    ctx.move_to(x + d * s * 0.1, s * 0.28)
    ctx.line_to(x + d * s * 0.02, s * 0.16)


def _reindeer(ctx, s, shift=0.0):
    for flip, x in ((True, s * (0.42 + shift)), (False, s * (0.58 + shift))):
        _antler(ctx, s, x, flip)
        st.stroke(ctx, st.INK, s * 0.07)
        _antler(ctx, s, x, flip)
        st.stroke(ctx, st.SOIL, s * 0.04)
    head = lambda c: st.ellipse(c, s * (0.5 + shift), s * 0.7, s * 0.16, s * 0.18)
    st.fill_outlined(ctx, head, st.body_grad(s * 0.52, s * 0.88, st.SOIL), width=s * 0.025)
    st.circle(ctx, s * (0.5 + shift), s * 0.82, s * 0.05)
    ctx.set_source_rgba(*st.RED)
    ctx.fill()


def _reindeers(ctx, s):
    _reindeer(ctx, s, 0.0)


def _reindeer_suspension(ctx, s):
    _spring(ctx, s * 0.5, s * 0.1, s * 0.5, s * 0.1, coils=4)
    vxicons.hay_bucket(ctx, s * 0.5, s * 0.64, s * 0.18)


def _rocket(ctx, s):
    body = lambda c: (c.move_to(s * 0.5, s * 0.08), c.curve_to(s * 0.68, s * 0.22, s * 0.66, s * 0.5, s * 0.62, s * 0.7),
                      c.line_to(s * 0.38, s * 0.7), c.curve_to(s * 0.34, s * 0.5, s * 0.32, s * 0.22, s * 0.5, s * 0.08),
                      c.close_path())
    for side in (-1, 1):
        fin = [(s * (0.5 + side * 0.12), s * 0.52), (s * (0.5 + side * 0.24), s * 0.74), (s * (0.5 + side * 0.1), s * 0.7)]
        st.fill_outlined(ctx, lambda c, fin=fin: st.polygon(c, fin), st.RED, width=s * 0.02)
    flame = [(s * 0.4, s * 0.72), (s * 0.6, s * 0.72), (s * 0.5, s * 0.94)]
    st.fill_outlined(ctx, lambda c: st.polygon(c, flame), st.ORANGE, width=s * 0.02)
    st.fill_outlined(ctx, body, st.body_grad(s * 0.08, s * 0.7, st.STEEL), width=s * 0.025)
    st.fill_outlined(ctx, lambda c: st.circle(c, s * 0.5, s * 0.34, s * 0.07), st.CYAN, width=s * 0.02)


def _roll_cage(ctx, s):
    ctx.move_to(s * 0.16, s * 0.8)
    ctx.line_to(s * 0.26, s * 0.26)
    ctx.line_to(s * 0.74, s * 0.26)
    ctx.line_to(s * 0.84, s * 0.8)
    ctx.move_to(s * 0.26, s * 0.26)
    ctx.line_to(s * 0.84, s * 0.8)
    ctx.move_to(s * 0.5, s * 0.26)
    ctx.line_to(s * 0.5, s * 0.8)
    st.stroke(ctx, st.INK, s * 0.08)
    ctx.move_to(s * 0.16, s * 0.8)
    ctx.line_to(s * 0.26, s * 0.26)
    ctx.line_to(s * 0.74, s * 0.26)
    ctx.line_to(s * 0.84, s * 0.8)
    ctx.move_to(s * 0.26, s * 0.26)
    ctx.line_to(s * 0.84, s * 0.8)
    ctx.move_to(s * 0.5, s * 0.26)
    ctx.line_to(s * 0.5, s * 0.8)
    st.stroke(ctx, st.GOLD, s * 0.045)


def _screw(ctx, s):
    ctx.move_to(s * 0.5, s * 0.3)
    ctx.line_to(s * 0.5, s * 0.9)
    st.stroke(ctx, st.INK, s * 0.16, cap=st.BUTT)
    ctx.move_to(s * 0.5, s * 0.3)
    ctx.line_to(s * 0.5, s * 0.9)
    st.stroke(ctx, st.STEEL, s * 0.1, cap=st.BUTT)
    for k in range(6):
        y = s * (0.36 + k * 0.09)
        ctx.move_to(s * 0.4, y)
        ctx.line_to(s * 0.6, y + s * 0.05)
    st.stroke(ctx, st.GREY_DARK, s * 0.025)
    head = lambda c: st.ellipse(c, s * 0.5, s * 0.24, s * 0.22, s * 0.1)
    st.fill_outlined(ctx, head, st.body_grad(s * 0.14, s * 0.34, st.STEEL), width=s * 0.025)
    ctx.move_to(s * 0.4, s * 0.24)
    ctx.line_to(s * 0.6, s * 0.24)
    st.stroke(ctx, st.INK, s * 0.03)


def _thruster(ctx, s):
    nozzle = [(s * 0.3, s * 0.18), (s * 0.7, s * 0.18), (s * 0.62, s * 0.5), (s * 0.38, s * 0.5)]
    for k, colour in enumerate((st.ORANGE, st.GOLD)):
        f = 1 - k * 0.4
        flame = [(s * (0.5 - 0.14 * f), s * 0.52), (s * (0.5 + 0.14 * f), s * 0.52), (s * 0.5, s * (0.52 + 0.4 * f))]
        st.fill_outlined(ctx, lambda c, flame=flame: st.polygon(c, flame), colour, width=s * 0.02)
    st.fill_outlined(ctx, lambda c: st.polygon(c, nozzle), st.body_grad(s * 0.18, s * 0.5, st.GREY), width=s * 0.03)


PICTOGRAMS = {
    "Engine": _engine, "Suspension": _suspension, "Tires": _tires, "Fuel": _fuel, "Downforce": _downforce,
    "AWD": _awd, "TiresSize": _tires_size, "Aerodynamics": _aerodynamics, "Battery": _battery,
    "BatteryCar": _battery_car, "BikeFork": _bike_fork, "BikeRotation": _bike_rotation, "BikeSeat": _bike_seat,
    "Boost": _boost, "Brake": _brake, "Friction": _friction, "ReindeerFood": _reindeer_food,
    "ReindeerShoes": _reindeer_shoes, "ReindeerSuspension": _reindeer_suspension, "Reindeers": _reindeers,
    "Rocket": _rocket, "RollCage": _roll_cage, "Screw": _screw, "Thruster": _thruster,
}


@vxgen.images([("MainMenuUpgrade" + key, 256, 256, key) for key in PICTOGRAMS], hd=True)
def upgrade_picture(ctx, w, h, key):
    # A soft disc behind the pictogram keeps it readable on the plate.
    st.circle(ctx, w / 2, h / 2, w * 0.46)
    ctx.set_source_rgba(*st.alpha(st.WHITE, 0.16))
    ctx.fill()
    PICTOGRAMS[key](ctx, w)


# ---- controller guide pictures ---------------------------------------------
# 500 x 360; the screen's labels stand just outside the left and right edges
# at the heights of the leader lines drawn here.
LABEL_Y = {"BRAKE": 17, "HIDE PEDALS": 99, "BACK": 180, "MENU CONTROL": 261, "GAS": 17, "SELECT": 261}


def _leader(ctx, x0, y0, x1, y1):
    ctx.move_to(x0, y0)
    ctx.line_to(x1, y0)
    ctx.line_to(x1, y1)
    st.stroke(ctx, st.WHITE, 3)
    st.circle(ctx, x1, y1, 5)
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill()


def _face_button(ctx, cx, cy, r, colour, letter):
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.body_grad(cy - r, cy + r, colour), width=3)
    st.text(ctx, letter, cx, cy, r * 1.1, fill=st.WHITE)


def _stick(ctx, cx, cy, r):
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.GREY_DARK, width=3)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.62), st.body_grad(cy - r, cy + r, st.GREY), width=2)


def _gamepad(ctx, w, h, compact):
    """A generic gamepad seen from the front, triggers on top."""
    top = 70 if compact else 60
    bottom = h - 70 if compact else h - 40
    body = lambda c: (c.move_to(120, top), c.line_to(380, top),
                      c.curve_to(450, top, 470, bottom - 40, 440, bottom),
                      c.curve_to(410, bottom + 10, 370, bottom - 10, 340, bottom - 50),
                      c.line_to(160, bottom - 50),
                      c.curve_to(130, bottom - 10, 90, bottom + 10, 60, bottom),
                      c.curve_to(30, bottom - 40, 50, top, 120, top), c.close_path())
    for x in (110, 330):
        trigger = lambda c, x=x: st.rounded_rect(c, x, top - 34, 60, 44, 12)
        st.fill_outlined(ctx, trigger, st.body_grad(top - 34, top + 10, st.GREY), width=3)
    st.fill_outlined(ctx, body, st.body_grad(top, bottom, st.PANEL_LIGHT), width=5, shadow=(0, 6, 0.3))
    st.gloss(ctx, body, top, top + 60, 0.3)
    stick_y = top + 100 if not compact else top + 80
    _stick(ctx, 140, stick_y, 30)
    # Face buttons: A (select) bottom, B (back) right, Y (hide pedals) top.
    fx, fy = 360, stick_y
    _face_button(ctx, fx, fy + 34, 17, st.GREEN, "A")
    _face_button(ctx, fx + 34, fy, 17, st.RED, "B")
    _face_button(ctx, fx - 34, fy, 17, st.BLUE, "X")
    _face_button(ctx, fx, fy - 34, 17, st.GOLD, "Y")
    return top, fx, fy, stick_y


def _guide(ctx, w, h, compact):
    top, fx, fy, stick_y = _gamepad(ctx, w, h, compact)
    _leader(ctx, 0, LABEL_Y["BRAKE"], 140, top - 20)
    _leader(ctx, w, LABEL_Y["GAS"], 360, top - 20)
    _leader(ctx, w, LABEL_Y["HIDE PEDALS"], fx, fy - 50)
    _leader(ctx, w, LABEL_Y["BACK"], fx + 34, fy + 14)
    _leader(ctx, w, LABEL_Y["SELECT"], fx, fy + 50)
    _leader(ctx, 0, LABEL_Y["MENU CONTROL"], 140, stick_y + 30)


@vxgen.image("Moga_Pro_Guide", 500, 360)
def guide_pro(ctx, w, h):
    _guide(ctx, w, h, False)


@vxgen.image("Moga_Pocket_Guide", 500, 360)
def guide_pocket(ctx, w, h):
    _guide(ctx, w, h, True)


if __name__ == "__main__":
    vxgen.run()
