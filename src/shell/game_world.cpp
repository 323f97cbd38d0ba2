// Building the world once at start-up, freeing it at shutdown, and setting up a new game. In the
// shell because it loads the ship's assets and sets up the ship, enemies and bosses.
#include <cstdlib>
#include <cstring>

#include "bosses/attack_helpers.h"
#include "bosses/boss_slot.h"
#include "enemies/dialogue_scenes.h"
#include "enemies/enemy_slot.h"
#include "enemies/stage_timelines.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "player/player.h"
#include "presentation/play_screen.h"
#include "presentation/stage_texts.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/load_with_retry.h"
#include "shell/scenes.h"

int fixedSeedSet = 0;
int fixedSeed = 0;

int lastGameSeed = 0;

int GameSeed() { return fixedSeedSet ? fixedSeed : GetTickMs(); }

void InitGameWorld(GameWorld& world) {
    LoadPlayerAssets(world.player);
    BuildGameWorld(world);
    LoadPortraitAssets();
}

namespace {

// What building the world and resetting it both leave: the slots reset, no item, spark or dialogue scene.
void EmptyWorld(GameWorld& world) {
    for (EnemySlot& slot : world.enemies) ResetEnemySlot(slot);
    for (BossSlot& slot : world.bosses) ResetBossSlot(slot);
    for (Item& item : world.items.items) {
        item.x = item.y = 0;
        item.live = 0;
    }
    for (DialogueRecord& record : world.dialogues) {
        record.startTime = -1;
        record.lastLine = -1;
    }
    std::memset(&world.hitEffects, 0, sizeof world.hitEffects);
}

}  // namespace

void BuildGameWorld(GameWorld& world) {
    for (DialogueRecord& record : world.dialogues) {
        for (char*& line : record.lines) line = static_cast<char*>(std::calloc(DIALOGUE_LINE_BYTES, 1));
        for (char*& row : record.rows) row = static_cast<char*>(std::calloc(DIALOGUE_ROW_BYTES, 1));
    }
    EmptyWorld(world);
}

void ResetGlobalGameState() {
    ResetPlayGlobals();
    SeedRandom(START_RANDOM_SEED);
    ResetBossGlobals();
    ResetPlayerGlobals();
    ResetPresentationGlobals();
    ResetMenuGlobals();
    fixedSeedSet = 0;
    fixedSeed = 0;
    lastGameSeed = 0;
    gamesBegun = 0;
    loadingFramesShown = 0;
    ResetLoadingScreen();
    ResetLoadWithRetry();
    SetHiscorePath(DEFAULT_HISCORE_PATH);
}

void ResetGlobalGameState(GameWorld& world) {
    ResetGlobalGameState();
    // Every field to zero first, so a field added to any record later is cleared too; only what
    // start-up allocated or loaded is put back.
    char* lines[DIALOGUE_RECORDS][DIALOGUE_LINES];
    char* rows[DIALOGUE_RECORDS][DIALOGUE_ROWS];
    for (int d = 0; d < DIALOGUE_RECORDS; d++) {
        std::memcpy(lines[d], world.dialogues[d].lines, sizeof lines[d]);
        std::memcpy(rows[d], world.dialogues[d].rows, sizeof rows[d]);
    }
    int shipCells[sizeof world.player.shipCells / sizeof world.player.shipCells[0]];
    std::memcpy(shipCells, world.player.shipCells, sizeof shipCells);
    const int shotImage = world.player.shotImage, knifeImage = world.player.knifeImage;
    std::memset(static_cast<void*>(&world), 0, sizeof world);
    for (int d = 0; d < DIALOGUE_RECORDS; d++) {
        std::memcpy(world.dialogues[d].lines, lines[d], sizeof lines[d]);
        std::memcpy(world.dialogues[d].rows, rows[d], sizeof rows[d]);
        for (char* line : lines[d])
            if (line) std::memset(line, 0, DIALOGUE_LINE_BYTES);
        for (char* row : rows[d])
            if (row) std::memset(row, 0, DIALOGUE_ROW_BYTES);
    }
    std::memcpy(world.player.shipCells, shipCells, sizeof shipCells);
    world.player.shotImage = shotImage;
    world.player.knifeImage = knifeImage;
    EmptyWorld(world);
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
