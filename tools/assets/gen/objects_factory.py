"""Loose obstacles of the factory, boot-camp and nuclear sections: the
sandbag, oil and nuclear barrels (1.5 x 3 units), the round log top, the
parcel and box sheets of the piece stacks, the conveyor belt sheet (64 px
per unit, pieces hanging from the belt's top edge), and the thud of a log
and the bang of a barrel."""
import math
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen
import vxsheet
import vxstyle as st

BURLAP = st.rgb("c9ad78")
BURLAP_DARK = st.rgb("6b5330")
OIL = st.rgb("3a6fb0")
NUCLEAR = st.rgb("e8c21a")
WOOD = st.rgb("b07a42")
WOOD_DARK = st.rgb("5a3a1a")
CARDBOARD = st.rgb("c8925a")
TAPE = st.rgb("e8d2a0")
RUBBER = st.rgb("2c2f36")
FRAME = st.rgb("e0a81e")


# ---- the sandbag -----------------------------------------------------------

@vxgen.image("sandbag", 96, 48)
def sandbag(ctx, w, h):
    """A stuffed burlap sack, lying flat, tied at both ends."""
    bag = lambda c: (c.move_to(5, h * 0.5), c.curve_to(8, 6, 30, 5, w * 0.5, 6),
                     c.curve_to(w - 30, 5, w - 8, 6, w - 5, h * 0.5),
                     c.curve_to(w - 8, h - 6, w - 30, h - 4, w * 0.5, h - 5),
                     c.curve_to(30, h - 4, 8, h - 6, 5, h * 0.5), c.close_path())
    st.fill_outlined(ctx, bag, st.body_grad(5, h - 5, BURLAP), line=BURLAP_DARK, width=3)
    ctx.save()
    bag(ctx)
    ctx.clip()
    # The weave and the seam along the middle.
    ctx.set_source_rgba(*st.alpha(BURLAP_DARK, 0.18))
    ctx.set_line_width(1)
    for x in range(4, w, 6):
        ctx.move_to(x, 0)
        ctx.line_to(x + 4, h)
    ctx.stroke()
    ctx.move_to(12, h * 0.55)
    ctx.curve_to(w * 0.35, h * 0.62, w * 0.65, h * 0.62, w - 12, h * 0.55)
    st.stroke(ctx, st.alpha(BURLAP_DARK, 0.7), 1.6)
    ctx.restore()
    for x in (10, w - 10):
        ctx.move_to(x, h * 0.3)
        ctx.line_to(x, h * 0.7)
        st.stroke(ctx, BURLAP_DARK, 3)
    st.gloss(ctx, bag, 5, h * 0.6, 0.25)


# ---- barrels ---------------------------------------------------------------

def _barrel(ctx, w, h, colour, mark):
    body = lambda c: st.rounded_rect(c, 4, 3, w - 8, h - 6, 6)
    st.fill_outlined(ctx, body, st.lgrad(4, 0, w - 4, 0, [(0, st.darker(colour, 0.35)), (0.35, st.lighter(colour, 0.2)),
                                                          (1, st.darker(colour, 0.45))]), width=3)
    # Two rolling hoops and the rims.
    for y in (h * 0.05, h * 0.32, h * 0.68, h * 0.95):
        ctx.move_to(5, y)
        ctx.line_to(w - 5, y)
        st.stroke(ctx, st.darker(colour, 0.5), 3.5, cap=st.BUTT)
    cx, cy = w * 0.5, h * 0.5
    if mark == "nuclear":
        st.circle(ctx, cx, cy, w * 0.3)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
        st.circle(ctx, cx, cy, w * 0.26)
        ctx.set_source_rgba(*NUCLEAR)
        ctx.fill()
        ctx.set_source_rgba(*st.INK)
        for k in range(3):
            a0 = -math.pi / 2 + k * 2 * math.pi / 3 - math.pi / 6
            ctx.move_to(cx, cy)
            ctx.arc(cx, cy, w * 0.23, a0, a0 + math.pi / 3)
            ctx.close_path()
            ctx.fill()
        st.circle(ctx, cx, cy, w * 0.06)
        ctx.set_source_rgba(*NUCLEAR)
        ctx.fill()
    else:
        # A flame on a white diamond: oil burns.
        st.fill_outlined(ctx, lambda c: st.polygon(c, [(cx, cy - w * 0.28), (cx + w * 0.28, cy), (cx, cy + w * 0.28),
                                                       (cx - w * 0.28, cy)]), st.WHITE, line=st.INK, width=2)
        flame = lambda c: (c.move_to(cx, cy - w * 0.16), c.curve_to(cx + w * 0.14, cy, cx + w * 0.1, cy + w * 0.14, cx,
                           cy + w * 0.14), c.curve_to(cx - w * 0.1, cy + w * 0.14, cx - w * 0.14, cy, cx,
                           cy - w * 0.16), c.close_path())
        st.fill_outlined(ctx, flame, st.RED, width=1.5)
    st.gloss(ctx, body, 3, h * 0.5, 0.2)


@vxgen.image("barrel", 48, 96)
def barrel(ctx, w, h):
    _barrel(ctx, w, h, OIL, "oil")


@vxgen.image("nuclear-barrel", 48, 96)
def nuclear_barrel(ctx, w, h):
    _barrel(ctx, w, h, NUCLEAR, "nuclear")


# ---- the log top -----------------------------------------------------------

@vxgen.image("log", 64, 64)
def log(ctx, w, h):
    """The sawn end of a log: bark rim and year rings."""
    cx, cy = w / 2, h / 2
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, w / 2 - 2), st.body_grad(0, h, WOOD_DARK), width=3)
    st.circle(ctx, cx, cy, w / 2 - 7)
    ctx.set_source(st.rgrad(cx, cy, 0, w / 2 - 7, [(0, st.rgb("f0c888")), (1, WOOD)]))
    ctx.fill()
    for r in (6, 12, 18):
        st.circle(ctx, cx + 1, cy - 1, r)
        st.stroke(ctx, st.alpha(WOOD_DARK, 0.55), 1.4)
    ctx.move_to(cx + 2, cy)
    ctx.line_to(cx + 20, cy + 12)
    st.stroke(ctx, st.alpha(WOOD_DARK, 0.6), 1.6)


# ---- parcels and boxes -------------------------------------------------------

def _taped_box(ctx, w, h, colour, tape):
    box = lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 4)
    st.fill_outlined(ctx, box, st.body_grad(3, h - 3, colour), line=st.darker(colour, 0.6), width=3)
    ctx.save()
    box(ctx)
    ctx.clip()
    ctx.rectangle(w * 0.42, 0, w * 0.16, h)
    ctx.set_source_rgba(*tape)
    ctx.fill()
    ctx.restore()
    st.gloss(ctx, box, 3, h * 0.5, 0.25)


def _cardboard(ctx, w, h):
    _taped_box(ctx, w, h, CARDBOARD, st.alpha(TAPE, 0.9))
    # "This way up" arrows.
    for x in (w * 0.16, w * 0.28):
        ctx.move_to(x, h * 0.82)
        ctx.line_to(x, h * 0.6)
        ctx.move_to(x - 3, h * 0.66)
        ctx.line_to(x, h * 0.6)
        ctx.line_to(x + 3, h * 0.66)
        st.stroke(ctx, st.rgb("5a3616"), 2)


def _wooden(ctx, w, h):
    crate = lambda c: st.rounded_rect(c, 3, 3, w - 6, h - 6, 3)
    st.fill_outlined(ctx, crate, st.body_grad(3, h - 3, WOOD), line=WOOD_DARK, width=3)
    ctx.save()
    crate(ctx)
    ctx.clip()
    for y in (h * 0.35, h * 0.65):
        ctx.move_to(0, y)
        ctx.line_to(w, y)
        st.stroke(ctx, st.alpha(WOOD_DARK, 0.5), 1.5)
    # The cross brace.
    ctx.move_to(6, 6)
    ctx.line_to(w - 6, h - 6)
    st.stroke(ctx, st.darker(WOOD, 0.25), 7, cap=st.BUTT)
    ctx.restore()
    ctx.rectangle(3, 3, w - 6, h - 6)
    st.stroke(ctx, st.darker(WOOD, 0.3), 5)


def _gift(ctx, w, h, colour, ribbon):
    box = lambda c: st.rounded_rect(c, 4, 12, w - 8, h - 15, 4)
    st.fill_outlined(ctx, box, st.body_grad(12, h - 3, colour), line=st.darker(colour, 0.5), width=3)
    ctx.rectangle(w * 0.42, 12, w * 0.16, h - 15)
    ctx.set_source(st.body_grad(12, h, ribbon))
    ctx.fill()
    for dx in (-1, 1):
        st.fill_outlined(ctx, lambda c, dx=dx: st.ellipse(c, w / 2 + dx * 10, 8, 9, 5.5), st.body_grad(2, 14, ribbon),
                         line=st.darker(ribbon, 0.5), width=2)
    st.gloss(ctx, box, 12, h * 0.6, 0.3)


def _write_sheet(out_dir, base, frames):
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, base, frames)


@vxgen.asset("atlas/box.png", "atlas/box.plist")
def box_sheet(out_dir):
    _write_sheet(out_dir, "atlas/box", [("box-cardboard.png", vxsheet.render(64, 64, _cardboard)),
                                        ("box-wooden.png", vxsheet.render(64, 64, _wooden))])


@vxgen.asset("atlas/package.png", "atlas/package.plist")
def package_sheet(out_dir):
    # The holiday parcels: red gifts with gold ribbon, green ones with red.
    _write_sheet(out_dir, "atlas/package",
                 [("package.png", vxsheet.render(64, 64, lambda c, w, h: _gift(c, w, h, st.RED, st.GOLD))),
                  ("package_green.png", vxsheet.render(64, 64, lambda c, w, h: _gift(c, w, h, st.GREEN, st.RED)))])


# ---- the conveyor belt ----------------------------------------------------------
# 64 px per unit; a piece covers one 2-unit step and hangs from the belt's
# top edge (anchor 0.5, 0.98). The end piece rounds off over the roller
# (radius 0.7) that sits at the piece's centre.

PPU = 64
BAND = 14  # rubber band thickness, px


def _band(ctx, x0, x1, top):
    ctx.rectangle(x0, top, x1 - x0, BAND)
    ctx.set_source(st.vgrad(top, top + BAND, [(0, st.lighter(RUBBER, 0.25)), (1, RUBBER)]))
    ctx.fill()
    # Cleats across the band.
    for x in range(int(x0) + 8, int(x1), 16):
        ctx.move_to(x, top + 2)
        ctx.line_to(x, top + BAND - 2)
        st.stroke(ctx, st.alpha(st.INK, 0.6), 2, cap=st.BUTT)


def _frame(ctx, x0, x1, top, h):
    ctx.rectangle(x0, top + BAND, x1 - x0, h - top - BAND - 6)
    ctx.set_source(st.body_grad(top + BAND, h, FRAME))
    ctx.fill()
    # Hazard stripes along the frame.
    ctx.save()
    ctx.rectangle(x0, top + BAND + 4, x1 - x0, 10)
    ctx.clip()
    for x in range(int(x0) - 20, int(x1) + 20, 16):
        st.polygon(ctx, [(x, top + BAND + 14), (x + 8, top + BAND + 4), (x + 16, top + BAND + 4),
                         (x + 8, top + BAND + 14)])
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    ctx.restore()


def _belt_middle(ctx, w, h):
    top = 2
    _frame(ctx, 0, w, top, h)
    _band(ctx, 0, w, top)


def _belt_end(ctx, w, h):
    # The belt comes in from the right and wraps around the roller.
    top = 2
    r = 0.7 * PPU
    cx, cy = w / 2, top + r
    _frame(ctx, cx, w, top, min(h, top + BAND + 30))
    st.circle(ctx, cx, cy, r)
    ctx.set_source_rgba(*RUBBER)
    ctx.fill()
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r - BAND), st.body_grad(cy - r, cy + r, st.STEEL), width=3)
    st.circle(ctx, cx, cy, 6)
    ctx.set_source_rgba(*st.GREY_DARK)
    ctx.fill()
    _band(ctx, cx, w, top)


def _belt_wheel(ctx, w, h):
    cx, cy, r = w / 2, h / 2, w / 2 - 3
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r), st.body_grad(0, h, st.GREY), line=st.GREY_DARK, width=3)
    for k in range(6):
        a = k * math.pi / 3
        ctx.move_to(cx, cy)
        ctx.line_to(cx + math.cos(a) * (r - 4), cy + math.sin(a) * (r - 4))
    st.stroke(ctx, st.GREY_DARK, 4)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r * 0.3), st.body_grad(cy - 9, cy + 9, st.STEEL),
                     line=st.GREY_DARK, width=2)


def _belt_frames(scale):
    """The three belt frames at `scale` times 64 px per unit."""
    def scaled(w, h, draw):
        def at_scale(c, sw, sh):
            c.scale(scale, scale)
            draw(c, w, h)
        return vxsheet.render(int(w * scale), int(h * scale), at_scale)
    step = 2 * PPU
    return [("factoryline-end.png", scaled(step, int(1.5 * PPU), _belt_end)),
            ("factoryline.png", scaled(step, 48, _belt_middle)),
            ("factoryline-wheel.png", scaled(64, 64, _belt_wheel))]


@vxgen.asset("atlas/factorybelt.png", "atlas/factorybelt.plist")
def belt_sheet(out_dir):
    _write_sheet(out_dir, "atlas/factorybelt", _belt_frames(1))


@vxgen.asset("atlas/factorybelt-lowres.png", "atlas/factorybelt-lowres.plist")
def belt_sheet_lowres(out_dir):
    # The low-resolution tier draws the belt at 32 px per unit.
    _write_sheet(out_dir, "atlas/factorybelt-lowres", _belt_frames(0.5))


# ---- sounds ------------------------------------------------------------------

def _write(out_dir, name, x):
    au.write_ogg(os.path.join(out_dir, name), au.fade_edges(au.normalise(x)),
                 serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)


@vxgen.asset("audio/log-hit.ogg")
def log_hit(out_dir):
    # A hollow wooden clunk: a low knock with a short woody overtone.
    n = au.seconds(0.3)
    knock = au.tone(220, n, partials=((1, 1.0), (2.7, 0.45), (5.1, 0.2))) * au.exp_decay(n, 0.06)
    click = 0.4 * au.band(au.noise(n, 311), 600, 3000) * au.exp_decay(n, 0.008)
    return _write(out_dir, "audio/log-hit.ogg", knock + click)


@vxgen.asset("audio/explosion.ogg")
def explosion(out_dir):
    # A sharp crack, a low boom, and rumble trailing off.
    n = au.seconds(1.6)
    crack = au.band(au.noise(n, 907), 800, 6000) * au.exp_decay(n, 0.02)
    boom = au.sweep(110, 35, n) * au.exp_decay(n, 0.35)
    rumble = au.band(au.noise(n, 908), 30, 300) * au.exp_decay(n, 0.5)
    return _write(out_dir, "audio/explosion.ogg", 0.6 * crack + boom + 0.8 * rumble)


if __name__ == "__main__":
    vxgen.run()
