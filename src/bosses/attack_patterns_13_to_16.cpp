// Boss attack patterns 13 to 16, the last boss's four phases: circling curved lasers shedding fans,
// big bullets that burst twice, bouncing laser snakes with an aimed beam, and tumbling double pyramids.
#include <cmath>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "enemies/fire_helpers.h"
#include "platform/platform.h"
#include "play/play_state.h"

double shapeAngles[SHAPE_GROUPS][3];

namespace {

// Pattern 15's memory: the rebound speed of each snake segment (lasers 0 to 23), then the player's
// position remembered for the aimed beam.
constexpr int REBOUND_SPEED = 0;
constexpr int REMEMBERED_X = 24;
constexpr int REMEMBERED_Y = 25;
constexpr int BEAM = 25;

// Pattern 16's memory: 60 shape points of (x, y, z).
constexpr int SHAPE_POINTS = 60;

}  // namespace

// Ten curved lasers circling from 150 pixels around the boss, each pair 40 frames after the last,
// every one shedding five sideways fans while it lives its 200 sub-steps.
void AttackPattern13(BossSlot& slot) {
    constexpr int CYCLE = 200;
    constexpr double RING = 150;
    constexpr double SPEED = 2;
    constexpr int LIFE = 200;  // sub-steps
    const int c = slot.clock;
    const int d = Difficulty;
    const int p = CyclePhase(c, 120, CYCLE);
    if (c == 65) RequestCharge(slot);
    for (int i = 0; i < 10; i++) {
        const int s = i % 2 == 0 ? 1 : -1;
        const int m = i / 2;
        if (p == 40 * m) {
            const double a = Deg(RandInt(360));
            FireCurve(slot, i, slot.x + RING * std::cos(a), slot.y + RING * std::sin(a), a + s * PI * 5 / 6, 10, 80, 3);
        } else if (slot.curveAge[i] >= LIFE) {
            slot.curveVx[i] = slot.curveVy[i] = 0;
            slot.curveLive[i] = 0;
        }
        // Steered whether live or not (a fired curve has age 0): one gone off the field keeps circling
        // unseen, and its head still sheds the fans due, until it is fired again.
        if (slot.curveAge[i] < LIFE) {
            double& h = slot.curveAngle[i][0];
            h += s * PI / 720;
            slot.curveVx[i] = SPEED * std::cos(h);
            slot.curveVy[i] = SPEED * std::sin(h);
        }
        const int j = p - 40 * m;
        if (p >= 0 && j >= 0 && j <= 16 && j % 4 == 0) {
            const double h = slot.curveAngle[i][0];
            for (int f = 0; f <= d + 1; f++) {
                const int k = 40 * i + 8 * (j / 4) + 2 * f;
                FireBulletAt(slot, k, slot.curveX[i][0], slot.curveY[i][0], h + f * PI / 12 + 1.570796, 0.8, 43, 10);
                FireBulletAt(slot, k + 1, slot.curveX[i][0], slot.curveY[i][0], h + f * PI / 12 - 1.570796, 0.8, 43,
                             10);
            }
        }
    }
}

// Four big bullets at right angles, the first aimed; each bursts into five fragments after 25
// frames, and each fragment still live bursts into a ring of D + 5 splinters 25 frames later.
void AttackPattern14(BossSlot& slot) {
    constexpr int CYCLE = 300;
    if (BossHp(slot) <= 0) return;
    const int c = slot.clock;
    const int d = Difficulty;
    const int p = CyclePhase(c, 120, CYCLE);
    double* burst = slot.attackContext.patternMemory;
    if (c == 65 || p == 235) RequestCharge(slot);
    for (int i = 0; i < 4; i++) {
        const int big = 100 * i;
        if (p == 0) FireBullet(slot, big, Aim(slot) + i * PI * 0.5, 1, 67, 60);
        for (int j = 0; j <= 4; j++) {
            const int e = big + 10 * j;
            // Fragment 0 takes the big bullet's own entry, so the later fragments test the first one.
            if (p == 25 && slot.bulletLive[big] == 1) {
                burst[0] = slot.bulletX[big];
                burst[1] = slot.bulletY[big];
                FireBulletAt(slot, e, burst[0], burst[1], j * PI / 2.5, 0.8, 11, 15);
            }
            for (int k = 0; k <= d + 4; k++) {
                if (p == 50 && slot.bulletLive[e] == 1) {
                    burst[0] = slot.bulletX[e];
                    burst[1] = slot.bulletY[e];
                    FireBulletAt(slot, e + k, burst[0], burst[1], k * PI / (0.5 * d + 2.5), 0.4, 3, 5);
                }
            }
        }
    }
}

namespace {

// The aimed beam of pattern 15: a warning line toward where the player stands, then a beam that
// widens, holds and narrows, its origin following the boss and its angle the remembered point.
void AimedBeam(BossSlot& slot, int p) {
    double* memory = slot.attackContext.patternMemory;
    const double widen = 1 + 0.2 * Difficulty;
    slot.laserX[BEAM] = slot.x;
    slot.laserY[BEAM] = slot.y;
    slot.laserAngle[BEAM] = std::atan2(memory[REMEMBERED_Y] - slot.y, memory[REMEMBERED_X] - slot.x);
    if (p == 0) {
        PlaceLaser(slot, BEAM, slot.x, slot.y, Aim(slot), 0, 800, 0, LASER_WARNING);
        memory[REMEMBERED_X] = slot.targetX;
        memory[REMEMBERED_Y] = slot.targetY;
    }
    if (p == 90) slot.laserState[BEAM] = LASER_BEAM;
    if (p >= 90 && p <= 120) slot.laserWidth[BEAM] += widen;
    if (p >= 240 && p <= 270) slot.laserWidth[BEAM] -= widen;
    if (p == 270) slot.laserState[BEAM] = LASER_OFF;
}

// Starts segment `next` of a snake at (x, y) on `angle`, leading on with the rebounding segment's
// speed; the rebounding segment stops and shrinks away.
void Rebound(BossSlot& slot, int segment, int next, double x, double y, double angle) {
    double* speed = slot.attackContext.patternMemory + REBOUND_SPEED;
    PlaceLaser(slot, next, x, y, angle, 15, 0, 3, LASER_BEAM);
    speed[next] = speed[segment];
    speed[segment] = -speed[segment];
}

// One sub-step of segment m of snake g: the leading segment runs backward along its angle and
// rebounds off the walls; a trailing one shrinks once the segment before it has led on or gone.
void MoveSnakeSegment(BossSlot& slot, int g, int m) {
    double* speed = slot.attackContext.patternMemory + REBOUND_SPEED;
    const int segment = 4 * g + m;
    const int prev = 4 * g + (m + 3) % 4;
    const int next = 4 * g + (m + 1) % 4;
    const double v = speed[segment];
    const double a = slot.laserAngle[segment];
    if (v > 0) {
        if (slot.laserLength[segment] < 300) slot.laserLength[segment] += v;
        else slot.laserLength[segment] = 300;
        slot.laserX[segment] -= std::cos(a) * v;
        slot.laserY[segment] -= std::sin(a) * v;
    } else if (slot.laserState[prev] == LASER_OFF || speed[prev] > 0) {
        if (slot.laserLength[segment] > 0) slot.laserLength[segment] += v;
        else slot.laserState[segment] = LASER_OFF;
    }
    const double x = slot.laserX[segment];
    const double y = slot.laserY[segment];
    const int offSide = x < 5 || x > 465;
    const int offEnd = y < 5 || y > 595;
    const double inX = x < 5 ? x + 3 : x - 3;
    const double inY = y < 5 ? y + 3 : y - 3;
    if (speed[segment] > 0 && offSide && offEnd) {
        const int t = RandInt(20);
        Rebound(slot, segment, next, inX, inY, a + PI + Deg(t - 10));  // a corner turns it back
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

}  // namespace

// D + 4 snakes of up to four laser segments bouncing around the field from c = 120, and from c = 240
// an aimed beam every 300 frames.
void AttackPattern15(BossSlot& slot) {
    constexpr int CYCLE = 300;
    const int c = slot.clock;
    const int d = Difficulty;
    const int snakes = d + 4;
    const int p = CyclePhase(c, 240, CYCLE);
    if (c == 65 || p == 235) RequestCharge(slot);
    if (p >= 0) AimedBeam(slot, p);
    if (c == 120) {
        for (int g = 0; g < snakes; g++) {
            PlaceLaser(slot, 4 * g, slot.x, slot.y, g * PI / (0.5 * d + 2) - 1.570796, 15, 0, 3, LASER_BEAM);
            slot.attackContext.patternMemory[REBOUND_SPEED + 4 * g] = 0.8;
        }
    }
    if (c >= 120) {
        for (int g = 0; g < snakes; g++)
            for (int m = 0; m < 4; m++)
                if (slot.laserState[4 * g + m] == LASER_BEAM) MoveSnakeSegment(slot, g, m);
    }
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

// D + 5 groups of 60 bullets, one every 300 frames from c = 120, each spreading from the boss into a
// double pyramid seen flat and then tumbling; bullets lost from a group come back parked, then live.
void AttackPattern16(BossSlot& slot) {
    static const int GROUP_SPRITES[7] = {0, 5, 3, 2, 4, 1, 6};
    constexpr double GROW = 0.25;
    constexpr double SIZE = 75;
    const int c = slot.clock;
    const int alive = BossHp(slot) > 0;
    double* shape = slot.attackContext.patternMemory;
    if (c == 65) {
        BuildShape(shape);
        for (auto& angles : shapeAngles) angles[0] = angles[1] = angles[2] = 0;
    }
    for (int j = 0; j <= Difficulty + 4; j++) {
        const int s = 300 * j + 120;
        if (c == 300 * j + 65) RequestCharge(slot);
        if (c < s) continue;
        double& alpha = shapeAngles[j][0];
        const double beta = shapeAngles[j][1];
        double& gamma = shapeAngles[j][2];
        for (int l = 0; l < SHAPE_POINTS; l++) {
            const int k = 60 * j + l;
            const double px = shape[3 * l], py = shape[3 * l + 1], pz = shape[3 * l + 2];
            if (alive && c == s) FireBullet(slot, k, 0, 0, GROUP_SPRITES[j], 5);
            if (c > s && c <= s + 300) {
                slot.bulletX[k] = slot.x + (c - s) * GROW * px;
                slot.bulletY[k] = slot.y + (c - s) * GROW * py;
            }
            if (c > s + 300) {
                const double ca = std::cos(alpha), sa = std::sin(alpha);
                const double cb = std::cos(beta), sb = std::sin(beta);
                const double cg = std::cos(gamma), sg = std::sin(gamma);
                slot.bulletX[k] =
                    slot.x + SIZE * (ca * cg * px + (-sb * sg - sa * cb * cg) * py + (sa * sb * cg - cb * sg) * pz);
                slot.bulletY[k] = slot.y + SIZE * (cb * ca * py + sa * px - sb * ca * pz);
                // The angles advance once per point, 60 times per sub-step for each group.
                alpha += 1.1635525925925927e-05;
                gamma += 7.757017283950618e-06;
            }
            if (alive && c > s) {
                if (slot.bulletLive[k] == 0 && (c - 120) % 300 == 0) slot.bulletLive[k] = 2;
                else if (slot.bulletLive[k] == 2 && (c - 120) % 300 == 150) slot.bulletLive[k] = 1;
            }
        }
    }
}
