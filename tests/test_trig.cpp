// The game's own trigonometry: the true value rounded to nearest, checked against libquadmath's
// 113-bit functions (an independent, far more precise implementation), plus the C library's
// special values. Being exact is what makes every build agree: any two correct roundings of the
// true value are the same double.
#include <gtest/gtest.h>
#include <quadmath.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "play/trig.h"

namespace {

uint64_t Bits(double v) {
    uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A small generator of its own, so the inputs are the same on every run.
struct Inputs {
    uint64_t state = 0x9E3779B97F4A7C15ull;
    double Unit() {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return static_cast<double>(state >> 11) * 0x1p-53;
    }
    // Spread over magnitudes from 2^-30 to 2^12, either sign.
    double Angle() { return (Unit() < 0.5 ? -1 : 1) * std::ldexp(0.5 + 0.5 * Unit(), static_cast<int>(Unit() * 42) - 30); }
};

TEST(Trig, EveryResultIsTheTrueValueRounded) {
    Inputs in;
    int wrong = 0;
    for (int i = 0; i < 300000 && wrong < 5; i++) {
        const double x = in.Angle(), y = in.Angle(), z = in.Angle();
        const SinCosPair both = SinCos(x);
        const struct {
            const char* name;
            double got, want;
        } checks[] = {
            {"sin", Sin(x), static_cast<double>(sinq(x))},
            {"cos", Cos(x), static_cast<double>(cosq(x))},
            {"SinCos.sin", both.sin, static_cast<double>(sinq(x))},
            {"SinCos.cos", both.cos, static_cast<double>(cosq(x))},
            {"tan", Tan(x), static_cast<double>(tanq(x))},
            {"atan2", Atan2(y, z), static_cast<double>(atan2q(y, z))},
        };
        for (const auto& c : checks) {
            if (Bits(c.got) == Bits(c.want)) continue;
            ADD_FAILURE() << c.name << " of " << std::hexfloat << x << " (atan2: " << y << ", " << z << ") gave "
                          << c.got << ", the rounded value is " << c.want;
            wrong++;
        }
    }
}

// Angles the game meets often: whole degrees, fractions of pi (the constants in the code are
// rounded, so they sit a hair off the exact multiples) and the axes of atan2.
TEST(Trig, CommonAnglesAndNearMultiplesOfHalfPi) {
    const double pi = 3.141592653589793;
    for (int deg = -720; deg <= 720; deg++) {
        const double x = deg * pi / 180;
        EXPECT_EQ(Bits(Sin(x)), Bits(static_cast<double>(sinq(x)))) << deg;
        EXPECT_EQ(Bits(Cos(x)), Bits(static_cast<double>(cosq(x)))) << deg;
        const double y = Sin(x), z = Cos(x);
        EXPECT_EQ(Bits(Atan2(y, z)), Bits(static_cast<double>(atan2q(y, z)))) << deg;
    }
    for (int n = -64; n <= 64; n++) {
        for (double nudge : {-0x1p-40, 0.0, 0x1p-40}) {
            const double x = n * 1.5707963267948966 + nudge;
            EXPECT_EQ(Bits(Sin(x)), Bits(static_cast<double>(sinq(x)))) << n;
            EXPECT_EQ(Bits(Cos(x)), Bits(static_cast<double>(cosq(x)))) << n;
        }
    }
}

// Answers are remembered by angle. Many more angles than there are slots, asked again in other
// orders, so that each slot changes hands many times: every answer must still be its own angle's.
TEST(Trig, RememberedAnswersBelongToTheirOwnAngle) {
    constexpr int COUNT = 20000;
    static double angle[COUNT], sine[COUNT], cosine[COUNT], tangent[COUNT];
    Inputs in;
    for (int i = 0; i < COUNT; i++) {
        // Neighbouring doubles too: angles one bit apart must never share an answer.
        angle[i] = i % 2 ? std::nextafter(angle[i - 1], 10.0) : in.Angle();
        sine[i] = static_cast<double>(sinq(angle[i]));
        cosine[i] = static_cast<double>(cosq(angle[i]));
        tangent[i] = static_cast<double>(tanq(angle[i]));
    }
    int wrong = 0;
    for (int pass = 0; pass < 3 && wrong < 5; pass++) {
        for (int n = 0; n < COUNT && wrong < 5; n++) {
            const int i = pass == 0 ? n : pass == 1 ? COUNT - 1 - n : (n * 7919) % COUNT;
            const SinCosPair both = SinCos(angle[i]);
            const bool right = Bits(both.sin) == Bits(sine[i]) && Bits(both.cos) == Bits(cosine[i]) &&
                               Bits(Sin(angle[i])) == Bits(sine[i]) && Bits(Tan(angle[i])) == Bits(tangent[i]);
            if (!right) {
                ADD_FAILURE() << "pass " << pass << ": " << std::hexfloat << angle[i] << " gave sin " << both.sin
                              << " cos " << both.cos << " tan " << Tan(angle[i]);
                wrong++;
            }
        }
    }
}

TEST(Trig, SpecialValuesAsTheCLibraryGivesThem) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double pi = 3.141592653589793, half = 1.5707963267948966;
    const struct {
        double got, want;
    } cases[] = {
        {Sin(0.0), 0.0},          {Sin(-0.0), -0.0},        {Cos(-0.0), 1.0},        {Tan(-0.0), -0.0},
        {Sin(1e-300), 1e-300},    {Cos(1e-300), 1.0},       {Atan2(0.0, 0.0), 0.0},  {Atan2(-0.0, 0.0), -0.0},
        {Atan2(0.0, -0.0), pi},   {Atan2(-0.0, -0.0), -pi}, {Atan2(0.0, -1.0), pi},  {Atan2(-0.0, -1.0), -pi},
        {Atan2(1.0, 0.0), half},  {Atan2(-1.0, -0.0), -half}, {Atan2(1.0, inf), 0.0}, {Atan2(-1.0, -inf), -pi},
        {Atan2(inf, 1.0), half},  {Atan2(inf, inf), pi / 4}, {Atan2(-inf, -inf), -3 * pi / 4},
        {Atan2(1e-320, 1e300), 0.0}, {Atan2(1e300, 1e-320), half},
    };
    for (const auto& c : cases) EXPECT_EQ(Bits(c.got), Bits(c.want)) << std::hexfloat << c.want;
    for (double v : {Sin(inf), Cos(-inf), Tan(inf), Sin(nan), Atan2(nan, 1.0), Atan2(1.0, nan)}) EXPECT_TRUE(std::isnan(v));
}

}  // namespace
