// Boss attack patterns 9 to 12: the stage 2 boss's walls of bullets and its orbiting lasers with
// bullets falling into the centre, and the two stage 3 mid-bosses' random sprays.
#include <cmath>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "play/game_session.h"
#include "play/trig.h"

namespace {

// Sprays of patterns 11 and 12: one random bullet every `step` frames of a cycle from c = 120, each
// spinning one degree per sub-step.
void RandomSpray(BossSlot& slot, int cycle, int step, double speed, int firstSprite, int radius) {
    constexpr int CHARGE = 65, START = 120, ENTRIES = 200, SPRITES = 3;
    constexpr double SPIN = 0.01745328888888889;
    const int c = slot.clock;
    if (c == CHARGE) RequestCharge(slot);
    const int k = EntryDue(CyclePhase(c, START, cycle), step, ENTRIES);
    if (k >= 0 && BossHp(slot) > 0) FireBullet(slot, k, Deg(RandInt(360)), speed, firstSprite + k % SPRITES, radius);
    for (int n = 0; n < ENTRIES; n++) slot.bulletAngle[n] += SPIN;
}

}  // namespace

// Stage 2 boss, third phase: every 600 frames from c = 120, a row of 100 bullets along the top edge
// (one every 2 frames) and then one along the bottom edge; the top row falls faster and faster, the
// bottom row dips for about 50 sub-steps and then climbs. No hit-point test.
void AttackPattern9(BossSlot& slot) {
    constexpr int CHARGE = 65, START = 120, CYCLE = 600, ROW = 100, BOTTOM_DELAY = 100, STEP = 2;
    constexpr int SPRITE = 5, TENTH_SPRITE = 29, RADIUS = 5, MIN_X = 15, X_SPREAD = 440;
    constexpr double TOP_Y = 5, BOTTOM_Y = 595, START_SPEED = 0.1;
    const double pull = 0.002 + 0.0005 * session.play.Difficulty;
    const int c = slot.clock;
    if (c == CHARGE) RequestCharge(slot);
    // Top bullet i leaves at 2i into the cycle, bottom bullet i (from 100 on) at 100 + 2i.
    const int p = CyclePhase(c, START, CYCLE);
    int i = EntryDue(p, STEP, ROW);
    if (i < 0) {
        i = EntryDue(p - BOTTOM_DELAY, STEP, 2 * ROW);
        if (i < ROW) i = -1;
    }
    if (i >= 0) {
        const double x = MIN_X + RandInt(X_SPREAD);
        const int sprite = i % 10 == 9 ? TENTH_SPRITE : SPRITE;
        if (i < ROW) FireBulletAt(slot, i, x, TOP_Y, 1.570796, START_SPEED, sprite, RADIUS);
        // Kept: the bottom row faces up but is fired at speed -0.1, so it too starts moving down.
        else FireBulletAt(slot, i, x, BOTTOM_Y, -1.570796, -START_SPEED, sprite, RADIUS);
    }
    for (int n = 0; n < ROW; n++) slot.bulletVy[n] += pull;
    for (int n = ROW; n < 2 * ROW; n++) slot.bulletVy[n] -= pull;
}

// Stage 2 boss, last phase, at the centre: from c = 80 twelve lasers 250 pixels out, pointing away
// from the centre and sweeping round it half each way (warning lines until c = 120, then beams), and
// every 200 frames from c = 120 a bullet every 2 frames placed on a ring around the centre, moving
// sideways and spiralling in under a pull that grows with the inverse square of the distance.
void AttackPattern10(BossSlot& slot) {
    constexpr int CHARGE = 65, LASERS_AT = 80, BEAMS_AT = 120, START = 120, CYCLE = 200, STEP = 2, BULLETS = 100;
    constexpr int LASERS = 12, EVEN_CELL = 4, ODD_CELL = 5, ENTRIES = 200, SPRITE = 20, RADIUS = 5;
    constexpr int RING_SPREAD = 80;
    constexpr double CENTRE_X = 235, CENTRE_Y = 300, ORBIT = 250, TURN = PI / 540;
    constexpr double LASER_WIDTH = 30, LASER_LENGTH = 200, RING = 250, SPEED = 0.2;
    constexpr double SWALLOW = 1000, PULL = 30000, PULL_SCALE = 0.004;
    const int c = slot.clock;
    // Mended: a boss defeated at clock 80 or 120 of this last phase keeps that clock, and would bring its
    // cleared lasers back (as beams from 120) in every sub-step until the stage ends.
    const int alive = BossHp(slot) > 0;
    if (c == CHARGE) RequestCharge(slot);
    if (c == LASERS_AT && alive) {
        for (int i = 0; i < LASERS; i++) {
            const double a = i * PI / 6;
            PlaceLaser(slot, i, CENTRE_X + ORBIT * Cos(a), CENTRE_Y + ORBIT * Sin(a), a, LASER_WIDTH,
                       LASER_LENGTH, i % 2 == 0 ? EVEN_CELL : ODD_CELL, LASER_WARNING);
        }
    }
    if (c >= LASERS_AT) {
        for (int i = 0; i < LASERS; i++) {
            slot.laserAngle[i] += i % 2 == 0 ? TURN : -TURN;
            const SinCosPair turn = SinCos(slot.laserAngle[i]);
            slot.laserX[i] = CENTRE_X + ORBIT * turn.cos;
            slot.laserY[i] = CENTRE_Y + ORBIT * turn.sin;
        }
    }
    if (c == BEAMS_AT && alive)
        for (int i = 0; i < LASERS; i++) slot.laserState[i] = LASER_BEAM;
    const int k = EntryDue(CyclePhase(c, START, CYCLE), STEP, BULLETS);
    if (k >= 0 && alive) {
        const double a = Deg(RandInt(360));
        const double r = RING + RandInt(RING_SPREAD);
        FireBulletAt(slot, k, CENTRE_X + r * Cos(a), CENTRE_Y + r * Sin(a), a + 1.570796, SPEED, SPRITE,
                     RADIUS);
    }
    for (int n = 0; n < ENTRIES; n++) {
        // A dead entry's velocity and angle are rewritten when it is fired, so only live ones are pulled.
        if (slot.bulletLive[n] != 1) continue;
        const double dx = CENTRE_X - slot.bulletX[n];
        const double dy = CENTRE_Y - slot.bulletY[n];
        const double d2 = dx * dx + dy * dy;
        if (d2 < SWALLOW) {
            slot.bulletLive[n] = 0;  // swallowed by the centre
            continue;
        }
        const double g = (PULL / d2) * PULL_SCALE;
        const double b = Atan2(dy, dx);
        const SinCosPair turn = SinCos(b);
        slot.bulletVx[n] += turn.cos * g;
        slot.bulletVy[n] += turn.sin * g;
        slot.bulletAngle[n] = Atan2(slot.bulletVy[n], slot.bulletVx[n]);
    }
}

// Stage 3 mid-boss at the left: a quick random spray, a bullet every 3 frames of a 600-frame cycle.
void AttackPattern11(BossSlot& slot) {
    constexpr int CYCLE = 600, STEP = 3, FIRST_SPRITE = 48, RADIUS = 5;
    RandomSpray(slot, CYCLE, STEP, 1.1 + 0.1 * session.play.Difficulty, FIRST_SPRITE, RADIUS);
}

// Stage 3 mid-boss at the right: a slow spray of big bullets, one every 6 frames of a 1200-frame cycle.
void AttackPattern12(BossSlot& slot) {
    constexpr int CYCLE = 1200, STEP = 6, FIRST_SPRITE = 60, RADIUS = 15;
    RandomSpray(slot, CYCLE, STEP, 0.6 + 0.15 * session.play.Difficulty, FIRST_SPRITE, RADIUS);
}
