/*
 * Plays scripted keys into the title menu one frame at a time and compares the session's fields,
 * or the draw calls of the latest frame, with fixed values. Scripts are joined from shorter ones,
 * each bringing the menu from a fresh fixture to a known frame, so a change in one wait moves
 * every script built on it. RunTitleScript feeds them to the fixture and notes the frames that
 * start a game. The table cases check only where a script ends; the later tests step on from there
 * by hand to look at single frames, positions and colours.
 */
#include "play/game_session.h"
// Title menu timing: slide-ins, auto-repeat, the 30-frame blink, going back with X, the practice
// stages open at a level, and the frame in which a game starts.
#include <cctype>
#include <string>
#include <vector>

#include "menu_fixture.h"

namespace {

// Holds one set of keys down for a number of frames. Nothing is released between neighbouring
// segments, so the same key in two of them is one long hold; an empty segment such as {1, {}}
// between them makes the second a new press.
struct Segment {
    int frames;
    std::vector<int> keys;
};
using Script = std::vector<Segment>;

// Takes its first operand by value, so the shared constants below stay unchanged when a case
// builds on them.
Script operator+(Script a, const Script& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Frame 60 of the title is the first with input; a choice confirmed with Z takes effect 30 frames later.
const Script MAIN_READY = {{59, {}}};
// One frame of Z and 30 empty ones make 31 frames, the choice taking effect in the last: pressed
// at frame 60, it takes effect at frame 90.
const Script CONFIRM = {{1, {KEY_Z}}, {30, {}}};
// These vectors are filled at run time from the top down, so a constant must stand below the ones
// it is built from.
const Script GAME_START = MAIN_READY + CONFIRM;             // level choice entered, next frame n = 1
const Script LEVEL_READY = GAME_START + Script{{29, {}}};   // next frame n = 30, input read
// 119 + 31 + 29 = 179 frames, so a case's first own key falls on frame 180.
const Script LOADOUT_READY = LEVEL_READY + CONFIRM + Script{{29, {}}};
const Script PRACTICE_LEVEL_READY = MAIN_READY + Script{{1, {KEY_DOWN}}} + CONFIRM + Script{{29, {}}};
// Ends in the frame that enters the stage choice, after 211 frames, with no wait added: the stage
// cases press their first key in the very next frame and expect it to count.
const Script STAGE_CHOICE = PRACTICE_LEVEL_READY + CONFIRM + Script{{29, {}}} + CONFIRM;

// Marks an expectation that a case leaves out. It must differ from every value the optional fields
// expect, and 0 is one of those.
constexpr int ANY = -99;

// The sub-state, cursor and timer are compared in every case, the other fields only when given.
// Scene is the exception: left out, it means the title scene is still expected. A timer of -1
// means that no blink is running.
struct TitleCase {
    const char* name;
    Script script;
    int subState, cursor, timer;
    int difficulty = ANY, loadout = ANY, practice = ANY, scene = ANY;
};

// Test listings show the case's name rather than its bytes.
void PrintTo(const TitleCase& c, std::ostream* os) { *os << c.name; }

// In the held-key cases the press moves the cursor to 1 and the 40th, 60th and 80th frames of the
// hold move it to 2, 3 and 4, so 39 and 40 frames sit on either side of the first repeat. A level
// or loadout is stored only when its blink ends, which is why the dropped choices expect 0
// although the cursor stood on 1. The 60 idle frames after X give a blink that was not really
// cancelled time to show itself.
const TitleCase TITLE_CASES[] = {
    {"down during the entries' slide-in is ignored", Script{{58, {}}, {1, {KEY_DOWN}}}, 0, 0, -1},
    {"down at frame 60 moves", MAIN_READY + Script{{1, {KEY_DOWN}}}, 0, 1, -1},
    {"up from Game Start wraps to Exit", MAIN_READY + Script{{1, {KEY_UP}}}, 0, 4, -1},
    {"down held 39 frames moves once", MAIN_READY + Script{{39, {KEY_DOWN}}}, 0, 1, -1},
    {"down held 40 frames repeats", MAIN_READY + Script{{40, {KEY_DOWN}}}, 0, 2, -1},
    {"down held 60 frames", MAIN_READY + Script{{60, {KEY_DOWN}}}, 0, 3, -1},
    {"down held 80 frames", MAIN_READY + Script{{80, {KEY_DOWN}}}, 0, 4, -1},
    {"X puts the cursor on Exit", MAIN_READY + Script{{1, {KEY_X}}}, 0, 4, -1},
    {"blink still running after 30 frames", MAIN_READY + Script{{1, {KEY_Z}}, {29, {}}}, 0, 0, 30},
    {"Game Start takes effect in the 31st frame", GAME_START, 1, 0, -1, ANY, ANY, 0},
    {"Z held down counts once", MAIN_READY + Script{{31, {KEY_Z}}}, 1, 0, -1},
    {"cursor keys are ignored while blinking", MAIN_READY + Script{{1, {KEY_Z}}, {1, {KEY_DOWN}}, {29, {}}}, 1, 0,
     -1, ANY, ANY, 0},
    {"Practice Start", MAIN_READY + Script{{1, {KEY_DOWN}}} + CONFIRM, 1, 0, -1, ANY, ANY, 1},
    {"level: down before n = 30 is ignored", GAME_START + Script{{28, {}}, {1, {KEY_DOWN}}}, 1, 0, -1},
    {"level: down at n = 30", LEVEL_READY + Script{{1, {KEY_DOWN}}}, 1, 1, -1},
    {"level: up wraps to DIFFICULT", LEVEL_READY + Script{{1, {KEY_UP}}}, 1, 2, -1},
    {"level: X goes back to the main menu", LEVEL_READY + Script{{1, {KEY_DOWN}}, {1, {KEY_X}}}, 0, 0, -1},
    {"level chosen", LEVEL_READY + Script{{1, {KEY_DOWN}}} + CONFIRM, 2, 0, -1, 1},
    {"level: X during the blink drops the choice",
     LEVEL_READY + Script{{1, {KEY_DOWN}}, {1, {KEY_Z}}, {5, {}}, {1, {KEY_X}}, {60, {}}}, 0, 0, -1, 0, ANY, 0},
    {"level: X in the frame the blink would end drops it",
     LEVEL_READY + Script{{1, {KEY_DOWN}}, {1, {KEY_Z}}, {29, {}}, {1, {KEY_X}}, {60, {}}}, 0, 0, -1, 0},
    {"loadout: up wraps to Laser", LOADOUT_READY + Script{{1, {KEY_UP}}}, 2, 1, -1},
    {"loadout: X goes back to the level choice", LOADOUT_READY + Script{{1, {KEY_X}}}, 1, 0, -1},
    {"loadout: X during the blink drops the choice",
     LOADOUT_READY + Script{{1, {KEY_DOWN}}, {1, {KEY_Z}}, {10, {}}, {1, {KEY_X}}, {60, {}}}, 1, 0, -1, ANY, 0},
    {"full game: loadout chosen, start next", LOADOUT_READY + Script{{1, {KEY_DOWN}}} + CONFIRM, 4, 0, -1, ANY, 1},
    {"practice: loadout leads to the stage choice", PRACTICE_LEVEL_READY + CONFIRM + Script{{29, {}}} + CONFIRM, 3,
     0, -1, ANY, 0, 1},
    {"stage: X goes back to the loadout choice", STAGE_CHOICE + Script{{1, {KEY_X}}}, 2, 0, -1},
    {"stage: X during the blink drops the choice",
     STAGE_CHOICE + Script{{1, {KEY_Z}}, {3, {}}, {1, {KEY_X}}, {60, {}}}, 2, 0, -1, ANY, ANY, 1},
    {"stage chosen", STAGE_CHOICE + CONFIRM, 4, 0, -1, ANY, ANY, 1},
    {"Music Room", MAIN_READY + Script{{1, {KEY_DOWN}}, {1, {}}, {1, {KEY_DOWN}}} + CONFIRM, 0, 2, -1, ANY, ANY, ANY,
     SCENE_MUSIC_ROOM},
    {"Option", MAIN_READY + Script{{1, {KEY_UP}}, {1, {}}, {1, {KEY_UP}}} + CONFIRM, 0, 3, -1, ANY, ANY, ANY, SCENE_OPTION},
};

class TitleScript : public MenuFixture, public ::testing::WithParamInterface<TitleCase> {};

// Runs a key script through the title menu; returns the frames (1-based) in which it returned 1.
std::vector<int> RunTitleScript(MenuFixture& f, const Script& script) {
    std::vector<int> starts;
    int frame = 0;
    for (const Segment& s : script)
        for (int i = 0; i < s.frames; i++) {
            // Counted before the call, so the first frame is 1, and across segments. The script
            // also runs on after a start, so a second start would be recorded too.
            frame++;
            if (f.Title(s.keys)) starts.push_back(frame);
        }
    return starts;
}

TEST_P(TitleScript, EndsInTheExpectedState) {
    const TitleCase& c = GetParam();
    RunTitleScript(*this, c.script);
    EXPECT_EQ(session.menus.titleSubState, c.subState);
    EXPECT_EQ(session.menus.titleCursor, c.cursor);
    EXPECT_EQ(session.menus.decisionTimer, c.timer);
    if (c.difficulty != ANY) {
        EXPECT_EQ(session.play.Difficulty, c.difficulty);
    }
    if (c.loadout != ANY) {
        EXPECT_EQ(session.play.Loadout, c.loadout);
    }
    if (c.practice != ANY) {
        EXPECT_EQ(session.play.practiceStage, c.practice);
    }
    EXPECT_EQ(session.play.Scene, c.scene == ANY ? SCENE_TITLE : c.scene);
    // No case may ask to quit, not even those that put the cursor on Exit: moving there is not
    // confirming it.
    EXPECT_EQ(session.settings.exitRequested, 0);
}

// Test names allow only letters, digits and underscores, so other characters become underscores.
// The index keeps names unique even if two cases read alike: the second case becomes
// down_at_frame_60_moves_1.
INSTANTIATE_TEST_SUITE_P(Scripts, TitleScript, ::testing::ValuesIn(TITLE_CASES),
                         [](const ::testing::TestParamInfo<TitleCase>& info) {
                             std::string name;
                             // The cast matters because isalnum is undefined for a negative char.
                             for (const char* p = info.param.name; *p; p++)
                                 name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
                             return name + "_" + std::to_string(info.index);
                         });

using TitleMenuTest = MenuFixture;

TEST_F(TitleMenuTest, FullGameStartsOneFrameAfterTheLoadoutTakesEffect) {
    // Z at frame 60 (Game Start), Down at 120 and Z at 121 (NORMAL), Down at 181 and Z at 182
    // (Laser): the loadout takes effect at frame 212 and the game starts in frame 213, the only
    // frame returning 1.
    const Script script = LEVEL_READY + Script{{1, {KEY_DOWN}}} + CONFIRM + Script{{29, {}}, {1, {KEY_DOWN}}} +
                          CONFIRM + Script{{1, {}}, {20, {}}};
    std::vector<int> starts = RunTitleScript(*this, script);
    // An ASSERT, since starts[0] below needs an element. The 20 extra frames in the script would
    // reveal a second start.
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0], 213);
    EXPECT_EQ(session.play.Difficulty, DIFFICULTY_NORMAL);
    EXPECT_EQ(session.play.Loadout, LOADOUT_LASER);
    EXPECT_EQ(session.play.practiceStage, 0);
    EXPECT_EQ(session.menus.titleSubState, TITLE_MAIN_MENU);
}

// Stops the script one frame before the start, so that the waiting state and the starting frame
// can be checked apart.
TEST_F(TitleMenuTest, StartFrameSetsScenePlayAndLeavesTheMainMenuSmall) {
    const Script script = LOADOUT_READY + CONFIRM;
    RunTitleScript(*this, script);
    EXPECT_EQ(session.menus.titleSubState, TITLE_START);
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    EXPECT_EQ(Title(), 1);
    EXPECT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.menus.titleSubState, TITLE_MAIN_MENU);
    EXPECT_EQ(session.menus.titleCursor, 0);
    EXPECT_LT(session.menus.titleCounter, 30);    // coming back from the game shows the logo sliding in again
}

// The list begins at stage 1, so one Down puts the cursor on 1 and selects stage 2. The best score
// set first is what opens that stage.
TEST_F(TitleMenuTest, PracticeGameStartsAtTheChosenStage) {
    session.play.practiceBest[2][DIFFICULTY_EASY] = 5000;
    std::vector<int> starts = RunTitleScript(*this, STAGE_CHOICE + Script{{1, {KEY_DOWN}}} + CONFIRM + Script{{5, {}}});
    EXPECT_EQ(starts.size(), 1u);
    EXPECT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.play.practiceStage, 2);
    EXPECT_EQ(session.play.Difficulty, DIFFICULTY_EASY);
}

// X moves the cursor to Exit but leaves the blink running. Z at frame 60 would take effect at
// frame 90; X comes at frame 71, and the script stops at frame 89 with nothing requested yet. The
// next frame then acts on the entry under the cursor, which is now Exit.
TEST_F(TitleMenuTest, XDuringTheMainMenuBlinkMakesExitTakeEffect) {
    RunTitleScript(*this, MAIN_READY + Script{{1, {KEY_Z}}, {10, {}}, {1, {KEY_X}}, {18, {}}});
    EXPECT_EQ(session.settings.exitRequested, 0);
    EXPECT_EQ(session.menus.titleCursor, 4);
    Title();
    EXPECT_EQ(session.settings.exitRequested, 1);
}

TEST_F(TitleMenuTest, ReturningFromMusicRoomSlidesTheEntriesInBesideTheLogo) {
    RunTitleScript(*this, MAIN_READY + Script{{1, {KEY_DOWN}}, {1, {}}, {1, {KEY_DOWN}}} + CONFIRM);
    ASSERT_EQ(session.play.Scene, SCENE_MUSIC_ROOM);
    // Setting the scene by hand plays the part of leaving the music room. The counter must then
    // resume at 31, past the logo's slide, with the logo at rest at 500 and only the entries still
    // moving.
    session.play.Scene = SCENE_TITLE;
    Title();
    EXPECT_EQ(session.menus.titleCounter, 31);
    int logo = FindImage(LOGO);
    ASSERT_GE(logo, 0);
    EXPECT_EQ(HeadlessDraw(logo).x[0], 500);
    int entry = FindText("Exit");
    ASSERT_GE(entry, 0);
    EXPECT_EQ(HeadlessDraw(entry).x[0], 880 - 8 * 31);
    EXPECT_EQ(HeadlessDraw(entry).blendStrength, 128);
}

// open2 and open3 say whether stages 2 and 3 are open, which are cursor positions 1 and 2.
struct StageLimitCase {
    int open2, open3;
    std::vector<int> keys;     // pressed one per frame
    int cursor;
};

// Down onto a closed stage returns to the first, while Up from the first goes to the last open
// one. With only stage 3 open, Down therefore stays at 0 but Up reaches 2.
const StageLimitCase STAGE_LIMIT_CASES[] = {
    {0, 0, {KEY_UP}, 0},
    {0, 0, {KEY_DOWN}, 0},
    {1, 0, {KEY_UP}, 1},
    {1, 0, {KEY_DOWN}, 1},
    {1, 0, {KEY_DOWN, KEY_DOWN}, 0},
    {1, 0, {KEY_UP, KEY_UP}, 0},
    {1, 1, {KEY_UP}, 2},
    {1, 1, {KEY_DOWN, KEY_DOWN}, 2},
    {1, 1, {KEY_DOWN, KEY_DOWN, KEY_DOWN}, 0},
    {0, 1, {KEY_DOWN}, 0},
    {0, 1, {KEY_UP}, 2},
};

TEST_F(TitleMenuTest, PracticeStagesAreLimitedByTheBestScoresAtTheLevel) {
    for (const StageLimitCase& c : STAGE_LIMIT_CASES) {
        // One test runs all the cases, so each needs a new setup, done before the scores are
        // written.
        SetUp();
        // Open at EASY as the case says; NORMAL has every stage open, which must not matter.
        session.play.practiceBest[2][DIFFICULTY_EASY] = c.open2 ? 0 : -1;
        // A best of 0 counts as open and -1 as closed, so a stage can be open without any points
        // scored in it.
        session.play.practiceBest[3][DIFFICULTY_EASY] = c.open3 ? 0 : -1;
        session.play.practiceBest[2][DIFFICULTY_NORMAL] = session.play.practiceBest[3][DIFFICULTY_NORMAL] = 100;
        RunTitleScript(*this, STAGE_CHOICE);
        ASSERT_EQ(session.menus.titleSubState, TITLE_STAGE_CHOICE);
        for (int key : c.keys) {
            Title({key});
            // A frame without keys releases the key, so the next Down is a new press and not part
            // of a hold.
            Title();
        }
        EXPECT_EQ(session.menus.titleCursor, c.cursor) << "open " << c.open2 << c.open3 << ", " << c.keys.size() << " keys";
    }
}

TEST_F(TitleMenuTest, StageListShowsBestsAndDashesForClosedStages) {
    session.play.practiceBest[1][DIFFICULTY_EASY] = 1234;
    RunTitleScript(*this, STAGE_CHOICE + Script{{30, {}}});
    // The score is padded to eight places, the same width as the dashes of a closed stage, so the
    // column lines up.
    EXPECT_GE(FindText("Hiscore:     1234"), 0);
    EXPECT_GE(FindText("Hiscore: --------"), 0);
    int stage1 = FindText("STAGE 1");
    ASSERT_GE(stage1, 0);
    EXPECT_EQ(HeadlessDraw(stage1).x[0], 345);
    EXPECT_EQ(HeadlessDraw(stage1).y[0], 235);
    EXPECT_EQ(HeadlessDraw(stage1).color, 0xFFFF00u);
}

TEST_F(TitleMenuTest, LoadoutScreenShowsTheHiscoreOnlyInAFullGame) {
    session.play.hiscore[DIFFICULTY_EASY] = 4321;
    RunTitleScript(*this, LOADOUT_READY);
    EXPECT_GE(FindText("Hiscore:     4321"), 0);
    EXPECT_GE(FindText("Level: EASY"), 0);
    // Starts again from a fresh title, because the practice route branches off at the main menu.
    SetUp();
    RunTitleScript(*this, PRACTICE_LEVEL_READY + CONFIRM + Script{{30, {}}});
    EXPECT_EQ(FindText("Hiscore:     4321"), -1);
    EXPECT_GE(FindText("Level: EASY"), 0);
    // The Sword description: its previews at half opacity.
    int shot = FindImage(SWORD_PREVIEWS);
    // The lookups give -1 when nothing matches, so this must stop the test before the index is
    // used.
    ASSERT_GE(shot, 0);
    EXPECT_EQ(HeadlessDraw(shot).x[0], 320);
    EXPECT_DOUBLE_EQ(HeadlessDraw(shot).scale, 0.66);
    EXPECT_EQ(HeadlessDraw(shot).blendStrength, 128);
}

TEST_F(TitleMenuTest, MainMenuBlinkAlternatesEveryTwoFrames) {
    RunTitleScript(*this, MAIN_READY);
    // Frame of the Z press first (drawn before the press is read), then the blink frames.
    const bool lit[] = {true, true, false, false, true, true, false, false, true};
    // Each pass runs one frame and looks at what it drew; only the first presses Z. The entry is
    // lit while i / 2 is even: 0 and 1 lit, 2 and 3 dim, 4 and 5 lit.
    for (int i = 0; i < 9; i++) {
        Title(i == 0 ? std::vector<int>{KEY_Z} : std::vector<int>{});
        int entry = FindText("Game Start");
        ASSERT_GE(entry, 0);
        const DrawCall& d = HeadlessDraw(entry);
        EXPECT_EQ(d.handle, FONT_LARGE);
        if (lit[i]) {
            EXPECT_EQ(d.color, 0xFFFF00u) << i;
            EXPECT_EQ(d.blendMode, BLEND_NONE) << i;
        } else {
            EXPECT_EQ(d.color, 0xFFFFFFu) << i;
            EXPECT_EQ(d.blendMode, BLEND_ALPHA) << i;
            EXPECT_EQ(d.blendStrength, 128) << i;
        }
    }
}

TEST_F(TitleMenuTest, LevelPlateBlinkDimsFromTheFrameAfterTheChoice) {
    RunTitleScript(*this, LEVEL_READY);
    // The reverse of the main menu's pattern: the plate is dim while i / 2 is even, so 1 is dim, 2
    // and 3 are full, 4 and 5 dim. Frame 0 is full because it is drawn before Z is read.
    const bool dimmed[] = {false, true, false, false, true, true, false, false, true};
    for (int i = 0; i < 9; i++) {
        Title(i == 0 ? std::vector<int>{KEY_Z} : std::vector<int>{});
        int plate = FindImage(PLATES);
        ASSERT_GE(plate, 0);
        EXPECT_EQ(HeadlessDraw(plate).x[0], 320);
        EXPECT_EQ(HeadlessDraw(plate).blendMode, dimmed[i] ? BLEND_ALPHA : BLEND_NONE) << i;
        // The plate beside the chosen one keeps its half opacity throughout, so the blink must not
        // touch it.
        EXPECT_EQ(HeadlessDraw(FindImage(PLATES + 1)).blendStrength, 128);
    }
}

TEST_F(TitleMenuTest, SlideInPositions) {
    TitleFrames(10);
    // The logo moves 6 pixels a frame: 620 here, and 500 at n = 30, where the music room test
    // finds it at rest.
    EXPECT_EQ(HeadlessDraw(FindImage(LOGO)).x[0], 680 - 60);
    EXPECT_EQ(HeadlessDraw(FindImage(SILHOUETTE)).x[0], 70);
    TitleFrames(35);  // n = 45
    EXPECT_EQ(HeadlessDraw(FindText("Game Start")).x[0], 640 - 4 * 45);
    EXPECT_EQ(HeadlessDraw(FindText("Exit")).y[0], 500);
    SetUp();
    RunTitleScript(*this, GAME_START + Script{{10, {}}});  // level choice, n = 10
    // Gives 400 at n = 10. By n = 30 the same formula reaches 320, the place the plate blink test
    // expects.
    EXPECT_EQ(HeadlessDraw(FindImage(PLATES)).x[0], 2 * (0 - 2 * 10) + 440);
    // The third plate moves twice as fast as the first, 8 pixels a frame against 4, and stands at
    // 640 here.
    EXPECT_EQ(HeadlessDraw(FindImage(PLATES + 2)).x[0], 2 * (140 - 4 * 10) + 440);
    EXPECT_EQ(HeadlessDraw(FindImage(PLATES + 2)).y[0], 500);
}

}  // namespace
