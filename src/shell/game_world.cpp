// Building the world once at start-up, the reset of the whole game state, and setting up a new game.
// In the shell because it loads the ship's assets and sets up the ship, enemies and bosses.
#include <cstring>
#include <new>

#include "bosses/attack_helpers.h"
#include "bosses/boss_slot.h"
#include "enemies/dialogue_scenes.h"
#include "enemies/enemy_slot.h"
#include "enemies/stage_timelines.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "presentation/play_screen.h"
#include "presentation/stage_texts.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/load_with_retry.h"
#include "shell/replay_session.h"
#include "shell/scenes.h"

int GameSeed() { return session.shell.fixedSeedSet ? session.shell.fixedSeed : GetTickMs(); }

void InitGameWorld(GameWorld& world) {
    LoadPlayerAssets();
    BuildGameWorld(world);
    LoadPortraitAssets();
}

void BuildGameWorld(GameWorld& world) {
    // A fresh record: every field 0, each slot's spawn time and each dialogue's start and last line
    // -1. In place, as the record is several megabytes.
    ::new (static_cast<void*>(&world)) GameWorld();
}

void ResetGameState() {
    EndWatching();
    ResetSession(session);
    loadingFramesShown = 0;
    ResetLoadingScreen();
    ResetLoadWithRetry();
    SetHiscorePath(DEFAULT_HISCORE_PATH);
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
    session.play.playFrameCounter = 0;
    session.play.StageTimer = 0;
    session.play.extendTimer = 0;
    session.play.bombUses = 0;
    session.play.subWeaponUses = 0;
    session.play.missCount = 0;
    // Mended: a game retried or left while a dialogue scene ran would otherwise start frozen until its
    // opening scene ends, as only a scene's end clears the flag.
    session.play.freezeFlag = 0;
    session.play.freezeFlagPrev = 0;
    session.play.stageBonusPaidAt = -1;
    session.play.currentStage = session.play.practiceStage >= 2 ? session.play.practiceStage : 1;
    session.play.score = 0;
    session.play.continuesLeft = session.play.practiceStage == 0 ? 3 : 0;
    ResetPlayer(world.player, session.play.Loadout);
    SetUpStageEnemies(world);
    for (Item& item : world.items.items) {
        item.x = item.y = 0;
        item.live = 0;
    }
    SetUpStageDialogues(world);
    session.shell.lastGameSeed = GameSeed();
    SeedRandom(session.shell.lastGameSeed);
}
