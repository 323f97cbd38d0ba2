// Stage texts and the frame's stage events around them: the clear bonus once per stage, the final
// tally, the 1UP notice and the stage music.
#include <gtest/gtest.h>

#include <string>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "presentation/stage_texts.h"
#include "recorded_draws.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "test_support.h"

namespace {

struct StageTextsTest : ::testing::Test {
    Player player{};
    void SetUp() override {
        PlatformConfig config;
        ASSERT_EQ(PlatformInit(config), 0);
        std::string dir = MakeTempDir();
        WriteTextFile(dir + "/theme.mp3", "ID3");
        for (int& handle : playScreenAssets.stageMusic) handle = LoadSound((dir + "/theme.mp3").c_str());
        ResetGameState();
        session.play.Scene = SCENE_PLAY;
        player.lives = 2;
        player.bombs = 1;
    }
    // The stage events and texts as a play frame (or a pause or continue frame) runs them, returning
    // the texts drawn.
    std::string Frame(int t, int playFrame = 1) {
        session.play.StageTimer = t;
        ClearScreen();
        if (playFrame) PayStageBonus(player);
        ChooseStageMusic();
        DrawStageTexts(player);
        CountDownExtendNotice();
        std::string texts;
        for (int i = 0; i < HeadlessDrawCount(); i++)
            if (IsShownText(i)) texts += std::string(HeadlessDraw(i).text) + ";";
        return texts;
    }
};

}  // namespace

TEST_F(StageTextsTest, ClearBonusByStageAndLevel) {
    const int bonus[3][4] = {{0, 50000, 100000, 150000}, {0, 60000, 120000, 180000}, {0, 70000, 140000, 210000}};
    session.play.practiceStage = 1;  // practice: stage 3 pays only its clear bonus
    for (int d = 0; d < 3; d++)
        for (int stage = 1; stage <= 3; stage++) {
            session.play.Difficulty = d;
            session.play.currentStage = stage;
            session.play.score = 0;
            session.play.stageBonusPaidAt = -1;
            const int time = stage == 1 ? 7500 : stage == 2 ? 9600 : 9800;
            Frame(time - 1);
            EXPECT_EQ(session.play.score, 0);
            std::string texts = Frame(time);
            EXPECT_EQ(session.play.score, bonus[d][stage]) << d << " " << stage;
            EXPECT_NE(texts.find("Stage Clear!!"), std::string::npos);
            Frame(time + 1);
            EXPECT_EQ(session.play.score, bonus[d][stage]);
        }
}

TEST_F(StageTextsTest, FinalTallyAddsLivesAndBombsOnceEvenWhenPausedAtTheBonusTime) {
    session.play.Difficulty = DIFFICULTY_DIFFICULT;
    session.play.currentStage = 3;
    session.play.Scene = SCENE_PAUSE;
    Frame(9800, 0);
    Frame(9800, 0);
    EXPECT_EQ(session.play.score, 0);  // the pause screen's frames add nothing
    session.play.Scene = SCENE_PLAY;   // resumed: the pause menu's last frame pays nothing, the next play frame pays
    Frame(9800, 0);
    EXPECT_EQ(session.play.score, 0);
    std::string texts = Frame(9800);
    EXPECT_EQ(session.play.score, 210000 + 200000 + 40000);
    EXPECT_EQ(session.play.stageBonusPaidAt, 9800);
    session.play.Scene = SCENE_CONTINUE;  // the last life lost in the bonus frame: that frame pays nothing
    session.play.score = 0;
    Frame(9800);
    EXPECT_EQ(session.play.score, 0);
    EXPECT_NE(texts.find("Congratulations!!"), std::string::npos);
    EXPECT_NE(texts.find("Life Bonus(\x81\x7e" "2): 200000"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Bomb Bonus(\x81\x7e" "1):  40000"), std::string::npos) << texts;
    EXPECT_NE(texts.find("Total Score: 450000"), std::string::npos) << texts;
}

TEST_F(StageTextsTest, OneUpShowsFor120FramesInAnyScene) {
    session.play.currentStage = 1;
    session.play.extendTimer = 120;
    int shown = 0;
    for (int i = 0; i < 200; i++) {
        session.play.Scene = i % 2 ? SCENE_PLAY : SCENE_PAUSE;
        shown += Frame(1000, i % 2).find("1UP!") != std::string::npos;
    }
    EXPECT_EQ(shown, 120);
    EXPECT_EQ(session.play.extendTimer, 0);
}

TEST_F(StageTextsTest, StageTitleAndFadeToWhite) {
    session.play.currentStage = 3;
    EXPECT_EQ(Frame(59).find("STAGE FINAL"), std::string::npos);
    EXPECT_NE(Frame(60).find("STAGE FINAL"), std::string::npos);
    EXPECT_NE(Frame(299).find("STAGE FINAL"), std::string::npos);
    EXPECT_EQ(Frame(300).find("STAGE FINAL"), std::string::npos);
    Frame(9930);
    int fade = -1;
    for (int i = 0; i < HeadlessDrawCount(); i++)
        if (HeadlessDraw(i).op == DRAW_BOX && HeadlessDraw(i).color == 0xFFFFFF) fade = HeadlessDraw(i).blendStrength;
    EXPECT_EQ(fade, 127);
}

TEST_F(StageTextsTest, ThemeFollowsTheBossAndStopsAtTheTitle) {
    struct Case {
        int stage, t, track;
    } cases[] = {{1, 7201, 0}, {1, 7202, 3}, {2, 9301, 1}, {2, 9302, 3}, {3, 9501, 2}, {3, 9502, 4}};
    for (const Case& c : cases) {
        session.play.currentStage = c.stage;
        Frame(c.t);
        EXPECT_EQ(session.play.currentTrack, c.track) << c.stage << " " << c.t;
        for (int i = 0; i < 5; i++) EXPECT_EQ(IsSoundPlaying(playScreenAssets.stageMusic[i]), i == c.track);
    }
    session.play.Scene = SCENE_TITLE;
    Frame(100);
    for (int i = 0; i < 5; i++) EXPECT_FALSE(IsSoundPlaying(playScreenAssets.stageMusic[i]));
}

TEST_F(StageTextsTest, AThemePlaysOnUntilAnotherIsChosenAndARetryStartsItAgain) {
    const int theme = playScreenAssets.stageMusic[0];
    session.play.currentStage = 1;
    for (int t = 100; t < 110; t++) Frame(t, t % 2);
    EXPECT_EQ(HeadlessSoundPlayCount(theme), 1);
    EXPECT_EQ(session.play.stageThemesOn, 1);
    session.play.currentTrack = -1;  // a retry: the scenery's reset forgets the theme
    Frame(0, 0);                     // the pause frame of the retry stops it
    EXPECT_FALSE(IsSoundPlaying(theme));
    EXPECT_EQ(session.play.stageThemesOn, 0);
    Frame(0);                        // and the first play frame starts it from its beginning
    EXPECT_EQ(HeadlessSoundPlayCount(theme), 2);
    EXPECT_EQ(session.play.currentTrack, 0);
}
