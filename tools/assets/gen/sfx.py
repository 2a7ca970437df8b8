"""One-shot sound effects: interface clicks, pick-ups, crashes, pop-ups."""
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen

_effects = {}


def effect(name):
    def wrap(fn):
        _effects[name] = fn

        @vxgen.asset(name)
        def write(out_dir):
            x = au.fade_edges(au.normalise(fn()))
            au.write_ogg(os.path.join(out_dir, name), x, serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)
        return fn
    return wrap


def _bell(freq, dur, tau, partials=((1, 1.0), (2.0, 0.5), (3.0, 0.25), (4.2, 0.12))):
    n = au.seconds(dur)
    return au.tone(freq, n, partials) * au.exp_decay(n, tau)


def _place(total, parts):
    """Mix (start seconds, signal) pairs into one buffer of `total` seconds."""
    out = np.zeros(au.seconds(total))
    for start, sig in parts:
        s = au.seconds(start)
        e = min(len(out), s + len(sig))
        out[s:e] += sig[:e - s]
    return out


@effect("audio/reindeer-laugh.ogg")
def reindeer_laugh():
    # Three bleating "ho"s, each lower than the last.
    parts = []
    for k, f in enumerate((330.0, 294.0, 262.0)):
        n = au.seconds(0.22)
        voice = au.tone(f, n, ((1, 1.0), (2, 0.6), (3, 0.35), (5, 0.15)), vibrato=0.03, vib_rate=22.0)
        parts.append((0.28 * k, voice * au.env_adsr(n, 0.02, 0.05, 0.7, 0.08)))
    return _place(0.9, parts)


@effect("audio/beep.ogg")
def beep():
    n = au.seconds(0.14)
    return au.tone(1046.5, n, ((1, 1.0), (3, 0.15))) * au.env_adsr(n, 0.004, 0.03, 0.7, 0.05)


@effect("audio/click.ogg")
def click():
    n = au.seconds(0.06)
    tick = au.band(au.noise(n, 3), 1500, 9000) * au.exp_decay(n, 0.004)
    pop = au.sweep(1800, 700, n) * au.exp_decay(n, 0.012)
    return 0.6 * tick + pop


@effect("audio/camera-shutter.ogg")
def camera_shutter():
    def snap(seed):
        n = au.seconds(0.05)
        return au.band(au.noise(n, seed), 800, 7000) * au.exp_decay(n, 0.008)
    return _place(0.3, [(0.0, snap(5)), (0.11, 0.8 * snap(6))])


@effect("audio/coin.ogg")
def coin():
    # The classic two-step chime: B5 then E6, bright and short.
    a = _bell(987.8, 0.09, 0.05, ((1, 1.0), (2, 0.3), (3, 0.2)))
    b = _bell(1318.5, 0.35, 0.12, ((1, 1.0), (2, 0.3), (3, 0.2)))
    return _place(0.42, [(0.0, a), (0.065, b)])


@effect("audio/coin-holiday.ogg")
def coin_holiday():
    a = _bell(1318.5, 0.5, 0.18, ((1, 1.0), (2.76, 0.4), (5.4, 0.2)))
    b = _bell(1760.0, 0.5, 0.18, ((1, 1.0), (2.76, 0.4), (5.4, 0.2)))
    return _place(0.6, [(0.0, a), (0.07, b)])


@effect("audio/crack.ogg")
def crack():
    # The neck giving way: a sharp crack, a splinter, a dull thud.
    n = au.seconds(0.35)
    snap = au.band(au.noise(n, 7), 1200, 9000) * au.exp_decay(n, 0.01)
    splinter = au.band(au.noise(n, 8), 600, 4000) * au.exp_decay(n, 0.05) * 0.4
    thud = au.sweep(160, 60, n) * au.exp_decay(n, 0.06) * 0.9
    return _place(0.4, [(0.0, snap + thud), (0.03, splinter)])


def _crash(seed, dur, tone_hz):
    n = au.seconds(dur)
    metal = au.band(au.noise(n, seed), 300, 6000) * au.exp_decay(n, dur / 4)
    clang = _bell(tone_hz, dur, dur / 3, ((1, 1.0), (2.32, 0.6), (3.9, 0.4), (5.1, 0.3)))
    thump = au.sweep(120, 40, n) * au.exp_decay(n, 0.08)
    return metal + 0.35 * clang + thump


@effect("audio/crash01.ogg")
def crash01():
    return _crash(31, 0.7, 310)


@effect("audio/crash02.ogg")
def crash02():
    return _crash(32, 0.55, 420)


@effect("audio/crash04.ogg")
def crash04():
    # Thin sheet metal: a hollow, rattling bang.
    return _crash(34, 0.6, 260)


@effect("audio/engine-hippievan-start.ogg")
def engine_hippievan_start():
    # The starter grinds, the flat four coughs twice and catches.
    starter = au.band(au.noise(au.seconds(0.5), 35), 300, 2500) * (0.6 + 0.4 * np.sin(2 * np.pi * 18.0 * au.t_axis(au.seconds(0.5))))
    cough = au.sweep(70, 40, au.seconds(0.15)) * au.exp_decay(au.seconds(0.15), 0.05)
    n = au.seconds(0.6)
    idle = (np.sin(2 * np.pi * 34.0 * au.t_axis(n)) + 0.5 * np.sin(2 * np.pi * 68.0 * au.t_axis(n))) * au.exp_decay(n, 0.4)
    return _place(1.3, [(0.0, 0.5 * starter), (0.45, cough), (0.62, cough), (0.7, idle)])


@effect("audio/purchase.ogg")
def purchase():
    # Register "ka-ching": a drawer knock, then a bright bell with coins.
    knock = au.band(au.noise(au.seconds(0.05), 9), 200, 2500) * au.exp_decay(au.seconds(0.05), 0.01)
    bell = _bell(2093.0, 0.8, 0.25, ((1, 1.0), (2.4, 0.5), (4.1, 0.3), (6.3, 0.15)))
    coins = sum(_bell(2600 + 350 * k, 0.12, 0.03) * 0.3 for k in range(3))
    return _place(0.95, [(0.0, knock), (0.06, bell), (0.12, coins), (0.19, coins * 0.7)])


@effect("audio/refuel.ogg")
def refuel():
    # Glugs rising in pitch as the tank fills, then a cap click.
    parts = []
    for k in range(5):
        n = au.seconds(0.11)
        f = 180 * (1.16 ** k)
        parts.append((k * 0.1, au.sweep(f, f * 1.8, n) * au.env_adsr(n, 0.005, 0.04, 0.5, 0.04)))
    parts.append((0.52, au.tone(1568.0, au.seconds(0.2), ((1, 1.0), (2, 0.3))) * au.exp_decay(au.seconds(0.2), 0.05)))
    return _place(0.75, parts)


@effect("audio/splash.ogg")
def splash():
    # Pop-up text entrance: a quick upward swish and a pop.
    n = au.seconds(0.3)
    swish = au.band(au.noise(n, 12), 1500, 8000) * np.linspace(0, 1, n) ** 2 * au.exp_decay(n, 0.2)
    pop = au.sweep(400, 1200, n, 0.5) * au.exp_decay(n, 0.05)
    return _place(0.38, [(0.0, 0.5 * swish), (0.18, pop)])


@effect("audio/splash-add.ogg")
def splash_add():
    n = au.seconds(0.16)
    return au.sweep(700, 1700, n, 0.5) * au.exp_decay(n, 0.04)


@effect("audio/turbo-flutter.ogg")
def turbo_flutter():
    # Compressor surge: a chattering burst of air that dies away.
    n = au.seconds(0.5)
    air = au.band(au.noise(n, 14), 300, 5000)
    t = au.t_axis(n)
    chatter = (0.5 + 0.5 * np.sin(2 * np.pi * 22 * t)) ** 3
    return air * chatter * au.exp_decay(n, 0.15)


@effect("audio/turbo-blowoff.ogg")
def turbo_blowoff():
    # An overheated charge venting: a sharp hiss that falls away with a
    # short electric crackle at its start.
    n = au.seconds(0.7)
    hiss = au.band(au.noise(n, 15), 1500, 9000) * au.exp_decay(n, 0.2)
    crackle = au.band(au.noise(n, 16), 3000, 9000) * (au.noise(n, 17) > 1.6) * au.exp_decay(n, 0.05)
    zap = au.sweep(2400, 600, n) * au.exp_decay(n, 0.06)
    return hiss + 0.8 * crackle + 0.4 * zap


@effect("audio/sfx_boost-turbo.ogg")
def boost_turbo():
    # The rocket lighting: a thump, then a roaring rush that holds for the
    # length of a full burn and dies away.
    n = au.seconds(1.8)
    t = au.t_axis(n)
    roar = au.band(au.noise(n, 18), 80, 2400)
    rumble = np.sin(2 * np.pi * (55.0 * t + 10.0 * t * t))
    env = np.minimum(1.0, t / 0.04) * np.where(t < 1.3, 1.0, np.exp(-(t - 1.3) / 0.15))
    thump = au.sweep(180, 40, n) * au.exp_decay(n, 0.08)
    return (roar + 0.5 * rumble) * env + 0.8 * thump


@effect("audio/secretfound.ogg")
def secret_found():
    notes = [523.25, 659.25, 783.99, 1046.5]
    parts = [(i * 0.09, _bell(f, 0.6, 0.2)) for i, f in enumerate(notes)]
    return _place(0.95, parts)


@effect("audio/steam-release.ogg")
def steam_release():
    # The booster firing: a hiss of pressure that swells and dies away.
    n = au.seconds(0.9)
    hiss = au.band(au.noise(n, 16), 2000, 12000)
    env = np.minimum(1.0, au.t_axis(n) / 0.05) * au.exp_decay(n, 0.3)
    boom = au.sweep(90, 40, n) * au.exp_decay(n, 0.12)
    return hiss * env + 0.6 * boom


@effect("audio/lowrider_jump.ogg")
def lowrider_jump():
    # The hydraulics letting go: a short hiss of oil and air, then the thump
    # of the struts hitting their stops and a clank of the chassis.
    n = au.seconds(0.6)
    hiss = au.band(au.noise(n, 18), 1800, 9000) * np.minimum(1.0, au.t_axis(n) / 0.01) * au.exp_decay(n, 0.08)
    m = au.seconds(0.45)
    thump = au.sweep(120, 45, m) * au.exp_decay(m, 0.09)
    clank = _bell(720.0, 0.3, 0.05, ((1, 1.0), (2.6, 0.6), (4.1, 0.3)))
    return _place(0.75, [(0.0, 0.6 * hiss), (0.05, 1.0 * thump), (0.07, 0.35 * clank)])


def looped(name):
    """A sound the game loops: no fades, so its end runs on into its start."""
    def wrap(fn):
        @vxgen.asset(name)
        def write(out_dir):
            au.write_ogg(os.path.join(out_dir, name), au.normalise(fn()),
                         serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)
        return fn
    return wrap


def _loop_noise(n, seed, lo, hi):
    """Band noise whose last samples blend into its first, so it loops."""
    fade = au.seconds(0.05)
    x = au.band(au.noise(n + fade, seed), lo, hi)
    ramp = np.linspace(0.0, 1.0, fade)
    out = x[:n].copy()
    out[:fade] = x[:fade] * ramp + x[n:n + fade] * (1.0 - ramp)
    return out


@looped("audio/tire-squeal.ogg")
def tire_squeal():
    # 1.2 s: the 1150 Hz squeal and its 12.5 Hz warble repeat whole times.
    n = au.seconds(1.2)
    t = au.t_axis(n)
    squeal = np.sin(2 * np.pi * (1150 * t + 8 / (2 * np.pi * 12.5) * np.sin(2 * np.pi * 12.5 * t)))
    return 0.8 * squeal + 0.3 * _loop_noise(n, 17, 800, 5000)


@effect("audio/ambulance-siren.ogg")
def ambulance_siren():
    """Five seconds of the two-tone call, high and low every half second."""
    n = au.seconds(5.0)
    t = au.t_axis(n)
    freq = np.where(np.floor(t / 0.5) % 2 == 0, 960.0, 720.0)
    phase = 2 * np.pi * np.cumsum(freq) / au.RATE
    tone = np.sin(phase) + 0.35 * np.sin(2 * phase) + 0.15 * np.sin(3 * phase)
    return tone * au.env_adsr(n, 0.02, 0.05, 1.0, 0.3)


@looped("audio/police-siren.ogg")
def police_siren():
    """One 2.85 s rise and fall of the wail, twice; it loops seamlessly: the
    900 Hz centre makes 2565 whole turns and the sweep returns to its start."""
    n = au.seconds(2.85)
    t = np.arange(n) / au.RATE
    period = 2.85 / 2
    phase = 2 * np.pi * (900.0 * t - 350.0 * period / (2 * np.pi) * np.cos(2 * np.pi * t / period)
                         + 350.0 * period / (2 * np.pi))
    return np.sin(phase) + 0.3 * np.sin(2 * phase) + 0.1 * np.sin(3 * phase)


@effect("audio/wrench.ogg")
def wrench():
    return _place(0.5, [(0.0, _bell(1850.0, 0.4, 0.08, ((1, 1.0), (2.7, 0.5), (5.2, 0.3)))),
                        (0.09, 0.6 * _bell(2400.0, 0.3, 0.06, ((1, 1.0), (2.7, 0.5))))])


@effect("audio/train-whistle.ogg")
def train_whistle():
    # Two short toots and a long one, a chord of three pipes with some breath.
    def toot(dur):
        n = au.seconds(dur)
        chord = sum(au.tone(f, n, ((1, 1.0), (2, 0.3), (3, 0.1))) for f in (587.0, 740.0, 880.0)) / 3
        breath = au.band(au.noise(n, 7), 500, 4000) * 0.15
        return (chord + breath) * au.env_adsr(n, 0.03, 0.05, 0.8, 0.08)
    return _place(1.4, [(0.0, toot(0.18)), (0.26, toot(0.18)), (0.52, toot(0.8))])


if __name__ == "__main__":
    vxgen.run()
