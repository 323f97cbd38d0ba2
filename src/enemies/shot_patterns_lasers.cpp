// The laser patterns of ordinary enemies: the downward beam, falling bars, aimed lances, and the
// homing curved lasers steered along Bézier curves held in the pattern memory.
#include "enemies/shot_pattern_steps.h"
#include "play/fire_helpers.h"
#include "play/play_state.h"
#include "play/trig.h"

namespace {

// Shifts only the start point along the laser's own angle; length and direction stay as they were.
void FlyLaser(EnemySlot& slot, int k, double speed) {
    const SinCosPair turn = SinCos(slot.laserAngle[k]);
    slot.laserX[k] += speed * turn.cos;
    slot.laserY[k] += speed * turn.sin;
}

// Writes memory record `index` (start, bend, end) and fires curve `index` from the enemy toward the bend.
void FireHomingCurve(EnemySlot& slot, int index, double bendDistance, double bendAngle, double endX, double endY,
                     int column) {
    // Six doubles per curve: curve 1 starts at element 6, and twelve curves take elements 0 to 71.
    double* record = slot.shotContext.patternMemory + 6 * index;
    record[0] = slot.x;
    record[1] = slot.y;
    const SinCosPair turn = SinCos(bendAngle);
    record[2] = record[0] + bendDistance * turn.cos;
    record[3] = record[1] + bendDistance * turn.sin;
    record[4] = endX;
    record[5] = endY;
    FireCurve(slot, index, slot.x, slot.y, Atan2(record[3] - record[1], record[2] - record[0]), 10, 150, column);
}

}  // namespace

void DownwardBeam(EnemySlot& slot, const PatternStep& p) {
    if (!p.alive) {
        // The beam goes out with its enemy, whereas bars and lances carry on.
        slot.laserState[0] = LASER_OFF;
        return;
    }
    const double opening = p.d + 1;
    if (p.canFire && p.age == 60) PlaceLaser(slot, 0, slot.x, slot.y, 1.570796, 0, 600, 4, LASER_WARNING);
    if (p.age == 120) slot.laserState[0] = LASER_BEAM;
    // Four frames of five sub-steps widen the beam by 20 * opening: 20 on EASY, 60 on DIFFICULT.
    // Ages 316 to 319 take the same amount off again.
    if (p.age >= 121 && p.age <= 124) slot.laserWidth[0] += opening;
    if (p.age >= 316 && p.age <= 319) slot.laserWidth[0] -= opening;
    if (p.age == 320) slot.laserState[0] = LASER_OFF;
}

void FallingBars(EnemySlot& slot, const PatternStep& p) {
    const int a = p.d + 3;
    // Growth adds a in each of five sub-steps for 60 / a frames, so every difficulty gains 300 of
    // length: 3 * 5 * 20 on EASY, 5 * 5 * 12 on DIFFICULT.
    const int growFrames = 60 / a;
    for (int k = 0; k <= 4; k++) {
        const int t = 60 + 40 * k;
        if (p.alive) {
            if (p.canFire && p.age == t) PlaceLaser(slot, k, slot.x, slot.y, 1.570796, 8, 0, 3, LASER_BEAM);
            if (p.age > t && p.age <= t + growFrames) slot.laserLength[k] += a;
            if (p.age > t + growFrames) slot.laserY[k] += a;
        } else if (slot.laserState[k] == LASER_BEAM) {
            // A bar whose enemy is destroyed mid-growth keeps the length it has and falls at once;
            // entries that are not beams stay put.
            slot.laserY[k] += a;
        }
        if (slot.laserY[k] > 850) slot.laserState[k] = LASER_OFF;
    }
}

void AimedLancePairs(EnemySlot& slot, const PatternStep& p) {
    // Growth lasts 15 frames of five sub-steps, so a lance gains 75 * v: 150 on EASY, 250 on
    // DIFFICULT.
    const double v = (30 + 10 * p.d) / 15.0;
    for (int pair = 0; pair <= 3; pair++) {
        const int t = 60 + 20 * pair;
        for (int side = 0; side <= 1; side++) {
            const int k = 2 * pair + side;
            if (p.canFire && p.age == t) {
                const double aim = Aim(slot);
                // Side 0 lies a quarter turn from the aim and side 1 opposite, so the two parallel
                // lances start 20 pixels apart.
                const double c = aim + 1.570796 + side * PI;
                PlaceLaser(slot, k, slot.x + 10 * Cos(c), slot.y + 10 * Sin(c), aim, 10, 0, 0, LASER_BEAM);
            }
            if (p.alive && p.age > t && p.age <= t + 15) slot.laserLength[k] += v;
            // The lances never switch off; they fly on past the edge.
            if (p.age > t + 15 || !p.alive) FlyLaser(slot, k, v);
        }
    }
}

void AimedLancesThree(EnemySlot& slot, const PatternStep& p) {
    // Each sub-step of age 70 sets the length back to 0, so that frame leaves just one v; 75 more
    // sub-steps make it 76 * v, or 152 on EASY.
    const int v = p.d + 2;
    for (int i = 0; i <= 2; i++) {
        if (p.canFire && p.age == 70) PlaceLaser(slot, i, slot.x, slot.y, Aim(slot) + (i - 1) * PI / 6, 10, 0, 1, LASER_BEAM);
        // Growth starts in the firing frame itself (after each sub-step's set-up), as the game has it.
        if (p.alive && p.age >= 70 && p.age <= 85) slot.laserLength[i] += v;
        if (p.age > 85 || !p.alive) FlyLaser(slot, i, v);
    }
}

void HomingCurvesFour(EnemySlot& slot, const PatternStep& p) {
    if (p.canFire && p.age == 60) {
        for (int k = 0; k <= 3; k++)
            FireHomingCurve(slot, k, 250, k * PI * 0.5 + 0.785398, slot.targetX, slot.targetY, 6);
    }
    // Steering runs whether or not the enemy can fire; the record's end point stays where the
    // player was at age 60.
    for (int k = 0; k <= 3; k++) SteerCurveOnBezier(slot, k, slot.shotContext.patternMemory + 6 * k, 400 - 20 * p.d);
}

void HomingCurvesTwelve(EnemySlot& slot, const PatternStep& p) {
    if (p.canFire && p.age == 100) {
        // Groups 1 and 2 aim 200 pixels to either side of the player, seen from the enemy.
        const double u = Atan2(slot.y - slot.targetY, slot.x - slot.targetX);
        for (int group = 0; group <= 2; group++) {
            double endX = slot.targetX, endY = slot.targetY;
            if (group != 0) {
                // With the enemy straight above the player, u is -90 degrees, so groups 1 and 2
                // end about 141 pixels to the right and left of the player and 141 above.
                const double side = group == 1 ? u + 0.785398 : u - 0.785398;
                const SinCosPair turn = SinCos(side);
                endX = slot.targetX + 200 * turn.cos;
                endY = slot.targetY + 200 * turn.sin;
            }
            for (int k = 0; k <= 3; k++)
                FireHomingCurve(slot, 4 * group + k, 200, k * PI * 0.5 + 0.785398, endX, endY, 5);
        }
    }
    for (int i = 0; i < 12; i++) SteerCurveOnBezier(slot, i, slot.shotContext.patternMemory + 6 * i, 350 - 50 * p.d);
}
