// The session holds the whole game. After played games and every byte of it overwritten,
// ResetGameState gives back the session the program starts with, and a game played after it is the
// game played from a fresh start. Outside the session the game libraries keep no writable data but
// the non-game records listed below, so a value added outside the session fails here.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "play/game_session.h"
#include "menus/menus.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/load_with_retry.h"
#include "shell/scenes.h"
#include "shell/state_dump.h"
#include "shell/state_hash.h"

namespace {

// The field bytes of a record (padding cleared), so records compare field by field.
template <typename T>
std::vector<unsigned char> FieldBytes(const T& record) {
    std::vector<unsigned char> bytes(sizeof(T));
    std::memcpy(bytes.data(), &record, sizeof(T));
    std::vector<unsigned char> ones(sizeof(T), 0xFF);
    __builtin_clear_padding(reinterpret_cast<T*>(ones.data()));
    for (size_t i = 0; i < bytes.size(); i++) bytes[i] &= ones[i];
    return bytes;
}

std::unique_ptr<GameSession> FreshSession() { return std::make_unique<GameSession>(); }

// Frames through the real scenes: Z tapped through the title menu (down taps pick another level and
// loadout in variant 1), then firing while weaving, with sub-weapons and bombs now and then.
void PlayFrames(int frames, int variant) {
    int* held = session.KeyHoldTable;
    for (int f = 0; f < frames; f++) {
        for (int k = 0; k < 256; k++) held[k] = 0;
        if (session.play.Scene == SCENE_PLAY) {
            held[KEY_Z] = f + 1;
            held[(f / 60) % 2 ? KEY_LEFT : KEY_RIGHT] = 1 + f % 60;
            if (f % 150 == 40 + variant) held[KEY_A] = 1;
            if (f % 300 == 200) held[KEY_X] = 1;
        } else {
            held[KEY_Z] = f % 24 == 0;
            if (variant == 1 && f % 24 == 12) held[KEY_DOWN] = 1;
        }
        ClearScreen();
        RunScene(session.world);
        PresentScreen();
    }
}

struct GameTrace {
    std::vector<uint64_t> hashes;
    std::string finalDump;
};

// The scripted game used to compare a fresh start with a reset one: seed 77, variant 0.
GameTrace PlayTracedGame() {
    session.shell.fixedSeedSet = 1;
    session.shell.fixedSeed = 77;
    GameTrace trace;
    for (int i = 0; i < 12; i++) {
        PlayFrames(50, 0);
        trace.hashes.push_back(HashGameState(session.world));
    }
    trace.finalDump = DumpGameState(session.world, 600, 0);
    return trace;
}

// Dirties everything: a different game, every byte of the session overwritten, the loader's and the
// high-score file's own values set through their calls.
void DirtyEverything() {
    session.shell.fixedSeedSet = 1;
    session.shell.fixedSeed = 1234;
    PlayFrames(700, 1);
    std::memset(static_cast<void*>(&session), 0x5A, sizeof session);
    SetLoadingFrameLimit(0);
    LoadingRanOut();
    SetHiscorePath("/nonexistent/hiscore.dat");
}

void StartHeadless() {
    PlatformConfig config;
    ASSERT_EQ(PlatformInit(config), 0);
}

// First in this file: ctest runs it in its own process, so the first game starts from the program's start.
TEST(GameSession, AGameAfterTheResetPlaysAsFromAFreshStart) {
    ASSERT_TRUE(FieldBytes(session) == FieldBytes(*FreshSession())) << "run this test in a fresh process";
    StartHeadless();
    const GameTrace fresh = PlayTracedGame();
    ASSERT_EQ(session.play.Scene, SCENE_PLAY) << "the script should have reached play";

    DirtyEverything();
    ResetGameState();
    const GameTrace reset = PlayTracedGame();
    EXPECT_EQ(reset.hashes, fresh.hashes);
    EXPECT_EQ(reset.finalDump, fresh.finalDump);
}

TEST(GameSession, ResetGivesBackAFreshSessionAndStartUpValues) {
    StartHeadless();
    DirtyEverything();

    ResetGameState();

    EXPECT_TRUE(FieldBytes(session) == FieldBytes(*FreshSession())) << "the session differs from a fresh one";
    // The generator as the program starts it (a default Mersenne Twister), the world as start-up builds it.
    std::mt19937 start;
    EXPECT_EQ(std::memcmp(session.random.bytes, &start, sizeof start), 0) << "random generator";
    std::unique_ptr<GameWorld> built(new GameWorld());
    std::memset(static_cast<void*>(built.get()), 0x5A, sizeof(GameWorld));
    BuildGameWorld(*built);
    EXPECT_TRUE(FieldBytes(session.world) == FieldBytes(*built)) << "the world differs from a freshly built one";
    // Outside the session: no loading bound.
    EXPECT_EQ(LoadingRanOut(), 0);
}

// Drawing reads the session and never writes it: a frame of every scene, each drawn three times
// over a game in progress, leaves every byte of the session as it was.
TEST(GameSession, DrawingAFrameOfAnySceneChangesNothing) {
    StartHeadless();
    ResetGameState();
    PlayTracedGame();
    ASSERT_EQ(session.play.Scene, SCENE_PLAY);
    session.play.extendTimer = 50;       // the 1UP notice shows and would count down
    session.play.StageTimer = 7600;      // the tally of the stage shows
    session.world.dialogues[0].active = 1;
    struct Case {
        int scene;
        void (*setUp)(MenuState&);
    } cases[] = {
        {SCENE_TITLE, [](MenuState& m) { m.titleCounter = 70; }},
        {SCENE_TITLE, [](MenuState& m) { m.titleSubState = TITLE_STAGE_CHOICE; m.decisionTimer = 5; }},
        {SCENE_PLAY, [](MenuState&) {}},
        {SCENE_PAUSE, [](MenuState& m) { m.pauseCursor = 2; }},
        {SCENE_PAUSE, [](MenuState& m) { m.pauseConfirm = 1; }},
        {SCENE_CONTINUE, [](MenuState&) {}},
        {SCENE_CONTINUE, [](MenuState& m) { m.continueConfirm = 1; }},
        {SCENE_ENDING, [](MenuState& m) { m.endingFrame = 1316; }},
        {SCENE_ENDING, [](MenuState& m) { m.endingFrame = 5200; }},
        {SCENE_MUSIC_ROOM, [](MenuState& m) { m.musicRoomCounter = 40; }},
        {SCENE_OPTION, [](MenuState& m) { m.optionCounter = 40; }},
        {SCENE_OPTION, [](MenuState& m) { m.helpShown = 1; }},
    };
    for (const Case& c : cases) {
        session.play.Scene = c.scene;
        c.setUp(session.menus);
        session.KeyHoldTable[KEY_Z] = 1;    // a press that a menu's frame would act on
        const std::vector<unsigned char> before = FieldBytes(session);
        for (int i = 0; i < 3; i++) {
            ClearScreen();
            DrawScene(session.world);
            PresentScreen();
        }
        EXPECT_TRUE(FieldBytes(session) == before) << "drawing scene " << c.scene << " changed the session";
    }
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

// Every writable data symbol in the game libraries, as nm lists them.
std::set<std::string> WritableData() {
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

// Writable data outside the session, none of it game state, and why it is kept.
const std::set<std::string> NOT_GAME_STATE = {
    // Asset handles, filled by the catalogue at start-up and on reload; no game changes them.
    "bossAssets", "enemyAssets", "portraitAssets", "playerAssets", "effectAssets", "playScreenAssets",
    "menuAssets", "loadingAssets", "titleMusic", "MusicTable", "SeTable",
    // The message catalogue read from its file, and the catalogue's list of the ship's loads to check.
    "(anonymous namespace)::catalogue", "(anonymous namespace)::playerChecks",
    "(anonymous namespace)::playerCheckHandles", "(anonymous namespace)::playerCheckCount",
    // The field texts' formatting buffer, written before every read.
    "(anonymous namespace)::formatted",
    // Start-up: the loading screen, the loader's bound and reports, and the high-score file's path.
    "(anonymous namespace)::frame", "(anonymous namespace)::angle", "(anonymous namespace)::missingText",
    "loadingFramesShown", "loadingFramesRetrying", "(anonymous namespace)::lastFrameTick",
    "(anonymous namespace)::givenUp", "(anonymous namespace)::loadingFrameLimit", "(anonymous namespace)::ranOut",
    "(anonymous namespace)::neverLoaded", "(anonymous namespace)::notRequested", "(anonymous namespace)::reported",
    "(anonymous namespace)::hiscorePath",
    // The exit guard is registered once per process; the player's session, put aside on the heap
    // while a replay is watched (the pointer is here, what it points to is a whole session).
    "(anonymous namespace)::registered", "(anonymous namespace)::guarding", "(anonymous namespace)::playerSession",
    // Trigonometry's remembered answers, per thread: each is the computed value of its own angle, so
    // what the tables hold never changes a result.
    "(anonymous namespace)::sinCosMemo", "(anonymous namespace)::tanMemo",
};

// Tables never written: arrays of pointers to constant text and data, which the compiler places
// among writable data because their pointers are relocated at load time.
const std::set<std::string> CONSTANT_TABLES = {
    "RunAttackPattern()::PATTERNS", "(anonymous namespace)::SCENES", "DrawStageTexts()::TITLES",
    "ReadGameSettings()::SECTIONS",
    "(anonymous namespace)::BOMB_NAMES", "(anonymous namespace)::LEVEL_NAMES", "(anonymous namespace)::CONTROL_LINES",
    "(anonymous namespace)::ENTRY_TEXTS", "(anonymous namespace)::LOADOUT_LINES",
    "(anonymous namespace)::MAIN_ENTRY_TEXTS", "(anonymous namespace)::STAGE_NAMES",
    "(anonymous namespace)::STORY_LINES", "(anonymous namespace)::ACTIONS",
    "(anonymous namespace)::EffectGraphics()::kErase", "(anonymous namespace)::EnemyGraphics()::kSheets",
    "(anonymous namespace)::KEY_NAMES", "(anonymous namespace)::KEY_ROWS", "(anonymous namespace)::KEY_WORDS",
    "(anonymous namespace)::PAD_NAMES", "LoadPlayScreenAssets()::kMusic", "SaveReplayToDir()::LEVELS",
    "SaveReplayToDir()::LOADOUTS", "(anonymous namespace)::SPEED_NAMES",
};

TEST(GameSession, TheGameLibrariesKeepNoWritableDataButTheSessionAndListedRecords) {
    const std::set<std::string> found = WritableData();
    ASSERT_TRUE(found.count("session")) << "nm found no session in " << WF_GAME_ARCHIVES;
    std::set<std::string> listed = NOT_GAME_STATE;
    listed.insert(CONSTANT_TABLES.begin(), CONSTANT_TABLES.end());
    listed.insert("session");
    for (const std::string& name : found)
        EXPECT_TRUE(listed.count(name)) << name << ": writable data outside the session; put game state in the "
                                        << "session (play/game_session.h), or list it here with why it is not";
    for (const std::string& name : listed) EXPECT_TRUE(found.count(name)) << name << ": listed here but gone";
}

}  // namespace
