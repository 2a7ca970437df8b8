"""Sounds and dust of the block-built stages: the Norse stage's choral loop
and horn, the moving blocks' piston and crusher, and the rainbow road's
starry wheel dust."""
import math
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen
import vxmusic as mu
import vxparticles as px
import vxstyle as st


def _ogg(name, fn, quality=4):
    @vxgen.asset(name)
    def write(out_dir):
        au.write_ogg(os.path.join(out_dir, name), fn(), serial=zlib.crc32(name.encode()) & 0x7FFFFFFF,
                     quality=quality)


# Music: a slow minor chorus over a drone and war drums, 16 bars at 84 bpm.
# Everything is laid into one loop buffer, so the seam is seamless.
def troll_chorus():
    song = mu.Loop(bpm=84, bars=16)
    chords = [("D", "min"), ("D", "min"), ("A#", "maj"), ("C", "maj")]
    for bar in range(16):
        root, quality = chords[bar % 4]
        for m in mu.chord_notes(root, quality, 3):
            song.add(song.at(bar, 0), mu.pad(mu.hz(m), song.beat * 4, 0.6), pan=-0.15, gain=0.11)
        song.add(song.at(bar, 0), mu.bass(mu.hz(mu.midi(root, 1)), song.beat * 3.5), gain=0.4)
        for beat in (0, 1.5, 2):
            song.add(song.at(bar, beat), mu.kick(), gain=0.55)
        song.add(song.at(bar, 3), mu.snare(bar), gain=0.22)
        if bar >= 8:
            melody = [(0, 2, "D", 5), (2, 1, "F", 5), (3, 1, "E", 5)] if bar % 2 == 0 else \
                     [(0, 1.5, "C", 5), (1.5, 0.5, "A", 4), (2, 2, "D", 5)]
            for start, length, name, octave in melody:
                song.add(song.at(bar, start), mu.pad(mu.hz(mu.midi(name, octave)), song.beat * length, 0.8),
                         pan=0.15, gain=0.12)
    song.echo(0.5, 0.35, 0.3)
    return song.master()


def troll_horn():
    """A long low horn call: a fifth that swells and fades."""
    n = au.seconds(3.2)
    base = 98.0
    sig = au.tone(base, n, [(1, 1.0), (2, 0.6), (3, 0.4), (4, 0.25), (5, 0.12)], vibrato=0.004, vib_rate=4.5)
    sig += 0.5 * au.tone(base * 1.5, n, [(1, 1.0), (2, 0.4), (3, 0.2)], vibrato=0.004, vib_rate=4.0)
    env = au.env_adsr(n, 0.6, 0.4, 0.8, 1.2)
    return au.fade_edges(au.normalise(sig * env, 0.8))


def piston(pitch):
    """A short hydraulic hiss with a metal knock."""
    def make():
        n = au.seconds(0.45)
        hiss = au.shaped_noise(n, int(pitch), 1500, 7000) * au.exp_decay(n, 0.12)
        knock = au.tone(pitch, n, [(1, 1.0), (2.7, 0.5), (5.1, 0.25)]) * au.exp_decay(n, 0.05)
        return au.fade_edges(au.normalise(0.6 * hiss + knock))
    return make


def crusher():
    n = au.seconds(0.6)
    thud = au.sweep(120, 45, n) * au.exp_decay(n, 0.12)
    clang = au.tone(310, n, [(1, 1.0), (2.76, 0.6), (5.4, 0.3)]) * au.exp_decay(n, 0.18)
    grit = au.shaped_noise(n, 77, 200, 2500) * au.exp_decay(n, 0.08)
    return au.fade_edges(au.normalise(thud + 0.5 * clang + 0.4 * grit))


_ogg("audio/trollchorus.ogg", troll_chorus, quality=3)
_ogg("audio/trollhorn.ogg", troll_horn)
_ogg("audio/piston.ogg", piston(220.0))
_ogg("audio/piston-down.ogg", piston(165.0))
_ogg("audio/crusher.ogg", crusher)


# Starry dust of the rainbow road.
@vxgen.image("particle-star", 32, 32)
def star_grain(ctx, w, h):
    st.star(ctx, 16, 16, 14, 6, 5)
    ctx.set_source(st.rgrad(16, 16, 0, 14, [(0, st.WHITE), (1, st.rgb("fff0a0"))]))
    ctx.fill()


_DUST = dict(maxParticles=40, speed=1.0, speedVariance=0.6, angle=100.0, angleVariance=35.0, gravityy=-9.0,
             particleLifespan=0.75, startParticleSize=0.3, startParticleSizeVariance=0.12, finishParticleSize=0.18,
             finishParticleSizeVariance=0.05, finishColorAlpha=0.0)


@vxgen.asset("dirt-star.plist")
def star_dust(out_dir):
    px.write(out_dir, "dirt-star.plist", "particle-star.png",
             **dict(_DUST, gravityy=-3.0, startParticleSize=0.35, rotationEnd=360.0, startColorRed=1.0,
                    startColorGreen=0.85, startColorBlue=1.0, startColorVarianceRed=0.3,
                    startColorVarianceGreen=0.3, startColorVarianceBlue=0.3, blendFuncDestination=1))


if __name__ == "__main__":
    vxgen.run()
