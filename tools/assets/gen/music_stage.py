"""Driving music for a run: upbeat loop (128 bpm, 16 bars, 30 s)."""
import os

import vxaudio as au
import vxgen
import vxmusic as mu

PROGRESSION = [("A", "min"), ("F", "maj"), ("C", "maj"), ("G", "maj")]
# A two-bar riff over the progression (beat, length, note, octave).
RIFF_A = [(0, 0.5, "A", 4), (0.5, 0.5, "C", 5), (1, 0.5, "E", 5), (1.5, 1, "A", 5),
          (2.5, 0.5, "G", 5), (3, 1, "E", 5)]
RIFF_B = [(0, 0.5, "F", 5), (0.5, 0.5, "E", 5), (1, 0.5, "C", 5), (1.5, 1, "A", 4),
          (2.5, 0.5, "C", 5), (3, 1, "D", 5)]
RIFF_C = [(0, 0.5, "E", 5), (0.5, 0.5, "G", 5), (1, 0.5, "C", 6), (1.5, 1, "G", 5),
          (2.5, 0.5, "E", 5), (3, 1, "G", 5)]
RIFF_D = [(0, 1, "D", 5), (1, 0.5, "B", 4), (1.5, 0.5, "D", 5), (2, 2, "G", 5)]
RIFFS = [RIFF_A, RIFF_B, RIFF_C, RIFF_D]


def render():
    song = mu.Loop(bpm=128, bars=16)
    for bar in range(16):
        root, quality = PROGRESSION[bar % 4]
        notes = mu.chord_notes(root, quality, 4)
        # Stabs on the off-beats.
        for beat in (0.5, 1.5, 2.5, 3.5):
            for m in notes:
                song.add(song.at(bar, beat), mu.pluck(mu.hz(m), song.beat * 0.4, 0.12),
                         pan=0.25, gain=0.09)
        for m in notes:
            song.add(song.at(bar, 0), mu.pad(mu.hz(m), song.beat * 4, 0.35), pan=-0.2, gain=0.08)
        # Eighth-note bass with an octave jump.
        broot = mu.midi(root, 2)
        for step in range(8):
            m = broot + (12 if step % 4 == 3 else 0)
            song.add(song.at(bar, step * 0.5), mu.bass(mu.hz(m), song.beat * 0.45), gain=0.45)
        # Four on the floor, backbeat, off-beat hats; a fill every fourth bar.
        for beat in range(4):
            song.add(song.at(bar, beat), mu.kick(), gain=0.6)
            song.add(song.at(bar, beat + 0.5), mu.hat(bar * 4 + beat, open_=True), pan=0.3, gain=0.08)
        for beat in (1, 3):
            song.add(song.at(bar, beat), mu.snare(bar), gain=0.3)
        if bar % 4 == 3:
            for k in range(4):
                song.add(song.at(bar, 3 + k * 0.25), mu.snare(bar + k), gain=0.12 + 0.04 * k)
        # Lead riff in bars 4..15 (the first four bars build up).
        if bar >= 4:
            for start, length, name, octave in RIFFS[bar % 4]:
                song.add(song.at(bar, start), mu.lead(mu.hz(mu.midi(name, octave)), song.beat * length),
                         pan=-0.1, gain=0.17)
    song.echo(0.75, 0.3, 0.25)
    return song.master()


@vxgen.asset("audio/bgmusic01.ogg")
def write(out_dir):
    au.write_ogg(os.path.join(out_dir, "audio/bgmusic01.ogg"), render(), serial=1001, quality=3)


if __name__ == "__main__":
    vxgen.run()
