#!/usr/bin/env python3
"""Writes src/play/trig_tables.inc: the constants of the game's own sine, cosine, tangent and
arc tangent (src/play/trig.cpp), each as a pair of doubles (high part, low part).

Everything is computed with Python's integers in fixed point (256 fraction bits), so the tables
depend on nothing but arithmetic. Run it from the project's root after changing the table sizes:
    python3 tools/trig/make_trig_tables.py > src/play/trig_tables.inc
"""
from fractions import Fraction
from math import isqrt

BITS = 256
ONE = 1 << BITS

def mul(a, b):
    return (a * b) >> BITS

def div(a, b):
    return (a << BITS) // b

def atan_inverse(n):
    """atan(1/n) for an integer n > 1, by its series."""
    total, term, k, sign = 0, ONE // n, 1, 1
    while term:
        total += sign * (term // k)
        term //= n * n
        k += 2
        sign = -sign
    return total

PI = 16 * atan_inverse(5) - 4 * atan_inverse(239)

def sin_cos(x):
    """sin and cos of a fixed-point x with |x| <= 1, by their series."""
    s, c = 0, 0
    term, n = ONE, 0          # x^n / n!
    while term:
        if n % 4 == 0:
            c += term
        elif n % 4 == 1:
            s += term
        elif n % 4 == 2:
            c -= term
        else:
            s -= term
        n += 1
        term = mul(term, x) // n
    return s, c

def atan(x):
    """atan of a fixed-point 0 <= x <= 1: halved twice, atan(x) = 2 atan(x / (1 + sqrt(1 + x^2))),
    then its series."""
    halvings = 0
    while x > ONE // 8:
        root = isqrt((ONE * ONE) + x * x)
        x = div(x, ONE + root)
        halvings += 1
    total, power, k, sign = 0, x, 1, 1
    x2 = mul(x, x)
    while power:
        total += sign * (power // k)
        power = mul(power, x2)
        k += 2
        sign = -sign
    return total << halvings

def pair(value):
    """A value (Fraction or fixed point) as the nearest double and the nearest double to the rest."""
    if not isinstance(value, Fraction):
        value = Fraction(value, ONE)
    hi = float(value)
    lo = float(value - Fraction(hi))
    return "{%s, %s}" % (hi.hex(), lo.hex())

def chunks(value, count, bits):
    """A fixed-point value cut into doubles of at most `bits` significant bits each."""
    out = []
    rest = Fraction(value, ONE)
    for _ in range(count):
        exponent = 0
        while Fraction(2) ** (exponent + 1) <= abs(rest):
            exponent += 1
        while Fraction(2) ** exponent > abs(rest):
            exponent -= 1
        scale = Fraction(2) ** (exponent - bits + 1)
        part = (rest / scale).__floor__() * scale
        out.append(float(part))
        rest -= part
    return out

SIN_COS_STEPS = 53      # k / 64 for k = 0..52 covers |r| <= pi/4
ATAN_STEPS = 65         # k / 64 for k = 0..64 covers 0 <= t <= 1

lines = ["// Written by tools/trig/make_trig_tables.py; do not edit by hand.", ""]
lines.append("// pi/2 in five parts of at most 26 significant bits: n * part is exact for |n| < 2^27.")
lines.append("constexpr double HALF_PI_PARTS[5] = {%s};" %
             ", ".join(v.hex() for v in chunks(PI // 2, 5, 26)))
lines.append("constexpr DoubleDouble HALF_PI = %s;" % pair(PI // 2))
lines.append("constexpr DoubleDouble PI = %s;" % pair(PI))
lines.append("")
lines.append("// sin(k/64) and cos(k/64).")
lines.append("constexpr DoubleDouble SIN_STEPS[%d] = {" % SIN_COS_STEPS)
sc = [sin_cos(div(k * ONE, 64 * ONE)) for k in range(SIN_COS_STEPS)]
lines += ["    %s," % pair(s) for s, _ in sc]
lines.append("};")
lines.append("constexpr DoubleDouble COS_STEPS[%d] = {" % SIN_COS_STEPS)
lines += ["    %s," % pair(c) for _, c in sc]
lines.append("};")
lines.append("")
lines.append("// atan(k/64).")
lines.append("constexpr DoubleDouble ATAN_STEPS[%d] = {" % ATAN_STEPS)
lines += ["    %s," % pair(atan(div(k * ONE, 64 * ONE))) for k in range(ATAN_STEPS)]
lines.append("};")
lines.append("")
fact = 1
inv_fact = {}
for n in range(1, 15):
    fact *= n
    inv_fact[n] = Fraction((-1) ** (n // 2), fact)   # signs of the sine and cosine series
lines.append("// The series' coefficients: (-1)^(n/2) / n! and (-1)^k / (2k+1).")
lines.append("constexpr DoubleDouble SERIES_INV_FACTORIAL[15] = {{0, 0}, %s};" %
             ", ".join(pair(inv_fact[n]) for n in range(1, 15)))
lines.append("constexpr DoubleDouble SERIES_INV_ODD[9] = {%s};" %
             ", ".join(pair(Fraction((-1) ** k, 2 * k + 1)) for k in range(9)))
print("\n".join(lines))
