// The end of a boss phase: its drop and bonus payout, then the next phase or the boss's defeat,
// with the boss's bullets turned into sparks.
#include "bosses/boss_slot.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/world_pools.h"

namespace {

void ClearBossFire(BossSlot& slot) {
    for (int& live : slot.bulletLive) live = 0;
    for (int& state : slot.laserState) state = LASER_OFF;
    for (int& live : slot.curveLive) live = 0;
}

}  // namespace

void EndBossPhase(GameWorld& world, int bossIndex) {
    BossSlot& slot = world.bosses[bossIndex];
    DropItems(world, slot.x, slot.y, slot.phaseDrop[slot.phase]);
    session.play.score += slot.phaseScore[slot.phase] * slot.multiplier;
    if (slot.phase > 0) {
        StartBossEffect(slot, 3, RandInt(7));
        slot.lastMultiplier = slot.multiplier;
        slot.phase -= 1;
        slot.multiplier = 2;
        slot.clock = 0;
        slot.maxHp = slot.phaseHp[slot.phase];
    } else {
        // Defeated: the body stays where it fell and StageTimer is no longer held.
        slot.state = 0;
        StartBossEffect(slot, 1, RandInt(7));
    }
    CancelBossBullets(world, bossIndex);
    ClearBossFire(slot);
}

void CancelBossBullets(GameWorld& world, int bossIndex) {
    const BossSlot& slot = world.bosses[bossIndex];
    // Parked bullets (live 2) vanish without a spark; lasers and curves vanish too.
    for (int k = 0; k < BOSS_BULLETS; k++)
        if (slot.bulletLive[k] == 1)
            SpawnHitSpark(world, static_cast<int>(slot.bulletX[k]), static_cast<int>(slot.bulletY[k]),
                          slot.bulletSprite[k] % 8 + 1);
}
