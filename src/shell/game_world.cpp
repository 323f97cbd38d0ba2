// Building the world once at start-up, freeing it at shutdown, and setting up a new game. In the
// shell because it loads the ship's assets and sets up the ship, enemies and bosses.
#include <cstdlib>
#include <cstring>

#include "bosses/boss_slot.h"
#include "enemies/dialogue_scenes.h"
#include "enemies/enemy_slot.h"
#include "enemies/stage_timelines.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "player/player.h"
#include "presentation/stage_texts.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"

int fixedSeedSet = 0;
int fixedSeed = 0;

int lastGameSeed = 0;

int GameSeed() { return fixedSeedSet ? fixedSeed : GetTickMs(); }

void InitGameWorld(GameWorld& world) {
    LoadPlayerAssets(world.player);
    BuildGameWorld(world);
    LoadPortraitAssets();
}

void BuildGameWorld(GameWorld& world) {
    for (EnemySlot& slot : world.enemies) ResetEnemySlot(slot);
    for (BossSlot& slot : world.bosses) ResetBossSlot(slot);
    for (Item& item : world.items.items) {
        item.x = item.y = 0;
        item.live = 0;
    }
    for (DialogueRecord& record : world.dialogues) {
        for (char*& line : record.lines) line = static_cast<char*>(std::calloc(DIALOGUE_LINE_BYTES, 1));
        for (char*& row : record.rows) row = static_cast<char*>(std::calloc(DIALOGUE_ROW_BYTES, 1));
        record.startTime = -1;
        record.lastLine = -1;
    }
    std::memset(&world.hitEffects, 0, sizeof world.hitEffects);
}

void FreeGameWorld(GameWorld& world) {
    for (DialogueRecord& record : world.dialogues) {
        for (char*& line : record.lines) {
            std::free(line);
            line = nullptr;
        }
        for (char*& row : record.rows) {
            std::free(row);
            row = nullptr;
        }
    }
}

namespace {

// Mended: the scratch that the ship, enemy and boss set-ups leave as it is (the fire counter, the
// knives' headings and homing targets, the movement scratch and pattern memories) would carry the
// last game into the next one, so a retried game with the same keys and seed could play differently
// from the first game of a run. Each game now starts from the zeroes the first one starts from.
void ClearGameLeftovers(GameWorld& world) {
    Player& p = world.player;
    p.fireCounter = 0;
    std::memset(p.subAngle, 0, sizeof p.subAngle);
    std::memset(p.homingX, 0, sizeof p.homingX);
    std::memset(p.homingY, 0, sizeof p.homingY);
    std::memset(p.homingDist, 0, sizeof p.homingDist);
    for (EnemySlot& slot : world.enemies) {
        slot.motion = MotionState{};
        slot.shotContext = ShotContext{};
    }
    for (BossSlot& slot : world.bosses) {
        slot.motion = MotionState{};
        slot.attackContext = AttackContext{};
    }
}

}  // namespace

void StartGame(GameWorld& world) {
    ClearGameLeftovers(world);
    playFrameCounter = 0;
    StageTimer = 0;
    extendTimer = 0;
    bombUses = 0;
    subWeaponUses = 0;
    missCount = 0;
    // Mended: a game retried or left while a dialogue scene ran would otherwise start frozen until its
    // opening scene ends, as only a scene's end clears the flag.
    freezeFlag = 0;
    freezeFlagPrev = 0;
    stageBonusPaidAt = -1;
    currentStage = practiceStage >= 2 ? practiceStage : 1;
    score = 0;
    continuesLeft = practiceStage == 0 ? 3 : 0;
    ResetPlayer(world.player, Loadout);
    SetUpStageEnemies(world);
    for (Item& item : world.items.items) {
        item.x = item.y = 0;
        item.live = 0;
    }
    SetUpStageDialogues(world);
    lastGameSeed = GameSeed();
    SeedRandom(lastGameSeed);
}
