#!/usr/bin/python3
"""Contact sheet of stage pictures: plays each stage headless for 20
simulated seconds with the gas held (the autoplay harness), keeps the
picture at 5 s, prints the share of pure-black pixels of each, and lays
the pictures out on one sheet.

    tools/contact_sheet/stage_sheet.py [--build build] [--out stage-sheet.png]
        [--stages 1,3,4,...] [--size 1280x720] [--columns 4]
"""
import argparse
import json
import os
import subprocess
import sys
import tempfile

import cairo

THEMED = [1, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14, 16, 17, 18, 20, 21, 22, 23, 24]
FRAME = 300  # 5 s at 60 frames a second


def shoot(binary, stage, size, out_dir):
    shots = os.path.join(out_dir, "stage%02d" % stage)
    cmd = [binary, "--stage", str(stage), "--size", size, "--draw", "shots", "--stop-at", "20",
           "--shot-frames", str(FRAME), "--shots-dir", shots]
    run = subprocess.run(cmd, capture_output=True, text=True, check=False)
    picture = os.path.join(shots, "frame-%06d.png" % FRAME)
    if run.returncode != 0 or not os.path.exists(picture):
        sys.stderr.write("stage %d: autoplay failed (%d)\n%s" % (stage, run.returncode, run.stderr[-2000:]))
        return None, None
    summary = run.stdout.strip().splitlines()[-1] if run.stdout.strip() else "{}"
    return picture, json.loads(summary)


def black_share(surface):
    data = surface.get_data()
    stride, w, h = surface.get_stride(), surface.get_width(), surface.get_height()
    black = 0
    for y in range(0, h, 2):
        row = data[y * stride:y * stride + w * 4]
        for x in range(0, w * 4, 8):
            if row[x] == 0 and row[x + 1] == 0 and row[x + 2] == 0:
                black += 1
    return black / float(((h + 1) // 2) * ((w + 1) // 2))


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser()
    parser.add_argument("--build", default=os.path.join(here, "..", "..", "build"))
    parser.add_argument("--out", default="stage-sheet.png")
    parser.add_argument("--stages", default=",".join(map(str, THEMED)))
    parser.add_argument("--size", default="1280x720")
    parser.add_argument("--columns", type=int, default=4)
    parser.add_argument("--thumb", type=int, default=480, help="width of one picture on the sheet")
    args = parser.parse_args()
    binary = os.path.join(args.build, "bin", "veltrax-autoplay")
    stages = [int(s) for s in args.stages.split(",") if s]
    with tempfile.TemporaryDirectory() as tmp:
        pictures = []
        for stage in stages:
            picture, summary = shoot(binary, stage, args.size, tmp)
            if picture is None:
                continue
            surface = cairo.ImageSurface.create_from_png(picture)
            share = black_share(surface)
            print("stage %2d: %5.1f %% pure black, %s m" % (stage, share * 100, summary.get("distance", "?")))
            pictures.append((stage, surface))
        if not pictures:
            return 1
        w0, h0 = pictures[0][1].get_width(), pictures[0][1].get_height()
        tw = args.thumb
        th = int(round(h0 * tw / w0))
        cols = min(args.columns, len(pictures))
        rows = (len(pictures) + cols - 1) // cols
        sheet = cairo.ImageSurface(cairo.FORMAT_RGB24, cols * (tw + 8) + 8, rows * (th + 30) + 8)
        ctx = cairo.Context(sheet)
        ctx.set_source_rgb(0.14, 0.2, 0.29)
        ctx.paint()
        ctx.select_font_face("DejaVu Sans", cairo.FONT_SLANT_NORMAL, cairo.FONT_WEIGHT_BOLD)
        ctx.set_font_size(16)
        for i, (stage, surface) in enumerate(pictures):
            x = 8 + (i % cols) * (tw + 8)
            y = 8 + (i // cols) * (th + 30)
            ctx.save()
            ctx.translate(x, y + 22)
            ctx.scale(tw / w0, th / h0)
            ctx.set_source_surface(surface)
            ctx.get_source().set_filter(cairo.FILTER_GOOD)
            ctx.paint()
            ctx.restore()
            ctx.move_to(x, y + 16)
            ctx.set_source_rgb(1, 1, 1)
            ctx.show_text("stage %d" % stage)
        sheet.write_to_png(args.out)
        print("sheet: " + args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
