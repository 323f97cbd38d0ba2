// Boss attack patterns 13 to 16, the last boss's four phases: circling curved lasers shedding fans,
// big bullets that burst twice, bouncing laser snakes with an aimed beam, and tumbling double pyramids.
#include <cmath>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"
#include "play/trig.h"

// Last boss, first phase: every 200 frames from c = 120, ten curved lasers leave in pairs 40 frames
// apart from 150 pixels around the boss and circle at speed 2 (even ones clockwise, odd ones
// counter-clockwise) for 200 sub-steps, each shedding five sideways fans 4 frames apart. No hit-point test.
void AttackPattern13(BossSlot& slot) {
    constexpr int CHARGE = 65, START = 120, CYCLE = 200, CURVES = 10, PAIR_GAP = 40, FANS = 5, FAN_GAP = 4;
    constexpr int LIFE = 200;  // sub-steps
    constexpr int CURVE_SPRITE = 3, FAN_ENTRIES = 40, FAN_STRIDE = 8, FAN_SPRITE = 43, FAN_RADIUS = 10;
    constexpr double RING = 150, SPEED = 2, CURVE_WIDTH = 10, CURVE_LENGTH = 80, FAN_SPEED = 0.8;
    const int c = slot.clock;
    const int d = session.play.Difficulty;
    const int p = CyclePhase(c, START, CYCLE);
    if (c == CHARGE) RequestCharge(slot);
    for (int i = 0; i < CURVES; i++) {
        const int s = i % 2 == 0 ? 1 : -1;
        const int m = i / 2;
        if (p == PAIR_GAP * m) {
            const double a = Deg(RandInt(360));
            FireCurve(slot, i, slot.x + RING * Cos(a), slot.y + RING * Sin(a), a + s * PI * 5 / 6,
                      CURVE_WIDTH, CURVE_LENGTH, CURVE_SPRITE);
        } else if (slot.curveAge[i] >= LIFE) {
            slot.curveVx[i] = slot.curveVy[i] = 0;
            slot.curveLive[i] = 0;
        }
        // Steered whether live or not (a fired curve has age 0): one gone off the field keeps circling
        // unseen, and its head still sheds the fans due, until it is fired again.
        if (slot.curveAge[i] < LIFE) {
            double& h = slot.curveAngle[i][0];
            h += s * PI / 720;
            const SinCosPair turn = SinCos(h);
            slot.curveVx[i] = SPEED * turn.cos;
            slot.curveVy[i] = SPEED * turn.sin;
        }
        const int j = p < 0 ? -1 : EntryDue(p - PAIR_GAP * m, FAN_GAP, FANS);
        if (j < 0) continue;
        const double h = slot.curveAngle[i][0];
        for (int f = 0; f <= d + 1; f++) {
            const int k = FAN_ENTRIES * i + FAN_STRIDE * j + 2 * f;
            const double x = slot.curveX[i][0], y = slot.curveY[i][0];
            FireBulletAt(slot, k, x, y, h + f * PI / 12 + 1.570796, FAN_SPEED, FAN_SPRITE, FAN_RADIUS);
            FireBulletAt(slot, k + 1, x, y, h + f * PI / 12 - 1.570796, FAN_SPEED, FAN_SPRITE, FAN_RADIUS);
        }
    }
}

// Last boss, second phase, at the centre: every 300 frames from c = 120, four big bullets at right
// angles, the first aimed; 25 frames later each becomes five fragments 72 degrees apart, and 25 frames
// after that each fragment still live becomes a ring of D + 5 splinters. Nothing at all once defeated.
void AttackPattern14(BossSlot& slot) {
    constexpr int CHARGE = 65, START = 120, CYCLE = 300, SECOND_CHARGE = 235, BURST = 25, SPLIT = 50;
    constexpr int BIGS = 4, BIG_STRIDE = 100, FRAGMENTS = 5, FRAGMENT_STRIDE = 10;
    constexpr int BIG_SPRITE = 67, BIG_RADIUS = 60, FRAGMENT_SPRITE = 11, FRAGMENT_RADIUS = 15;
    constexpr int SPLINTER_SPRITE = 3, SPLINTER_RADIUS = 5;
    constexpr double BIG_SPEED = 1, FRAGMENT_SPEED = 0.8, SPLINTER_SPEED = 0.4;
    if (BossHp(slot) <= 0) return;
    const int c = slot.clock;
    const int d = session.play.Difficulty;
    const int p = CyclePhase(c, START, CYCLE);
    double* burst = slot.attackContext.patternMemory;
    if (c == CHARGE || p == SECOND_CHARGE) RequestCharge(slot);
    for (int i = 0; i < BIGS; i++) {
        const int big = BIG_STRIDE * i;
        if (p == 0) FireBullet(slot, big, Aim(slot) + i * PI * 0.5, BIG_SPEED, BIG_SPRITE, BIG_RADIUS);
        for (int j = 0; j < FRAGMENTS; j++) {
            const int e = big + FRAGMENT_STRIDE * j;
            // Fragment 0 takes the big bullet's own entry, so the later fragments test the first one.
            if (p == BURST && slot.bulletLive[big] == 1) {
                burst[0] = slot.bulletX[big];
                burst[1] = slot.bulletY[big];
                FireBulletAt(slot, e, burst[0], burst[1], j * PI / 2.5, FRAGMENT_SPEED, FRAGMENT_SPRITE,
                             FRAGMENT_RADIUS);
            }
            for (int k = 0; k <= d + 4; k++) {
                if (p == SPLIT && slot.bulletLive[e] == 1) {
                    burst[0] = slot.bulletX[e];
                    burst[1] = slot.bulletY[e];
                    FireBulletAt(slot, e + k, burst[0], burst[1], k * PI / (0.5 * d + 2.5), SPLINTER_SPEED,
                                 SPLINTER_SPRITE, SPLINTER_RADIUS);
                }
            }
        }
    }
}

// Pattern 15: D + 4 snakes; snake g's segments are lasers 4g to 4g + 3, each with its rebound speed in
// the pattern memory (positive: leading, otherwise trailing); laser 25 is the aimed beam, aimed at the
// player's position remembered in the memory after the rebound speeds.
namespace snakes {

constexpr int CHARGE = 65, LAUNCH = 120, BEAM_START = 240, CYCLE = 300, SECOND_CHARGE = 235;
constexpr int SEGMENTS = 4, SEGMENT_CELL = 3, BEAM = 25, BEAM_CELL = 0;
constexpr int REBOUND_SPEED = 0, REMEMBERED_X = 24, REMEMBERED_Y = 25;  // pattern memory
constexpr int BEAM_ON = 90, WIDEN_END = 120, NARROW_START = 240, BEAM_OFF = 270;
constexpr double SPEED = 0.8, SEGMENT_WIDTH = 15, MAX_LENGTH = 300, BEAM_LENGTH = 800;
constexpr double LOW_WALL = 5, RIGHT_WALL = 465, BOTTOM_WALL = 595, INSET = 3;

// The beam's origin follows the boss and its angle the remembered point; the warning line appears
// toward the player, turns into a beam 90 frames later, widens for 31 frames, holds and narrows away.
void AimedBeam(BossSlot& slot, int p) {
    double* memory = slot.attackContext.patternMemory;
    const double widen = 1 + 0.2 * session.play.Difficulty;
    slot.laserX[BEAM] = slot.x;
    slot.laserY[BEAM] = slot.y;
    slot.laserAngle[BEAM] = Atan2(memory[REMEMBERED_Y] - slot.y, memory[REMEMBERED_X] - slot.x);
    if (p == 0) {
        PlaceLaser(slot, BEAM, slot.x, slot.y, Aim(slot), 0, BEAM_LENGTH, BEAM_CELL, LASER_WARNING);
        memory[REMEMBERED_X] = slot.targetX;
        memory[REMEMBERED_Y] = slot.targetY;
    }
    if (p == BEAM_ON) slot.laserState[BEAM] = LASER_BEAM;
    if (p >= BEAM_ON && p <= WIDEN_END) slot.laserWidth[BEAM] += widen;
    if (p >= NARROW_START && p <= BEAM_OFF) slot.laserWidth[BEAM] -= widen;
    if (p == BEAM_OFF) slot.laserState[BEAM] = LASER_OFF;
}

// Starts segment `next` at (x, y) on `angle`, leading on with the rebounding segment's speed; the
// rebounding segment stops and shrinks away.
void Rebound(BossSlot& slot, int segment, int next, double x, double y, double angle) {
    double* speed = slot.attackContext.patternMemory + REBOUND_SPEED;
    PlaceLaser(slot, next, x, y, angle, SEGMENT_WIDTH, 0, SEGMENT_CELL, LASER_BEAM);
    speed[next] = speed[segment];
    speed[segment] = -speed[segment];
}

// One sub-step of segment m of snake g: a leading segment travels against its angle, its far end at
// most 300 behind, and rebounds off a corner or wall (give or take 10 degrees); a trailing one shrinks
// once the segment before it is off or leading.
void MoveSegment(BossSlot& slot, int g, int m) {
    double* speed = slot.attackContext.patternMemory + REBOUND_SPEED;
    const int segment = SEGMENTS * g + m;
    const int prev = SEGMENTS * g + (m + SEGMENTS - 1) % SEGMENTS;
    const int next = SEGMENTS * g + (m + 1) % SEGMENTS;
    const double v = speed[segment];
    const double a = slot.laserAngle[segment];
    if (v > 0) {
        // Kept: grown while below 300, so it can pass 300 by one step before being set back to 300.
        if (slot.laserLength[segment] < MAX_LENGTH) slot.laserLength[segment] += v;
        else slot.laserLength[segment] = MAX_LENGTH;
        const SinCosPair turn = SinCos(a);
        slot.laserX[segment] -= turn.cos * v;
        slot.laserY[segment] -= turn.sin * v;
    } else if (slot.laserState[prev] == LASER_OFF || speed[prev] > 0) {
        if (slot.laserLength[segment] > 0) slot.laserLength[segment] += v;
        else slot.laserState[segment] = LASER_OFF;
    }
    const double x = slot.laserX[segment];
    const double y = slot.laserY[segment];
    const int offSide = x < LOW_WALL || x > RIGHT_WALL;
    const int offEnd = y < LOW_WALL || y > BOTTOM_WALL;
    const double inX = x < LOW_WALL ? x + INSET : x - INSET;
    const double inY = y < LOW_WALL ? y + INSET : y - INSET;
    // At most one rebound per sub-step: each is taken only while the segment still leads.
    if (speed[segment] > 0 && offSide && offEnd) {
        const int t = RandInt(20);
        Rebound(slot, segment, next, inX, inY, a + PI + Deg(t - 10));  // a corner sends it back
    }
    if (speed[segment] > 0 && offSide) {
        const int t = RandInt(20);
        Rebound(slot, segment, next, inX, y, PI - a + Deg(t - 10));
    }
    if (speed[segment] > 0 && offEnd) {
        const int t = RandInt(20);
        Rebound(slot, segment, next, x, inY, Deg(t - 10) - a);
    }
}

}  // namespace snakes

// Last boss, third phase: from c = 120, D + 4 laser snakes launched once from the boss, evenly round
// from straight down, bouncing around the field until the phase ends; from c = 240, every 300 frames,
// an aimed beam. No hit-point test.
void AttackPattern15(BossSlot& slot) {
    using namespace snakes;
    const int c = slot.clock;
    const int d = session.play.Difficulty;
    const int count = d + 4;
    const int p = CyclePhase(c, BEAM_START, CYCLE);
    if (c == CHARGE || p == SECOND_CHARGE) RequestCharge(slot);
    if (p >= 0) AimedBeam(slot, p);
    if (c == LAUNCH) {
        for (int g = 0; g < count; g++) {
            PlaceLaser(slot, SEGMENTS * g, slot.x, slot.y, g * PI / (0.5 * d + 2) - 1.570796, SEGMENT_WIDTH, 0,
                       SEGMENT_CELL, LASER_BEAM);
            slot.attackContext.patternMemory[REBOUND_SPEED + SEGMENTS * g] = SPEED;
        }
    }
    if (c < LAUNCH) return;
    for (int g = 0; g < count; g++)
        for (int m = 0; m < SEGMENTS; m++)
            if (slot.laserState[SEGMENTS * g + m] == LASER_BEAM) MoveSegment(slot, g, m);
}

namespace {

// The double pyramid: 12 edges of 5 points, a square ring in the plane y = 0 with a four-sided
// pyramid above it up to (0, 5, 0) and one below it down to (0, -5, 0).
void BuildShape(double* shape) {
    static const int UPPER_SIGNS[4][2] = {{1, 1}, {1, -1}, {-1, -1}, {-1, 1}};
    static const int LOWER_SIGNS[4][2] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    for (int k = 0; k < 5; k++) {
        const double slope = (4 - k) / 2.0;
        const double across = k - 2;
        double points[12][3] = {};
        for (int e = 0; e < 4; e++) {
            points[e][0] = UPPER_SIGNS[e][0] * slope;
            points[e][1] = k + 1;
            points[e][2] = UPPER_SIGNS[e][1] * slope;
            points[8 + e][0] = LOWER_SIGNS[e][0] * slope;
            points[8 + e][1] = -1 - k;
            points[8 + e][2] = LOWER_SIGNS[e][1] * slope;
        }
        const double ring[4][3] = {{2, 0, across}, {-2, 0, across}, {across, 0, 2}, {across, 0, -2}};
        for (int e = 0; e < 4; e++)
            for (int axis = 0; axis < 3; axis++) points[4 + e][axis] = ring[e][axis];
        for (int e = 0; e < 12; e++)
            for (int axis = 0; axis < 3; axis++) shape[3 * (5 * e + k) + axis] = points[e][axis];
    }
}

}  // namespace

// Last boss, last phase, at the centre: D + 5 groups of 60 bullets, one every 300 frames from
// c = 120, each spreading from the boss into a double pyramid seen flat over 300 frames and then
// tumbling slowly; bullets a group has lost come back parked (harmless, still, faint) at the start of
// each later group and live again 150 frames after. Only the firing and parking test the hit points.
void AttackPattern16(BossSlot& slot) {
    constexpr int BUILD = 65, START = 120, GROUP_GAP = 300, CHARGE_LEAD = 55, GROW_FRAMES = 300;
    constexpr int POINTS = 60, RADIUS = 5, PARK = 0, RELEASE = 150;
    constexpr int GROUP_SPRITES[7] = {0, 5, 3, 2, 4, 1, 6};
    constexpr double GROW = 0.25, SIZE = 75;
    constexpr double ALPHA_STEP = 1.1635525925925927e-05, GAMMA_STEP = 7.757017283950618e-06;
    const int c = slot.clock;
    const int alive = BossHp(slot) > 0;
    const int parkPhase = CyclePhase(c, START, GROUP_GAP);
    double* shape = slot.attackContext.patternMemory;
    if (c == BUILD) {
        BuildShape(shape);
        for (auto& angles : session.bosses.shapeAngles) angles[0] = angles[1] = angles[2] = 0;
    }
    for (int j = 0; j <= session.play.Difficulty + 4; j++) {
        const int s = GROUP_GAP * j + START;
        if (c == s - CHARGE_LEAD) RequestCharge(slot);
        if (c < s) continue;
        double& alpha = session.bosses.shapeAngles[j][0];
        double& gamma = session.bosses.shapeAngles[j][2];
        // Beta never turns, so its sine and cosine hold for the whole group.
        const double cb = Cos(session.bosses.shapeAngles[j][1]), sb = Sin(session.bosses.shapeAngles[j][1]);
        for (int l = 0; l < POINTS; l++) {
            const int k = POINTS * j + l;
            const double px = shape[3 * l], py = shape[3 * l + 1], pz = shape[3 * l + 2];
            if (alive && c == s) FireBullet(slot, k, 0, 0, GROUP_SPRITES[j], RADIUS);
            if (c > s && c <= s + GROW_FRAMES) {
                slot.bulletX[k] = slot.x + (c - s) * GROW * px;
                slot.bulletY[k] = slot.y + (c - s) * GROW * py;
            }
            if (c > s + GROW_FRAMES) {
                const double ca = Cos(alpha), sa = Sin(alpha);
                const double cg = Cos(gamma), sg = Sin(gamma);
                slot.bulletX[k] =
                    slot.x + SIZE * (ca * cg * px + (-sb * sg - sa * cb * cg) * py + (sa * sb * cg - cb * sg) * pz);
                slot.bulletY[k] = slot.y + SIZE * (cb * ca * py + sa * px - sb * ca * pz);
                // Kept: the angles advance once per point, 60 times per sub-step for each group.
                alpha += ALPHA_STEP;
                gamma += GAMMA_STEP;
            }
            if (alive && c > s) {
                if (slot.bulletLive[k] == 0 && parkPhase == PARK) slot.bulletLive[k] = 2;
                else if (slot.bulletLive[k] == 2 && parkPhase == RELEASE) slot.bulletLive[k] = 1;
            }
        }
    }
}
