// The beam hit test: a circle against a straight beam, by its two central bands and its four corners.
#include "player/weapon_geometry.h"

#include <cmath>

#include "play/play_state.h"
#include "play/trig.h"

namespace {

struct Corner {
    int x, y;
};

// A corner point, each coordinate truncated to a whole pixel.
Corner CornerAt(double x, double y) { return Corner{static_cast<int>(x), static_cast<int>(y)}; }

// Signed distance of (px, py) from the line through (mx, my) with slope tan(angle).
double SignedDistance(double px, double py, int mx, int my, double angle) {
    double t = Tan(angle);
    return ((px - mx) * t - py + my) / std::sqrt(t * t + 1.0);
}

}  // namespace

int BeamTest(const Beam& beam, double x, double y, int radius) {
    double half = beam.width / 2.0;
    double a = beam.angle;
    double leftX = half * Cos(a + HALF_PI), leftY = half * Sin(a + HALF_PI);
    double rightX = half * Cos(a - HALF_PI), rightY = half * Sin(a - HALF_PI);
    const SinCosPair turn = SinCos(a);
    double endX = beam.startX + beam.length * turn.cos;
    double endY = beam.startY + beam.length * turn.sin;
    Corner corners[4] = {
        CornerAt(beam.startX + leftX, beam.startY + leftY),
        CornerAt(beam.startX + rightX, beam.startY + rightY),
        CornerAt(endX + rightX, endY + rightY),
        CornerAt(endX + leftX, endY + leftY),
    };
    // The centre in integer arithmetic, truncating toward zero.
    int mx = (corners[0].x + corners[1].x + corners[2].x + corners[3].x) / 4;
    int my = (corners[0].y + corners[1].y + corners[2].y + corners[3].y) / 4;

    double across = SignedDistance(x, y, mx, my, a);
    double along = SignedDistance(x, y, mx, my, a + HALF_PI);
    double hw = beam.halfWidth, hl = beam.halfLength, r = radius;
    if ((-hw < across && across < hw) || (-hl < along && along < hl)) {
        return -hw - r < across && across < hw + r && -hl - r < along && along < hl + r;
    }
    // Outside both bands only the rounded corners can touch; one hit however many qualify.
    for (const Corner& c : corners) {
        double dx = x - c.x, dy = y - c.y;
        if (r * r > dx * dx + dy * dy) return 1;
    }
    return 0;
}

Beam MainLaserBeam(double startX, double startY, double angle) {
    return Beam{startX, startY, angle, 5.0, 800.0, 2.0, 400.0};
}

Beam LunaBlasterBeam(double bombX, double bombY, double bombAngle, int bombWidth) {
    int half = bombWidth / 2;
    return Beam{bombX, bombY, bombAngle, 2.0 * half, 800.0, static_cast<double>(half), 400.0};
}
