#!/usr/bin/env python3
"""Writes the stage files of the eight block-built stages: their block files,
the scene files the blocks reference and the background files.

    python3 tools/stage_data/generate.py [--out Resources/stage_data]

Standard library only and deterministic: the same program writes the same
bytes, and a test regenerates the files and compares them with the ones in
Resources/stage_data/."""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # the tests run it from the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import backgrounds  # noqa: E402
import scenes  # noqa: E402
import stages  # noqa: E402
from writer import block_file, dump  # noqa: E402


def all_files():
    files = {}
    for stage_id, (blocks, roof_joins) in stages.ALL.items():
        files["%s.json" % stage_id] = dump(block_file(blocks, roof_joins))
    for name, scene in scenes.ALL.items():
        files["%s_objects.json" % name] = dump(scene)
    for name, layers in backgrounds.ALL.items():
        files["%s_background.json" % name] = dump({"parallax_layers": layers})
    return files


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "..", "Resources", "stage_data"))
    parser.add_argument("--list", action="store_true", help="print the file names only")
    args = parser.parse_args()
    files = all_files()
    if args.list:
        print("\n".join(sorted(files)))
        return
    os.makedirs(args.out, exist_ok=True)
    for name, text in sorted(files.items()):
        with open(os.path.join(args.out, name), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


if __name__ == "__main__":
    main()
