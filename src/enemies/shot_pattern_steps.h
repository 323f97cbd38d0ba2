// What one sub-step of a shot pattern sees, and the sixteen patterns, each working directly on the
// slot's own bullet, laser and curve arrays.
#pragma once

#include <cmath>

#include "enemies/enemy_slot.h"
#include "play/trig.h"

struct PatternStep {
    int d;          // Difficulty: 0 EASY, 1 NORMAL, 2 DIFFICULT
    int age;        // displayed frames since activation
    int alive;      // hp > 0
    int canFire;    // hp > 0 and on the field: only then may new bullets, lasers or curves appear
};

// Direction from the enemy to the player, computed afresh where it is used.
inline double Aim(const EnemySlot& slot) { return Atan2(slot.targetY - slot.y, slot.targetX - slot.x); }

void AimedFans(EnemySlot& slot, const PatternStep& p);             // 1
void SweepingStream(EnemySlot& slot, const PatternStep& p);        // 2
void Rings(EnemySlot& slot, const PatternStep& p);                 // 3
void DownwardBeam(EnemySlot& slot, const PatternStep& p);          // 4
void FallingBars(EnemySlot& slot, const PatternStep& p);           // 5
void UpwardSpray(EnemySlot& slot, const PatternStep& p);           // 6
void DoubleSpiral(EnemySlot& slot, const PatternStep& p);          // 7
void HomingCurvesFour(EnemySlot& slot, const PatternStep& p);      // 8
void AimedLancePairs(EnemySlot& slot, const PatternStep& p);       // 9
void ThreeArmedSpiral(EnemySlot& slot, const PatternStep& p);      // 10
void HalfRingVolleys(EnemySlot& slot, const PatternStep& p);       // 11
void TriplesAndDeathRing(EnemySlot& slot, const PatternStep& p);   // 12
void AimedLancesThree(EnemySlot& slot, const PatternStep& p);      // 13
void SheddingBigBullets(EnemySlot& slot, const PatternStep& p, int reversed);  // 14 and 15
void HomingCurvesTwelve(EnemySlot& slot, const PatternStep& p);    // 16
