// The six movement kinds of enemy bodies and the motion of their bullets and curved lasers.
// Speeds are per sub-step; the slot's age counts displayed frames.
#include <cmath>

#include "enemies/enemy_patterns.h"
#include "play/body_motion.h"
#include "play/fire_helpers.h"
#include "play/play_state.h"
#include "play/trig.h"

namespace {

void Advance(MotionState& m, double speed) { StepAlongHeading(m, speed); }

void Withdraw(MotionState& m, double speed) {
    const SinCosPair turn = SinCos(m.heading);
    m.x -= speed * turn.cos;
    m.y -= speed * turn.sin;
}

// Flies in while a < inUntil, holds, and backs out the way it came while a > outAfter.
void EnterHoldLeave(MotionState& m, double speed, int inUntil, int outAfter) {
    if (m.age < inUntil) Advance(m, speed);
    else if (m.age > outAfter) Withdraw(m, speed);
}

// Enters, then drifts forward while swaying across its heading; holds still for the frame of age 80.
void EnterAndSway(MotionState& m) {
    const int a = m.age;
    const double h = m.heading;
    if (a < 80) {
        Advance(m, 0.3);
    } else if (a > 80) {
        double c = Cos((a - 80) * PI / 135);
        const SinCosPair turn = SinCos(h + HALF_PI);
        m.x += 0.4 * turn.cos * c + 0.3 * Cos(h);
        m.y += 0.4 * turn.sin * c + 0.3 * Sin(h);
    }
}

}  // namespace

void MoveEnemy(EnemySlot& slot) {
    MotionState& m = BeginMotion(slot, slot.age);
    switch (slot.moveKind) {
        case 1: EnterHoldLeave(m, 0.3, 60, 320); break;
        case 2: Advance(m, 0.3); break;
        case 3: EnterAndSway(m); break;
        case 4: Advance(m, 0.9); break;
        case 5: EnterHoldLeave(m, 0.5, 60, 320); break;
        case 6: EnterHoldLeave(m, 0.6, 60, 960); break;
        default: break;
    }
    EndMotion(slot);
}

void MoveEnemyBullets(EnemySlot& slot) { MoveBulletsAndCurves(slot); }
