"""Tiny registry every generator uses: one decorated function per asset.

A generator script registers its assets and ends with `run()`. CMake calls
it three times: `--list` and `--deps` at configure time (the relative output
paths; the files besides its own source and lib/ it reads) and `--out
<Resources dir>` at build time (writes them).

A generator may draw with another one's drawings: `borrow` loads that script
without taking over its assets, and `drawing` finds any registered drawing
by its image name.
"""
import argparse
import importlib.util
import os
import sys

import cairo

import vxpng

_assets = []  # (outputs, writer)
_drawings = {}  # image name -> (w, h, fn(ctx, w, h)), borrowed ones included
_deps = []  # files read besides the script itself and lib/


def asset(*outputs):
    """Register a writer that produces the given relative paths itself."""
    def wrap(fn):
        _assets.append((list(outputs), fn))
        return fn
    return wrap


def _register_drawing(name, w, h, scale, draw):
    if scale == 1:
        _drawings[name] = (w, h, lambda ctx, w_, h_: draw(ctx))

    def write(out_dir):
        surface = cairo.ImageSurface(cairo.FORMAT_ARGB32, w * scale, h * scale)
        ctx = cairo.Context(surface)
        ctx.set_antialias(cairo.ANTIALIAS_BEST)
        ctx.scale(scale, scale)
        draw(ctx)
        vxpng.write_surface(os.path.join(out_dir, name + ".png"), surface)
    _assets.append(([name + ".png"], write))


def image(name, w, h, hd=False):
    """Register a cairo drawing of a w x h PNG named `name` (no extension).

    With hd=True the same drawing is also rendered at twice the size as
    `name`_HD, for sprites whose on-screen size the resolution factor keeps
    the same whichever variant is loaded."""
    def wrap(fn):
        _register_drawing(name, w, h, 1, lambda ctx: fn(ctx, w, h))
        if hd:
            _register_drawing(name + "_HD", w, h, 2, lambda ctx: fn(ctx, w, h))
        return fn
    return wrap


def frame(name, w, h):
    """Register the drawing of a sheet frame `name` (no extension), w x h,
    for the pictures that borrow it; the sheet's own writer packs it."""
    def wrap(fn):
        _drawings[name] = (w, h, fn)
        return fn
    return wrap


def images(names_sizes, hd=False):
    """Register one drawing function for a family: fn(ctx, w, h, key)."""
    def wrap(fn):
        for name, w, h, key in names_sizes:
            draw = lambda ctx, w=w, h=h, key=key: fn(ctx, w, h, key)
            _register_drawing(name, w, h, 1, draw)
            if hd:
                _register_drawing(name + "_HD", w, h, 2, draw)
        return fn
    return wrap


def borrow(script):
    """Loads gen/<script>.py for its drawings; its assets stay its own."""
    path = os.path.join(os.path.dirname(os.path.abspath(sys.argv[0])), script + ".py")
    kept = len(_assets)
    spec = importlib.util.spec_from_file_location("vxgen_borrowed_" + script, path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    del _assets[kept:]
    depends_on(path)
    return module


def depends_on(path):
    """A file the generator reads: its step runs again when it changes."""
    path = os.path.abspath(path)
    if path not in _deps:
        _deps.append(path)


def drawing(name):
    """(w, h, fn(ctx, w, h)) of the image registered under `name`."""
    if name not in _drawings:
        raise SystemExit("no generator here draws " + name)
    return _drawings[name]


def outputs():
    return [o for outs, _ in _assets for o in outs]


def run():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--deps", action="store_true")
    parser.add_argument("--out")
    args = parser.parse_args()
    if args.list:
        sys.stdout.write(";".join(outputs()))
        return
    if args.deps:
        sys.stdout.write(";".join(_deps))
        return
    if not args.out:
        parser.error("--out is required")
    for outs, writer in _assets:
        for o in outs:
            os.makedirs(os.path.dirname(os.path.join(args.out, o)), exist_ok=True)
        writer(args.out)
        for o in outs:
            if not os.path.exists(os.path.join(args.out, o)):
                raise SystemExit("generator did not write " + o)
