#!/usr/bin/python3
"""Reference values of the stage formulas, computed apart from the game code.

Every value is evaluated step by step in IEEE single precision (numpy
float32), with the few double-precision steps done in Python floats, exactly
as the formulas are written: terms summed left to right, products taken left
to right, no fused multiply-add. Float sine and cosine come from the C
library's single-precision functions (sinf/cosf), the same ones the game
calls, so the table matches bit for bit on the build machines.

Run:  /usr/bin/python3 tools/reference/stage_reference.py > tools/reference/stage_reference.txt
Line format (values as float32 bit patterns in hex where they are floats):
  <name> <stage> <x bits> <n> <expected bits or int>
"""
import ctypes
import math
import sys

import numpy as np

F = np.float32
_libm = ctypes.CDLL("libm.so.6")
_libm.sinf.restype = ctypes.c_float
_libm.sinf.argtypes = [ctypes.c_float]
_libm.cosf.restype = ctypes.c_float
_libm.cosf.argtypes = [ctypes.c_float]


def f32(v):
    """Checks that a step stayed in single precision."""
    assert isinstance(v, np.float32), type(v)
    return v


def sin(v):
    return F(_libm.sinf(float(f32(v))))


def cos(v):
    return F(_libm.cosf(float(f32(v))))


def clamp(v, lo, hi):
    v, lo, hi = f32(v), F(lo), F(hi)
    if v > hi:
        return hi
    return v if lo < v else lo


def c01(v):
    return clamp(v, 0, 1)


def to_double(v):
    return float(f32(v))


def flat(h, angle):
    base = sin(angle) * F(0.5) + F(0.5)
    p = c01(F(math.pow(to_double(base), 8.0)))
    return h + (F(0.05) * h - h) * p


# ---------------------------------------------------------------- formula stages

def countryside(x):
    X = F(1.5) * x + F(10)
    s = sin(F(0.25) * X)
    h = (F(2) * cos(X / F(10))
         + F(0.2) * cos(s + X) * c01(F(0.0015) * X)
         + F(2) * cos(F(0.17) * X + s) * c01(F(0.00075) * X)
         + F(2) * cos(sin(F(0.15) * X) + F(0.0952) * X) * c01(F(0.00275) * X)
         + F(4) * sin(cos(X / F(32.14)) + X / F(30)) * c01(F(0.00075) * X)
         - F(1))
    return h * (clamp(X / F(2000), 0, 1.5) + F(0.5))


def desert(x):
    X = F(1.5) * x + F(10)
    h = (F(0.35) * cos(sin(X / F(6.56)) + X / F(3))
         + F(0.3) * cos(sin(F(0.175) * X) + X) * c01(F(0.0015) * X)
         + F(2.5) * cos(sin(F(0.0515) * X) + F(0.11) * X) * c01(F(0.00075) * X)
         + F(3.5) * sin(cos(F(0.0151) * X) + F(0.132) * X) * c01(F(0.00275) * X)
         + F(2.5) * sin(cos(X / F(64.14)) + X / F(30)) * c01(F(0.00175) * X)
         - F(1))
    return h * (clamp(X / F(2000), 0, 1.5) + F(0.5))


def arctic(x):
    X = F(1.5) * x + F(10)
    if X > F(2190):
        X = (X - F(2190)) * F(0.875) + F(2190)
    h = (F(2) * cos(X / F(10))
         + F(0.1) * cos(sin(F(0.3215) * X) + X) * c01(F(0.0015) * X)
         + F(1.5) * cos(sin(F(0.165) * X) + F(0.18) * X) * c01(F(0.00145) * X)
         + F(1.75) * cos(sin(F(0.115) * X) + F(0.0952) * X) * c01(F(0.00275) * X)
         + F(4) * sin(cos(X / F(32.14)) + X / F(11)) * c01(F(0.00145) * X))
    return h * (clamp(X / F(1600), 0, 2.5) + F(0.5))


def forest(x):
    X = F(1.5) * x + F(10)
    s = sin(F(0.215) * X)
    h = (F(2) * cos(X / F(10))
         + F(0.2) * sin(s + X) * c01(F(0.0015) * X)
         + F(0.25) * cos(sin(F(0.515) * X) + F(0.25) * X) * c01(F(0.0015) * X)
         + F(2) * cos(sin(F(0.1515) * X) + F(0.16) * X + F(2.411)) * c01(F(0.00075) * X)
         + F(2) * cos(F(0.0952) * X + s + F(5.6)) * c01(F(0.00275) * X)
         + F(4) * sin(cos(X / F(31.14)) + F(0.03125) * X) * c01(F(0.00075) * X)
         - F(1))
    return h * (clamp(X / F(2000), 0, 1.5) + F(0.5))


def cave(x):
    X = F(1.5) * x + F(10)
    h = (cos(sin(X / F(17)) + X / F(7.21)) * (sin(X / F(185)) + F(1.5))
         + F(0.2) * cos(sin(F(0.1265) * X) + X) * sin(X / F(200)) * c01(x / F(100))
         + F(2) * cos(sin(X / F(25.521)) + X / F(7.651)) * c01(x / F(900))
         + F(2) * cos(sin(X / F(15.412)) + X / F(11.518)) * c01(x / F(1900))
         + F(5) * sin(cos(X / F(42.14)) + X / F(35)) * c01(x / F(2500))
         - F(1))
    h = flat(h, x / F(95))
    return h * (clamp(X / F(1200), 0, 2.5) + F(0.75))


def cave_ceiling(x, k):
    w = F(math.pow(to_double(clamp(F(abs(x)) / F(50), 0, 1)), 0.15))
    S = (F(0.25) * (cos(sin(F(0.421) * x) + F(0.0952) * x) + F(1))
         + F(0.175) * (cos(x / F(12.21)) + F(1))
         + (cos(sin(F(0.751) * x) + F(0.127) * x) + F(1)) * (F(1) - clamp(x / F(1700), 0, 0.75))
         + (cos(sin(F(0.21) * x) + F(0.1952) * x) + F(1)) * (F(1) - clamp(x / F(1900), 0, 0.85))
         + F(0.75) * (sin(cos(x / F(19.14)) + x / F(25)) + F(1)) * (F(1) - clamp(x / F(1000), 0, 1))
         + k)
    return (S - F(50)) * w + F(50)


def slow_b(x):
    return F(to_double(x + F(3)) * 2.5)


def highway(x):
    A = (x + F(3)) * F(6.7)
    B = slow_b(x)
    c = F(3.14159)
    u = A / F(57) + c
    h = (F(1.25) * sin((A / F(67) + c) * F(0.25)) * c01(B / F(1500))
         + F(1.35) * cos((A / F(86) + c) * F(0.25)) * c01(B / F(1400))
         + F(2.6) * cos(u / F(7)) * c01(B / F(1200))
         + F(1.6) * cos((A / F(78) + c) / F(3)) * c01(B / F(600))
         + F(1.6) * cos(u * F(0.5)) * c01(B / F(300))
         + F(0.5) * cos((A / F(80) + c) * F(4))
         + F(1.6) * cos(A / F(73) + c))
    h = flat(h, B / F(225))
    return h * (clamp(B / F(1350), 0, 2.25) + F(1.35))


def alien(x):
    A = (x + F(3)) * F(22.7)
    B = slow_b(x)
    c = F(3.14159)
    r300, r600, r1200 = c01(B / F(300)), c01(B / F(600)), c01(B / F(1200))
    r1400, r1500 = c01(B / F(1400)), c01(B / F(1500))
    u = A / F(57) + c
    S1 = (F(1.25) * sin((A / F(67) + c) / F(3.971)) * r1500
          + F(1.35) * cos((A / F(86) + c) / F(4.791)) * r1400
          + F(2.6) * cos(u / F(4.721)) * r1200
          + F(1.6) * cos((A / F(78) + c) / F(2.895)) * r600
          + F(1.6) * cos(u / F(2.126)) * r300
          + F(0.5) * cos((A / F(80) + c) * F(0.45))
          + F(1.6) * cos((A / F(73) + c) * F(0.81)))
    S2 = (F(1.25) * sin((A / F(96.7) + c) / F(3.971)) * r1500
          + F(1.35) * cos((A / F(84.35) + c) / F(4.791)) * r1400
          + F(2.6) * cos((A / F(77.7) + c) / F(5.721)) * r1200
          + F(1.6) * cos((A / F(84.2) + c) / F(1.895)) * r600
          + F(1.6) * cos((A / F(87) + c) / F(3.126)) * r300
          + F(0.5) * cos((A / F(95.1) + c) * F(0.35))
          + F(1.6) * cos((A / F(33) + c) * F(0.51)))
    m = sin(B / F(100)) * F(0.5) + F(0.5)
    h = m * (S2 - S1) + S1
    return h * (clamp(B / F(2050), 0, 2.25) + F(0.95))


def moon(x):
    X = F(1.5) * x + F(10)
    h = (F(2) * cos(F(0.125) * X)
         + F(0.2) * cos(sin(F(0.25) * X + F(1)) + X) * c01(F(0.0015) * X)
         + F(2) * cos(sin(F(0.45) * X) + F(0.14) * X) * clamp(F(0.00075) * X, 0, 2)
         + F(2) * cos(sin(F(0.095) * X) + F(0.0752) * X) * c01(F(0.00275) * X)
         + F(4) * sin(cos(X / F(21.14)) + X / F(30)) * clamp(F(0.00275) * X, 0, 2)
         - F(1))
    return h * (clamp(X / F(1500), 0, 1.5) + F(0.5))


def mudpool(x):
    X = F(1.5) * x + F(10)
    s = sin(F(0.25) * X)
    h = (F(2) * cos(X / F(10))
         + F(0.2) * cos(s + X) * c01(F(0.0013) * X)
         + F(2) * cos(F(0.17) * X + s) * c01(F(0.00035) * X)
         + F(2) * cos(sin(F(0.15) * X) + F(0.0952) * X) * c01(F(0.00125) * X)
         + F(4) * sin(cos(X / F(32.14)) + X / F(30)) * c01(F(0.0007) * X)
         - F(1))
    return h * (clamp(X / F(2000), 0, 1.5) + F(0.5))


def mars(x):
    X = F(1.75) * x + F(10)
    h = (cos(sin(X / F(67)) + X / F(9.21)) * (sin(X / F(185)) + F(1.95))
         + F(0.2) * cos(sin(F(0.1265) * X) + X) * sin(X / F(200)) * c01(x / F(100))
         + F(1.8) * cos(sin(X / F(33.521)) + X / F(8.651)) * c01(x / F(900))
         + F(2.2) * cos(sin(X / F(22.412)) + X / F(13.518)) * c01(x / F(1900))
         + F(5) * sin(cos(X / F(64.14)) + X / F(42.5)) * c01(x / F(2500))
         - F(1))
    h = flat(h, x / F(65))
    return h * (clamp(X / F(1200), 0, 2.5) + F(0.75))


def mars_ceiling(x):
    lift = F(50) * F(math.sin(to_double(x / F(100))))
    return cave_ceiling(x, F(3) + clamp(lift, 0, 50))


def arctic_cave(x):
    c = cos(F(0.016) * x)
    k = clamp(x / F(1000), 0.5, 2)
    ice = F(abs(math.sin(to_double(F(10) * c) + to_double(F(0.2) * x)) * to_double(k)))
    X = F(1.5) * x + F(10)
    if X > F(1569):
        X = (X - F(1569)) * F(0.875) + F(1569)
    h = (cos(sin(X / F(17)) + X / F(7.21)) * (sin(X / F(185)) + F(1.5))
         + F(0.25) * cos(sin(F(0.1565) * X) + X) * sin(X / F(200)) * c01(x / F(100))
         + F(2) * cos(sin(X / F(28.521)) + X / F(8.651)) * c01(x / F(900))
         + F(2) * cos(sin(X / F(14.412)) + X / F(13.518)) * c01(x / F(1900))
         + F(5) * sin(cos(X / F(62.14)) + X / F(37)) * c01(x / F(2500))
         - F(1)
         + ice)
    h = flat(h, x / F(95))
    return h * (clamp(X / F(1200), 0, 2.5) + F(0.75))


def mountain(x):
    X = F(1.5) * x + F(10)
    g = clamp(X / F(4000), 0, 1.8)
    h = (F(2) * cos(sin(F(1.215) * X) + F(0.1952) * X + F(5.6)) * c01(F(0.00275) * X)
         + F(2) * cos(sin(F(0.3515) * X) + F(0.16) * X + F(2.411)) * c01(F(0.00075) * X)
         + F(0.25) * cos(sin(F(0.215) * X) + F(0.655) * X) * c01(F(0.0015) * X)
         + F(0.2) * sin(sin(F(0.415) * X) + X) * c01(F(0.0015) * X)
         + F(2) * cos(X / F(6.41))
         + X / F(3))
    return h * (g + F(0.2))


def volcano(x):
    X = F(1.5) * x + F(10)
    g = clamp(X / F(4000), 0, 1.8)
    h = (F(2) * cos(sin(F(1.215) * X) + F(0.2052) * X + F(5.6)) * clamp(F(0.00275) * X, 0, 0.1)
         + F(2) * cos(sin(F(0.3515) * X) + F(0.3) * X + F(2.411)) * c01(F(0.00075) * X)
         + F(0.25) * cos(sin(F(0.215) * X) + F(0.855) * X) * c01(F(0.0015) * X)
         + F(0.2) * sin(sin(F(0.415) * X) + X) * c01(F(0.0015) * X)
         + F(2) * cos(X / F(6.41))
         + X / F(6))
    return h * (g + F(0.2))


def beach(x):
    X = F(1.3) * x + F(10)
    t = c01(F(0.001) * X)
    h = (F(0.35) * cos(sin(X / F(7.56)) + F(0.25) * X)
         + cos(sin(F(0.095) * X) + X) * F(0.7) * F(0.3) * c01(F(0.0015) * X)
         + cos(sin(F(0.0315) * X) + F(0.11) * X) * F(0.3) * F(2.5) * c01(F(0.00075) * X)
         + F(3.5) * sin(cos(F(0.0101) * X) + F(0.102) * X) * c01(F(0.00275) * X)
         + F(2.5) * sin(cos(X / F(84.14)) + X / F(50)) * c01(F(0.00175) * X)
         - F(1)
         + sin(X / F(100)) * F(10) * F(2.5) * t
         + (X / F(15)) * t)
    return h * (clamp(X / F(2000), 0, 1.5) + F(0.5))


def gap_g1(i):
    return (sin(i / F(12.76214)) + F(2)) * F(70)


def gap_g2(i):
    return (sin(i / F(5.76214)) + F(2)) * F(110)


def beach_pit(i):
    return F((0.5 * to_double(sin(i / F(10))) + 1.5) * 70.0)


# ---------------------------------------------------------------- themed stages

def sq_double(v):
    d = to_double(v)
    return F(d * d)


def rollercoaster(x):
    C = max(x - F(1000), F(0))
    return (clamp(F(0.04) * x, 0, 30) * sq_double(c01(sin(F(0.08) * x)))
            + clamp(F(0.08) * x, 0, 30) * sq_double(sin(F(0.03) * x))
            + F(0.1) * C * sin(F(0.01) * C)
            + x / F(10))


def loop_gap(i):
    return F(70) * (sin(i / F(7.76214)) + F(2))


def night(x):
    u = x + F(3)
    a = F(to_double(u) * 2.5)
    b = F(6.7) * u
    p = F(3.14159)
    S = (cos(F(4) * (b / F(60) + p))
         + F(2.6) * cos(b / F(53) + p)
         + F(2.2) * c01(a / F(300)) * cos(F(0.5) * (b / F(37) + p))
         + F(2.8) * c01(a / F(600)) * cos((b / F(98) + p) / F(3))
         + F(2.6) * c01(a / F(1200)) * cos((b / F(87) + p) / F(7))
         + F(2.35) * c01(a / F(1400)) * cos(F(0.25) * (b / F(56) + p))
         + F(3.25) * c01(a / F(2000)) * sin(F(0.25) * (b / F(27) + p))
         + F(6.25) * clamp((u - F(2000)) / F(2000), 0, 2) * sin(F(0.25) * (b / F(110) + p))
         + F(4.25) * clamp((u - F(1500)) / F(1500), 0, 4) * sin(F(0.25) * (b / F(73) + p))
         + F(5.25) * clamp((u - F(4000)) / F(1000), 0, 4) * sin(F(0.25) * (b / F(62) + p)))
    base = F(0.5) * sin(a / F(225)) + F(0.5)
    m = c01(F(math.pow(to_double(base), 8.0)))
    V = S + F(0.5) * m * S
    # 0.4 is a double factor: the product chain and the sum with b/90 are double.
    relief = 0.4 * to_double(c01(a / F(500))) * to_double(clamp(a / F(1350), 0, 2.25) + F(1.35)) * to_double(V)
    return F(relief + to_double(b / F(90)))


def christmas(x):
    T1 = (clamp((x - F(1000)) * F(0.0073), 0, 5) * cos(x / F(37) + F(1.13))
          + clamp((x - F(1500)) * F(0.0081), 0, 5.5) * cos(sin(F(0.023) * x) + x / F(43)))
    term = to_double(clamp(F(0.0051) * x, 0, 3)) * math.cos(
        math.sin(0.21 * to_double(x)) + to_double(x / F(29) + F(0.53)))
    T2 = F(to_double(T1) + term)
    T3 = T2 + clamp(F(0.0063) * x, 0, 3.5) * cos(x / F(31) + F(0.91))
    T4 = (F(1.5) * cos(sin(x / F(5)) + x / F(13)) + F(1.2) * cos(x / F(11))
          + clamp((x - F(1500)) / F(1000), 1, 2) * T3)
    r1 = F(0.01 * to_double(x))
    r2 = F(0.005 * to_double(x))
    T5 = T4 + clamp(r1, 0, 2) * cos(sin(x / F(3)) + x / F(17)) + clamp(r2, 0, 2.5) * cos(x / F(23))
    return F(0.2) * cos(sin(F(0.25) * x) + x) + (clamp(x / F(2000), 0, 0.6) + F(0.4)) * T5


def christmas_tree_gap(x):
    return F(8.0 * (to_double(cos(x / F(20) + F(1))) + 1.1))


def base_tree_gap(x, group):
    t = clamp(F(group) / F(15), 0, 1)
    g = (F(0.6) * cos(F(1.7521) * x) + (F(1) - t) + F(1.75) + F(0.6) * sin(F(2.157) * x)
         + F(0.75) * cos(F(0.56) * x))
    return max(g, F(1))


def junkyard(x):
    X = F(1.3) * x + F(10)
    A = (F(2) * cos(X / F(10))
         + F(0.2) * c01(F(0.0015) * X) * cos(sin(F(0.25) * X) + X)
         + F(2) * c01(F(0.00075) * X) * cos(sin(F(0.15) * X) + F(0.2) * X)
         + F(2) * c01(F(0.00275) * X) * cos(sin(F(0.19) * X) + F(0.12) * X)
         + F(4) * c01(F(0.00075) * X) * sin(cos(X / F(28.14)) + X / F(25))
         - F(1))
    return (clamp(X / F(2000), 0, 1.5) + F(0.5)) * A


def c_mod(a, b):
    """Remainder of signed integers (sign of the dividend)."""
    r = abs(a) % abs(b)
    return -r if a < 0 else r


def c_div(a, b):
    q = abs(a) // abs(b)
    return q if (a < 0) == (b < 0) else -q


def trunc_int(v):
    return int(math.trunc(float(v)))


def building_step(n):
    t = trunc_int(1000.0 * math.sin(float(n)))
    return abs(5 * c_mod(t, 3))


def rooftops_size(n):
    return 40 if n == 0 else 15 + building_step(n)


def tall_construction(n):
    return c_mod(n, 13) in (2, 3, 5, 7, 8, 10)


def construction_size(n):
    if n == 0:
        return 40
    v = 10 + building_step(n)
    return v if tall_construction(n) else 2 * c_mod(v, 10)


def building_height(n, amps):
    dn = float(n)
    base = F(0.6 * (dn - 100.0)) if n > 105 else F(-30.0 * abs(math.sin(0.03 * dn)))
    args = [3.1 * dn, 4.8 * dn, 2.1 * dn + 2.0, 1.3 * dn + 1.0, 1.1 * dn + 1.0]
    s = F(amps[0] * math.sin(args[0]))
    for amp, arg in zip(amps[1:], args[1:]):
        s = F(to_double(s) + amp * math.sin(arg))
    return trunc_int(base + F(350) + s * F(n) / F(100))


ROOF_AMPS = [1.8, 2.0, 2.0, 1.2, 1.6]
CONSTRUCTION_AMPS = [1.6, 2.2, 1.8, 1.4, 1.4]


def rooftops_gap(n):
    gap = rooftops_size(n - 1)
    if c_mod(n, 12) in (0, 4, 6, 9):
        gap += trunc_int(F(n) / F(45) * F(5) + F(5))
    return gap


def construction_gap(n):
    r = c_mod(n, 17)
    scaled = F(n) / F(55) * F(5) + F(20)
    g = trunc_int(scaled)
    e = 0
    if n < 33:
        e = g if r in (0, 2, 4, 7, 8, 11, 14, 16) else 0
    elif n < 104:
        e = 2 * g if r == 16 else (g if r in (0, 2, 4, 5, 7, 8, 11, 13, 14) else 0)
    elif n < 208:
        e = 2 * g if r in (4, 16) else (g if r in (0, 1, 3, 6, 8, 11, 13, 14) else 0)
    else:
        g2 = trunc_int(min(F(40), scaled))
        e = {3: 2 * g2, 8: 3 * g2}.get(r, g2 if r in (0, 1, 2, 5, 6, 11, 12, 14) else 0)
    return construction_size(n - 1) + e


def floor_height(x, rate):
    v = F(300) + F(0.003) * x
    if x > F(2000):
        v = v + F(rate) * (x - F(2000))
    return v


# ---------------------------------------------------------------- block-built stages

def growth(xs, length):
    return clamp(xs / F(length), 0, 1.5)


def nuclear_hills(x):
    xs = x + F(10)
    A = (F(2) * cos(xs / F(10))
         + F(0.2) * c01(F(0.0015) * xs) * cos(sin(F(0.25) * xs) + xs)
         + F(1.3) * c01(F(0.00075) * xs) * cos(sin(F(0.15) * xs) + F(0.2) * xs)
         + F(1.3) * c01(F(0.00275) * xs) * cos(sin(F(0.19) * xs) + F(0.12) * xs)
         + F(2) * c01(F(0.00075) * xs) * sin(cos(xs / F(28.14)) + xs / F(25))
         - F(1))
    return (growth(xs, 2000) + F(0.5)) * A - F(1)


def bootcamp_hills(x):
    xs = x + F(10)
    xd = to_double(xs)
    head = F(2) * cos(xs / F(10)) + F(0.1) * c01(F(0.0015) * xs) * cos(sin(F(0.28) * xs) + xs)
    D = math.cos(math.sin(0.1 * xd) + 0.3 * xd)
    A = (F(to_double(head) + D)
         + F(1.4) * c01(F(0.0007) * xs) * cos(sin(F(0.15) * xs) + F(0.2) * xs)
         + F(1.5) * c01(F(0.0025) * xs) * cos(sin(F(0.19) * xs) + F(0.12) * xs)
         + F(6) * c01(F(0.00065) * xs) * sin(cos(xs / F(29.14)) + xs / F(28))
         - F(1))
    return (growth(xs, 3000) + F(0.5)) * A - F(1)


def ragnarok_core(xs):
    xd = to_double(xs)
    head = F(2) * cos(xs / F(10)) + F(0.08) * c01(F(0.0025) * xs) * cos(sin(F(0.23) * xs) + xs)
    D = math.cos(math.sin(0.1 * xd) + 0.25 * xd)
    rest = (F(to_double(head) + D)
            + F(1.3) * c01(F(0.0017) * xs) * cos(F(0.22) * xs + sin(F(0.19) * xs))
            + F(1.5) * c01(F(0.0025) * xs) * cos(F(0.12) * xs + sin(F(0.19) * xs)))
    big = 6.4 * to_double(c01(F(0.00045) * xs)) * to_double(sin(cos(xs / F(22.14)) + xs / F(23)))
    A = F(big - 1.0 + to_double(rest))
    return (growth(xs, 2000) + F(0.35)) * A - F(1)


def factory_hills(x):
    xs = x + F(10)
    A = (F(2) * cos(xs / F(9))
         + F(0.21) * c01(F(0.0013) * xs) * cos(sin(F(0.15) * xs) + xs)
         + F(1.3) * c01(F(0.00255) * xs) * cos(sin(F(0.21) * xs) + F(0.14) * xs)
         + F(2) * c01(F(0.00065) * xs) * sin(cos(xs / F(25.14)) + xs / F(22))
         - F(1))
    return (growth(xs, 2000) + F(0.64)) * A - F(1)


def trick_hills(x):
    xs = F(1.5) * x + F(10)
    a = clamp(xs / F(5000), 0, 0.55) + F(0.01)
    c = c01(F(0.0015) * xs)

    def limit(v):
        return clamp(v, -1.5, 1.5)

    B = (F(2) * cos(xs / F(6.41))
         + F(0.2) * c * sin(sin(F(0.415) * xs) + xs)
         + F(0.35) * c * cos(sin(F(0.215) * xs) + F(0.655) * xs)
         + limit(F(1.3) * c01(F(0.00075) * xs) * cos(sin(F(0.3515) * xs) + F(0.16) * xs + F(2.411)))
         + limit(F(1.3) * c01(F(0.00275) * xs) * cos(sin(F(1.215) * xs) + F(0.1952) * xs + F(5.6))))
    return a * B


def jungle_hills(x):
    xs = x + F(444.09882)
    r = sin(F(0.25) * xs)
    A = (F(2) * cos(xs / F(10))
         + F(0.2) * c01(F(0.0015) * xs) * cos(r + xs)
         + F(2) * c01(F(0.00075) * xs) * cos(F(0.17) * xs + r)
         + F(2) * c01(F(0.00275) * xs) * cos(sin(F(0.15) * xs) + F(0.0952) * xs)
         + F(4) * c01(F(0.00075) * xs) * sin(cos(xs / F(32.14)) + xs / F(30))
         - F(1))
    return (growth(xs, 2000) + F(0.5)) * A


def rainbow(x):
    f = c01(F(0.001) * x + F(0.3))
    return f * (F(2) * sin(F(0.15) * x) * (F(1) + c01(F(0.001) * x)) + F(0.05) * x)


def eased_zoom(start, down, up, ceiling, wide, steps, dt=F(1.0 / 60.0)):
    """The returned values of `steps` calls, flag fixed."""
    zoom, out = F(start), []
    for _ in range(steps):
        if wide:
            if zoom > F(0.4):
                zoom = zoom - dt * F(down)
                out.append(zoom)
            else:
                out.append(F(0.4))
        else:
            if zoom < F(ceiling):
                zoom = zoom + dt * F(up)
                out.append(zoom)
            else:
                out.append(F(ceiling))
    return out


def neon_zoom(start, lo, hi, wide, steps, dt=F(1.0 / 60.0)):
    zoom, out = F(start), []
    for _ in range(steps):
        if wide:
            if zoom > F(lo):
                zoom = zoom - F(0.3) * dt
                out.append(zoom)
            else:
                out.append(F(lo))
        else:
            if zoom < F(hi):
                zoom = zoom + F(0.2) * dt
                out.append(zoom)
            else:
                out.append(F(hi))
    return out


# ---------------------------------------------------------------- special stages

def section_kind(n):
    r = c_mod(n, 14)
    if r in (0, 4, 7, 10, 12):
        return 0
    if r in (1, 3, 6, 8, 11):
        return 2
    return 1


def haunted_length(n):
    k = section_kind(n)
    if k == 0:
        return F(7)
    if k == 1:
        return F(20) if c_mod(n, 5) > 0 else F(10)
    return F(5) * F(6 + c_mod(n, 3))


def haunted_special(x, n):
    if section_kind(n) != 2:
        return F(0)
    L = haunted_length(n)
    f = F(1) + F(0.01) * F(7 * c_mod(n, 4) - 13)
    return F(-30) * sin(F(3.1415) * x / L * f)


def northpole_length(n):
    k = section_kind(n)
    if k == 0:
        return F(17)
    if k == 1:
        return F(10) if c_mod(n, 4) == 0 else F(20)
    return F(76) + F(24) * F(c_mod(n, 3))


def northpole_gap(n):
    if section_kind(n - 1) == 2:
        return northpole_length(n - 1) + F(45)
    return F(90)


def neon_length(n):
    if c_mod(n, 2) == 0:
        return F(10) * F(3 + c_mod(n, 3))
    return F(1) if n < 0 else F(30)


def neon_special(x, n, vehicle):
    o = c_mod(vehicle + 1 + n, 7) * 3 - 6
    u = x / neon_length(n)
    dip = 15.0 * (math.sin(6.283 * to_double(u) + 1.5707963267948966) - 1.0)
    h = F(dip + to_double(u * F(o)))
    if n > 10:
        h = F(math.trunc(float(h)))
    return h


def haunted(x):
    w = F(abs(sin(x / F(400))))
    xs = F(1.3) * x + F(10)
    A = (F(2) * cos(xs / F(10))
         + F(0.15) * c01(F(0.0012) * xs) * cos(sin(F(0.24) * xs) + xs)
         + F(2) * c01(F(0.0008) * xs) * cos(sin(F(0.15) * xs) + F(0.21) * xs)
         + F(2) * c01(F(0.00245) * xs) * cos(sin(F(0.19) * xs) + F(0.11) * xs)
         + F(4) * clamp(F(0.00059) * xs, 0, 1.2) * sin(cos(xs / F(28.14)) + xs / F(26))
         - F(1))
    return (F(1.5) * (cos(xs / F(9)) * sin(F(0.25) * xs) + cos(F(0.25) * xs)) * w
            + (clamp(xs / F(2000), 0, 1.5) + F(0.4)) * A
            + F(60) * sin(xs / F(200)) * c01(xs / F(1500)))


def northpole(x):
    w = F(abs(sin(x / F(800))))
    xs = F(1.3) * x + F(10)
    with np.errstate(divide="ignore"):
        inv = F(500) / xs
    A = (F(2) * cos(xs / F(10))
         + F(2) * c01(F(0.0008) * xs) * cos(sin(F(0.15) * xs) + F(0.01) * xs)
         + F(2) * c01(F(0.00045) * xs) * cos(sin(F(0.09) * xs) + F(0.11) * xs)
         + F(2) * c01(F(0.00145) * xs) * c01(inv) * cos(F(0.1) * xs)
         + F(3) * clamp(F(0.00059) * xs, 0, 1.2) * sin(cos(xs / F(28.14)) + xs / F(26))
         - F(1))
    V = (clamp(xs / F(2000), 0, 1.5) + F(0.4)) * A
    if xs > F(2000):
        V = V + F(1.2) * c01((xs - F(2000)) * F(0.045)) * cos(sin(F(0.24) * xs) + F(0.2) * xs)
    return V + F(0.5) * cos(F(0.25) * xs) * w + F(65) * sin(xs / F(330)) * c01(xs / F(1700))


def neon(x):
    xs = F(1.5) * x
    stepped = xs > F(1000)
    if stepped:
        xs = F(math.trunc(float(F(2) * xs))) / F(2)
    A = (F(2) * cos(xs / F(7))
         + F(0.2) * c01(F(0.0015) * xs) * cos(sin(F(0.333) * xs) + xs)
         + F(2) * c01(F(0.00075) * xs) * cos(sin(F(0.25) * xs) + F(0.17) * xs)
         + F(2) * c01(F(0.00275) * xs) * cos(sin(F(0.15) * xs) + F(0.0952) * xs)
         + F(4) * c01(F(0.00075) * xs) * sin(cos(xs / F(32.14)) + xs / F(30))
         - F(1))
    h = (clamp(xs / F(2000), 0, 1.5) + F(0.5)) * A
    if stepped:
        h = F(math.trunc(float(F(2) * h))) / F(2)
    return h


# ---------------------------------------------------------------- intervals

def interval(stage, n):
    f = F(n)
    table = {
        4: lambda: 3 if n < 20 else n - 16,
        5: lambda: c_div(5 * n, 4) + 5,
        6: lambda: 3 * c_div(n, 3) - n + 5,
        11: lambda: c_div(3 * n, 4) + 2,
        9: lambda: c_div(n, 3) + 5,
        20: lambda: c_div(6 * n, 5) + 4,
        21: lambda: c_div(5 * n, 4) + 6,
        10: lambda: c_div(5 * n, 4) + 5,
        22: lambda: trunc_int(F(2) * f / F(3) + F(3)),
        23: lambda: trunc_int(F(2) * f / F(3) + F(3)),
        24: lambda: trunc_int(f / F(3) + F(3)),
        15: lambda: trunc_int(f * F(0.8) + F(5)),
        2: lambda: 4 if n < 10 else trunc_int(f * F(0.2) + F(4)),
        26: lambda: trunc_int(F(0.4) * f + F(3)),
        27: lambda: trunc_int(F(0.4) * f + F(3)),
    }
    for s in (12, 17, 18):
        table[s] = table[4]
    for s in (28, 8, 19, 29, 30, 25):
        table[s] = lambda: trunc_int(f * F(0.3) + F(5))
    return table.get(stage, lambda: 3)()


# ---------------------------------------------------------------- random and colours

def game_random(seed, draws):
    state = 1 if seed is None else seed & 0xFFFFFFFF
    out = []
    for _ in range(draws):
        state = (state * 214013 + 2531011) & 0xFFFFFFFF
        out.append((state >> 16) & 0x7FFF)
    return out


def shape_values(seed):
    draws = game_random(seed, 7)
    scale = [0.5, 0.1, 0.1, 0.05, 0.8, 0.2, 20.0]
    base = [0.5, 0.15, 0.1, 0.05, 0.2, 1.9, 20.0]
    return [F((d % 5000 + 1) * scale[i] / 5000.0 + base[i]) for i, d in enumerate(draws)]


ACCENT = [(163, 196, 4), (219, 43, 43), (0, 170, 233), (241, 89, 36), (82, 106, 67),
          (233, 186, 23), (132, 132, 132), (218, 18, 39), (254, 197, 89), (138, 64, 48),
          (230, 41, 55), (190, 59, 62), (209, 216, 218), (214, 226, 225), (175, 255, 139),
          (11, 30, 57), (43, 88, 190), (247, 146, 30), (207, 44, 41), (252, 218, 115),
          (51, 161, 225), (99, 124, 76), (0, 112, 187), (106, 120, 80), (109, 80, 52),
          (146, 63, 27), (239, 202, 53), (197, 77, 78), (219, 43, 43), (93, 151, 91),
          (185, 201, 202), (125, 53, 96), (214, 210, 193), (211, 63, 39)]


def brighten(rgb):
    lin = []
    for ch in rgb:
        x = F(ch) / F(255)
        lin.append(x / F(12.92) if x <= F(0.04045)
                   else F(math.pow(to_double((x + F(0.055)) / F(1.055)), 2.4)))
    m = max(lin)
    out = []
    for y in (v / m for v in lin):
        v = y * F(12.92) if y <= F(0.0031308) else F(1.055) * F(math.pow(to_double(y), 1.0 / 2.4)) - F(0.055)
        out.append(trunc_int(v * F(255)))
    return out


# ---------------------------------------------------------------- the table

def bits(v):
    return "%08x" % int(np.array(f32(v), dtype=np.float32).view(np.uint32))


def x_values():
    fixed = [-1000.0, -100.0, -50.0, -10.0, -7.6923, -1.0, -0.5, 0.0, 0.25, 0.5, 1.0, 3.0,
             10.0, 50.0, 100.0, 149.2257, 437.7778, 500.0, 666.6667, 882.2222, 1000.0,
             1039.3334, 1453.3334, 1500.0, 1900.0, 2000.0, 2500.0, 3000.0, 3500.0, 4000.0,
             4793.3335, 5000.0, 7200.0, 9999.5, 10000.0]
    rng = np.random.RandomState(20261217)
    spread = list(rng.uniform(-200.0, 10000.0, 160))
    return [F(v) for v in fixed + spread]


HEIGHTS = {
    1: countryside, 3: desert, 4: arctic, 5: highway, 6: cave, 7: moon, 9: mars, 11: alien,
    12: arctic_cave, 13: forest, 14: mountain, 16: mudpool, 17: volcano, 18: beach,
    20: rollercoaster, 21: night, 10: christmas, 23: junkyard, 25: rainbow, 26: haunted,
    27: northpole, 31: neon,
}
CEILINGS = {6: lambda x: cave_ceiling(x, F(3)), 12: lambda x: cave_ceiling(x, F(4)), 9: mars_ceiling}
GAPS = {
    "bridge": {1: gap_g1, 3: gap_g2, 4: gap_g1, 6: gap_g1, 9: gap_g1, 12: gap_g1, 13: gap_g1,
               14: gap_g1},
    "pit": {16: gap_g1, 17: gap_g1, 18: beach_pit},
    "loop": {20: loop_gap},
}
PROCEDURAL = {28: nuclear_hills, 8: bootcamp_hills, 2: bootcamp_hills,
              15: lambda x: ragnarok_core(x + F(10)), 19: factory_hills, 25: rainbow}


def main(out):
    xs = x_values()
    w = out.write
    for stage, fn in sorted(HEIGHTS.items()):
        for x in xs:
            w("height %d %s 0 %s\n" % (stage, bits(x), bits(fn(x))))
    for stage, fn in sorted(CEILINGS.items()):
        for x in xs:
            w("ceiling %d %s 0 %s\n" % (stage, bits(x), bits(fn(x))))
    for kind, table in GAPS.items():
        for stage, fn in sorted(table.items()):
            for i in range(-3, 120):
                w("%sgap %d %s 0 %s\n" % (kind, stage, bits(F(i)), bits(fn(F(i)))))
    for stage, fn in sorted(PROCEDURAL.items()):
        for x in xs:
            w("procedural %d %s 1 %s\n" % (stage, bits(x), bits(fn(x))))
    # Jungle: a later section, then the gentle start section.
    for x in xs:
        w("procedural %d %s 1 %s\n" % (30, bits(x), bits(jungle_hills(x))))
        w("procedural %d %s 0 %s\n" % (30, bits(x), bits(jungle_hills(x) * F(0.15))))
        w("trickhills 29 %s 0 %s\n" % (bits(x), bits(trick_hills(x))))
    for x in xs:
        for group in (0, 7, 15, 30):
            w("treegap 1 %s %d %s\n" % (bits(x), group, bits(base_tree_gap(x, group))))
        w("treegap 10 %s 0 %s\n" % (bits(x), bits(christmas_tree_gap(x))))
        w("floor 22 %s 0 %s\n" % (bits(x), bits(floor_height(x, 0.015))))
        w("floor 24 %s 0 %s\n" % (bits(x), bits(floor_height(x, 0.013))))
    for n in range(0, 320):
        w("buildingsize 22 0 %d %d\n" % (n, rooftops_size(n)))
        w("buildingsize 24 0 %d %d\n" % (n, construction_size(n)))
        w("buildingheight 22 0 %d %d\n" % (n, building_height(n, ROOF_AMPS)))
        w("buildingheight 24 0 %d %d\n" % (n, building_height(n, CONSTRUCTION_AMPS)))
        w("buildinggap 22 0 %d %d\n" % (n, rooftops_gap(n)))
        w("buildinggap 24 0 %d %d\n" % (n, construction_gap(n)))
    for stage in range(1, 32):
        for n in range(0, 60):
            w("interval %d 0 %d %d\n" % (stage, n, interval(stage, n)))
    for n in range(-15, 60):
        w("sectionkind 26 0 %d %d\n" % (n, section_kind(n)))
        w("sectionlength 26 0 %d %s\n" % (n, bits(haunted_length(n))))
        w("sectionlength 27 0 %d %s\n" % (n, bits(northpole_length(n))))
        w("sectionlength 31 0 %d %s\n" % (n, bits(neon_length(n))))
        w("sectiongap 27 0 %d %s\n" % (n, bits(northpole_gap(n))))
    for n in range(0, 30):
        L = haunted_length(n)
        for frac in (0.0, 0.25, 0.5, 0.75, 1.0):
            x = F(L * F(frac))
            w("special 26 %s %d %s\n" % (bits(x), n, bits(haunted_special(x, n))))
        for vehicle in (0, 5, 33):
            L = neon_length(n)
            for frac in (0.0, 0.3, 0.5, 0.9):
                x = F(L * F(frac))
                w("neonspecial%d 31 %s %d %s\n" % (vehicle, bits(x), n, bits(neon_special(x, n, vehicle))))
    zooms = {15: (0.5, 0.1, 0.1, 0.6), 29: (0.5, 0.15, 0.1, 0.7), 30: (1.0, 0.3, 0.2, 0.75)}
    for stage, (start, down, up, ceiling) in sorted(zooms.items()):
        wide = eased_zoom(start, down, up, ceiling, True, 200)
        for i, v in enumerate(wide):
            w("zoomwide %d 0 %d %s\n" % (stage, i, bits(v)))
        calm = eased_zoom(start, down, up, ceiling, False, 200)
        for i, v in enumerate(calm):
            w("zoomcalm %d 0 %d %s\n" % (stage, i, bits(v)))
    for i, v in enumerate(neon_zoom(0.82, 0.4, 0.82, True, 200)):
        w("zoomwide 31 0 %d %s\n" % (i, bits(v)))
    for seed in (None, 0, 1, 2026, 4294967295):
        label = "unseeded" if seed is None else str(seed)
        w("random %s %s\n" % (label, " ".join(str(v) for v in game_random(seed, 12))))
        if seed is not None:
            w("shape %s %s\n" % (label, " ".join(bits(v) for v in shape_values(seed))))
    for index, rgb in enumerate(ACCENT):
        w("accent %d %s\n" % (index, " ".join(str(v) for v in brighten(rgb))))
    w("accent -1 %s\n" % " ".join(str(v) for v in brighten((255, 255, 255))))


if __name__ == "__main__":
    main(sys.stdout)
