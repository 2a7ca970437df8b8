"""A small loop sequencer for the background music.

Songs are written as chord progressions plus patterns; notes are rendered
additively and mixed into a circular stereo buffer exactly one loop long, so
note tails and echoes wrap to the start and the loop is seamless.
"""
import functools

import numpy as np

import vxaudio as au

NOTE = {"C": 0, "C#": 1, "Db": 1, "D": 2, "D#": 3, "Eb": 3, "E": 4, "F": 5, "F#": 6,
        "Gb": 6, "G": 7, "G#": 8, "Ab": 8, "A": 9, "A#": 10, "Bb": 10, "B": 11}


def midi(name, octave):
    return 12 * (octave + 1) + NOTE[name]


def hz(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


class Loop:
    def __init__(self, bpm, bars, beats_per_bar=4):
        self.beat = 60.0 / bpm
        self.length = au.seconds(self.beat * beats_per_bar * bars)
        self.beats_per_bar = beats_per_bar
        self.buf = np.zeros((self.length, 2))

    def at(self, bar, beat):
        return au.seconds((bar * self.beats_per_bar + beat) * self.beat)

    def add(self, start, sig, pan=0.0, gain=1.0):
        """Mix a mono signal at sample `start`, wrapping past the loop end."""
        left = gain * np.sqrt(0.5 * (1 - pan))
        right = gain * np.sqrt(0.5 * (1 + pan))
        pos, done = start % self.length, 0
        while done < len(sig):
            take = min(len(sig) - done, self.length - pos)
            part = sig[done:done + take]
            self.buf[pos:pos + take, 0] += part * left
            self.buf[pos:pos + take, 1] += part * right
            done += take
            pos = 0

    def echo(self, delay_beats, feedback, mix, taps=4):
        d = au.seconds(delay_beats * self.beat)
        wet = np.zeros_like(self.buf)
        g = 1.0
        for k in range(1, taps + 1):
            g *= feedback
            shifted = np.roll(self.buf, d * k, axis=0)
            if k % 2:
                shifted = shifted[:, ::-1]  # ping-pong
            wet += g * shifted
        self.buf += mix * wet

    def master(self, peak=0.85, warmth=5000.0):
        """Soft-clip, then a gentle roll-off above `warmth` Hz (applied over
        the whole loop in the frequency domain, so the seam stays clean)."""
        x = np.tanh(self.buf * 1.2)
        f = np.fft.rfftfreq(self.length, 1.0 / au.RATE)
        tilt = 1.0 / np.sqrt(1.0 + (f / warmth) ** 2)
        for ch in range(2):
            x[:, ch] = np.fft.irfft(np.fft.rfft(x[:, ch]) * tilt, self.length)
        return au.normalise(x, peak)


# Instruments: each returns a mono signal for one note.

@functools.lru_cache(maxsize=None)
def pad(freq, dur, bright=0.5):
    n = au.seconds(dur + 0.6)
    sig = np.zeros(n)
    for detune in (-0.004, 0.0, 0.005):
        sig += au.tone(freq * (1 + detune), n, [(k, (bright ** (k - 1)) / k) for k in range(1, 7)])
    return sig * au.env_adsr(n, 0.25, 0.3, 0.7, 0.6) / 3


@functools.lru_cache(maxsize=None)
def pluck(freq, dur, tau=0.35):
    n = au.seconds(dur + tau * 2)
    partials = [(k, 1.0 / k ** 1.3) for k in range(1, 9)]
    sig = np.zeros(n)
    t = au.t_axis(n)
    for k, a in partials:
        if freq * k < 12000:
            sig += a * np.sin(2 * np.pi * freq * k * t) * np.exp(-t * k / tau)
    return sig * au.env_adsr(n, 0.003, 0.0, 1.0, 0.05)


@functools.lru_cache(maxsize=None)
def bass(freq, dur):
    n = au.seconds(dur + 0.05)
    sig = au.tone(freq, n, ((1, 1.0), (2, 0.35), (3, 0.12)))
    return sig * au.env_adsr(n, 0.005, 0.12, 0.6, 0.06)


@functools.lru_cache(maxsize=None)
def lead(freq, dur):
    n = au.seconds(dur + 0.15)
    sig = au.tone(freq, n, ((1, 1.0), (2, 0.25), (3, 0.3), (5, 0.12)), vibrato=0.006, vib_rate=5.5)
    return sig * au.env_adsr(n, 0.02, 0.1, 0.75, 0.15)


def kick():
    n = au.seconds(0.3)
    return au.sweep(140, 42, n, 0.4) * au.exp_decay(n, 0.09)


def snare(seed=1):
    n = au.seconds(0.22)
    body = au.sine(190, n) * au.exp_decay(n, 0.04)
    rattle = au.band(au.noise(n, seed), 1500, 9000) * au.exp_decay(n, 0.06)
    return 0.5 * body + 0.6 * rattle


def hat(seed=2, open_=False):
    n = au.seconds(0.2 if open_ else 0.06)
    return au.band(au.noise(n, seed), 6000, 12000) * au.exp_decay(n, 0.05 if open_ else 0.015)


def chord_notes(root, quality, octave):
    base = midi(root, octave)
    steps = {"maj": (0, 4, 7), "min": (0, 3, 7), "maj7": (0, 4, 7, 11), "min7": (0, 3, 7, 10),
             "sus4": (0, 5, 7), "add9": (0, 4, 7, 14)}[quality]
    return [base + s for s in steps]
