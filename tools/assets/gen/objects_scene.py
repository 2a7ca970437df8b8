"""Scene specials and creatures: snake heads and body strip, the crocodile's
upper jaw, back and eye, the spider's legs, head, eyes and thread, the vine
strip, the vine bridge's log planks, fireworks and the ball's thud.

Heads and jaws face left with the top of the head up, as the bodies hold
them at rest. Body strips run along u (the length) and across v."""
import math
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen
import vxparticles as px
import vxstyle as st

BROWN = st.rgb("8a5a2a")
GREEN = st.rgb("5aa83a")
CROC = st.rgb("4a8a3a")
SPIDER = st.rgb("3a2a3a")


def _snake_head(ctx, w, h, colour):
    head = lambda c: (c.move_to(6, h * 0.62), c.curve_to(30, h * 0.2, 150, h * 0.04, 220, h * 0.22),
                      c.curve_to(250, h * 0.3, 252, h * 0.8, 226, h * 0.92), c.line_to(20, h * 0.8),
                      c.curve_to(8, h * 0.78, 4, h * 0.7, 6, h * 0.62), c.close_path())
    st.fill_outlined(ctx, head, st.body_grad(0, h, colour), width=5)
    st.gloss(ctx, head, 0, h * 0.6, 0.3)
    for x in (18, 30):
        st.circle(ctx, x, h * 0.5, 3)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()
    # Fangs under the snout.
    for x in (40, 60):
        st.fill_outlined(ctx, lambda c, x=x: st.polygon(c, [(x, h * 0.8), (x + 6, h * 0.99), (x + 12, h * 0.8)]),
                         st.WHITE, line=st.INK, width=2)


def _snake_jaw(ctx, w, h, colour):
    jaw = lambda c: (c.move_to(4, h * 0.2), c.line_to(w - 8, h * 0.2), c.curve_to(w, h * 0.4, w, h * 0.8, w - 20,
                     h * 0.9), c.curve_to(60, h * 0.9, 10, h * 0.6, 4, h * 0.2), c.close_path())
    st.fill_outlined(ctx, jaw, st.body_grad(0, h, st.lighter(colour, 0.2)), width=4)
    ctx.move_to(14, h * 0.34)
    ctx.line_to(w - 24, h * 0.34)
    st.stroke(ctx, st.rgb("c84a5a"), 5)


def _snake_body(ctx, w, h, colour):
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.darker(colour, 0.4)), (0.45, colour), (0.8, st.lighter(colour, 0.45)),
                                   (1, st.darker(colour, 0.3))]))
    ctx.fill()
    for k in range(4):
        x = k * w / 4
        st.ellipse(ctx, x + w / 8, h * 0.35, w / 10, h * 0.18)
        ctx.set_source_rgba(*st.alpha(st.darker(colour, 0.45), 0.8))
        ctx.fill()


for _prefix, _colour in (("snake-", BROWN), ("snake-green-", GREEN)):
    vxgen.image(_prefix + "head_top", 256, 128)(lambda ctx, w, h, c=_colour: _snake_head(ctx, w, h, c))
    vxgen.image(_prefix + "head_jaw", 128, 64)(lambda ctx, w, h, c=_colour: _snake_jaw(ctx, w, h, c))
    vxgen.image(_prefix + "body", 128, 64)(lambda ctx, w, h, c=_colour: _snake_body(ctx, w, h, c))


@vxgen.image("crocodile-top", 256, 102)
def crocodile_top(ctx, w, h):
    # Snout to the left, hinge at the right; the eye bump sits where the
    # eye is placed (210, 81 from the bottom).
    for x in range(16, 220, 20):
        st.fill_outlined(ctx, lambda c, x=x: st.polygon(c, [(x, h * 0.68), (x + 6, h * 0.95), (x + 12, h * 0.68)]),
                         st.CREAM, line=st.INK, width=2)
    top = lambda c: (c.move_to(6, h * 0.72), c.curve_to(20, h * 0.45, 140, h * 0.42, 180, h * 0.3),
                     c.curve_to(196, h * 0.04, 236, h * 0.04, 244, h * 0.3), c.curve_to(252, h * 0.5, 250, h * 0.7,
                     240, h * 0.72), c.close_path())
    st.fill_outlined(ctx, top, st.body_grad(0, h * 0.75, CROC), width=4)
    st.gloss(ctx, top, h * 0.1, h * 0.5, 0.3)
    for x in (14, 24):
        st.circle(ctx, x, h * 0.55, 2.5)
        ctx.set_source_rgba(*st.INK)
        ctx.fill()


@vxgen.image("crocodile-body", 384, 96)
def crocodile_body(ctx, w, h):
    back = lambda c: (c.move_to(0, h * 0.6), c.curve_to(80, h * 0.1, 260, h * 0.15, w - 4, h * 0.55),
                      c.curve_to(260, h * 0.7, 90, h * 0.95, 0, h * 0.85), c.close_path())
    st.fill_outlined(ctx, back, st.body_grad(0, h, CROC), width=4)
    for x in range(50, 330, 28):
        st.polygon(ctx, [(x, h * 0.32 + x * 0.02), (x + 10, h * 0.12 + x * 0.03), (x + 20, h * 0.34 + x * 0.02)])
        ctx.set_source_rgba(*st.darker(CROC, 0.3))
        ctx.fill()


@vxgen.image("crocodile-eye", 12, 12)
def crocodile_eye(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 6, 6, 5), st.GOLD, line=st.INK, width=1.5)
    # The slit points along +x, the way the eye looks.
    st.ellipse(ctx, 8, 6, 2.5, 1.2)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()


def _leg(ctx, w, h, tip):
    leg = lambda c: (c.move_to(w * 0.3, 2), c.line_to(w * 0.7, 2), c.line_to(w * (0.56 if tip else 0.66), h - 4),
                     c.line_to(w * (0.44 if tip else 0.34), h - 4), c.close_path())
    st.fill_outlined(ctx, leg, st.body_grad(0, h, SPIDER), width=5)
    for y in range(30, h - 20, 40):
        ctx.move_to(w * 0.36, y)
        ctx.line_to(w * 0.64, y + 10)
        st.stroke(ctx, st.lighter(SPIDER, 0.3), 3)


vxgen.image("spider-leg_back", 128, 397)(lambda ctx, w, h: _leg(ctx, w, h, False))
vxgen.image("spider-leg_middle", 128, 413)(lambda ctx, w, h: _leg(ctx, w, h, False))
vxgen.image("spider-leg_front", 128, 421)(lambda ctx, w, h: _leg(ctx, w, h, True))


@vxgen.image("spider-head", 256, 160)
def spider_head(ctx, w, h):
    # Four eyes land at (40..110, 62..70 from the bottom), fangs at the bottom.
    for x in (104, 152):
        st.fill_outlined(ctx, lambda c, x=x: st.polygon(c, [(x - 8, h * 0.7), (x, h - 4), (x + 8, h * 0.7)]),
                         st.CREAM, line=st.INK, width=2)
    st.fill_outlined(ctx, lambda c: st.ellipse(c, w / 2, h * 0.45, w * 0.46, h * 0.4),
                     st.body_grad(0, h * 0.85, st.lighter(SPIDER, 0.15)), width=5)


@vxgen.image("spider-eye", 48, 48)
def spider_eye(ctx, w, h):
    st.fill_outlined(ctx, lambda c: st.circle(c, 24, 24, 20), st.rgb("f03a3a"), line=st.INK, width=3)
    st.circle(ctx, 32, 24, 8)
    ctx.set_source_rgba(*st.INK)
    ctx.fill()


@vxgen.image("spider-web", 16, 256)
def spider_web(ctx, w, h):
    ctx.rectangle(w / 2 - 2, 0, 4, h)
    ctx.set_source_rgba(*st.alpha(st.rgb("f0f0f0"), 0.85))
    ctx.fill()


@vxgen.image("vine", 128, 32)
def vine(ctx, w, h):
    ctx.rectangle(0, 6, w, h - 12)
    ctx.set_source(st.vgrad(6, h - 6, [(0, st.rgb("2d6d1f")), (0.5, st.rgb("5ca83a")), (1, st.rgb("2d6d1f"))]))
    ctx.fill()
    for x in (20, 84):
        ctx.move_to(x, h / 2)
        ctx.curve_to(x + 10, 0, x + 26, 0, x + 30, h / 2)
        st.stroke(ctx, st.rgb("1f4f14"), 3)


@vxgen.image("log-stand", 64, 128)
def log_stand(ctx, w, h):
    # A log standing up; the bridge turns it to lie along a plank.
    st.fill_outlined(ctx, lambda c: st.rounded_rect(c, 6, 4, w - 12, h - 8, 14),
                     st.lgrad(6, 0, w - 6, 0, [(0, st.rgb("5a3a1a")), (0.5, st.rgb("9a6a3a")), (1, st.rgb("5a3a1a"))]),
                     width=4)
    for y in (30, 70, 100):
        ctx.move_to(16, y)
        ctx.curve_to(28, y + 6, 36, y - 6, 48, y)
        st.stroke(ctx, st.rgb("4a2a10"), 3)


@vxgen.asset("fireworks.plist")
def fireworks_plist(out_dir):
    # One burst in world units: the sparks fly out, sag and fade.
    px.write(out_dir, "fireworks.plist", "particle-spark.png", maxParticles=120, duration=0.15, angle=90.0,
             angleVariance=180.0, speed=7.0, speedVariance=2.0, gravityy=-4.0, particleLifespan=1.4,
             particleLifespanVariance=0.3, startParticleSize=0.6, startParticleSizeVariance=0.2,
             finishParticleSize=0.15, startColorRed=1.0, startColorGreen=0.7, startColorBlue=0.3,
             startColorVarianceRed=0.3, startColorVarianceGreen=0.5, startColorVarianceBlue=0.7,
             finishColorRed=1.0, finishColorGreen=0.3, finishColorBlue=0.6, blendFuncDestination=1,
             emissionRate=800.0)


def _write(out_dir, name, x):
    au.write_ogg(os.path.join(out_dir, name), au.fade_edges(au.normalise(x)),
                 serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)


@vxgen.asset("audio/fireworks.ogg")
def fireworks_sound(out_dir):
    out = np.zeros(au.seconds(2.0))
    # A rising whistle, then crackling bangs.
    n = au.seconds(0.5)
    out[:n] += 0.4 * au.sweep(900, 2400, n) * au.env_adsr(n, 0.02, 0.1, 0.8, 0.1)
    for k, start in enumerate((0.55, 0.8, 1.3)):
        m = au.seconds(0.5)
        s = au.seconds(start)
        bang = au.band(au.noise(m, 40 + k), 60, 4000) * au.exp_decay(m, 0.09)
        out[s:s + m] += bang[:len(out) - s]
    return _write(out_dir, "audio/fireworks.ogg", out)


@vxgen.asset("audio/sandbag-hit.ogg")
def sandbag_hit(out_dir):
    n = au.seconds(0.25)
    thud = au.sweep(140, 60, n) * au.exp_decay(n, 0.05) + 0.3 * au.band(au.noise(n, 77), 80, 900) * au.exp_decay(n, 0.03)
    return _write(out_dir, "audio/sandbag-hit.ogg", thud)


if __name__ == "__main__":
    vxgen.run()
