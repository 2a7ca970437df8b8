#!/usr/bin/env python3
"""The layering check on small trees: what it must report and what it must let
pass. Each case names a fixture under fixtures/, the exit status and the lines
its report must hold."""
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CHECK = os.path.join(HERE, "..", "..", "tools", "check-layers")

CASES = [
    ("down", 0, ["0 includes against the direction", "no folder circle"]),
    ("up", 1, ["src/world/Stage.cpp:1: includes src/menus/Tab.h (low -> high)"]),
    ("excepted", 0, ["0 includes against the direction, 1 listed exceptions"]),
    ("circle", 1, ["folder circle: src/menus -> src/world -> src/menus"]),
    ("root", 0, ["0 includes against the direction", "no folder circle"]),
    ("adlib", 1, ["Korvane.AdSdk/Sources/Ads.cpp:2: includes src/menus/Tab.h"]),
]


def main():
    failures = 0
    for name, status, expected in CASES:
        run = subprocess.run([sys.executable, CHECK, "--root", os.path.join(HERE, "fixtures", name)],
                             capture_output=True, text=True)
        missing = [line for line in expected if line not in run.stdout]
        if run.returncode != status or missing:
            failures += 1
            print(f"FAIL {name}: exit {run.returncode} (want {status}), missing {missing}\n{run.stdout}")
    print(f"{len(CASES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
