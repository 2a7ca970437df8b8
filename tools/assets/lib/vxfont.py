"""Bitmap font builder: FreeType glyphs with a dark outline and drop shadow,
packed into one page, written as a text BMFont (.fnt) plus <font>_0.png.

Glyphs are white with a faint top-lit gradient so labels can be tinted with
the engine's colour, and the dark rim keeps them readable on any background.
"""
import os

import freetype
import numpy as np

import vxpng

# What the font covers: ASCII, Latin-1, Latin Extended-A, the Cyrillic of the
# Slavic alphabets, and the typographic punctuation translations use.
CHARSET = (
    list(range(0x20, 0x7F))
    + list(range(0xA0, 0x100))
    + list(range(0x100, 0x180))
    + list(range(0x400, 0x460))
    + [0x490, 0x491]
    + [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E,
       0x2022, 0x2026, 0x2039, 0x203A, 0x20AC, 0x2116, 0x2122]
)


# Horizontal scale of the glyphs (and their advances).
CONDENSE = 0.74


def _disc(radius):
    r = int(np.ceil(radius))
    yy, xx = np.mgrid[-r:r + 1, -r:r + 1]
    d = np.sqrt(xx * xx + yy * yy)
    return np.clip(radius + 0.5 - d, 0.0, 1.0)


def _dilate(alpha, radius):
    """Grey-scale dilation with a soft disc: the outline's coverage."""
    k = _disc(radius)
    r = k.shape[0] // 2
    h, w = alpha.shape
    padded = np.zeros((h + 2 * r, w + 2 * r), dtype=np.float32)
    padded[r:r + h, r:r + w] = alpha
    out = np.zeros_like(alpha)
    for dy in range(k.shape[0]):
        for dx in range(k.shape[1]):
            if k[dy, dx] > 0:
                np.maximum(out, padded[dy:dy + h, dx:dx + w] * k[dy, dx], out=out)
    return out


def _glyph_image(face, code, outline, shadow):
    """Returns (rgba, left, top, advance) for one character."""
    face.load_char(chr(code), freetype.FT_LOAD_RENDER | freetype.FT_LOAD_TARGET_NORMAL)
    g = face.glyph
    bm = g.bitmap
    adv = int(round(g.advance.x / 64.0))
    if bm.width == 0 or bm.rows == 0:
        return None, 0, 0, adv
    src = np.array(bm.buffer, dtype=np.float32).reshape(bm.rows, bm.pitch)[:, :bm.width] / 255.0
    pad = int(np.ceil(outline)) + shadow + 1
    h, w = src.shape[0] + 2 * pad, src.shape[1] + 2 * pad
    fill = np.zeros((h, w), dtype=np.float32)
    fill[pad:pad + src.shape[0], pad:pad + src.shape[1]] = src
    rim = _dilate(fill, outline)
    shade = np.zeros_like(rim)
    shade[shadow:, shadow:] = rim[:h - shadow, :w - shadow]

    # Layers, back to front: shadow, outline, fill (straight alpha "over").
    rgb = np.zeros((h, w, 3), dtype=np.float32)
    a = np.zeros((h, w), dtype=np.float32)

    def over(col, cov):
        nonlocal rgb, a
        out_a = cov + a * (1 - cov)
        safe = np.where(out_a > 0, out_a, 1)
        rgb = (col * cov[..., None] + rgb * (a * (1 - cov))[..., None]) / safe[..., None]
        a = out_a

    over(np.array([0.0, 0.0, 0.0]), shade * 0.45)
    over(np.array([0.09, 0.07, 0.14]), rim)
    ys = np.linspace(0.0, 1.0, h)[:, None, None]
    top = np.array([1.0, 1.0, 1.0])
    bottom = np.array([0.86, 0.88, 0.93])
    grad = top * (1 - ys) + bottom * ys
    cov = fill
    out_a = cov + a * (1 - cov)
    safe = np.where(out_a > 0, out_a, 1)
    rgb = (grad * cov[..., None] + rgb * (a * (1 - cov))[..., None]) / safe[..., None]
    a = out_a
    img = np.dstack([rgb * 255.0, a * 255.0])
    img = np.clip(img + 0.5, 0, 255).astype(np.uint8)
    return img, g.bitmap_left - pad, g.bitmap_top + pad, adv


def _pow2(n):
    p = 64
    while p < n:
        p *= 2
    return p


def build(font_path, out_dir, name, pixel_size):
    """Writes fonts/<name>.fnt and fonts/<name>_0.png."""
    face = freetype.Face(font_path)
    face.set_pixel_sizes(0, pixel_size)
    # Narrowed to a condensed cut: the game's layouts give each caption about
    # three quarters of the width a plain bold face takes at this height.
    face.set_transform(freetype.Matrix(int(CONDENSE * 0x10000), 0, 0, 0x10000), freetype.Vector(0, 0))
    outline = max(1.5, pixel_size * 0.075)
    shadow = max(1, int(round(pixel_size * 0.05)))
    ascender = int(round(face.size.ascender / 64.0))
    line_height = int(round(face.size.height / 64.0))
    glyphs = []
    for code in CHARSET:
        if face.get_char_index(code) == 0 and code != 0x20:
            continue
        img, left, top, adv = _glyph_image(face, code, outline, shadow)
        glyphs.append((code, img, left, top, adv + int(outline * 0.5)))

    # Shelf-pack tallest first into the narrowest page that keeps it roughly square.
    spacing = 2
    order = sorted(glyphs, key=lambda gl: (-(gl[1].shape[0] if gl[1] is not None else 0), gl[0]))
    total = sum((gl[1].shape[0] + spacing) * (gl[1].shape[1] + spacing) for gl in order if gl[1] is not None)
    width = _pow2(int(np.sqrt(total * 1.1)))
    while True:
        x = y = shelf = spacing
        shelf = 0
        places = {}
        for code, img, *_ in order:
            if img is None:
                places[code] = (0, 0, 0, 0)
                continue
            gh, gw = img.shape[:2]
            if x + gw + spacing > width:
                x, y, shelf = spacing, y + shelf + spacing, 0
            places[code] = (x, y, gw, gh)
            x += gw + spacing
            shelf = max(shelf, gh)
        height = _pow2(y + shelf + spacing)
        if height <= width * 2:
            break
        width *= 2
    page = np.zeros((height, width, 4), dtype=np.uint8)
    for code, img, *_ in glyphs:
        if img is None:
            continue
        px, py, gw, gh = places[code]
        page[py:py + gh, px:px + gw] = img

    os.makedirs(os.path.join(out_dir, "fonts"), exist_ok=True)
    page_name = name + "_0.png"
    vxpng.write_rgba(os.path.join(out_dir, "fonts", page_name), page)

    lines = [
        'info face="DejaVu Sans Bold" size=%d bold=1 italic=0 charset="" unicode=1 '
        'stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d'
        % (pixel_size, spacing, spacing, int(round(outline))),
        "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0"
        % (line_height, ascender, width, height),
        'page id=0 file="%s"' % page_name,
        "chars count=%d" % len(glyphs),
    ]
    for code, img, left, top, adv in glyphs:
        px, py, gw, gh = places[code]
        lines.append(
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
            % (code, px, py, gw, gh, left, ascender - top, adv))

    kerns = []
    if face.has_kerning:
        ascii_codes = [c for c, *_ in glyphs if 0x20 < c < 0x7F]
        for lft in ascii_codes:
            for rgt in ascii_codes:
                k = face.get_kerning(chr(lft), chr(rgt)).x
                k = int(round(k / 64.0))
                if k != 0:
                    kerns.append((lft, rgt, k))
    lines.append("kernings count=%d" % len(kerns))
    for lft, rgt, k in kerns:
        lines.append("kerning first=%d second=%d amount=%d" % (lft, rgt, k))
    with open(os.path.join(out_dir, "fonts", name + ".fnt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines) + "\n")
