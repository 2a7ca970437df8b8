"""Sound synthesis helpers and deterministic Ogg Vorbis output.

Loops are built to be periodic over their whole length (every partial is a
whole number of cycles, noise is shaped in the frequency domain of the loop,
and note tails wrap around), so they repeat without a click.
"""
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100


def seconds(n):
    return int(round(n * RATE))


def t_axis(n):
    return np.arange(n, dtype=np.float64) / RATE


def env_adsr(n, attack, decay, sustain, release):
    """Linear ADSR over n samples (times in seconds)."""
    a, d, r = seconds(attack), seconds(decay), seconds(release)
    e = np.full(n, sustain, dtype=np.float64)
    a = min(a, n)
    e[:a] = np.linspace(0, 1, a, endpoint=False) if a else e[:a]
    d_end = min(n, a + d)
    if d_end > a:
        e[a:d_end] = np.linspace(1, sustain, d_end - a, endpoint=False)
    if r:
        r = min(r, n)
        e[n - r:] *= np.linspace(1, 0, r)
    return e


def exp_decay(n, tau):
    return np.exp(-t_axis(n) / tau)


def noise(n, seed):
    return np.random.default_rng(seed).standard_normal(n)


def band(x, lo, hi):
    """Brick-wall band filter in the frequency domain (circular)."""
    spec = np.fft.rfft(x)
    f = np.fft.rfftfreq(len(x), 1.0 / RATE)
    spec[(f < lo) | (f > hi)] = 0
    return np.fft.irfft(spec, len(x))


def shaped_noise(n, seed, lo, hi, tilt=0.0):
    """Periodic noise over n samples with a band and a spectral tilt (dB/oct)."""
    rng = np.random.default_rng(seed)
    f = np.fft.rfftfreq(n, 1.0 / RATE)
    mag = ((f >= lo) & (f <= hi)).astype(np.float64)
    with np.errstate(divide="ignore"):
        mag *= np.where(f > 0, (np.maximum(f, 1.0) / max(lo, 1.0)) ** (tilt / 6.02), 0)
    phase = rng.uniform(0, 2 * np.pi, len(f))
    x = np.fft.irfft(mag * np.exp(1j * phase), n)
    return x / (np.max(np.abs(x)) + 1e-12)


def sine(freq, n, phase=0.0):
    return np.sin(2 * np.pi * freq * t_axis(n) + phase)


def tone(freq, n, partials=((1, 1.0),), vibrato=0.0, vib_rate=5.0):
    t = t_axis(n)
    ph = 2 * np.pi * freq * t
    if vibrato:
        ph += vibrato * np.sin(2 * np.pi * vib_rate * t) * freq / vib_rate
    out = np.zeros(n)
    for k, amp in partials:
        if freq * k < RATE / 2 - 500:
            out += amp * np.sin(k * ph)
    return out


def sweep(f0, f1, n, curve=1.0):
    """Sine whose frequency glides from f0 to f1."""
    u = np.linspace(0, 1, n) ** curve
    freq = f0 + (f1 - f0) * u
    return np.sin(2 * np.pi * np.cumsum(freq) / RATE)


def normalise(x, peak=0.89):
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def fade_edges(x, fade_in=0.002, fade_out=0.01):
    a, b = seconds(fade_in), seconds(fade_out)
    x = x.copy()
    if a:
        x[:a] *= np.linspace(0, 1, a)
    if b:
        x[-b:] *= np.linspace(1, 0, b)
    return x


def write_ogg(path, samples, serial, quality=4):
    """samples: float array (n,) mono or (n, 2) stereo in -1..1."""
    samples = np.asarray(samples, dtype=np.float64)
    channels = 1 if samples.ndim == 1 else samples.shape[1]
    pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype("<i2")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        wav_path = os.path.join(tmp, "in.wav")
        with wave.open(wav_path, "wb") as w:
            w.setnchannels(channels)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(
            [os.environ.get("VX_OGGENC", "oggenc"), "--quiet", "-q", str(quality),
             "-s", str(serial), "-o", path, wav_path],
            check=True)
