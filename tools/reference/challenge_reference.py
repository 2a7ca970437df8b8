#!/usr/bin/python3
"""Reference values of the daily challenge's stage, computed apart from the game.

The block order (the shuffle of a fixed list of block names by the day's
seed) and the seeded ground of every slot, in float32 step by step with the
double-precision terms in Python floats, exactly as the stage writes them:
terms summed left to right, products left to right, no fused multiply-add.
It reuses the float32 helpers and the game's random sequence of
stage_reference.py.

Run:  /usr/bin/python3 tools/reference/challenge_reference.py > tools/reference/challenge_reference.txt
Line formats:
  shuffle <seed> <names in order, comma-separated>
  ground <slot> <seed> <x bits> <expected bits>
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from stage_reference import F, c01, clamp, cos, sin, game_random, shape_values  # noqa: E402

BLOCK_NAMES = ["hill1", "jumper12", "ramp_a", "tunnel2", "loop_exit", "bridge", "jumper12b",
               "pit3", "entry_hall", "steps", "gap9", "tower"]
SHUFFLE_SEEDS = [0, 1, 15, 100, 845, 678, 123456]
GROUND_SEEDS = [100, 845]
XS = [-50.0, -1.0, 0.0, 0.5, 10.0, 137.25, 650.0, 1538.5, 2990.0, 4500.0, 10000.0]


def bits(v):
    return F(v).view("uint32").item()


def shuffled(seed):
    kept = [n for n in BLOCK_NAMES if n != "jumper12" and "exit" not in n and "entry" not in n]
    draws = game_random(seed, max(len(kept) - 1, 0))
    for i in range(1, len(kept)):
        j = draws[i - 1] % (i + 1)
        kept[i], kept[j] = kept[j], kept[i]
    return kept


def hills(X):
    def A(k):
        return c01(F(k) * X)
    xd = float(X)
    head = math.cos(math.sin(0.1 * xd) + 0.3 * xd)
    s = F(head + float(F(0.1) * A(0.0015) * cos(sin(F(0.28) * X) + X)) + float(F(2) * cos(X / F(10))))
    s = s + F(1.4) * A(0.0007) * cos(sin(F(0.15) * X) + F(0.2) * X)
    s = s + F(1.5) * A(0.0025) * cos(sin(F(0.19) * X) + F(0.12) * X)
    s = s + (F(6) * A(0.00065) * sin(cos(X / F(29.14)) + X / F(28)) - F(1))
    return (clamp(X / F(3000), 0, 1.5) + F(0.5)) * s - F(1)


def ground(slot, seed, x):
    x = F(x)
    p = shape_values(seed)
    if slot == 3:
        X = F(1.5) * p[0] * x + F(10)

        def A(k):
            return c01(F(k) * X)
        h = (F(2) * p[0] * cos(X / F(10)) + F(0.2) * A(0.0015) * cos(sin(p[1] * X) + X)
             + F(2) * A(0.00075) * cos(sin(F(0.25) * X) + p[2] * X)
             + p[5] * A(0.00275) * cos(sin(p[4] * X) + p[3] * X)
             + F(4) * A(0.00075) * sin(cos(X / p[6]) + X / F(30)) - F(1))
        return (clamp(X / F(2000), 0, 1.5) + F(0.5)) * h
    if slot == 6:
        X = F(1.3) * p[0] * x + F(10)

        def A(k):
            return c01(F(k) * X)
        xd = float(X)
        wide = float(p[5]) * float(A(0.00075)) * math.cos(math.sin((float(p[3]) + 0.02) * xd) + float(p[2]) * xd)
        lead = F(2) * p[0] * cos(X / F(10)) + F(0.2) * A(0.0015) * cos(sin(p[1] * X) + X)
        h = F(float(lead) + wide + float(p[5] * A(0.00275) * cos(sin(p[4] * X) + p[3] * X))
              + float(F(4) * A(0.00075) * sin(cos(X / p[6]) + X / F(25))) - 1.0)
        return (clamp(X / F(2000), 0, 1.5) + F(0.5)) * h
    r = game_random(seed, 1)[0] % 5000 + 1
    shift = F(1.8) * F(r) / F(5000)
    return hills(x + shift)


def main(out):
    for seed in SHUFFLE_SEEDS:
        out.write("shuffle %d %s\n" % (seed, ",".join(shuffled(seed))))
    for slot in range(7):
        for seed in GROUND_SEEDS:
            for x in XS:
                out.write("ground %d %d %08x %08x\n" % (slot, seed, bits(x), bits(ground(slot, seed, x))))


if __name__ == "__main__":
    main(sys.stdout)
