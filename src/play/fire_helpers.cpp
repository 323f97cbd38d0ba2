// Clearing and moving what enemies and bosses fire, and the Bézier velocity of homing curves.
#include "play/fire_helpers.h"
#include "play/trig.h"

#include <cstring>
#include <type_traits>

namespace {

template <typename T, int N>
constexpr int Count(const T (&)[N]) {
    return N;
}

}  // namespace

template <typename Slot>
void ClearFire(Slot& slot) {
    std::memset(slot.bulletX, 0, sizeof slot.bulletX);
    std::memset(slot.bulletY, 0, sizeof slot.bulletY);
    std::memset(slot.bulletVx, 0, sizeof slot.bulletVx);
    std::memset(slot.bulletVy, 0, sizeof slot.bulletVy);
    std::memset(slot.bulletAx, 0, sizeof slot.bulletAx);
    std::memset(slot.bulletAy, 0, sizeof slot.bulletAy);
    std::memset(slot.bulletAngle, 0, sizeof slot.bulletAngle);
    std::memset(slot.bulletLive, 0, sizeof slot.bulletLive);
    std::memset(slot.bulletSprite, 0, sizeof slot.bulletSprite);
    std::memset(slot.laserX, 0, sizeof slot.laserX);
    std::memset(slot.laserY, 0, sizeof slot.laserY);
    std::memset(slot.laserAngle, 0, sizeof slot.laserAngle);
    std::memset(slot.laserWidth, 0, sizeof slot.laserWidth);
    std::memset(slot.laserLength, 0, sizeof slot.laserLength);
    std::memset(slot.laserSprite, 0, sizeof slot.laserSprite);
    std::memset(slot.laserState, 0, sizeof slot.laserState);
    std::memset(slot.curveX, 0, sizeof slot.curveX);
    std::memset(slot.curveY, 0, sizeof slot.curveY);
    std::memset(slot.curveAngle, 0, sizeof slot.curveAngle);
    std::memset(slot.curveWidth, 0, sizeof slot.curveWidth);
    std::memset(slot.curveLength, 0, sizeof slot.curveLength);
    std::memset(slot.curveVx, 0, sizeof slot.curveVx);
    std::memset(slot.curveVy, 0, sizeof slot.curveVy);
    std::memset(slot.curveAge, 0, sizeof slot.curveAge);
    std::memset(slot.curveSprite, 0, sizeof slot.curveSprite);
    std::memset(slot.curveLive, 0, sizeof slot.curveLive);
}

template <typename Slot>
void MoveBulletsAndCurves(Slot& slot) {
    const int bullets = Count(slot.bulletLive);
    for (int k = 0; k < bullets; k++) {
        if (slot.bulletLive[k] != 1) continue;
        double x = slot.bulletX[k] + slot.bulletVx[k];
        double y = slot.bulletY[k] + slot.bulletVy[k];
        slot.bulletX[k] = x;
        slot.bulletY[k] = y;
        slot.bulletVx[k] += slot.bulletAx[k];
        slot.bulletVy[k] += slot.bulletAy[k];
        // Strict bounds for bullets: one exactly on an edge is gone.
        if (x <= FIELD_MIN_X || x >= FIELD_MAX_X || y <= FIELD_MIN_Y || y >= FIELD_MAX_Y) slot.bulletLive[k] = 0;
    }
    const int curves = Count(slot.curveLive);
    for (int c = 0; c < curves; c++) {
        double* px = slot.curveX[c];
        double* py = slot.curveY[c];
        double* pa = slot.curveAngle[c];
        if (slot.curveLive[c] != 1) {
            // A dead curve's head drifts on its last velocity. No enemy pattern reads a dead curve and
            // firing rewrites every point, so enemies skip it; boss patterns revive curves without firing
            // them (7) and shed fans from a dead curve's head (13), so a boss's dead heads move on.
            if constexpr (std::is_same_v<Slot, BossSlot>) {
                px[0] += slot.curveVx[c];
                py[0] += slot.curveVy[c];
                pa[0] = Atan2(slot.curveVy[c], slot.curveVx[c]);
            }
            continue;
        }
        double oldX = px[0], oldY = py[0], oldA = pa[0];
        px[0] += slot.curveVx[c];
        py[0] += slot.curveVy[c];
        pa[0] = Atan2(slot.curveVy[c], slot.curveVx[c]);
        // The tail follows like a snake: each point lagging more than two segments behind its
        // predecessor jumps into the predecessor's old place; the first one close enough stops the cascade.
        double step = slot.curveLength[c] * 2 / 50;
        double limit = step * step;
        for (int j = 1; j < CURVE_POINTS; j++) {
            double dx = px[j] - px[j - 1];
            double dy = py[j] - py[j - 1];
            if (dx * dx + dy * dy <= limit) break;
            double nextX = px[j], nextY = py[j], nextA = pa[j];
            px[j] = oldX;
            py[j] = oldY;
            pa[j] = oldA;
            oldX = nextX;
            oldY = nextY;
            oldA = nextA;
        }
        slot.curveAge[c] += 1;
        int inside = 0;
        for (int j = 0; j < CURVE_POINTS && !inside; j++) inside = InsideField(px[j], py[j]);
        if (!inside) slot.curveLive[c] = 0;
    }
}

void BezierVelocity(const double* record, int age, int span, double* vx, double* vy) {
    double c = age;
    double t = span;
    double t2 = t * t;
    double w0 = 2 * (c / t2 - 1 / t);
    double w1 = 2 * (1 / t - 2 * c / t2);
    double w2 = 2 * c / t2;
    *vx = w0 * record[0] + w1 * record[2] + w2 * record[4];
    *vy = w0 * record[1] + w1 * record[3] + w2 * record[5];
}

template void ClearFire<EnemySlot>(EnemySlot&);
template void ClearFire<BossSlot>(BossSlot&);
template void MoveBulletsAndCurves<EnemySlot>(EnemySlot&);
template void MoveBulletsAndCurves<BossSlot>(BossSlot&);
