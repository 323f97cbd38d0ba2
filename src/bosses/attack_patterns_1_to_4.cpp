// Boss attack patterns 1 to 4: the stage 1 mid-boss's spiral rings, and the stage 1 boss's Bezier
// curved lasers, curling random pairs, and slow bullets drawn toward the player.
#include <cmath>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "play/game_session.h"
#include "play/trig.h"


// Stage 1 mid-boss: two waves per 240-frame cycle from c = 65, each of D + 1 rings of 18 bullets that
// grow one bullet per frame, 20 degrees apart, clockwise in the first wave and counter-clockwise in
// the second; ring 0's first bullet leaves away from the player and every ring starts from its angle.
void AttackPattern1(BossSlot& slot) {
    constexpr int START = 65, CYCLE = 240, SECOND_CHARGE = 120;
    constexpr int FIRST_WAVE = 80, SECOND_WAVE = 200, RING = 18, SECOND_WAVE_ENTRY = 54;
    constexpr int FIRST_SPRITE = 40, SPRITES = 7, RADIUS = 10;
    constexpr double SPEED = 0.8, SPEED_PER_RING = 0.2;
    if (BossHp(slot) <= 0) return;
    const int c = slot.clock;
    const int p = CyclePhase(c, START, CYCLE);
    if (p == 0 || p == SECOND_CHARGE) RequestCharge(slot);
    if (c <= START) return;
    int l = p - FIRST_WAVE, first = 0, sense = 1;
    if (p >= SECOND_WAVE) {
        l = p - SECOND_WAVE;
        first = SECOND_WAVE_ENTRY;
        sense = -1;
    }
    if (l < 0 || l >= RING) return;
    for (int j = 0; j <= session.play.Difficulty; j++) {
        const double angle = l == 0 ? AwayFromPlayer(slot) : slot.bulletAngle[first] + sense * l * PI / 9;
        FireBullet(slot, first + RING * j + l, angle, SPEED + SPEED_PER_RING * j, FIRST_SPRITE + l % SPRITES, RADIUS);
    }
}

// Stage 1 boss, second phase: every 200 frames from c = 100, 15 + 7D curved lasers leave 8, 6 or 4
// frames apart on quadratic Bezier paths from the boss past a randomly bent point to near the player.
void AttackPattern2(BossSlot& slot) {
    constexpr int CHARGE_START = 50, START = 100, CYCLE = 200, RECORD = 6;
    constexpr double WIDTH = 10, LENGTH = 150;
    const int d = session.play.Difficulty;
    // Kept on purpose: fixed by the Difficulty of the first game in the run that reaches this pattern.
    if (session.bosses.bezierSpan == 0) session.bosses.bezierSpan = 300 - 50 * d;
    double* memory = slot.attackContext.patternMemory;
    const int c = slot.clock;
    if (BossHp(slot) > 0) {
        if (CyclePhase(c, CHARGE_START, CYCLE) == 0) RequestCharge(slot);
        const int i = EntryDue(CyclePhase(c, START, CYCLE), 2 * (4 - d), 7 * d + 15);
        if (i >= 0) {
            const int r0 = RandInt(240);
            const int r1 = RandInt(200);
            const int r2 = RandInt(200);
            const int r3 = RandInt(50);
            const int r4 = RandInt(50);
            const double a = Deg(r0 - 120) + Aim(slot);
            double* record = memory + RECORD * i;
            record[0] = slot.x;
            record[1] = slot.y;
            const SinCosPair turn = SinCos(a);
            record[2] = slot.x + r1 * turn.cos;
            record[3] = slot.y + r2 * turn.sin;
            record[4] = slot.targetX + r3 * turn.cos;
            record[5] = slot.targetY + r4 * turn.sin;
            FireCurve(slot, i, record[0], record[1], Atan2(record[3] - record[1], record[2] - record[0]), WIDTH,
                      LENGTH, i % 3);
        }
    }
    for (int i = 0; i <= 5 * d + 19; i++) SteerCurveOnBezier(slot, i, memory + RECORD * i, session.bosses.bezierSpan);
}

// Stage 1 boss, first phase: a pair of random bullets every 12, 6 or 4 frames of a 480-frame cycle
// from c = 120; every bullet curls clockwise, the first of each pair faster downward than sideways.
void AttackPattern3(BossSlot& slot) {
    constexpr int CHARGE = 65, START = 120, CYCLE = 480, PAIRS = 120;
    constexpr int STEP[3] = {12, 6, 4};
    constexpr double CURL = 0.0029088814814814817;
    const int d = session.play.Difficulty;
    const int c = slot.clock;
    if (c == CHARGE) RequestCharge(slot);
    const int n = EntryDue(CyclePhaseAfter(c, START, CYCLE), STEP[d], PAIRS);
    if (BossHp(slot) > 0 && n >= 0) {
        FireBullet(slot, n, Deg(RandInt(360)), 0.9 + 0.1 * d, 9, 15);
        FireBullet(slot, PAIRS + n, Deg(RandInt(360)), 1.2 + 0.1 * d, 0, 5);
    }
    // Every entry, live or not, after the firing: the firing speeds are replaced at once.
    const double firstX = 1.2 + 0.1 * d, firstY = 1.5 + 0.1 * d, second = 1.1 + 0.3 * d;
    for (int k = 0; k < 2 * PAIRS; k++) {
        const double a = slot.bulletAngle[k] += CURL;
        const SinCosPair turn = SinCos(a);
        slot.bulletVx[k] = turn.cos * (k < PAIRS ? firstX : second);
        slot.bulletVy[k] = turn.sin * (k < PAIRS ? firstY : second);
    }
}

// Stage 1 boss, last phase: a slow random bullet every 5, 4 or 2 frames of a 400-frame cycle from
// c = 60, all pulled in the direction from the boss to where the player is now, their sprites spinning.
void AttackPattern4(BossSlot& slot) {
    constexpr int CHARGE = 65, START = 60, CYCLE = 400, BULLETS = 200;
    constexpr int STEP[3] = {5, 4, 2};
    constexpr double SPEED = 0.5, SPIN = 0.01745328888888889;
    const int d = session.play.Difficulty;
    const int c = slot.clock;
    if (c == CHARGE) RequestCharge(slot);
    const int n = EntryDue(CyclePhaseAfter(c, START, CYCLE), STEP[d], BULLETS);
    if (BossHp(slot) > 0 && n >= 0) FireBullet(slot, n, Deg(RandInt(360)), SPEED, 48 + n % 3, 5);
    const double aim = Aim(slot);
    const double pull = 0.002 + 0.0005 * d;
    const double ax = Cos(aim) * pull, ay = Sin(aim) * pull;
    for (int k = 0; k < BULLETS; k++) {
        slot.bulletAx[k] = ax;
        slot.bulletAy[k] = ay;
        slot.bulletAngle[k] += SPIN;
    }
}
