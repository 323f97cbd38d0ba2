// The one reset of a game's global state: after played games and every global filled with garbage,
// ResetGlobalGameState gives back the bytes the program started with and a world equal to a freshly
// built one, and a game played after it is the game played from a fresh start. Every writable
// global the game libraries define is either checked here or listed with the reason it is not, so
// a global added later that the reset forgets fails this test.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <iterator>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "bosses/attack_helpers.h"
#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/language.h"
#include "play/play_state.h"
#include "play/world_pools.h"
#include "player/player.h"
#include "presentation/stage_background.h"
#include "presentation/stage_texts.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/load_with_retry.h"
#include "shell/scenes.h"
#include "shell/state_dump.h"
#include "shell/state_hash.h"
#include "test_support.h"

namespace {

// 1 for each byte of a T that belongs to a field, 0 for padding.
template <typename T>
std::vector<unsigned char> FieldMask() {
    void* ones = ::operator new(sizeof(T));
    std::memset(ones, 0xFF, sizeof(T));
    __builtin_clear_padding(static_cast<T*>(ones));
    const unsigned char* p = static_cast<const unsigned char*>(ones);
    std::vector<unsigned char> mask(sizeof(T));
    for (size_t i = 0; i < sizeof(T); i++) mask[i] = p[i] != 0;
    ::operator delete(ones);
    return mask;
}

struct Global {
    const char* name;   // as nm -C names it
    void* at;
    std::vector<unsigned char> fields;
};
#define GLOBAL(x) Global{#x, &x, FieldMask<decltype(x)>()}

// Every game global a test can reach by name, checked byte for byte.
const Global GLOBALS[] = {
    // play
    GLOBAL(Scene), GLOBAL(StageTimer), GLOBAL(SubStep), GLOBAL(currentStage), GLOBAL(practiceStage),
    GLOBAL(Difficulty), GLOBAL(Loadout), GLOBAL(score), GLOBAL(hiscore), GLOBAL(practiceBest),
    GLOBAL(continuesLeft), GLOBAL(freezeFlag), GLOBAL(freezeFlagPrev), GLOBAL(extendTimer),
    GLOBAL(subWeaponUses), GLOBAL(missCount), GLOBAL(bombUses), GLOBAL(bombStartedFlag),
    GLOBAL(bombActiveFlag), GLOBAL(subWeaponDeployedFlag), GLOBAL(lifeLostFlag), GLOBAL(playFrameCounter),
    GLOBAL(KeyHoldTable), GLOBAL(gameLanguage),
    // bosses, player
    GLOBAL(bezierSpan), GLOBAL(shapeAngles), GLOBAL(shipNeverHit),
    // presentation
    GLOBAL(backgroundState), GLOBAL(backgroundCamera), GLOBAL(currentTrack), GLOBAL(stageBonusPaidAt),
    GLOBAL(sidePanelBehindMenu),
    // menus
    GLOBAL(windowMode), GLOBAL(exitRequested), GLOBAL(bgmVolume), GLOBAL(seVolume), GLOBAL(titleSubState),
    GLOBAL(titleCounter), GLOBAL(titleCursor), GLOBAL(decisionTimer), GLOBAL(optionCursor),
    GLOBAL(optionCounter), GLOBAL(helpShown), GLOBAL(musicRoomCounter), GLOBAL(musicRoomCursor),
    GLOBAL(musicRoomPlaying), GLOBAL(pauseCursor), GLOBAL(pauseConfirm), GLOBAL(continueCursor),
    GLOBAL(continueConfirm), GLOBAL(endingFrame), GLOBAL(corridorScroll),
    // shell
    GLOBAL(fixedSeedSet), GLOBAL(fixedSeed), GLOBAL(lastGameSeed), GLOBAL(gamesBegun),
    GLOBAL(loadingFramesShown), GLOBAL(loadingFramesRetrying),
};

// Globals out of a test's reach (file-local), reset by their library's reset; the tests below check
// them by what they do.
const std::set<std::string> HIDDEN_AND_RESET = {
    "(anonymous namespace)::sparkSearchFrom", "(anonymous namespace)::passRunning",   // hit-spark search
    "(anonymous namespace)::frame", "(anonymous namespace)::angle",                 // loading screen
    "(anonymous namespace)::missingText",
    "(anonymous namespace)::givenUp", "(anonymous namespace)::loadingFrameLimit",  // loader
    "(anonymous namespace)::ranOut", "(anonymous namespace)::neverLoaded",
    "(anonymous namespace)::notRequested", "(anonymous namespace)::reported",
    "(anonymous namespace)::hiscorePath",
};

// Writable globals that are not game state, and why the reset leaves them.
const std::set<std::string> NOT_GAME_STATE = {
    // Asset handles, filled by the catalogue at start-up and on reload; no game changes them.
    "bossAssets", "enemyAssets", "portraitAssets", "playerAssets", "effectAssets", "playScreenAssets",
    "menuAssets", "loadingAssets", "titleMusic", "MusicTable", "SeTable",
    // The message catalogue read from its file, and the catalogue's list of the ship's loads to check.
    "(anonymous namespace)::catalogue", "(anonymous namespace)::playerChecks",
    "(anonymous namespace)::playerCheckHandles", "(anonymous namespace)::playerCheckCount",
    // The field texts' formatting buffer, written before every read.
    "(anonymous namespace)::formatted",
    // The loading screen's pacing clock (a tick, compared only with the next tick).
    "(anonymous namespace)::lastFrameTick",
    // The exit guard is registered once per process; a playback's put-aside settings, written before read.
    "(anonymous namespace)::registered", "(anonymous namespace)::guarding", "(anonymous namespace)::saved",
    // Tables never written (arrays of pointers to constant text and data, placed among writable data).
    "RunAttackPattern()::PATTERNS", "(anonymous namespace)::SCENES",
    "DrawStageTexts()::TITLES", "(anonymous namespace)::BOMB_NAMES",
    "(anonymous namespace)::LEVEL_NAMES", "(anonymous namespace)::CONTROL_LINES",
    "(anonymous namespace)::ENTRY_TEXTS", "(anonymous namespace)::LOADOUT_LINES",
    "(anonymous namespace)::MAIN_ENTRY_TEXTS", "(anonymous namespace)::STAGE_NAMES",
    "(anonymous namespace)::STORY_LINES", "(anonymous namespace)::ACTIONS",
    "(anonymous namespace)::EffectGraphics()::kErase",
    "(anonymous namespace)::EnemyGraphics()::kSheets", "(anonymous namespace)::KEY_NAMES",
    "(anonymous namespace)::KEY_ROWS", "(anonymous namespace)::KEY_WORDS", "(anonymous namespace)::PAD_NAMES",
    "LoadPlayScreenAssets()::kMusic", "SaveReplayToDir()::LEVELS", "SaveReplayToDir()::LOADOUTS",
    "ReadGameSettings()::SECTIONS",
};

// The field bytes of every global above (padding read as 0).
std::vector<std::vector<unsigned char>> Bytes() {
    std::vector<std::vector<unsigned char>> bytes;
    for (const Global& g : GLOBALS) {
        const unsigned char* p = static_cast<const unsigned char*>(g.at);
        bytes.emplace_back(p, p + g.fields.size());
        for (size_t i = 0; i < g.fields.size(); i++) bytes.back()[i] &= g.fields[i] ? 0xFF : 0;
    }
    return bytes;
}

// Taken before main: every global above has a constant initialiser, so these are the start bytes.
const std::vector<std::vector<unsigned char>> START_BYTES = Bytes();

std::vector<std::string> ChangedGlobals() {
    std::vector<std::vector<unsigned char>> now = Bytes();
    std::vector<std::string> changed;
    for (size_t i = 0; i < now.size(); i++)
        if (now[i] != START_BYTES[i]) changed.push_back(GLOBALS[i].name);
    return changed;
}

// Frames through the real scenes: Z tapped through the title menu (down taps pick another level and
// loadout in variant 1), then firing while weaving, with sub-weapons and bombs now and then.
void PlayFrames(GameWorld& world, int frames, int variant) {
    for (int f = 0; f < frames; f++) {
        for (int& held : KeyHoldTable) held = 0;
        if (Scene == SCENE_PLAY) {
            KeyHoldTable[KEY_Z] = f + 1;
            KeyHoldTable[(f / 60) % 2 ? KEY_LEFT : KEY_RIGHT] = 1 + f % 60;
            if (f % 150 == 40 + variant) KeyHoldTable[KEY_A] = 1;
            if (f % 300 == 200) KeyHoldTable[KEY_X] = 1;
        } else {
            KeyHoldTable[KEY_Z] = f % 24 == 0;
            if (variant == 1 && f % 24 == 12) KeyHoldTable[KEY_DOWN] = 1;
        }
        ClearScreen();
        RunScene(world);
        PresentScreen();
    }
}

struct GameTrace {
    std::vector<uint64_t> hashes;
    std::string finalDump;
};

// The scripted game used to compare a fresh start with a reset one: seed 77, variant 0.
GameTrace PlayTracedGame(GameWorld& world) {
    fixedSeedSet = 1;
    fixedSeed = 77;
    GameTrace trace;
    for (int i = 0; i < 12; i++) {
        PlayFrames(world, 50, 0);
        trace.hashes.push_back(HashGameState(world));
    }
    trace.finalDump = DumpGameState(world, 600, 0);
    return trace;
}

// Dirties everything: a different game, every reachable global filled with 0x5A, the file-local
// ones set through their own calls, the random generator drawn from.
void DirtyEverything(GameWorld& world) {
    fixedSeedSet = 1;
    fixedSeed = 1234;
    PlayFrames(world, 700, 1);
    for (const Global& g : GLOBALS) std::memset(g.at, 0x5A, g.fields.size());
    BeginHitSparkPass();
    SpawnHitSpark(world, 10, 10, 0);
    SetLoadingFrameLimit(0);
    LoadingRanOut();
    SetLoadingScreenMissing("gone.png");
    SetHiscorePath("/nonexistent/hiscore.dat");
    for (int i = 0; i < 100; i++) RandInt(1000);
}

void StartHeadless() {
    PlatformConfig config;
    ASSERT_EQ(PlatformInit(config), 0);
}

// First in this file: ctest runs it in its own process, so the first game starts from the program's start.
TEST(GlobalReset, AGameAfterTheResetPlaysAsFromAFreshStart) {
    ASSERT_TRUE(ChangedGlobals().empty()) << "run this test in a fresh process";
    StartHeadless();
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    const GameTrace fresh = PlayTracedGame(*world);
    ASSERT_EQ(Scene, SCENE_PLAY) << "the script should have reached play";

    DirtyEverything(*world);
    ResetGlobalGameState(*world);
    const GameTrace reset = PlayTracedGame(*world);
    EXPECT_EQ(reset.hashes, fresh.hashes);
    EXPECT_EQ(reset.finalDump, fresh.finalDump);
    FreeGameWorld(*world);
}

// Clears what the compiler may leave in padding, so records compare field by field.
template <typename T>
std::vector<unsigned char> FieldBytes(const T& record) {
    std::unique_ptr<T> copy(static_cast<T*>(::operator new(sizeof(T))));
    std::memcpy(static_cast<void*>(copy.get()), &record, sizeof(T));
    __builtin_clear_padding(copy.get());
    const unsigned char* p = reinterpret_cast<const unsigned char*>(copy.get());
    return std::vector<unsigned char>(p, p + sizeof(T));
}

TEST(GlobalReset, GivesBackTheStartBytesOfEveryGlobalAndAFreshlyBuiltWorld) {
    StartHeadless();
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    DirtyEverything(*world);
    // Every byte of the world's records too, except the dialogue buffers' addresses; and the texts.
    const std::unique_ptr<GameWorld> kept(new GameWorld(*world));
    std::memset(static_cast<void*>(world.get()), 0x5A, sizeof(GameWorld));
    for (int d = 0; d < DIALOGUE_RECORDS; d++) {
        std::memcpy(world->dialogues[d].lines, kept->dialogues[d].lines, sizeof kept->dialogues[d].lines);
        std::memcpy(world->dialogues[d].rows, kept->dialogues[d].rows, sizeof kept->dialogues[d].rows);
        for (char* line : world->dialogues[d].lines) std::memset(line, 'x', DIALOGUE_LINE_BYTES);
        for (char* row : world->dialogues[d].rows) std::memset(row, 'x', DIALOGUE_ROW_BYTES);
    }
    ASSERT_EQ(ChangedGlobals().size(), std::size(GLOBALS));

    ResetGlobalGameState(*world);

    EXPECT_EQ(ChangedGlobals(), std::vector<std::string>{});
    // The generator as the program starts it (a default Mersenne Twister).
    RandomState now;
    SaveRandomState(now);
    std::mt19937 start;
    EXPECT_EQ(std::memcmp(now.bytes, &start, sizeof start), 0) << "random generator";
    // The file-local values, by what they do: a spark search from entry 0 outside a collision pass,
    // no loading bound, nothing given up on.
    std::unique_ptr<GameWorld> fresh(NewBuiltWorld());
    SpawnHitSpark(*world, 1, 1, 0);
    SpawnHitSpark(*world, 2, 2, 0);
    world->hitEffects.live[0] = 0;
    SpawnHitSpark(*world, 3, 3, 0);
    EXPECT_EQ(world->hitEffects.x[0], 3);
    EXPECT_EQ(LoadingRanOut(), 0);
    std::memset(&world->hitEffects, 0, sizeof world->hitEffects);

    // The world: field for field a freshly built one, its buffers kept and emptied. Compared with the
    // fresh world's buffer addresses and images put in (the buffers are freed through kept and fresh).
    for (int d = 0; d < DIALOGUE_RECORDS; d++) {
        for (int i = 0; i < DIALOGUE_LINES; i++) {
            ASSERT_EQ(world->dialogues[d].lines[i], kept->dialogues[d].lines[i]);
            EXPECT_EQ(std::string(world->dialogues[d].lines[i], DIALOGUE_LINE_BYTES),
                      std::string(DIALOGUE_LINE_BYTES, '\0'));
        }
        for (int i = 0; i < DIALOGUE_ROWS; i++) {
            ASSERT_EQ(world->dialogues[d].rows[i], kept->dialogues[d].rows[i]);
            EXPECT_EQ(std::string(world->dialogues[d].rows[i], DIALOGUE_ROW_BYTES),
                      std::string(DIALOGUE_ROW_BYTES, '\0'));
        }
        std::memcpy(world->dialogues[d].lines, fresh->dialogues[d].lines, sizeof fresh->dialogues[d].lines);
        std::memcpy(world->dialogues[d].rows, fresh->dialogues[d].rows, sizeof fresh->dialogues[d].rows);
    }
    // The ship's images are kept, as start-up loaded them.
    const unsigned char junk = 0x5A;
    int junkHandle;
    std::memset(&junkHandle, junk, sizeof junkHandle);
    EXPECT_EQ(world->player.shotImage, junkHandle);
    EXPECT_EQ(world->player.knifeImage, junkHandle);
    for (int cell : world->player.shipCells) EXPECT_EQ(cell, junkHandle);
    std::memcpy(world->player.shipCells, fresh->player.shipCells, sizeof fresh->player.shipCells);
    world->player.shotImage = fresh->player.shotImage;
    world->player.knifeImage = fresh->player.knifeImage;
    EXPECT_TRUE(FieldBytes(*world) == FieldBytes(*fresh)) << "the world differs from a freshly built one";
    FreeGameWorld(*kept);
    FreeGameWorld(*fresh);
}

// A function's static with the function's parameters left out: "F(int)::x" as "F()::x".
std::string WithoutParameters(std::string name) {
    const size_t close = name.rfind(")::");
    if (close == std::string::npos) return name;
    int depth = 0;
    for (size_t i = close + 1; i-- > 0;) {
        if (name[i] == ')') depth++;
        if (name[i] == '(' && --depth == 0)
            return name.compare(i, 21, "(anonymous namespace)") == 0 ? name : name.erase(i + 1, close - i - 1);
    }
    return name;
}

// Every writable global in the game libraries, as nm lists them.
std::set<std::string> WritableGlobals() {
    std::set<std::string> names;
    std::istringstream archives(WF_GAME_ARCHIVES);
    std::string archive;
    while (std::getline(archives, archive, ':')) {
        if (archive.empty()) continue;
        const std::string command = "nm -C --defined-only '" + archive + "'";
        FILE* pipe = popen(command.c_str(), "r");
        if (!pipe) continue;
        char line[1024];
        while (std::fgets(line, sizeof line, pipe)) {
            std::string text(line);
            if (!text.empty() && text.back() == '\n') text.pop_back();
            // "address type name": b/B zero-filled, d/D initialised writable data. (Weak and unique
            // objects, V/v/u, are the compiler's and header libraries' own.)
            const size_t first = text.find(' ');
            if (first == std::string::npos || first + 3 > text.size()) continue;
            const char type = text[first + 1];
            if (std::string("bBdD").find(type) == std::string::npos) continue;
            const std::string name = text.substr(first + 3);
            // The standard library's and the command-line parser's header's own.
            if (name.rfind("std::", 0) == 0 || name.rfind("CLI::", 0) == 0) continue;
            names.insert(WithoutParameters(name));
        }
        pclose(pipe);
    }
    return names;
}

TEST(GlobalReset, EveryWritableGlobalIsResetOrSaysWhyNot) {
    const std::set<std::string> found = WritableGlobals();
    ASSERT_TRUE(found.count("Scene")) << "nm found no game globals in " << WF_GAME_ARCHIVES;
    std::set<std::string> listed = HIDDEN_AND_RESET;
    listed.insert(NOT_GAME_STATE.begin(), NOT_GAME_STATE.end());
    for (const Global& g : GLOBALS) listed.insert(g.name);
    for (const std::string& name : found)
        EXPECT_TRUE(listed.count(name)) << name << ": a new global; reset it in its library's reset (and list it "
                                        << "in GLOBALS or HIDDEN_AND_RESET here), or list it in NOT_GAME_STATE with why";
    for (const std::string& name : listed) EXPECT_TRUE(found.count(name)) << name << ": listed here but gone";
}

}  // namespace
