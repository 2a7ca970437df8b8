"""Engine loops of the garage's engines: electric motor, hot rod V8 and a
turbo diesel. Like every engine loop they are exact periods (each partial a
multiple of 1 / LOOP) so they loop without a click, and they keep their top
end soft so they stay pleasant when the run raises their pitch."""
import os
import zlib

import numpy as np

import vxaudio as au
import vxgen

LOOP = 2.0  # seconds


def _periodic_gain(t, seed, depth):
    rng = np.random.default_rng(seed)
    g = sum(np.sin(2 * np.pi * k / LOOP * t + rng.uniform(0, 2 * np.pi)) / k for k in range(1, 4))
    return 1.0 + depth * g / np.max(np.abs(g))


def electric():
    """Motor whine: a few clean partials over a faint inverter buzz."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    x = np.zeros(n)
    for f, a in ((180.0, 1.0), (360.0, 0.45), (540.0, 0.2), (1260.0, 0.08)):
        x += a * np.sin(2 * np.pi * f * t + 2.0 * np.sin(2 * np.pi * t / LOOP))
    x += 0.15 * au.shaped_noise(n, 71, 200, 3000, tilt=-3.0)
    x *= _periodic_gain(t, 72, 0.06)
    return au.normalise(au.band(x, 40, 4000), 0.7)


def _firing(f0, seed, lope, grit, cutoff):
    """Firing harmonics with an uneven half-rate beat (lope) and pulsed exhaust."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    rng = np.random.default_rng(seed)
    x = np.zeros(n)
    h = 1
    while f0 * h <= cutoff:
        x += h ** -0.9 * np.sin(2 * np.pi * f0 * h * t + rng.uniform(0, 2 * np.pi))
        h += 1
    x += lope * np.sin(2 * np.pi * f0 * 0.5 * t)
    pulse = (0.5 + 0.5 * np.cos(2 * np.pi * f0 * t)) ** 4
    x = x / np.max(np.abs(x)) + grit * au.shaped_noise(n, seed + 1, 60, cutoff, tilt=-3.0) * pulse
    x *= _periodic_gain(t, seed + 2, 0.1)
    return au.band(np.tanh(1.6 * x / np.max(np.abs(x))), 20, cutoff)


def hotrod():
    return au.normalise(_firing(40.0, 81, 0.9, 0.5, 2400), 0.8)


def turbo_diesel():
    """A clattering diesel with a turbo whistle riding on top."""
    n = au.seconds(LOOP)
    t = au.t_axis(n)
    x = _firing(30.0, 91, 0.4, 0.9, 2000)
    x = x / np.max(np.abs(x)) + 0.12 * np.sin(2 * np.pi * 1800.0 * t + 3.0 * np.sin(2 * np.pi * t / LOOP))
    return au.normalise(x, 0.8)


SOUNDS = {
    "audio/engine-electric.ogg": electric,
    "audio/engine-hotrod.ogg": hotrod,
    "audio/engine-turbo.ogg": turbo_diesel,
}


def _register(name, make):
    @vxgen.asset(name)
    def write(out_dir):
        au.write_ogg(os.path.join(out_dir, name), make(), serial=zlib.crc32(name.encode()) & 0x7FFFFFFF)


for _name, _make in SOUNDS.items():
    _register(_name, _make)

if __name__ == "__main__":
    vxgen.run()
