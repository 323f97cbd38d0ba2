// Small fixtures for the enemy and boss tests: zeroed slots and worlds on the heap, the game's
// globals reset, and frames of five sub-steps with StageTimer advancing after each.
#pragma once

#include <memory>

#include "bosses/boss_slot.h"
#include "enemies/enemy_slot.h"
#include "play/game_session.h"
#include "play/world.h"
#include "shell/game_world.h"
#include "test_support.h"

// Every game global back to its start, then the difficulty the test plays at.
inline void ResetGlobals(int difficulty = DIFFICULTY_EASY) {
    ResetGameState();
    session.play.Difficulty = difficulty;
}

inline std::unique_ptr<EnemySlot> NewEnemySlot() {
    std::unique_ptr<EnemySlot> slot(new EnemySlot());
    ResetEnemySlot(*slot);
    return slot;
}

inline std::unique_ptr<BossSlot> NewBossSlot() {
    std::unique_ptr<BossSlot> slot(new BossSlot());
    ResetBossSlot(*slot);
    return slot;
}

inline std::unique_ptr<GameWorld> NewWorld() { return std::unique_ptr<GameWorld>(NewBuiltWorld()); }

// Runs one displayed frame of a single slot: five sub-steps, then StageTimer += 1.
template <typename Slot, typename Update>
void RunFrame(Slot& slot, Update update) {
    for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) update(slot);
    session.play.SubStep = 0;
    session.play.StageTimer += 1;
}

inline void RunEnemyFrames(EnemySlot& slot, int frames) {
    for (int f = 0; f < frames; f++) RunFrame(slot, UpdateEnemySlot);
}

inline void RunBossFrames(BossSlot& slot, int frames) {
    for (int f = 0; f < frames; f++) RunFrame(slot, UpdateBossSlot);
}
