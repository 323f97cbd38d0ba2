#include "play/trig.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// A value carried as hi + lo with |lo| <= half an ulp of hi: about 106 bits.
struct DoubleDouble {
    double hi;
    double lo;
};

#include "play/trig_tables.inc"

// a + b exactly, when |a| >= |b| or a is 0.
DoubleDouble QuickTwoSum(double a, double b) {
    const double s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly.
DoubleDouble TwoSum(double a, double b) {
    const double s = a + b;
    const double bb = s - a;
    return {s, (a - (s - bb)) + (b - bb)};
}

// a cut into two halves of 26 bits, so that products of halves are exact.
void Split(double a, double& high, double& low) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    high = t - (t - a);
    low = a - high;
}

// a * b exactly (without a fused multiply-add, which not every target has).
DoubleDouble TwoProduct(double a, double b) {
    const double p = a * b;
    double ah, al, bh, bl;
    Split(a, ah, al);
    Split(b, bh, bl);
    return {p, ((ah * bh - p) + ah * bl + al * bh) + al * bl};
}

DoubleDouble Add(DoubleDouble x, DoubleDouble y) {
    DoubleDouble s = TwoSum(x.hi, y.hi);
    const DoubleDouble t = TwoSum(x.lo, y.lo);
    s.lo += t.hi;
    s = QuickTwoSum(s.hi, s.lo);
    s.lo += t.lo;
    return QuickTwoSum(s.hi, s.lo);
}

DoubleDouble Add(DoubleDouble x, double y) {
    DoubleDouble s = TwoSum(x.hi, y);
    s.lo += x.lo;
    return QuickTwoSum(s.hi, s.lo);
}

DoubleDouble Negate(DoubleDouble x) { return {-x.hi, -x.lo}; }

DoubleDouble Multiply(DoubleDouble x, DoubleDouble y) {
    DoubleDouble p = TwoProduct(x.hi, y.hi);
    p.lo += x.hi * y.lo + x.lo * y.hi;
    return QuickTwoSum(p.hi, p.lo);
}

DoubleDouble Multiply(DoubleDouble x, double y) {
    DoubleDouble p = TwoProduct(x.hi, y);
    p.lo += x.lo * y;
    return QuickTwoSum(p.hi, p.lo);
}

DoubleDouble Divide(DoubleDouble x, DoubleDouble y) {
    const double q1 = x.hi / y.hi;
    DoubleDouble r = Add(x, Negate(Multiply(y, q1)));
    const double q2 = r.hi / y.hi;
    r = Add(r, Negate(Multiply(y, q2)));
    const double q3 = r.hi / y.hi;
    return Add(QuickTwoSum(q1, q2), q3);
}

// The nearest integer, ties to even: adding and taking away 1.5 * 2^52 leaves no fraction bits.
// Larger values are whole already.
double Nearest(double v) {
    if (std::fabs(v) >= 0x1p51) return v;
    return (v + 0x1.8p52) - 0x1.8p52;
}

// The whole number of quarter turns nearest to x.
double QuarterTurns(double x) { return Nearest(x * 0x1.45f306dc9c883p-1); }  // 2/pi

// n mod 4, the quadrant that n quarter turns end in.
int Quadrant(double n) {
    const double whole = std::fabs(n) < 0x1p62 ? n : std::fmod(n, 4.0);  // the cast holds it
    return static_cast<int>(static_cast<int64_t>(whole) & 3);
}

// sin and cos of r + n pi/2 from those of r: they turn through sin r, cos r, -sin r, -cos r.
SinCosPair TurnByQuadrant(double sinR, double cosR, int quadrant) {
    const double turn[4] = {sinR, cosR, -sinR, -cosR};
    return {turn[quadrant], turn[(quadrant + 1) & 3]};
}

// x = n * pi/2 + r with |r| <= pi/4 (a hair more at the rounding of n); returns n mod 4.
int ReduceHalfPi(double x, DoubleDouble& r) {
    if (std::fabs(x) < 0.78125) {  // 50/64, under pi/4
        r = {x, 0.0};
        return 0;
    }
    const double n = QuarterTurns(x);
    r = TwoSum(x, -n * HALF_PI_PARTS[0]);
    for (int i = 1; i < 5; ++i) r = Add(r, -n * HALF_PI_PARTS[i]);
    return Quadrant(n);
}

// sin(s) and cos(s) for |s| <= 1/128 (a hair more), by their series: the leading terms in pairs
// of doubles, the ones below 2^-50 of the result in plain doubles.
void SinCosSmall(DoubleDouble s, DoubleDouble& sine, DoubleDouble& cosine) {
    const DoubleDouble z = Multiply(s, s);
    const DoubleDouble* c = SERIES_INV_FACTORIAL;
    double tail = c[7].hi + z.hi * (c[9].hi + z.hi * (c[11].hi + z.hi * c[13].hi));
    DoubleDouble p = Add(Multiply(z, tail), c[5]);
    p = Add(Multiply(z, p), c[3]);
    p = Add(Multiply(z, p), 1.0);
    sine = Multiply(s, p);

    tail = c[8].hi + z.hi * (c[10].hi + z.hi * (c[12].hi + z.hi * c[14].hi));
    p = Add(Multiply(z, tail), c[6]);
    p = Add(Multiply(z, p), c[4]);
    p = Add(Multiply(z, p), c[2]);
    cosine = Add(Multiply(z, p), 1.0);
}

// sin(r) and cos(r) for |r| <= pi/4: r = k/64 + s, then the angle-sum rule with the table.
void SinCosReduced(DoubleDouble r, DoubleDouble& sine, DoubleDouble& cosine) {
    const double k = Nearest(r.hi * 64.0);
    DoubleDouble ss, cs;
    SinCosSmall(Add(r, -k / 64.0), ss, cs);
    const int i = static_cast<int>(std::fabs(k));
    const DoubleDouble sk = k < 0 ? Negate(SIN_STEPS[i]) : SIN_STEPS[i];
    const DoubleDouble ck = COS_STEPS[i];
    sine = Add(Multiply(sk, cs), Multiply(ck, ss));
    cosine = Add(Multiply(ck, cs), Negate(Multiply(sk, ss)));
}

// atan(t) for 0 <= t <= 1: t = k/64 + u' moved to u = (t - k/64) / (1 + t k/64), so
// atan(t) = atan(k/64) + atan(u) with |u| <= 1/128, and atan(u) by its series.
DoubleDouble AtanUnit(DoubleDouble t) {
    const double k = Nearest(t.hi * 64.0);
    const double c = k / 64.0;
    const DoubleDouble u = Divide(Add(t, -c), Add(Multiply(t, c), 1.0));
    const DoubleDouble z = Multiply(u, u);
    const DoubleDouble* a = SERIES_INV_ODD;
    const double tail = a[4].hi + z.hi * (a[5].hi + z.hi * (a[6].hi + z.hi * (a[7].hi + z.hi * a[8].hi)));
    DoubleDouble p = Add(Multiply(z, tail), a[3]);
    p = Add(Multiply(z, p), a[2]);
    p = Add(Multiply(z, p), a[1]);
    p = Add(Multiply(z, p), 1.0);
    return Add(ATAN_STEPS[static_cast<int>(k)], Multiply(u, p));
}

// The fast paths below give the value as hi + lo to within FAST_BOUND of |hi| (the sums of their
// rounding errors, with a margin). When every value within that bound rounds to the same double,
// that double is the answer; otherwise (about one sine-and-cosine in 80, one arc tangent in 200)
// the pair-of-doubles path above decides. Both paths round the true value, so which one answers
// never changes a result.
constexpr double FAST_BOUND = 0x1p-61;

// hi + lo rounded, when the rounding is certain within FAST_BOUND; false otherwise.
bool RoundCertain(double hi, double lo, double& out) {
    const double margin = std::fabs(hi) * FAST_BOUND;
    const double up = hi + (lo + margin), down = hi + (lo - margin);
    if (up != down) return false;
    out = up;
    return true;
}

// sin x and cos x by plain doubles with the few exact steps that keep them accurate; false when
// the rounding is uncertain or x is far from zero or too near a multiple of pi/2.
bool SinCosFast(double x, SinCosPair& out) {
    double rh = x, rl = 0.0, n = 0.0;
    if (std::fabs(x) >= 0.78125) {
        n = QuarterTurns(x);
        if (std::fabs(n) >= 0x1p20) return false;
        // n times each part is exact; the dropped fifth part and the roundings of the low part
        // are below 2^-103 (|r| + |n|).
        const DoubleDouble t = TwoSum(x, -n * HALF_PI_PARTS[0]);
        const DoubleDouble r = TwoSum(t.hi, -n * HALF_PI_PARTS[1]);
        const double low = r.lo + (t.lo - n * HALF_PI_PARTS[2] - n * HALF_PI_PARTS[3]);
        if (std::fabs(r.hi) < std::fabs(n) * 0x1p-40) return false;
        // Normalised, so that the low part is below half an ulp of the high part: the series
        // below take it to first order only.
        const DoubleDouble normal = QuickTwoSum(r.hi, low);
        rh = normal.hi;
        rl = normal.lo;
    }
    const double k = Nearest(rh * 64.0);
    const double s = rh - k / 64.0;  // exact: both within 1/128 of each other
    const double z = s * s;
    const DoubleDouble* c = SERIES_INV_FACTORIAL;
    // sin s = s + ps, cos s = 1 - q, the low part of the angle folded in to first order.
    const double ps = s * z * (c[3].hi + z * (c[5].hi + z * c[7].hi)) + rl;
    const double q = -(z * (c[2].hi + z * (c[4].hi + z * (c[6].hi + z * c[8].hi)))) + s * rl;
    const int i = static_cast<int>(std::fabs(k));
    const double sign = k < 0 ? -1.0 : 1.0;
    const double sh = sign * SIN_STEPS[i].hi, sl = sign * SIN_STEPS[i].lo;
    const double ch = COS_STEPS[i].hi, cl = COS_STEPS[i].lo;
    // sin r = S cos s + C sin s and cos r = C cos s - S sin s, the leading products exact.
    DoubleDouble p = TwoProduct(ch, s);
    DoubleDouble h = TwoSum(sh, p.hi);
    const double sinLow = h.lo + p.lo + sl - sh * q + cl * s + ch * ps;
    const double sinHigh = h.hi;
    p = TwoProduct(sh, s);
    h = TwoSum(ch, -p.hi);
    const double cosLow = h.lo - p.lo + cl - ch * q - sl * s - sh * ps;
    const double cosHigh = h.hi;
    double sinR, cosR;
    if (!RoundCertain(sinHigh, sinLow, sinR) || !RoundCertain(cosHigh, cosLow, cosR)) return false;
    out = TurnByQuadrant(sinR, cosR, Quadrant(n));
    return true;
}

// atan2(ay, ±ax) of positive, scaled ax and ay (the minus when leftward) by plain doubles and a
// few exact steps; false when the rounding is uncertain or the quotient is tiny.
bool Atan2Fast(double ay, double ax, bool leftward, double& out) {
    const bool steep = ay > ax;
    const double num = steep ? ax : ay, den = steep ? ay : ax;
    // t = num / den to about 104 bits: q plus the exact remainder's share.
    const double q = num / den;
    if (q < 0x1p-500) return false;
    DoubleDouble p = TwoProduct(q, den);
    const double tl = ((num - p.hi) - p.lo) / den;
    // u = (t - c) / (1 + t c) with c = k/64, so atan t = atan c + atan u and |u| <= 1/128.
    const double k = Nearest(q * 64.0);
    const double c = k / 64.0;
    const double uNum = q - c;  // exact: both within 1/128 of each other
    p = TwoProduct(q, c);
    const DoubleDouble d = QuickTwoSum(1.0, p.hi);
    const double dl = d.lo + p.lo + tl * c;
    const double uh = uNum / d.hi;
    p = TwoProduct(uh, d.hi);
    const double ul = (((uNum - p.hi) - p.lo) + tl - uh * dl) / d.hi;
    const double z = uh * uh;
    const DoubleDouble* a = SERIES_INV_ODD;
    const double poly = uh * z * (a[1].hi + z * (a[2].hi + z * (a[3].hi + z * a[4].hi)));
    const DoubleDouble& base = ATAN_STEPS[static_cast<int>(k)];
    DoubleDouble h = TwoSum(base.hi, uh);
    double high = h.hi, low = h.lo + base.lo + ul + poly;
    if (steep) {
        h = TwoSum(HALF_PI.hi, -high);
        high = h.hi;
        low = h.lo + HALF_PI.lo - low;
    }
    if (leftward) {
        h = TwoSum(PI.hi, -high);
        high = h.hi;
        low = h.lo + PI.lo - low;
    }
    return RoundCertain(high, low, out);
}

// Below this, sin x and tan x round to x and cos x to 1.
constexpr double TINY = 0x1p-27;

// The answers to the angles asked most recently, one per slot, found by the angle's bits. Play asks
// for the same angles over and over: a bullet's heading at every step, the edges of each curved
// laser's points in every frame, a beam's slope against every bullet. An answer given back is the
// bits computed for that very angle, so remembering changes no result, only its cost. Each thread
// has its own. Zeros never get this far (TINY answers them), so the zero-filled table starts empty.
template <typename Answer, int Bits>
struct Memo {
    struct Entry {
        uint64_t angle;
        Answer answer;
    };
    Entry entries[1 << Bits];
    // The answer for x: the remembered one, or compute(x), remembered in its slot.
    Answer Recall(double x, Answer (*compute)(double)) {
        uint64_t angle;   // the bits (std::bit_cast is missing from the browser's library)
        std::memcpy(&angle, &x, sizeof angle);
        Entry& entry = entries[(angle * 0x9E3779B97F4A7C15ull) >> (64 - Bits)];
        if (entry.angle != angle) entry = {angle, compute(x)};
        return entry.answer;
    }
};

// 4096 slots (96 KB) answer 86 % of the sines and cosines of a stage 3 run without computing;
// tangents (the beam tests') come a few angles at a time.
thread_local Memo<SinCosPair, 12> sinCosMemo;
thread_local Memo<double, 8> tanMemo;

SinCosPair ComputeSinCos(double x) {
    SinCosPair fast;
    if (SinCosFast(x, fast)) return fast;
    DoubleDouble r, s, c;
    const int quadrant = ReduceHalfPi(x, r);
    SinCosReduced(r, s, c);
    return TurnByQuadrant(s.hi, c.hi, quadrant);
}

double ComputeTan(double x) {
    DoubleDouble r, s, c;
    const int quadrant = ReduceHalfPi(x, r);
    SinCosReduced(r, s, c);
    // tan(r + pi/2) = -cos r / sin r
    return (quadrant & 1) == 0 ? Divide(s, c).hi : -Divide(c, s).hi;
}

}  // namespace

SinCosPair SinCos(double x) {
    if (!std::isfinite(x)) return {x - x, x - x};
    if (std::fabs(x) < TINY) return {x, 1.0};
    return sinCosMemo.Recall(x, ComputeSinCos);
}

double Sin(double x) { return SinCos(x).sin; }

double Cos(double x) { return SinCos(x).cos; }

double Tan(double x) {
    if (!std::isfinite(x)) return x - x;
    if (std::fabs(x) < TINY) return x;
    return tanMemo.Recall(x, ComputeTan);
}

double Atan2(double y, double x) {
    if (std::isnan(x) || std::isnan(y)) return x + y;
    const double pi = PI.hi, halfPi = HALF_PI.hi;
    if (std::isinf(x)) {
        if (std::isinf(y)) return std::copysign(x > 0 ? pi / 4 : 3 * pi / 4, y);  // both exact roundings
        return std::copysign(x > 0 ? 0.0 : pi, y);
    }
    if (std::isinf(y)) return std::copysign(halfPi, y);
    if (y == 0) return std::signbit(x) ? std::copysign(pi, y) : y;
    if (x == 0) return std::copysign(halfPi, y);

    double ax = std::fabs(x), ay = std::fabs(y);
    // Keep the division and the splitting of its parts far from overflow and underflow.
    const double larger = ax > ay ? ax : ay;
    const double scale = larger > 0x1p500 ? 0x1p-600 : (larger < 0x1p-500 ? 0x1p600 : 1.0);
    ax *= scale;
    ay *= scale;
    double fast;
    if (Atan2Fast(ay, ax, x < 0, fast)) return std::copysign(fast, y);
    const bool steep = ay > ax;
    DoubleDouble a = AtanUnit(steep ? Divide({ax, 0.0}, {ay, 0.0}) : Divide({ay, 0.0}, {ax, 0.0}));
    if (steep) a = Add(HALF_PI, Negate(a));
    if (x < 0) a = Add(PI, Negate(a));
    return std::copysign(a.hi, y);
}
