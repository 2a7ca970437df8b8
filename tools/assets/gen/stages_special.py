"""The stages that build their road from their own components: Haunted's
pumpkin hills under an orange moon, the north pole's snowy village, and the
neon road of glowing blocks with its synth trees, grid sky and music.

Grounds are tileable fills, surfaces bands with the road line a quarter down,
skies one colour per row (the run stretches them into a gradient)."""
import math
import os

import numpy as np

import vxaudio as au
import vxbackdrop as bd
import vxgen
import vxmusic as mu
import vxsheet
import vxstyle as st
import vxterrain as vt
import vxtex

NEON_PINK = st.rgb("ff3fd0")
NEON_CYAN = st.rgb("3ff4ff")
NEON_VIOLET = st.rgb("7a3cff")


# Haunted ---------------------------------------------------------------------

vt.ground("terrain-haunted", 531, ("2a1e2a", "3a2834", "4a3040", "5a3a44"), ["6a5a6a", "4a3a4a", "8a7a6a"], 30,
          streak="1a1020")


@vxgen.image("sky-bg-haunted", 512, 512)
def haunted_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "120a24"), (0.5, "3a1c4a"), (0.85, "8a3a4a"), (1, "e07a3a")])


def lit_moon(ctx, w, h, glow, light, dark, line, craters):
    """A round moon with a soft halo and shaded craters: (dx, dy, r) in radii."""
    cx, cy, r = w / 2, h / 2, w * 0.36
    bd.glow(ctx, cx, cy, r * 1.4, st.rgb(glow), 0.4)
    st.fill_outlined(ctx, lambda c: st.circle(c, cx, cy, r),
                     st.rgrad(cx - r * 0.3, cy - r * 0.3, r * 0.1, r, [(0, st.rgb(light)), (1, st.rgb(dark))]),
                     line=st.rgb(line), width=6)
    crater, rim = st.mix(st.rgb(light), st.rgb(dark), 0.6), st.mix(st.rgb(dark), st.rgb(line), 0.5)
    for dx, dy, rr in craters:
        st.fill_outlined(ctx, lambda c, dx=dx, dy=dy, rr=rr: st.circle(c, cx + dx * r, cy + dy * r, rr * r),
                         crater, line=rim, width=3)
    return cx, cy, r


@vxgen.image("moon-halloween", 512, 512, hd=True)
def halloween_moon(ctx, w, h):
    cx, cy, r = lit_moon(ctx, w, h, "ffb040", "ffe08a", "f08a2a", "b05a1a",
                         ((-0.3, -0.2, 0.18), (0.28, 0.3, 0.13), (0.32, -0.32, 0.09)))
    # A bat crossing the face.
    bx, by, s = cx + r * 0.1, cy + r * 0.05, r * 0.5
    st.fill_outlined(ctx, lambda c: st.polygon(c, [
        (bx - s, by - s * 0.2), (bx - s * 0.6, by - s * 0.05), (bx - s * 0.45, by + s * 0.15), (bx - s * 0.2, by),
        (bx, by + s * 0.2), (bx + s * 0.2, by), (bx + s * 0.45, by + s * 0.15), (bx + s * 0.6, by - s * 0.05),
        (bx + s, by - s * 0.2), (bx + s * 0.5, by - s * 0.3), (bx, by - s * 0.1), (bx - s * 0.5, by - s * 0.3)]),
        st.rgb("1d1a2b"), line=st.rgb("1d1a2b"), width=2)


def pumpkin(ctx, x, y, s):
    for dx in (-0.35, 0.35, 0.0):
        st.fill_outlined(ctx, lambda c, dx=dx: st.ellipse(c, x + dx * s, y - s * 0.45, s * 0.45, s * 0.45),
                         st.body_grad(y - s, y, st.ORANGE), width=2)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(x - s * 0.25, y - s * 0.55), (x - s * 0.1, y - s * 0.7),
                                                    (x, y - s * 0.55)]), st.rgb("ffe060"), width=1)
    st.fill_outlined(ctx, lambda c: c.rectangle(x - s * 0.06, y - s * 1.05, s * 0.12, s * 0.2), st.GREEN_DARK, width=1)


def haunted_panorama(ctx, w, h):
    # High enough to stand above the road, which hides the bottom of the layer.
    far = bd.ridge(w, h - 330, [(50, 2, 0.4), (22, 5, 1.1)])
    bd.fill_profile(ctx, far, h, st.rgb("2a1a3a"), shade=0.2, width=2)

    def spooky(c, x, y, s, rng):
        if rng.uniform() < 0.3:
            # A crooked house on the hill.
            st.fill_outlined(c, lambda cc: st.polygon(cc, [(x - 40 * s, y), (x - 36 * s, y - 80 * s),
                                                            (x + 34 * s, y - 84 * s), (x + 40 * s, y)]),
                             st.rgb("3a2a40"), width=2)
            st.fill_outlined(c, lambda cc: st.polygon(cc, [(x - 50 * s, y - 78 * s), (x, y - 130 * s),
                                                            (x + 48 * s, y - 82 * s)]), st.rgb("2a1a2a"), width=2)
            for dx in (-20, 12):
                c.rectangle(x + dx * s, y - 60 * s, 12 * s, 16 * s)
                c.set_source_rgba(*st.rgb("ffd050"))
                c.fill()
        else:
            # A bare tree.
            c.move_to(x, y)
            c.line_to(x + 4 * s, y - 90 * s)
            for a, l in ((-0.9, 40), (0.7, 46), (-0.3, 30), (1.2, 26)):
                c.move_to(x + 3 * s, y - (50 + 20 * abs(a)) * s)
                c.line_to(x + 3 * s + math.sin(a) * l * s, y - (50 + 20 * abs(a)) * s - math.cos(a) * l * s)
            st.stroke(c, st.rgb("1a1018"), 6 * s)
    near = bd.ridge(w, h - 240, [(24, 3, 0.2), (10, 7, 1.7)])
    bd.scatter(ctx, w, h, near, 10, 541, spooky)
    bd.fill_profile(ctx, near, h, st.rgb("3a2430"), shade=0.25, line=st.rgb("1a1018"), width=3)
    rng = np.random.default_rng(542)
    spots = [(rng.uniform(0, w), rng.uniform(0.4, 0.8)) for _ in range(9)]

    def patch(c):
        for x, s in spots:
            pumpkin(c, x, bd.height_at(near, x % w) + 8, 30 * s)
    vxtex.wrapped(ctx, w, h, patch, wrap_y=False)


bd.register_layer("haunted-bg", haunted_panorama)


# North pole ------------------------------------------------------------------

@vxgen.image("sky-bg-northpole", 512, 512)
def northpole_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "0c1a3a"), (0.45, "1e3a6a"), (0.8, "3a8a9a"), (1, "a8e8d0")])


@vxgen.image("moon-northpole", 512, 512, hd=True)
def northpole_moon(ctx, w, h):
    cx, cy, r = lit_moon(ctx, w, h, "d8f0ff", "ffffff", "c8dcf0", "8aa8c8",
                         ((-0.32, -0.18, 0.17), (0.2, 0.32, 0.12), (0.36, -0.3, 0.08), (-0.1, 0.5, 0.07)))
    # A sleigh in silhouette.
    sx, sy, s = cx - r * 0.2, cy + r * 0.1, r * 0.3
    ctx.move_to(sx - s, sy)
    ctx.curve_to(sx - s * 0.6, sy + s * 0.35, sx + s * 0.8, sy + s * 0.35, sx + s * 1.1, sy + s * 0.05)
    st.stroke(ctx, st.INK, 5)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(sx - s * 0.8, sy), (sx - s * 0.9, sy - s * 0.5),
                                                    (sx + s * 0.6, sy - s * 0.4), (sx + s * 0.7, sy)]),
                     st.INK, line=st.INK, width=2)
    ctx.move_to(sx + s * 0.7, sy - s * 0.2)
    ctx.line_to(sx + s * 3.4, sy - s * 0.45)
    st.stroke(ctx, st.INK, 2)
    for k in range(3):
        x, y = sx + s * (1.5 + 0.75 * k), sy - s * 0.4
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.ellipse(c, x, y, s * 0.28, s * 0.12), st.INK, line=st.INK,
                         width=1)
        st.fill_outlined(ctx, lambda c, x=x, y=y: st.circle(c, x + s * 0.32, y - s * 0.16, s * 0.08), st.INK,
                         line=st.INK, width=1)
        for lx, ly in ((-0.18, 0.35), (-0.08, 0.3), (0.1, 0.3), (0.2, 0.35)):  # legs in full gallop
            ctx.move_to(x + lx * s, y + s * 0.05)
            ctx.line_to(x + (lx + (0.12 if lx > 0 else -0.12)) * s, y + ly * s)
        ctx.move_to(x + s * 0.34, y - s * 0.22)
        ctx.line_to(x + s * 0.3, y - s * 0.38)
        ctx.move_to(x + s * 0.36, y - s * 0.22)
        ctx.line_to(x + s * 0.46, y - s * 0.36)
        st.stroke(ctx, st.INK, 3)


def workshop_house(ctx, x, y, s, rng):
    wall = st.rgb(["c0503a", "2d7a3a", "d8a050"][int(rng.integers(3))])
    st.fill_outlined(ctx, lambda c: c.rectangle(x - s * 0.5, y - s * 0.6, s, s * 0.62), st.body_grad(y - s * 0.6, y, wall),
                     width=2)
    st.fill_outlined(ctx, lambda c: st.polygon(c, [(x - s * 0.62, y - s * 0.58), (x, y - s * 1.0),
                                                    (x + s * 0.62, y - s * 0.58)]), st.WHITE, line=st.rgb("b0c8e0"),
                     width=3)
    ctx.rectangle(x - s * 0.1, y - s * 0.42, s * 0.2, s * 0.18)
    ctx.set_source_rgba(*st.rgb("ffd860"))
    ctx.fill()
    bd.glow(ctx, x, y - s * 0.33, s * 0.3, st.rgb("ffd860"), 0.3)


def northpole_panorama(ctx, w, h):
    far = bd.peaks(w, h - 250, 6, 230, 551)
    bd.fill_profile(ctx, far, h, st.rgb("6a8ab8"), shade=0.12, width=2)
    bd.snow_caps(ctx, far, 70)
    bd.haze(ctx, w, h, h - 290, st.rgb("a8d0e8"), 0.4)
    near = bd.ridge(w, h - 230, [(18, 2, 0.6), (8, 6, 1.9)])

    def prop(c, x, y, s, rng):
        if rng.uniform() < 0.45:
            workshop_house(c, x, y, 90 * s, rng)
        else:
            bd.pine(c, x, y, 130 * s, st.rgb("2d6a48"), snow=True)
    bd.scatter(ctx, w, h, near, 13, 552, prop)
    bd.fill_profile(ctx, near, h, st.WHITE, shade=0.1, line=st.rgb("c8dcec"), width=3)


bd.register_layer("northpole-bg", northpole_panorama)


# Neon ------------------------------------------------------------------------

@vxgen.image("terrain-neon", 512, 512, hd=True)
def neon_fill(ctx, w, h):
    """Dark violet with a faint glowing grid that tiles both ways."""
    ctx.rectangle(0, 0, w, h)
    ctx.set_source(st.vgrad(0, h, [(0, st.rgb("2a0a4a")), (0.5, st.rgb("1a0634")), (1, st.rgb("2a0a4a"))]))
    ctx.fill()
    step = w / 8
    for k in range(9):
        for width, alpha in ((7, 0.12), (2, 0.5)):
            ctx.move_to(k * step, 0)
            ctx.line_to(k * step, h)
            ctx.move_to(0, k * step)
            ctx.line_to(w, k * step)
            st.stroke(ctx, st.alpha(NEON_PINK, alpha), width)


@vxgen.image("terrain-neon-surface", 512, 128, hd=True)
def neon_surface(ctx, w, h):
    """A bright cyan rim with a soft halo above the road line."""
    line = h * vt.SURFACE_LINE
    ctx.rectangle(0, line - 14, w, 34)
    ctx.set_source(st.vgrad(line - 14, line + 20, [(0, st.alpha(NEON_CYAN, 0.0)), (0.4, st.alpha(NEON_CYAN, 0.9)),
                                                   (0.55, st.rgb("ffffff")), (0.7, st.alpha(NEON_PINK, 0.8)),
                                                   (1, st.alpha(NEON_PINK, 0.0))]))
    ctx.fill()


@vxgen.image("sky-bg-synth", 512, 512)
def synth_sky(ctx, w, h):
    bd.gradient_sky(ctx, w, h, [(0, "0a0220"), (0.45, "2a0a5a"), (0.75, "8a1a8a"), (0.92, "ff4a8a"),
                                (1, "ffb050")])


def neon_block(ctx, w, h):
    """White so the code can tint it: a bright frame, a glowing core."""
    m = 3
    bd.glow(ctx, w / 2, h / 2, w * 0.5, st.WHITE, 0.35)
    st.rounded_rect(ctx, m, m, w - 2 * m, h - 2 * m, 6)
    ctx.set_source(st.rgrad(w / 2, h / 2, 2, w * 0.6, [(0, st.rgb("ffffff", 0.55)), (1, st.rgb("ffffff", 0.25))]))
    ctx.fill()
    st.rounded_rect(ctx, m + 2, m + 2, w - 2 * m - 4, h - 2 * m - 4, 5)
    st.stroke(ctx, st.WHITE, 4)


@vxgen.asset("atlas/neon.png", "atlas/neon.plist")
def neon_sheet(out_dir):
    os.makedirs(os.path.join(out_dir, "atlas"), exist_ok=True)
    vxsheet.write_sheet(out_dir, "atlas/neon", [("neon-block.png", vxsheet.render(64, 64, neon_block))])


@vxgen.image("synth-tree", 192, 320)
def synth_tree(ctx, w, h):
    """A glowing palm: a stack of pink rings for a trunk, cyan fronds."""
    base_x, top_y = w / 2 - 9, h * 0.32
    for k in range(11):
        t = k / 10
        x = base_x + 18 * math.sin(t * 1.6)
        y = h - 6 - t * (h - 6 - top_y)
        st.ellipse(ctx, x, y, 13 - 4 * t, 6)
        st.stroke(ctx, NEON_PINK, 4)
    tx = base_x + 18 * math.sin(1.6)
    for a in (-2.6, -2.0, -1.3, -0.6, 0.0, 0.5):
        ex, ey = tx + math.cos(a) * 72, top_y + math.sin(a) * 50 + 55
        ctx.move_to(tx, top_y)
        ctx.curve_to(tx + math.cos(a) * 40, top_y - 40, ex - math.cos(a) * 10, ey - 30, ex, ey)
        for width, alpha in ((10, 0.25), (4, 1.0)):
            ctx.save()
            st.stroke(ctx, st.alpha(NEON_CYAN, alpha), width)
            ctx.restore()
            if width == 10:
                ctx.move_to(tx, top_y)
                ctx.curve_to(tx + math.cos(a) * 40, top_y - 40, ex - math.cos(a) * 10, ey - 30, ex, ey)


def synth_sun_layer(ctx, w, h):
    """A striped sun setting behind violet peaks."""
    for k, cx in enumerate((w * 0.25, w * 0.75)):
        cy, r = h - 170, 120
        bd.glow(ctx, cx, cy, r * 1.5, st.rgb("ff6aa0"), 0.35)
        ctx.save()
        st.circle(ctx, cx, cy, r)
        ctx.clip()
        ctx.rectangle(cx - r, cy - r, 2 * r, 2 * r)
        ctx.set_source(st.vgrad(cy - r, cy + r, [(0, st.rgb("ffe060")), (1, st.rgb("ff3a8a"))]))
        ctx.fill()
        for i in range(6):
            y = cy + r * (0.1 + 0.16 * i)
            ctx.rectangle(cx - r, y, 2 * r, 3 + 2 * i)
            ctx.set_source_rgba(0, 0, 0, 0)
            ctx.set_operator(0)  # clear the stripes
            ctx.fill()
            ctx.set_operator(2)
        ctx.restore()
    pts = bd.peaks(w, h - 90, 8, 160, 561, jitter=0.4)
    bd.fill_profile(ctx, pts, h, st.rgb("2a0a4a"), shade=0.0, line=NEON_PINK, width=3)


def synth_grid_layer(ctx, w, h):
    """A city of dark towers with lit windows on a glowing horizon line."""
    rng = np.random.default_rng(571)
    ground = h - 60
    towers = []
    x = 0.0
    while x < w:
        bw = rng.uniform(40, 90)
        towers.append((x, bw, rng.uniform(80, 260)))
        x += bw + rng.uniform(4, 20)

    def draw(c):
        for x0, bw, bh in towers:
            c.rectangle(x0, ground - bh, bw, bh + 60)
            c.set_source_rgba(*st.rgb("140828"))
            c.fill_preserve()
            st.stroke(c, st.alpha(NEON_VIOLET, 0.9), 2)
            for wy in np.arange(ground - bh + 12, ground - 8, 18):
                for wx in np.arange(x0 + 8, x0 + bw - 10, 16):
                    if (int(wx * 7 + wy * 3) % 5) < 2:
                        c.rectangle(wx, wy, 7, 9)
                        c.set_source_rgba(*st.alpha(NEON_CYAN if int(wx) % 2 else NEON_PINK, 0.85))
                        c.fill()
    vxtex.wrapped(ctx, w, h, draw, wrap_y=False)
    ctx.rectangle(0, ground, w, h - ground)
    ctx.set_source(st.vgrad(ground, h, [(0, st.rgb("ff3fd0")), (0.1, st.rgb("2a0a4a")), (1, st.rgb("10041e"))]))
    ctx.fill()


bd.register_layer("neon-bg-far", synth_sun_layer)
bd.register_layer("neon-bg-near", synth_grid_layer)


# Music -----------------------------------------------------------------------

def halloween_music():
    """A slow minor waltz of plucks and pads with a creeping bass (100 bpm)."""
    song = mu.Loop(bpm=100, bars=16, beats_per_bar=3)
    chords = [("D", "min"), ("A#", "maj"), ("G", "min"), ("A", "maj")]
    melody = [("D", 5), ("F", 5), ("A", 5), ("G#", 5), ("A", 5), ("F", 5), ("E", 5), ("C#", 5)]
    for bar in range(16):
        root, quality = chords[(bar // 2) % 4]
        notes = mu.chord_notes(root, quality, 4)
        for m in notes:
            song.add(song.at(bar, 0), mu.pad(mu.hz(m), song.beat * 3, 0.25), pan=-0.2, gain=0.07)
        song.add(song.at(bar, 0), mu.bass(mu.hz(mu.midi(root, 2)), song.beat * 0.9), gain=0.45)
        for beat in (1, 2):
            for m in notes:
                song.add(song.at(bar, beat), mu.pluck(mu.hz(m + 12), song.beat * 0.4, 0.1), pan=0.3, gain=0.05)
        if bar >= 4:
            name, octave = melody[bar % 8]
            song.add(song.at(bar, 0), mu.lead(mu.hz(mu.midi(name, octave)), song.beat * 2.5), gain=0.12)
        song.add(song.at(bar, 0), mu.kick(), gain=0.35)
    song.echo(1.5, 0.35, 0.3)
    return song.master()


def neon_music():
    """Driving synth loop at exactly 128 bpm: a kick on the first sample and on
    every beat, 16 whole bars, so the blocks thump with it."""
    song = mu.Loop(bpm=128, bars=16)
    chords = [("A", "min"), ("F", "maj"), ("C", "maj"), ("G", "maj")]
    arp = [0, 2, 1, 2, 0, 2, 1, 2]
    for bar in range(16):
        root, quality = chords[bar % 4]
        notes = mu.chord_notes(root, quality, 4)
        for m in notes:
            song.add(song.at(bar, 0), mu.pad(mu.hz(m), song.beat * 4, 0.6), pan=-0.2, gain=0.06)
        for step in range(8):
            song.add(song.at(bar, step * 0.5), mu.bass(mu.hz(mu.midi(root, 2) + (12 if step % 2 else 0)),
                                                   song.beat * 0.4), gain=0.4)
        if bar >= 2:
            for step in range(8):
                m = notes[arp[step]] + 12
                song.add(song.at(bar, step * 0.5), mu.pluck(mu.hz(m), song.beat * 0.45, 0.15), pan=0.3, gain=0.08)
        for beat in range(4):
            song.add(song.at(bar, beat), mu.kick(), gain=0.65)
            song.add(song.at(bar, beat + 0.5), mu.hat(bar * 4 + beat, open_=True), pan=0.2, gain=0.07)
        for beat in (1, 3):
            song.add(song.at(bar, beat), mu.snare(bar), gain=0.25)
    return song.master()


def static_noise():
    """Two seconds of crackling radio static. The hiss is periodic, the
    crackles wrap round the end and the flutter runs whole cycles, so the
    loop point cannot be heard."""
    n = au.seconds(2.0)
    hiss = au.shaped_noise(n, 581, 800, 9000)
    rng = np.random.default_rng(582)
    crackle = np.zeros(n)
    for pos in rng.integers(0, n, 140):
        length = int(rng.integers(20, 200))
        idx = (pos + np.arange(length)) % n
        crackle[idx] += rng.uniform(-1, 1) * np.exp(-np.arange(length) / 40.0)
    flutter = 0.7 + 0.3 * np.sin(2 * np.pi * 6 * np.arange(n) / n)
    hiss = hiss / max(np.max(np.abs(hiss)), 1e-9)
    return au.normalise((0.6 * hiss + 0.4 * crackle) * flutter, 0.7)


@vxgen.asset("audio/bgmusic-halloween.ogg")
def write_halloween(out_dir):
    au.write_ogg(os.path.join(out_dir, "audio/bgmusic-halloween.ogg"), halloween_music(), serial=2601, quality=3)


@vxgen.asset("audio/bgmusic-neon.ogg")
def write_neon(out_dir):
    au.write_ogg(os.path.join(out_dir, "audio/bgmusic-neon.ogg"), neon_music(), serial=3101, quality=3)


@vxgen.asset("audio/static-noise.ogg")
def write_static(out_dir):
    au.write_ogg(os.path.join(out_dir, "audio/static-noise.ogg"), static_noise(), serial=3102, quality=3)


if __name__ == "__main__":
    vxgen.run()
