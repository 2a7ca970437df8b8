"""Tileable textures: periodic noise and wrap-around drawing."""
import cairo
import numpy as np

import vxpng


def periodic_noise(h, w, seed, scale, octaves=4, upsample=1):
    """Smooth noise that tiles: random spectrum shaped by 1/f, inverse FFT.
    With upsample > 1 the same pattern comes out at that many times the size
    (the spectrum is zero-padded), so an _HD texture matches its base."""
    rng = np.random.default_rng(seed)
    fy = np.fft.fftfreq(h)[:, None] * h
    fx = np.fft.fftfreq(w)[None, :] * w
    f = np.sqrt(fx * fx + fy * fy)
    amp = np.where(f > 0, 1.0 / np.maximum(f, 1e-6) ** 1.6, 0.0)
    amp *= np.exp(-(f / (scale * 2 ** octaves)) ** 2)
    spec = amp * np.exp(1j * rng.uniform(0, 2 * np.pi, (h, w)))
    if upsample > 1:
        big = np.zeros((h * upsample, w * upsample), dtype=complex)
        oy, ox = (h * upsample - h) // 2, (w * upsample - w) // 2
        big[oy:oy + h, ox:ox + w] = np.fft.fftshift(spec)
        spec = np.fft.ifftshift(big)
    x = np.real(np.fft.ifft2(spec))
    x -= x.min()
    return x / (x.max() + 1e-12)


def colourise(noise, stops):
    """Map 0..1 to colours by linear stops [(t, (r, g, b)), ...] (0..1 floats)."""
    ts = np.array([s[0] for s in stops])
    out = np.zeros(noise.shape + (3,))
    for ch in range(3):
        out[..., ch] = np.interp(noise, ts, [s[1][ch] for s in stops])
    return out


def wrapped(ctx, w, h, draw, wrap_y=True):
    """Call draw(ctx) at the 9 (or 3) offsets so shapes crossing an edge tile."""
    for dx in (-w, 0, w):
        for dy in ((-h, 0, h) if wrap_y else (0,)):
            ctx.save()
            ctx.translate(dx, dy)
            draw(ctx)
            ctx.restore()


def rgb_to_surface(rgb):
    """Float RGB array (h, w, 3) -> opaque cairo surface to draw over."""
    h, w = rgb.shape[:2]
    surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w, h)
    buf = np.frombuffer(surface.get_data(), dtype=np.uint8).reshape(h, surface.get_stride())
    px = buf[:, :w * 4].reshape(h, w, 4)
    c = np.clip(rgb * 255 + 0.5, 0, 255).astype(np.uint8)
    px[..., 0] = c[..., 2]
    px[..., 1] = c[..., 1]
    px[..., 2] = c[..., 0]
    px[..., 3] = 255
    surface.mark_dirty()
    return surface


def save(path, surface):
    vxpng.write_surface(path, surface)
