// Boss attack patterns 5 to 8: the stage 2 mid-boss's rain from the top edge and slanting rain from
// the top and right edges, and the stage 2 boss's homing curved lasers and its falling bombs.
#include <cmath>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "play/game_session.h"
#include "play/trig.h"

// Stage 2 mid-boss, first phase: every 12 frames of a 600-frame cycle from c = 120, three bullets from
// the top corners and the top centre, falling under a gravity that grows with the level.
void AttackPattern5(BossSlot& slot) {
    constexpr int CHARGE = 60, START = 120, CYCLE = 600, STEP = 12, VOLLEYS = 50, BULLETS = 300;
    constexpr int SPRITE = 20, RADIUS = 5;
    constexpr double TOP = 15, LEFT = 15, RIGHT = 455, CENTRE = 235;
    constexpr double CORNER_SPEED = 0.3, CENTRE_SPEED = 0.5;
    const int d = session.play.Difficulty;
    const int c = slot.clock;
    if (c == CHARGE) RequestCharge(slot);
    const int m = EntryDue(CyclePhaseAfter(c, START, CYCLE), STEP, VOLLEYS);
    if (BossHp(slot) > 0 && m >= 0) {
        FireBulletAt(slot, 3 * m, LEFT, TOP, Deg(RandInt(90)), CORNER_SPEED, SPRITE, RADIUS);
        FireBulletAt(slot, 3 * m + 1, RIGHT, TOP, Deg(RandInt(90)) + 1.570796, CORNER_SPEED, SPRITE, RADIUS);
        FireBulletAt(slot, 3 * m + 2, CENTRE, TOP, Deg(RandInt(180)), CENTRE_SPEED, SPRITE, RADIUS);
    }
    const double gravity = 0.0005 * (d + 1);
    for (int k = 0; k < BULLETS; k++) {
        if (slot.bulletLive[k] != 1) continue;
        slot.bulletVy[k] += gravity;
        slot.bulletAngle[k] = Atan2(slot.bulletVy[k], slot.bulletVx[k]);
    }
}

// Stage 2 mid-boss, second phase: one bullet every 7 frames of a 2100-frame cycle from c = 120,
// entering along the top edge or down the right edge and slanting down to the left.
void AttackPattern6(BossSlot& slot) {
    constexpr int CHARGE = 60, START = 120, CYCLE = 2100, STEP = 7, BULLETS = 300;
    constexpr int SPREAD = 1010, TOP_SPAN = 440, JITTER = 30, SPRITE = 13, RADIUS = 15;
    constexpr double SLANT = 2.0943946666666666;
    const int c = slot.clock;
    if (c == CHARGE) RequestCharge(slot);
    const int k = EntryDue(CyclePhaseAfter(c, START, CYCLE), STEP, BULLETS);
    if (BossHp(slot) <= 0 || k < 0) return;
    const int b = RandInt(SPREAD);
    const int jitter = RandInt(JITTER);
    const double x = b >= TOP_SPAN ? 455 : b + 15;
    const double y = b >= TOP_SPAN ? b - 425 : -5;
    FireBulletAt(slot, k, x, y, Deg(jitter) + SLANT, 1.2 + 0.1 * session.play.Difficulty, SPRITE, RADIUS);
}

namespace {

// Turns a pattern-7 head angle h toward the player by the fast rate, or the slow rate while the
// player lies more than three-quarters of a half-turn off it; e = h - (direction to the player).
double TurnTowardPlayer(double h, double e, double fast, double slow) {
    constexpr double NEAR = 2.3561940000000003, FAR = 3.92699;
    if ((0 < e && e <= NEAR) || (-6.283184 < e && e <= -FAR)) return h - fast;
    if ((NEAR < e && e <= PI) || (-FAR < e && e <= -PI)) return h - slow;
    if ((PI < e && e <= FAR) || (-PI < e && e <= -NEAR)) return h + slow;
    // Kept on purpose: straight at the player (e = 0) the head still turns by +fast.
    return h + fast;
}

}  // namespace

// Stage 2 boss, first phase: ten curved lasers leaving 170 - 40D frames apart from c = 120, each
// turning its head toward the player for the rest of the phase, never allowed to go out.
void AttackPattern7(BossSlot& slot) {
    constexpr int CURVES = 10, CHARGE = 65, START = 120;
    constexpr double WIDTH = 20, LENGTH = 150, TWO_PI = 6.283184;
    constexpr double FAST = 0.0029088814814814817, SLOW = 0.0014544407407407409;
    if (BossHp(slot) <= 0) return;
    const int d = session.play.Difficulty;
    const int c = slot.clock;
    for (int i = 0; i < CURVES; i++) {
        const int t = (170 - 40 * d) * i;
        if (c == t + CHARGE) RequestCharge(slot);
        if (c == t + START) FireCurve(slot, i, slot.x, slot.y, Deg(RandInt(360)), WIDTH, LENGTH, 5);
        if (c < t + START) continue;
        // A curve that left the field comes back to life (its head drifted on meanwhile).
        slot.curveLive[i] = 1;
        double h = slot.curveAngle[i][0];
        while (h > PI) h -= TWO_PI;
        while (h < -PI) h += TWO_PI;
        const double e = h - Atan2(slot.targetY - slot.curveY[i][0], slot.targetX - slot.curveX[i][0]);
        const double g = i * PI / 10800;
        h = TurnTowardPlayer(h, e, g + FAST, g + SLOW);
        slot.curveAngle[i][0] = h;
        const double speed = 1.2 + 0.1 * d + 0.01 * i;
        const SinCosPair turn = SinCos(h);
        slot.curveVx[i] = turn.cos * speed;
        slot.curveVy[i] = turn.sin * speed;
    }
}

namespace {

// A pattern-8 bomb that has fallen below the floor line: a pillar rises from where it landed, with a
// wavering curved laser and (above "EASY") a spray of small bullets; the bomb is gone.
void LandBomb(BossSlot& slot, int k, int d) {
    constexpr double FLOOR = 585, UP = -1.570796;
    const double x = slot.bulletX[k];
    PlaceLaser(slot, k, x, FLOOR, UP, 30, 0, 4, LASER_BEAM);
    FireCurve(slot, k, x, FLOOR, UP, 30, 200, 5);
    if (d > 0) {
        const int spray = 2 * d + 5;
        for (int n = 0; n < spray; n++)
            FireBulletAt(slot, 20 + k * spray + n, x, FLOOR, -Deg(RandInt(180)), 0.5 + 0.1 * d, 21, 5);
    }
    slot.bulletY[k] = 0;
    slot.bulletLive[k] = 0;
}

}  // namespace

// Stage 2 boss, second phase: every 50 frames of an 800-frame cycle from c = 120 a bomb is tossed
// upward; it falls back, and where it lands a pillar rises, thins out and goes.
void AttackPattern8(BossSlot& slot) {
    constexpr int CHARGE = 65, START = 120, CYCLE = 800, STEP = 50, BOMBS = 20;
    constexpr double FLOOR = 585, GRAVITY = 0.022, PILLAR = 600, GROWTH = 3, THINNING = 1.3;
    const int d = session.play.Difficulty;
    const int c = slot.clock;
    // A defeated boss (only possible were this a last phase) tosses and lands no more bombs.
    const int alive = BossHp(slot) > 0;
    if (c == CHARGE) RequestCharge(slot);
    // Kept on purpose: 50k reaches the 800-frame cycle from k = 16, so bombs 16 to 19 never leave.
    const int due = EntryDue(CyclePhase(c, START, CYCLE), STEP, BOMBS);
    for (int k = 0; k < BOMBS; k++) {
        if (alive && k == due) FireBullet(slot, k, -Deg(RandInt(180)), 1, 12, 10);
        if (slot.bulletLive[k] == 1) slot.bulletVy[k] += GRAVITY;
        else slot.bulletVy[k] = 0;
        if (alive && slot.bulletY[k] > FLOOR && slot.laserState[k] == LASER_OFF) LandBomb(slot, k, d);
        slot.curveVx[k] = Cos(slot.curveAge[k] * PI / 30) * (d + 3);
        slot.curveVy[k] = -3;
        if (slot.laserLength[k] < PILLAR) {
            slot.laserLength[k] += GROWTH;
        } else {
            slot.laserWidth[k] -= THINNING;
            if (slot.laserWidth[k] <= 0) slot.laserState[k] = LASER_OFF;
        }
    }
}
