// Stage texts: the clear bonus once per stage, the final tally, the 1UP notice and the stage music.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "presentation/stage_texts.h"
#include "recorded_draws.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "test_support.h"

namespace {

// Calls DrawStageTexts one frame at a time on the headless platform and checks what it drew, what
// it added to the score and which music plays. SetUp starts the platform before loading any sound,
// then resets the globals and sets the scene. Frame sets the stage time, clears the recorded
// draws, makes the call and returns the shown texts joined by semicolons. Score, timers and the
// current track carry over from one Frame to the next, so the order of calls within a test
// matters.
struct StageTextsTest : ::testing::Test {
    Player player{};
    void SetUp() override {
        PlatformConfig config;
        ASSERT_EQ(PlatformInit(config), 0);
        std::string dir = MakeTempDir();
        WriteTextFile(dir + "/theme.mp3", "ID3");
        // All slots load the same file, but the music test tells tracks apart by handle, so each
        // load has to return a handle of its own.
        for (int& handle : playScreenAssets.stageMusic) handle = LoadSound((dir + "/theme.mp3").c_str());
        ResetGlobalGameState();
        Scene = SCENE_PLAY;
        player.lives = 2;
        player.bombs = 1;
    }
    // A frame's call as the play frame makes it, returning the texts drawn.
    std::string Frame(int t) {
        StageTimer = t;
        ClearScreen();
        DrawStageTexts(player);
        std::string texts;
        for (int i = 0; i < HeadlessDrawCount(); i++)
            if (IsShownText(i)) texts += std::string(HeadlessDraw(i).text) + ";";
        return texts;
    }
};

}  // namespace

TEST_F(StageTextsTest, ClearBonusByStageAndLevel) {
    // The bonus is the stage number times 50000, 60000 or 70000 by level: stage 3 on the top level
    // pays 3 x 70000 = 210000. Column 0 is a filler.
    const int bonus[3][4] = {{0, 50000, 100000, 150000}, {0, 60000, 120000, 180000}, {0, 70000, 140000, 210000}};
    practiceStage = 1;  // practice: stage 3 pays only its clear bonus
    for (int d = 0; d < 3; d++)
        for (int stage = 1; stage <= 3; stage++) {
            Difficulty = d;
            currentStage = stage;
            score = 0;
            // Removes the payment mark of the round before, so every stage and level starts
            // unpaid.
            stageBonusPaidAt = -1;
            const int time = stage == 1 ? 7500 : stage == 2 ? 9600 : 9800;
            Frame(time - 1);
            EXPECT_EQ(score, 0);
            std::string texts = Frame(time);
            EXPECT_EQ(score, bonus[d][stage]) << d << " " << stage;
            EXPECT_NE(texts.find("Stage Clear!!"), std::string::npos);
            Frame(time + 1);
            EXPECT_EQ(score, bonus[d][stage]);
        }
}

TEST_F(StageTextsTest, FinalTallyAddsLivesAndBombsOnceEvenWhenPausedAtTheBonusTime) {
    Difficulty = DIFFICULTY_DIFFICULT;
    currentStage = 3;
    Scene = SCENE_PAUSE;
    Frame(9800);
    Frame(9800);
    EXPECT_EQ(score, 0);  // the pause screen's call adds nothing
    Scene = SCENE_PLAY;   // resumed: the pause menu's last frame and the next play frame both draw
    std::string texts = Frame(9800);
    Frame(9800);
    // Clear bonus 210000, plus 2 lives at 100000 each, plus 1 bomb at 40000, makes 450000, paid
    // once although two play frames were drawn.
    EXPECT_EQ(score, 210000 + 200000 + 40000);
    EXPECT_NE(texts.find("Congratulations!!"), std::string::npos);
    EXPECT_NE(texts.find("Life Bonus(\x81\x7e" "2): 200000"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Bomb Bonus(\x81\x7e" "1):  40000"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Total Score: 450000"), std::string::npos) << texts;
}

TEST_F(StageTextsTest, OneUpShowsFor120FramesInAnyScene) {
    currentStage = 1;
    extendTimer = 120;
    int shown = 0;
    for (int i = 0; i < 200; i++) {
        Scene = i % 2 ? SCENE_PLAY : SCENE_PAUSE;
        // StageTimer stays at 1000 throughout, so the notice is counted down by calls and not by
        // stage time.
        shown += Frame(1000).find("1UP!") != std::string::npos;
    }
    EXPECT_EQ(shown, 120);
    EXPECT_EQ(extendTimer, 0);
}

TEST_F(StageTextsTest, StageTitleAndFadeToWhite) {
    currentStage = 3;
    EXPECT_EQ(Frame(59).find("STAGE FINAL"), std::string::npos);
    EXPECT_NE(Frame(60).find("STAGE FINAL"), std::string::npos);
    EXPECT_NE(Frame(299).find("STAGE FINAL"), std::string::npos);
    EXPECT_EQ(Frame(300).find("STAGE FINAL"), std::string::npos);
    Frame(9930);
    // -1 stays when no white box was drawn, so a missing fade fails as well.
    int fade = -1;
    for (int i = 0; i < HeadlessDrawCount(); i++)
        if (HeadlessDraw(i).op == DRAW_BOX && HeadlessDraw(i).color == 0xFFFFFF) fade = HeadlessDraw(i).blendStrength;
    EXPECT_EQ(fade, 127);
}

// Each stage has its own track, 0 to 2, up to and including the first time listed. One frame later
// the boss track takes over: 3 in stages 1 and 2, 4 in stage 3.
TEST_F(StageTextsTest, ThemeFollowsTheBossAndStopsAtTheTitle) {
    struct Case {
        int stage, t, track;
    } cases[] = {{1, 7201, 0}, {1, 7202, 3}, {2, 9301, 1}, {2, 9302, 3}, {3, 9501, 2}, {3, 9502, 4}};
    for (const Case& c : cases) {
        currentStage = c.stage;
        Frame(c.t);
        EXPECT_EQ(currentTrack, c.track) << c.stage << " " << c.t;
        for (int i = 0; i < 5; i++) EXPECT_EQ(IsSoundPlaying(playScreenAssets.stageMusic[i]), i == c.track);
    }
    Scene = SCENE_TITLE;
    Frame(100);
    for (int i = 0; i < 5; i++) EXPECT_FALSE(IsSoundPlaying(playScreenAssets.stageMusic[i]));
}
