// The game's own sine, cosine, tangent and arc tangent.
//
// Every angle of play goes through these instead of the C library's: the C libraries of the
// desktop (glibc) and of the browser build round some results differently, and one differing
// last bit is enough for a replay to part from the run it recorded after a few hundred frames.
// These use only additions, multiplications and divisions of doubles, which IEEE 754 rounds the
// same way everywhere, so the desktop, the headless runner, the score board and the browser get
// the same bits.
//
// The value is computed to about 100 bits (pairs of doubles) and then rounded once, so it is the
// true value rounded to nearest except in cases rarer than one in 2^45. Arguments of sine, cosine
// and tangent are accurate up to |x| < 2^27 (larger ones still give the same bits on every
// machine, but not the true value). Zeros, infinities and NaN behave as in the C library.
// Each thread remembers the answers to the angles it asked last (trig.cpp), which only saves time.
#pragma once

double Sin(double x);
double Cos(double x);
double Tan(double x);
// Both at once, for the cost of one: the same bits as Sin(x) and Cos(x).
struct SinCosPair {
    double sin;
    double cos;
};
SinCosPair SinCos(double x);
double Atan2(double y, double x);
