"""Menu music: a relaxed, sunny loop (100 bpm, 16 bars, about 38 s)."""
import os

import numpy as np

import vxaudio as au
import vxgen
import vxmusic as mu

PROGRESSION = [("C", "maj7"), ("A", "min7"), ("F", "maj7"), ("G", "sus4"),
               ("C", "maj7"), ("E", "min7"), ("F", "maj7"), ("G", "maj")]
# Melody in scale degrees of C major pentatonic (midi numbers), one bar per row.
MELODY = [
    [(0, 1.5, "E", 5), (1.5, 0.5, "G", 5), (2, 1, "A", 5), (3, 1, "G", 5)],
    [(0, 2, "E", 5), (2, 1, "D", 5), (3, 1, "C", 5)],
    [(0, 1.5, "A", 4), (1.5, 0.5, "C", 5), (2, 2, "D", 5)],
    [(0, 3, "D", 5)],
    [(0, 1.5, "E", 5), (1.5, 0.5, "G", 5), (2, 1, "A", 5), (3, 1, "C", 6)],
    [(0, 2, "B", 5), (2, 1, "G", 5), (3, 1, "E", 5)],
    [(0, 1, "F", 5), (1, 1, "E", 5), (2, 1, "D", 5), (3, 1, "C", 5)],
    [(0, 3, "D", 5)],
]


def render():
    song = mu.Loop(bpm=100, bars=16)
    for bar in range(16):
        root, quality = PROGRESSION[bar % 8]
        notes = mu.chord_notes(root, quality, 3)
        for m in notes:
            song.add(song.at(bar, 0), mu.pad(mu.hz(m + 12), song.beat * 4, 0.45), pan=0.0, gain=0.16)
        # Gentle arpeggio on eighths.
        arp = notes + [notes[1] + 12]
        for step in range(8):
            m = arp[(step * 3) % len(arp)] + 12
            song.add(song.at(bar, step * 0.5), mu.pluck(mu.hz(m), song.beat * 0.5, 0.25),
                     pan=0.35 if step % 2 else -0.35, gain=0.16)
        # Bass on beats 1 and 3 with a walk-up on 4.
        broot = mu.midi(root, 2)
        for beat, m in ((0, broot), (2, broot), (3, broot + 7)):
            song.add(song.at(bar, beat), mu.bass(mu.hz(m), song.beat * 0.9), gain=0.5)
        # Light percussion: soft kick, rim on 2 and 4, shaker eighths.
        for beat in (0, 2.5):
            song.add(song.at(bar, beat), mu.kick(), gain=0.45)
        for beat in (1, 3):
            song.add(song.at(bar, beat), mu.snare(bar), gain=0.18)
        for step in range(8):
            song.add(song.at(bar, step * 0.5), mu.hat(bar * 8 + step), pan=0.3,
                     gain=0.09 if step % 2 else 0.05)
        # The melody enters in the second half.
        if bar >= 8:
            for start, length, name, octave in MELODY[bar - 8]:
                song.add(song.at(bar, start), mu.lead(mu.hz(mu.midi(name, octave)), song.beat * length),
                         pan=-0.1, gain=0.2)
    song.echo(0.75, 0.35, 0.35)
    return song.master()


@vxgen.asset("audio/bgmusic00.ogg")
def write(out_dir):
    au.write_ogg(os.path.join(out_dir, "audio/bgmusic00.ogg"), render(), serial=1000, quality=3)


if __name__ == "__main__":
    vxgen.run()
