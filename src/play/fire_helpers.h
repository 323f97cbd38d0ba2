// What enemies and bosses fire, shared by both: firing a bullet, a straight laser or a curved laser
// into a fixed entry, clearing every entry, moving bullets and curve trails, and the Bézier steering of homing curves.
#pragma once

#include <cmath>

#include "play/slot_records.h"
#include "play/trig.h"

// Bounds of play: a body stays while -20 <= x <= 490 and -20 <= y <= 620 (edges inclusive);
// a bullet stays while strictly inside the same box.
constexpr double FIELD_MIN_X = -20.0;
constexpr double FIELD_MAX_X = 490.0;
constexpr double FIELD_MIN_Y = -20.0;
constexpr double FIELD_MAX_Y = 620.0;

inline int InsideField(double x, double y) {
    return x >= FIELD_MIN_X && x <= FIELD_MAX_X && y >= FIELD_MIN_Y && y <= FIELD_MAX_Y;
}

// Writes bullet k whether or not it is live: patterns use fixed entries, never a search.
template <typename Slot>
inline void FireBulletAt(Slot& slot, int k, double x, double y, double angle, double speed, int sprite,
                         int radius) {
    slot.bulletLive[k] = 1;
    slot.bulletX[k] = x;
    slot.bulletY[k] = y;
    const SinCosPair turn = SinCos(angle);
    slot.bulletVx[k] = speed * turn.cos;
    slot.bulletVy[k] = speed * turn.sin;
    slot.bulletAx[k] = 0;
    slot.bulletAy[k] = 0;
    slot.bulletAngle[k] = angle;
    slot.bulletSprite[k] = sprite;
    slot.bulletRadius[k] = radius;
}

// Bullet k from the shooter's own position.
template <typename Slot>
inline void FireBullet(Slot& slot, int k, double angle, double speed, int sprite, int radius) {
    FireBulletAt(slot, k, slot.x, slot.y, angle, speed, sprite, radius);
}

// Curved laser i with all of its points at (x, y) facing angle; its velocity is set by its pattern.
template <typename Slot>
inline void FireCurve(Slot& slot, int i, double x, double y, double angle, double width, double length,
                      int sprite) {
    for (int j = 0; j < CURVE_POINTS; j++) {
        slot.curveX[i][j] = x;
        slot.curveY[i][j] = y;
        slot.curveAngle[i][j] = angle;
    }
    slot.curveWidth[i] = width;
    slot.curveLength[i] = length;
    slot.curveSprite[i] = sprite;
    slot.curveAge[i] = 0;
    slot.curveLive[i] = 1;
}

// Straight laser k placed whether or not it is on: origin, direction, full width, length, sheet cell and
// state (LASER_OFF, LASER_BEAM or LASER_WARNING).
template <typename Slot>
inline void PlaceLaser(Slot& slot, int k, double x, double y, double angle, double width, double length, int cell,
                       int state) {
    slot.laserX[k] = x;
    slot.laserY[k] = y;
    slot.laserAngle[k] = angle;
    slot.laserWidth[k] = width;
    slot.laserLength[k] = length;
    slot.laserSprite[k] = cell;
    slot.laserState[k] = state;
}

// Zeroes every bullet (except its radius, which survives on purpose), straight laser and curved laser.
template <typename Slot>
void ClearFire(Slot& slot);

// One sub-step of the bullets and curved-laser trails (also while a dialogue freezes the patterns).
// Bullets with live 2 (parked by a boss pattern) stay where they are; a boss moves its dead curves' heads too.
template <typename Slot>
void MoveBulletsAndCurves(Slot& slot);

// The head velocity per sub-step of a homing curve on the quadratic Bézier curve of a pattern-memory
// record (start x, y, bend x, y, end x, y), `age` sub-steps after firing, reaching the end after `span`.
void BezierVelocity(const double* record, int age, int span, double* vx, double* vy);

// Sets the head velocity of live curve i from its memory record.
template <typename Slot>
inline void SteerCurveOnBezier(Slot& slot, int i, const double* record, int span) {
    if (slot.curveLive[i] == 1) BezierVelocity(record, slot.curveAge[i], span, &slot.curveVx[i], &slot.curveVy[i]);
}
