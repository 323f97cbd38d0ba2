// Boss attack patterns 9 to 12: the stage 2 boss's walls of bullets and its orbiting lasers with
// bullets falling into the centre, and the two stage 3 mid-bosses' random sprays.
#include <cmath>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "enemies/fire_helpers.h"
#include "platform/platform.h"
#include "play/play_state.h"

namespace {

// Sprays of patterns 11 and 12: one bullet every `step` frames of a cycle from c = 120, each spinning
// one degree per sub-step.
void RandomSpray(BossSlot& slot, int cycle, int step, double speed, int firstSprite, int radius) {
    const int c = slot.clock;
    if (c == 65) RequestCharge(slot);
    const int p = CyclePhase(c, 120, cycle);
    if (p >= 0 && p % step == 0 && BossHp(slot) > 0) {
        const int k = p / step;
        FireBullet(slot, k, Deg(RandInt(360)), speed, firstSprite + k % 3, radius);
    }
    for (int k = 0; k < 200; k++) slot.bulletAngle[k] += 0.01745328888888889;
}

}  // namespace

// Walls of bullets rising from the top and bottom edges.
void AttackPattern9(BossSlot& slot) {
    constexpr int CYCLE = 600;
    constexpr double START_SPEED = 0.1;
    const int c = slot.clock;
    const double pull = 0.002 + 0.0005 * Difficulty;
    if (c == 65) RequestCharge(slot);
    // Top row i < 100 leaves at 2i, bottom row i >= 100 at 100 + 2i (300 to 498).
    const int p = CyclePhase(c, 120, CYCLE);
    if (p >= 0 && p % 2 == 0 && (p <= 198 || (p >= 300 && p <= 498))) {
        const int i = p <= 198 ? p / 2 : (p - 100) / 2;
        const double x = 15 + RandInt(440);
        const int sprite = i % 10 == 9 ? 29 : 5;
        if (i < 100) FireBulletAt(slot, i, x, 5, 1.570796, START_SPEED, sprite, 5);
        // Kept: the bottom row faces up but is fired at speed -0.1, so it starts moving down too.
        else FireBulletAt(slot, i, x, 595, -1.570796, -START_SPEED, sprite, 5);
    }
    for (int i = 0; i < 100; i++) slot.bulletVy[i] += pull;
    for (int i = 100; i < 200; i++) slot.bulletVy[i] -= pull;
}

// Twelve lasers orbiting the centre, and bullets placed on a ring around it that spiral into it.
void AttackPattern10(BossSlot& slot) {
    constexpr double CENTRE_X = 235, CENTRE_Y = 300;
    constexpr double ORBIT = 250;
    constexpr double TURN = PI / 540;
    constexpr int CYCLE = 200;
    const int c = slot.clock;
    if (c == 65) RequestCharge(slot);
    if (c == 80) {
        for (int i = 0; i < 12; i++) {
            const double a = i * PI / 6;
            PlaceLaser(slot, i, CENTRE_X + ORBIT * std::cos(a), CENTRE_Y + ORBIT * std::sin(a), a, 30, 200,
                       i % 2 == 0 ? 4 : 5, LASER_WARNING);
        }
    }
    if (c >= 80) {
        for (int i = 0; i < 12; i++) {
            slot.laserAngle[i] += i % 2 == 0 ? TURN : -TURN;
            slot.laserX[i] = CENTRE_X + ORBIT * std::cos(slot.laserAngle[i]);
            slot.laserY[i] = CENTRE_Y + ORBIT * std::sin(slot.laserAngle[i]);
        }
    }
    if (c == 120)
        for (int i = 0; i < 12; i++) slot.laserState[i] = LASER_BEAM;
    const int p = CyclePhase(c, 120, CYCLE);
    if (p >= 0 && p % 2 == 0 && BossHp(slot) > 0) {
        const int k = p / 2;
        const double a = Deg(RandInt(360));
        const double r = 250 + RandInt(80);
        FireBulletAt(slot, k, CENTRE_X + r * std::cos(a), CENTRE_Y + r * std::sin(a), a + 1.570796, 0.2, 20, 5);
    }
    for (int k = 0; k < 200; k++) {
        // Velocity and angle of a dead entry are rewritten when it is fired, so only live ones are pulled.
        if (slot.bulletLive[k] != 1) continue;
        const double dx = CENTRE_X - slot.bulletX[k];
        const double dy = CENTRE_Y - slot.bulletY[k];
        const double d2 = dx * dx + dy * dy;
        if (d2 < 1000) {
            slot.bulletLive[k] = 0;  // swallowed by the centre
            continue;
        }
        const double g = (30000 / d2) * 0.004;
        const double b = std::atan2(dy, dx);
        slot.bulletVx[k] += std::cos(b) * g;
        slot.bulletVy[k] += std::sin(b) * g;
        slot.bulletAngle[k] = std::atan2(slot.bulletVy[k], slot.bulletVx[k]);
    }
}

// Stage 3 mid-boss at the left: a quick random spray, a bullet every 3 frames of a 600-frame cycle.
void AttackPattern11(BossSlot& slot) { RandomSpray(slot, 600, 3, 1.1 + 0.1 * Difficulty, 48, 5); }

// Stage 3 mid-boss at the right: a slow spray of big bullets, one every 6 frames of a 1200-frame cycle.
void AttackPattern12(BossSlot& slot) { RandomSpray(slot, 1200, 6, 0.6 + 0.15 * Difficulty, 60, 15); }
