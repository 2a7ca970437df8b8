"""Sprite-sheet packer: shelf packing into a power-of-two texture, written as
a PNG plus an XML property list (format 2, unrotated, untrimmed frames)."""
import os

import cairo
import numpy as np

import vxpng

PADDING = 2


def render(w, h, draw):
    """Draw with cairo into a fresh w x h canvas; return straight RGBA."""
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    ctx = cairo.Context(surface)
    draw(ctx, w, h)
    return vxpng.surface_to_rgba(surface)


def _pack(sizes, width):
    """Shelf packing of (w, h) in the given order; returns positions and height."""
    x = y = shelf = 0
    pos = []
    for w, h in sizes:
        if x + w + PADDING > width:
            x, y, shelf = 0, y + shelf + PADDING, 0
        pos.append((x + PADDING, y + PADDING))
        x += w + PADDING
        shelf = max(shelf, h)
    return pos, y + shelf + 2 * PADDING


def _pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def pack(frames):
    """frames: list of (name, rgba array). Returns (atlas rgba, rects by name)."""
    order = sorted(range(len(frames)), key=lambda i: (-frames[i][1].shape[0], frames[i][0]))
    sizes = [(frames[i][1].shape[1], frames[i][1].shape[0]) for i in order]
    widest = max(w for w, _ in sizes) + 2 * PADDING
    best = None
    for width in (64, 128, 256, 512, 1024, 2048, 4096):
        if width < widest:
            continue
        pos, height = _pack(sizes, width)
        area = width * _pow2(height)
        if best is None or area < best[0]:
            best = (area, width, _pow2(height), pos)
    _, width, height, pos = best
    atlas = np.zeros((height, width, 4), dtype=np.uint8)
    rects = {}
    for (x, y), i in zip(pos, order):
        name, img = frames[i]
        h, w = img.shape[:2]
        atlas[y:y + h, x:x + w] = img
        rects[name] = (x, y, w, h)
    return atlas, rects


def _plist_frames(rects):
    lines = []
    for name in sorted(rects):
        x, y, w, h = rects[name]
        lines += [
            "\t\t<key>%s</key>" % name,
            "\t\t<dict>",
            "\t\t\t<key>frame</key>",
            "\t\t\t<string>{{%d,%d},{%d,%d}}</string>" % (x, y, w, h),
            "\t\t\t<key>offset</key>",
            "\t\t\t<string>{0,0}</string>",
            "\t\t\t<key>rotated</key>",
            "\t\t\t<false/>",
            "\t\t\t<key>sourceColorRect</key>",
            "\t\t\t<string>{{0,0},{%d,%d}}</string>" % (w, h),
            "\t\t\t<key>sourceSize</key>",
            "\t\t\t<string>{%d,%d}</string>" % (w, h),
            "\t\t</dict>",
        ]
    return lines


def write_sheet(out_dir, base, frames):
    """Writes <base>.png and <base>.plist under out_dir."""
    atlas, rects = pack(frames)
    png_path = os.path.join(out_dir, base + ".png")
    vxpng.write_rgba(png_path, atlas)
    h, w = atlas.shape[:2]
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" '
        '"http://www.apple.com/DTDs/PropertyList-1.0.dtd">',
        '<plist version="1.0">',
        "<dict>",
        "\t<key>frames</key>",
        "\t<dict>",
    ] + _plist_frames(rects) + [
        "\t</dict>",
        "\t<key>metadata</key>",
        "\t<dict>",
        "\t\t<key>format</key>",
        "\t\t<integer>2</integer>",
        "\t\t<key>realTextureFileName</key>",
        "\t\t<string>%s.png</string>" % os.path.basename(base),
        "\t\t<key>size</key>",
        "\t\t<string>{%d,%d}</string>" % (w, h),
        "\t\t<key>textureFileName</key>",
        "\t\t<string>%s.png</string>" % os.path.basename(base),
        "\t</dict>",
        "</dict>",
        "</plist>",
        "",
    ]
    with open(os.path.join(out_dir, base + ".plist"), "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(lines))
