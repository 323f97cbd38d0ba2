// The shot-pattern step of an enemy slot: picks the slot's pattern and runs one sub-step of it.
#include "enemies/enemy_patterns.h"
#include "enemies/shot_pattern_steps.h"
#include "play/game_session.h"

// Takes one snapshot of difficulty, age and the firing conditions, then hands it with the slot to
// the pattern its number selects; an unlisted number does nothing.
void RunShotPattern(EnemySlot& slot) {
    PatternStep p;
    p.d = session.play.Difficulty;
    p.age = slot.age;
    p.alive = slot.hp > 0;
    // A destroyed enemy still gets its pattern step, so lasers already out can fly on or be
    // switched off.
    p.canFire = p.alive && slot.state == 1;
    switch (slot.shotPattern) {
        case 1: AimedFans(slot, p); break;
        case 2: SweepingStream(slot, p); break;
        case 3: Rings(slot, p); break;
        case 4: DownwardBeam(slot, p); break;
        case 5: FallingBars(slot, p); break;
        case 6: UpwardSpray(slot, p); break;
        case 7: DoubleSpiral(slot, p); break;
        case 8: HomingCurvesFour(slot, p); break;
        case 9: AimedLancePairs(slot, p); break;
        case 10: ThreeArmedSpiral(slot, p); break;
        case 11: HalfRingVolleys(slot, p); break;
        case 12: TriplesAndDeathRing(slot, p); break;
        case 13: AimedLancesThree(slot, p); break;
        case 14: SheddingBigBullets(slot, p, 0); break;
        // Same pattern as 14 with the sweep mirrored: the aim offsets run from +60 to -60 degrees.
        case 15: SheddingBigBullets(slot, p, 1); break;
        case 16: HomingCurvesTwelve(slot, p); break;
        default: break;
    }
}
