"""Looped vehicle sounds: engines, turbo and supercharger whines.

The run plays them looped and raises their pitch with the revs (rate 0.5 to
2.0), so each is built as an exact period: every partial, the firing pulse
and the noise repeat a whole number of times over the loop.
"""
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen

LOOP = 2.0  # seconds; every frequency below is a multiple of 1/LOOP


def _slow_wobble(n, seed, depth, count=4):
    """A periodic, gently irregular gain: sum of sines at multiples of 1/LOOP."""
    rng = np.random.default_rng(seed)
    t = au.t_axis(n)
    g = np.zeros(n)
    for k in range(1, count + 1):
        g += np.sin(2 * np.pi * k * 2.0 / LOOP * t + rng.uniform(0, 2 * np.pi)) / k
    return 1.0 + depth * g / np.max(np.abs(g))


def _combustion(f0, seed, sub, brightness, grit, cutoff, formant):
    """Four-stroke engine: firing harmonics, an uneven half-rate component,
    pulse-gated exhaust noise, soft saturation."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    rng = np.random.default_rng(seed)
    x = np.zeros(n)
    for h in range(1, 40):
        f = f0 * h
        if f > cutoff:
            break
        amp = h ** -brightness * (1.0 + 1.5 * np.exp(-((f - formant) / (formant * 0.5)) ** 2))
        x += amp * np.sin(2 * np.pi * f * t + rng.uniform(0, 2 * np.pi))
    # Cylinders never fire quite evenly: components at half the firing rate.
    for h in (0.5, 1.5, 2.5):
        x += sub / h * np.sin(2 * np.pi * f0 * h * t + rng.uniform(0, 2 * np.pi))
    pulse = (0.5 + 0.5 * np.cos(2 * np.pi * f0 * t)) ** 6
    exhaust = au.shaped_noise(n, seed + 1, 80, cutoff, tilt=-3.0) * pulse
    x = x / np.max(np.abs(x)) + grit * exhaust
    x *= _slow_wobble(n, seed + 2, 0.12)
    x = np.tanh(1.8 * x / np.max(np.abs(x)))
    x = au.band(x, 20, cutoff)
    return au.normalise(x, 0.8)


def _turbine(seed):
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    fan = 70.0
    x = np.zeros(n)
    for h, a in ((1, 1.0), (2, 0.6), (3, 0.35), (4, 0.2)):
        x += a * np.sin(2 * np.pi * fan * h * t + h)
    x += 0.25 * np.sin(2 * np.pi * 1400.0 * t) + 0.12 * np.sin(2 * np.pi * 2800.0 * t)
    air = au.shaped_noise(n, seed, 60, 6000, tilt=-2.0)
    x = x / np.max(np.abs(x)) + 0.8 * air
    x *= _slow_wobble(n, seed + 1, 0.08)
    return au.normalise(au.band(x, 20, 8000), 0.75)


def _rocket(seed):
    """A thruster's roar: broad low noise with a slowly breathing flame."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    roar = au.shaped_noise(n, seed, 30, 5000, tilt=-3.5)
    crackle = au.shaped_noise(n, seed + 1, 900, 7000, tilt=-1.0)
    x = roar / np.max(np.abs(roar)) + 0.25 * crackle / np.max(np.abs(crackle))
    x += 0.15 * np.sin(2 * np.pi * 55.0 * t)
    x *= _slow_wobble(n, seed + 2, 0.15)
    return au.normalise(au.band(x, 20, 7000), 0.75)


def _whine(freqs, seed, hiss):
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    x = np.zeros(n)
    for f, a in freqs:
        # A slow periodic frequency wobble keeps the whistle alive.
        x += a * np.sin(2 * np.pi * f * t + 3.0 * np.sin(2 * np.pi * t * 2.0 / LOOP))
    x += hiss * au.shaped_noise(n, seed, 1200, 5000)
    return au.normalise(x, 0.7)


def _struck(period, hits, tau):
    """A periodic strike envelope: `hits` are offsets (seconds) within each
    period of `period` seconds, each decaying with `tau`."""
    n = au.seconds(LOOP)
    phase = np.mod(au.t_axis(n), period)
    env = np.zeros(n)
    for at in hits:
        since = np.mod(phase - at, period)
        env += np.exp(-since / tau)
    return env


def _gallop(seed):
    """Reindeer hooves on snow: three thuds per stride, five strides a loop."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    stride = LOOP / 5
    env = _struck(stride, (0.0, 0.09, 0.2), 0.03)
    thud = np.sin(2 * np.pi * 90.0 * t) + 0.5 * np.sin(2 * np.pi * 140.0 * t)
    crunch = au.shaped_noise(n, seed, 200, 3500, tilt=-1.5)
    x = thud * env + 0.8 * crunch * _struck(stride, (0.0, 0.09, 0.2), 0.05)
    return au.normalise(au.band(x, 30, 6000), 0.75)


def _jingle(seed):
    """Sleigh bells shaken eight times a second; every partial a multiple of 1/LOOP."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    env = _struck(LOOP / 16, (0.0, 0.06), 0.04)
    x = np.zeros(n)
    for f, a in ((2400.0, 1.0), (3150.0, 0.7), (4100.0, 0.45), (5350.0, 0.3)):
        x += a * np.sin(2 * np.pi * f * t)
    shimmer = au.shaped_noise(n, seed, 3000, 9000)
    return au.normalise(au.band((x + 0.6 * shimmer) * env, 20, 12000), 0.7)


def _chuff(seed):
    """A little steam engine: four chuffs of steam a beat, two beats a loop,
    over a soft low running note."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    beat = LOOP / 4
    env = _struck(beat, (0.0, beat / 4, beat / 2, 3 * beat / 4), 0.035)
    steam = au.shaped_noise(n, seed, 250, 5000, tilt=-1.0) * env
    body = 0.35 * np.sin(2 * np.pi * 55.0 * t) + 0.15 * np.sin(2 * np.pi * 110.0 * t)
    return au.normalise(au.band(steam + body * (0.6 + 0.4 * env), 30, 8000), 0.75)


def _overheat(seed):
    """Boiling over: a hissing jet with a wavering whistle on top."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    hiss = au.shaped_noise(n, seed, 1500, 10000, tilt=-0.5)
    wobble = 0.5 + 0.5 * np.sin(2 * np.pi * 2.0 / LOOP * t)
    whistle = np.sin(2 * np.pi * 1800.0 * t + 6.0 * np.sin(2 * np.pi * 3.0 / LOOP * t))
    return au.normalise(au.band(hiss * (0.6 + 0.4 * wobble) + 0.35 * whistle, 200, 12000), 0.7)


SOUNDS = {
    "audio/engine.ogg": lambda: _combustion(48.0, 11, 0.35, 0.8, 0.35, 3200, 380),
    "audio/engine-monster.ogg": lambda: _combustion(36.0, 21, 0.6, 0.6, 0.6, 2600, 260),
    "audio/engine-rallycar.ogg": lambda: _combustion(64.0, 31, 0.25, 0.55, 0.45, 5200, 700),
    "audio/engine-hovercraft.ogg": lambda: _turbine(41),
    # Diesels: a low, uneven knock with heavy exhaust grit, and a big slow
    # turbo whistle with plenty of air.
    "audio/engine-diesel.ogg": lambda: _combustion(30.0, 71, 0.8, 0.7, 0.9, 2200, 210),
    "audio/engine-diesel-turbo.ogg": lambda: _whine(((1300.0, 1.0), (2600.0, 0.3), (650.0, 0.2)), 81, 0.45),
    "audio/turbo.ogg": lambda: _whine(((2200.0, 1.0), (4400.0, 0.15)), 51, 0.25),
    "audio/supercharger.ogg": lambda: _whine(((950.0, 1.0), (1900.0, 0.5), (2850.0, 0.25)), 61, 0.1),
    # The dragster: a deep, lumpy big-block idle and an open-header roar.
    "audio/engine-muscle.ogg": lambda: _combustion(40.0, 91, 0.7, 0.75, 0.55, 2800, 300),
    "audio/engine-roar.ogg": lambda: _combustion(58.0, 101, 0.3, 0.95, 0.85, 6000, 900),
    # The electric car's charge whine; the trophy truck's high-revving race
    # engine and the big monster's slow, heavy rumble.
    "audio/turbo-electric3.ogg": lambda: _whine(((3200.0, 1.0), (4800.0, 0.25), (1600.0, 0.2)), 121, 0.05),
    "audio/engine-trophy.ogg": lambda: _combustion(70.0, 141, 0.2, 0.6, 0.5, 5600, 760),
    "audio/engine-bigmonster.ogg": lambda: _combustion(32.0, 151, 0.7, 0.65, 0.7, 2400, 230),
    # The ambulance's big, smooth van engine and the police car's V8 burble.
    "audio/engine-ambulance5.ogg": lambda: _combustion(42.0, 161, 0.45, 0.6, 0.4, 3000, 320),
    "audio/engine-police.ogg": lambda: _combustion(52.0, 171, 0.5, 0.8, 0.5, 4200, 520),
    # The hippie van's air-cooled flat four: a loose, chuffing putter.
    "audio/engine-hippievan.ogg": lambda: _combustion(34.0, 181, 0.65, 0.7, 0.75, 2600, 280),
    # The mini bike's little single: a loping idle and a bright, buzzing pull.
    "audio/minibike_idle.ogg": lambda: _combustion(26.0, 161, 0.55, 0.75, 0.45, 3000, 420),
    "audio/minibike_running.ogg": lambda: _combustion(54.0, 171, 0.2, 0.5, 0.75, 6400, 1150),
    # The moon lander's electric wheel motors and its thrusters.
    "audio/engine-moonlander2.ogg": lambda: _whine(((240.0, 1.0), (480.0, 0.45), (720.0, 0.3), (1440.0, 0.12)),
                                                   161, 0.15),
    "audio/thruster.ogg": lambda: _rocket(171),
    # The sleigh: the reindeer team's hooves and its bells.
    "audio/reindeer-running.ogg": lambda: _gallop(161),
    "audio/jinglebells.ogg": lambda: _jingle(171),
    # The kiddie train: its chuffing engine, a light turbo whine, and the
    # hiss of the overheated boiler.
    "audio/engine-train.ogg": lambda: _chuff(181),
    "audio/engine-train-turbo.ogg": lambda: _whine(((1700.0, 1.0), (3400.0, 0.2), (850.0, 0.25)), 191, 0.2),
    "audio/engine-overheat.ogg": lambda: _overheat(201),
}


def _register(name, make):
    @vxgen.asset(name)
    def write(out_dir):
        au.write_ogg(os.path.join(out_dir, name), make(), serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)


for _name, _make in SOUNDS.items():
    _register(_name, _make)

if __name__ == "__main__":
    vxgen.run()
