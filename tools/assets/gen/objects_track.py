"""Art and sounds of the track objects: the loop's rail blocks and park
banners, the pit liquids and their steam and gas, the breakable trees (plain
and Christmas firs) and ice shards, the green gift box, the chimney star
burst, the Geiger click and the Christmas cheer."""
import math
import os
import zlib

import cairo
import numpy as np

import vxaudio as au
import vxgen
import vxparticles as px
import vxstyle as st
import vxtex

# Loop -----------------------------------------------------------------------

RAIL = st.rgb("d8403a")


@vxgen.image("LoopBlock", 64, 32)
def loop_block(ctx, w, h):
    """One segment of the coaster's ring: a steel box girder with a running
    rail on top. Drawn edge to edge so neighbouring segments join."""
    ctx.rectangle(0, 9, w, 16)
    ctx.set_source(st.vgrad(9, 25, [(0, st.lighter(RAIL, 0.25)), (0.5, RAIL), (1, st.darker(RAIL, 0.35))]))
    ctx.fill()
    # Lattice of the girder.
    for x in range(-8, w + 8, 16):
        ctx.move_to(x, 24)
        ctx.line_to(x + 8, 10)
        ctx.line_to(x + 16, 24)
        st.stroke(ctx, st.darker(RAIL, 0.45), 2.5, cap=st.BUTT)
    for y in (9, 24):
        ctx.rectangle(0, y - 1, w, 2.5)
        ctx.set_source_rgba(*st.darker(RAIL, 0.5))
        ctx.fill()
    # The polished rail the wheels run on.
    ctx.rectangle(0, 3, w, 6)
    ctx.set_source(st.vgrad(3, 9, [(0, st.WHITE), (0.5, st.STEEL), (1, st.GREY)]))
    ctx.fill()
    ctx.rectangle(0, 25, w, 4)
    ctx.set_source(st.vgrad(25, 29, [(0, st.STEEL), (1, st.GREY_DARK)]))
    ctx.fill()


@vxgen.image("tharnpark-banner", 196, 98)
def park_banner(ctx, w, h):
    """A striped park pennant strung between two poles (4 x 2 units)."""
    for x in (8, w - 8):
        st.fill_outlined(ctx, lambda c, x=x: c.rectangle(x - 4, 6, 8, h - 8), st.body_grad(6, h, st.STEEL),
                         line=st.GREY_DARK, width=2)
        st.fill_outlined(ctx, lambda c, x=x: st.circle(c, x, 8, 6), st.body_grad(2, 14, st.GOLD), width=2)
    cloth = lambda c: st.polygon(c, [(12, 14), (w - 12, 14), (w - 12, 62), (w / 2, 78), (12, 62)])
    ctx.save()
    cloth(ctx)
    ctx.clip()
    colours = [st.RED, st.CREAM, st.BLUE, st.CREAM, st.GOLD, st.CREAM]
    for i, x in enumerate(range(12, w - 12, 12)):
        ctx.rectangle(x, 14, 12, 70)
        ctx.set_source_rgba(*colours[i % len(colours)])
        ctx.fill()
    ctx.set_source(st.vgrad(14, 78, [(0, (1, 1, 1, 0.25)), (1, (0, 0, 0, 0.2))]))
    ctx.paint()
    ctx.restore()
    cloth(ctx)
    st.stroke(ctx, st.outline_of(st.RED), 3)
    st.star(ctx, w / 2, 42, 17, 7)
    ctx.set_source_rgba(*st.GOLD)
    ctx.fill_preserve()
    st.stroke(ctx, st.GOLD_DARK, 2)


# Pit liquids: tileable both ways ------------------------------------------------

def liquid(ctx, w, h, deep, light, seed, bubbles, sheen=None):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb(light)), (1, st.rgb(deep))]))
    ctx.fill()
    rng = np.random.default_rng(seed)
    rings = [(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(4, 12)) for _ in range(bubbles)]

    def draw(c):
        for x, y, r in rings:
            st.circle(c, x, y, r)
            st.stroke(c, st.alpha(st.lighter(st.rgb(light), 0.4), 0.6), 2)
            if sheen:
                st.circle(c, x - r * 0.35, y - r * 0.35, r * 0.25)
                c.set_source_rgba(*st.alpha(st.rgb(sheen), 0.7))
                c.fill()
    vxtex.wrapped(ctx, w, h, draw)


def oil(ctx, w, h):
    """Black oil with a rainbow film drifting over it."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("2a2a30")), (1, st.rgb("0c0c10"))]))
    ctx.fill()
    film = vxtex.periodic_noise(h, w, 641, 3)
    hues = [st.PURPLE, st.CYAN, st.GREEN, st.GOLD, st.PINK]
    for i, c in enumerate(hues):
        band = np.clip(1.0 - np.abs(film * len(hues) - i - 0.5) * 2.2, 0, 1) * 0.35
        rgbarr = np.zeros((h, w, 3))
        rgbarr[...] = c[:3]
        surface = vxtex.rgb_to_surface(rgbarr)
        mask = (band * 255).astype(np.uint8)
        stride = cairo.ImageSurface.format_stride_for_width(cairo.FORMAT_A8, w)
        buf = np.zeros((h, stride), dtype=np.uint8)
        buf[:, :w] = mask
        mask_surface = cairo.ImageSurface.create_for_data(buf, cairo.FORMAT_A8, w, h, stride)
        ctx.set_source_surface(surface, 0, 0)
        ctx.mask_surface(mask_surface, 0, 0)


vxgen.image("mud", 256, 256)(lambda ctx, w, h: liquid(ctx, w, h, "3e2614", "6b4a2a", 611, 14))
vxgen.image("lava", 256, 256)(lambda ctx, w, h: liquid(ctx, w, h, "c0301a", "ffb030", 612, 10))
vxgen.image("water", 256, 256)(lambda ctx, w, h: liquid(ctx, w, h, "1a7ab8", "60d0f0", 613, 18))
vxgen.image("nuclear-slime", 256, 256)(
    lambda ctx, w, h: liquid(ctx, w, h, "2f7a10", "9cf04a", 614, 16, sheen="eaffc0"))
vxgen.image("nuclear-slime-deadly", 256, 256)(
    lambda ctx, w, h: liquid(ctx, w, h, "4a7a00", "e0ff2a", 615, 22, sheen="ffffa0"))
vxgen.image("toxic-oil", 256, 256)(oil)


# Steam and gas over the pits: wide flat wisps (the pit squashes its emitter).

@vxgen.image("particle-wisp", 128, 16)
def wisp(ctx, w, h):
    ctx.save()
    ctx.scale(w / 2.0, h / 2.0)
    ctx.set_source(st.rgrad(1, 1, 0, 1, [(0, (1, 1, 1, 0.85)), (0.55, (1, 1, 1, 0.35)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    ctx.restore()


@vxgen.image("particle-starburst", 32, 32)
def star_particle(ctx, w, h):
    ctx.set_source(st.rgrad(16, 16, 0, 15, [(0, (1, 1, 1, 0.9)), (1, (1, 1, 1, 0))]))
    ctx.paint()
    st.star(ctx, 16, 16, 15, 5)
    ctx.set_source_rgba(1, 1, 1, 1)
    ctx.fill()


GASES = {
    "lavasteam.plist": dict(startColorRed=1.0, startColorGreen=0.75, startColorBlue=0.55, startColorAlpha=0.45,
                            finishColorRed=0.85, finishColorGreen=0.85, finishColorBlue=0.85),
    "nuclear-toxicgas.plist": dict(startColorRed=0.55, startColorGreen=1.0, startColorBlue=0.25,
                                   startColorAlpha=0.4, finishColorRed=0.4, finishColorGreen=0.8,
                                   finishColorBlue=0.2),
    "pit-acid-gas.plist": dict(startColorRed=0.8, startColorGreen=1.0, startColorBlue=0.55, startColorAlpha=0.35,
                               finishColorRed=0.7, finishColorGreen=0.9, finishColorBlue=0.6),
    "factory-deadlyoil.plist": dict(startColorRed=0.3, startColorGreen=0.25, startColorBlue=0.35,
                                    startColorAlpha=0.45, finishColorRed=0.15, finishColorGreen=0.15,
                                    finishColorBlue=0.2),
}


def _gas(name, colours):
    # The pit squashes its emitter to a tenth in height: rises are ten times
    # the speeds they look like.
    props = dict(maxParticles=40, angle=90.0, angleVariance=10.0, speed=8.0, speedVariance=4.0, gravityx=0.0,
                 gravityy=6.0, particleLifespan=1.8, particleLifespanVariance=0.5, startParticleSize=8.0,
                 startParticleSizeVariance=2.0, finishParticleSize=12.0, finishParticleSizeVariance=2.0,
                 rotationStart=0.0, rotationStartVariance=0.0, rotationEnd=0.0, rotationEndVariance=0.0,
                 sourcePositionVariancex=4.0, sourcePositionVariancey=0.0, finishColorAlpha=0.0, emissionRate=10.0)
    props.update(colours)

    @vxgen.asset(name)
    def write(out_dir):
        px.write(out_dir, name, "particle-wisp.png", **props)


for _name, _colours in GASES.items():
    _gas(_name, _colours)


@vxgen.asset("starburst.plist")
def starburst(out_dir):
    """Gold stars bursting out of a chimney, in world units."""
    px.write(out_dir, "starburst.plist", "particle-starburst.png", maxParticles=60, duration=0.6, angle=90.0,
             angleVariance=70.0, speed=5.0, speedVariance=2.0, gravityy=-6.0, particleLifespan=0.9,
             particleLifespanVariance=0.3, startParticleSize=0.6, startParticleSizeVariance=0.2,
             finishParticleSize=0.2, rotationStartVariance=180.0, rotationEnd=360.0, startColorRed=1.0,
             startColorGreen=0.85, startColorBlue=0.25, finishColorRed=1.0, finishColorGreen=1.0,
             finishColorBlue=0.7, blendFuncDestination=1, emissionRate=90.0)


# Trees and ice shards --------------------------------------------------------

BARK = st.rgb("7a4a26")
CROWN = st.rgb("4fa83a")
FIR = st.rgb("2f7a3a")


def _trunk(ctx, x0, x1, y0, y1):
    st.fill_outlined(ctx, lambda c: c.rectangle(x0, y0, x1 - x0, y1 - y0),
                     st.lgrad(x0, 0, x1, 0, [(0, st.lighter(BARK, 0.2)), (1, st.darker(BARK, 0.3))]),
                     line=st.darker(BARK, 0.5), width=2)


def _crown(ctx, w, h, seed, base):
    """A round leafy tier: overlapping blobs with a lit top."""
    rng = np.random.default_rng(seed)
    blobs = [(w * 0.5 + rng.uniform(-0.3, 0.3) * w, h * 0.5 + rng.uniform(-0.15, 0.15) * h,
              min(w, h) * rng.uniform(0.28, 0.4)) for _ in range(7)]
    blobs.append((w * 0.5, h * 0.52, min(w, h) * 0.42))

    def shape(c):
        for x, y, r in blobs:
            c.new_sub_path()
            c.arc(x, y, r, 0, 2 * math.pi)
    ctx.save()
    shape(ctx)
    ctx.set_source_rgba(*st.darker(base, 0.55))
    ctx.set_line_width(5)
    ctx.stroke()
    ctx.restore()
    for x, y, r in blobs:
        st.circle(ctx, x, y, r)
        ctx.set_source(st.rgrad(x - r * 0.3, y - r * 0.4, 0, r * 1.2,
                                [(0, st.lighter(base, 0.35)), (0.6, base), (1, st.darker(base, 0.25))]))
        ctx.fill()


@vxgen.image("tree-part1", 128, 72)
def tree_part1(ctx, w, h):
    """The lowest piece: trunk foot and the broadest crown tier."""
    _trunk(ctx, w / 2 - 8, w / 2 + 8, h * 0.45, h)
    _crown(ctx, w, h * 0.78, 701, CROWN)


@vxgen.image("tree-part2", 128, 72)
def tree_part2(ctx, w, h):
    """A higher piece: a short stretch of trunk and a crown tier."""
    _trunk(ctx, w / 2 - 6, w / 2 + 6, h * 0.5, h)
    _crown(ctx, w, h * 0.85, 702, st.lighter(CROWN, 0.1))


@vxgen.image("tree-part1-christmas", 48, 108)
def fir_trunk(ctx, w, h):
    """The fir's trunk standing in a snowy tub."""
    _trunk(ctx, w / 2 - 6, w / 2 + 6, 0, h - 24)
    tub = lambda c: st.polygon(c, [(6, h - 28), (w - 6, h - 28), (w - 11, h - 2), (11, h - 2)])
    st.fill_outlined(ctx, tub, st.body_grad(h - 28, h, st.RED), width=2)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, w / 2, h - 28, w / 2 - 6, 5), st.WHITE, line=st.STEEL, width=1.5)


@vxgen.image("tree-part2-christmas", 128, 76)
def fir_tier(ctx, w, h):
    """A fir tier with snow on its edge and a few baubles."""
    tier = lambda c: st.polygon(c, [(w / 2, 2), (w - 4, h - 12), (w * 0.7, h - 6), (w / 2, h - 12),
                                    (w * 0.3, h - 6), (4, h - 12)])
    st.fill_outlined(ctx, tier, st.vgrad(0, h, [(0, st.lighter(FIR, 0.25)), (1, st.darker(FIR, 0.2))]),
                     line=st.darker(FIR, 0.5), width=3)
    ctx.move_to(8, h - 12)
    ctx.line_to(w * 0.3, h - 7)
    ctx.line_to(w / 2, h - 13)
    ctx.line_to(w * 0.7, h - 7)
    ctx.line_to(w - 8, h - 12)
    st.stroke(ctx, st.WHITE, 4)
    for x, y, c in ((w * 0.32, h * 0.62, st.RED), (w * 0.62, h * 0.48, st.GOLD), (w * 0.75, h * 0.7, st.BLUE)):
        st.fill_outlined(ctx, lambda cc, x=x, y=y: st.circle(cc, x, y, 5), st.body_grad(y - 5, y + 5, c), width=1.5)


@vxgen.image("iceshard", 64, 40)
def ice_shard(ctx, w, h):
    """One piece of an icicle, wide at the top; pieces stack downwards."""
    piece = lambda c: st.polygon(c, [(4, 2), (w - 4, 2), (w * 0.72, h - 2), (w * 0.28, h - 2)])
    st.fill_outlined(ctx, piece, st.lgrad(0, 0, w, 0, [(0, st.rgb("e8f8ff")), (0.5, st.rgb("a8dcf5")),
                                                        (1, st.rgb("6ab0dc"))]),
                     line=st.rgb("3a7aa8"), width=2)
    ctx.move_to(w * 0.36, 6)
    ctx.line_to(w * 0.42, h - 8)
    st.stroke(ctx, st.alpha(st.WHITE, 0.8), 3)


# The workshop's present --------------------------------------------------------

@vxgen.image("package_green", 64, 64, hd=True)
def package_green(ctx, w, h):
    """A green gift box tied with a red ribbon and a bow."""
    box = lambda c: st.rounded_rect(c, 4, 12, 56, 49, 4)
    st.fill_outlined(ctx, box, st.body_grad(12, 61, st.GREEN), line=st.GREEN_DARK, width=3)
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 2, 10, 60, 13, 3), st.body_grad(10, 23, st.lighter(st.GREEN, 0.1)),
                     line=st.GREEN_DARK, width=3)
    for rect in ((27, 10, 10, 51),):
        ctx.rectangle(*rect)
        ctx.set_source(st.body_grad(10, 61, st.RED))
        ctx.fill()
    for dx in (-1, 1):
        loop = lambda c, dx=dx: st.ellipse(c, 32 + dx * 11, 7, 10, 6)
        st.fill_outlined(ctx, loop, st.body_grad(1, 13, st.RED), line=st.RED_DARK, width=2)
    st.fill_outlined(ctx, lambda c: st.circle(c, 32, 9, 4.5), st.body_grad(5, 13, st.RED), line=st.RED_DARK, width=2)
    st.gloss(ctx, box, 12, 40, 0.3)


# Sounds ------------------------------------------------------------------------

def _write(name, samples):
    @vxgen.asset(name)
    def write(out_dir):
        x = au.fade_edges(au.normalise(samples()))
        au.write_ogg(os.path.join(out_dir, name), x, serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)


def geiger():
    """One dry tick of a counter tube."""
    n = au.seconds(0.06)
    click = au.band(au.noise(n, 731), 1500, 9000) * au.exp_decay(n, 0.003)
    body = au.sine(2200, n) * au.exp_decay(n, 0.002) * 0.5
    return click + body


def _ho(freq, dur, seed):
    """A sung "ho": a voiced pulse train through the formants of an o."""
    n = au.seconds(dur)
    t = au.t_axis(n)
    pitch = freq * (1.0 - 0.12 * t / dur)
    phase = np.cumsum(pitch) / au.RATE
    pulses = (phase % 1.0 < 0.08).astype(float) - 0.08
    voice = np.zeros(n)
    for f, bw, gain in ((500, 120, 1.0), (850, 160, 0.6), (2600, 300, 0.12)):
        voice += au.band(pulses, f - bw, f + bw) * gain
    breath = au.band(au.noise(n, seed), 400, 3000) * np.exp(-t / 0.04) * 0.6
    return (voice + breath) * au.env_adsr(n, 0.02, 0.05, 0.8, 0.12)


def hohoho():
    """The cheer for a first delivery: three falling, jolly "ho"s."""
    out = np.zeros(au.seconds(1.3))
    for i, (f, start) in enumerate(((150, 0.0), (140, 0.38), (125, 0.76))):
        sig = _ho(f, 0.34, 740 + i)
        s = au.seconds(start)
        out[s:s + len(sig)] += sig
    return out


_write("audio/geiger.ogg", geiger)
_write("audio/hohohou.ogg", hohoho)

if __name__ == "__main__":
    vxgen.run()
