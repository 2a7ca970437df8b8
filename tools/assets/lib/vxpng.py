"""Deterministic PNG output: RGBA 8-bit, straight alpha, no metadata chunks."""
import struct
import zlib

import numpy as np


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_rgba(path, rgba):
    """rgba: uint8 array (h, w, 4), straight (non-premultiplied) alpha."""
    rgba = np.ascontiguousarray(rgba, dtype=np.uint8)
    h, w, c = rgba.shape
    assert c == 4
    rows = np.empty((h, w * 4 + 1), dtype=np.uint8)
    rows[:, 0] = 0  # filter type none; zlib does the work
    rows[:, 1:] = rgba.reshape(h, w * 4)
    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    data = zlib.compress(rows.tobytes(), 6)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(_chunk(b"IHDR", ihdr))
        f.write(_chunk(b"IDAT", data))
        f.write(_chunk(b"IEND", b""))


def surface_to_rgba(surface):
    """Cairo ARGB32 (premultiplied, native BGRA) -> straight RGBA uint8."""
    surface.flush()
    w, h, stride = surface.get_width(), surface.get_height(), surface.get_stride()
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, stride)[:, : w * 4]
    bgra = buf.reshape(h, w, 4).astype(np.float32)
    a = bgra[:, :, 3:4]
    safe = np.where(a > 0, a, 1.0)
    rgb = np.clip(bgra[:, :, 2::-1] * 255.0 / safe + 0.5, 0, 255)
    rgb = np.where(a > 0, rgb, 0)
    out = np.concatenate([rgb, a], axis=2)
    return out.astype(np.uint8)


def write_surface(path, surface):
    write_rgba(path, surface_to_rgba(surface))
