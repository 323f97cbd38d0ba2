// Ending: the fade-in, the staff roll and its hold until a fresh Z, the fade to white, the results
// with the game's counts, the ending theme, and the frame that returns to the title.
#include <memory>

#include "menu_fixture.h"
#include "shell/scenes.h"
#include "play/game_session.h"

namespace {

constexpr int ENDING_MODEL = 850, BOSS_PICTURE = 851;

// "あなたの戦績", "Zキーでタイトルに戻ります。"
const char RESULTS_HEADING[] = "\x82\xa0\x82\xc8\x82\xbd\x82\xcc\x90\xed\x90\xd1";
const char RETURN_PROMPT[] =
    "Z\x83\x4c\x81\x5b\x82\xc5\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x81\x42";

struct EndingTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        menuAssets.endingModel = ENDING_MODEL;
        menuAssets.endingBossPicture = BOSS_PICTURE;
        StopSound(MusicTable[6]);
    }
    int Ending(const std::vector<int>& keys = {}) {
        BeginFrame(keys);
        return EndingScene();
    }
    // Runs n frames with no key down; returns how many returned 1.
    int EndingFrames(int n) {
        int finished = 0;
        for (int i = 0; i < n; i++) finished += Ending();
        return finished;
    }
    static int CountModelDraws() {
        int n = 0;
        for (int i = 0; i < HeadlessDrawCount(); i++) n += HeadlessDraw(i).op == DRAW_MODEL;
        return n;
    }
    // Strength of the last full-screen white box drawn in alpha blend, or -1.
    static int WhiteFade() {
        int strength = -1;
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (d.op == DRAW_BOX && d.color == 0xFFFFFF && d.blendMode == BLEND_ALPHA) strength = d.blendStrength;
        }
        return strength;
    }
    // Runs the ending from its first frame to the hold and through a Z to the results.
    void RunToResults() {
        EXPECT_EQ(EndingFrames(1317), 0);
        EXPECT_EQ(Ending({KEY_Z}), 0);
        EXPECT_EQ(EndingFrames(60), 0);
        ASSERT_EQ(session.menus.endingFrame, 4861);
    }
};

TEST_F(EndingTest, FadesInOverTheCorridorWithTheEndingTheme) {
    const int plays = HeadlessSoundPlayCount(MusicTable[6]);
    Ending();
    EXPECT_EQ(WhiteFade(), 255);
    EXPECT_EQ(CountModelDraws(), 5);
    EXPECT_EQ(HeadlessSoundPlayCount(MusicTable[6]), plays + 1);
    EXPECT_TRUE(IsSoundPlaying(MusicTable[6]));
    EndingFrames(29);
    EXPECT_EQ(WhiteFade(), 131);    // frame 29: 31 * 255 / 60
    EndingFrames(31);
    EXPECT_EQ(WhiteFade(), 0);      // frame 60
    Ending();
    EXPECT_EQ(WhiteFade(), -1);
    EXPECT_EQ(HeadlessSoundPlayCount(MusicTable[6]), plays + 1);
    EXPECT_EQ(session.menus.endingFrame, 62);
    EXPECT_EQ(session.menus.corridorScroll, 62);
}

TEST_F(EndingTest, StaffRollScrollsTwoPixelsAFrame) {
    EndingFrames(101);      // frame 100 drawn last
    const int logo = FindImage(LOGO);
    ASSERT_GE(logo, 0);
    EXPECT_EQ(HeadlessDraw(logo).y[0], 700);
    const int program = FindText("Program: Q.V");
    ASSERT_GE(program, 0);
    EXPECT_EQ(HeadlessDraw(program).y[0], 1200);
    EXPECT_EQ(HeadlessDraw(program).color, 0x00FFFFu);
    EXPECT_EQ(HeadlessDraw(program).handle, FONT_SMALL);
    const int thanks = FindText("Thank you for playing!!");
    ASSERT_GE(thanks, 0);
    EXPECT_EQ(HeadlessDraw(thanks).y[0], 2700);
    EXPECT_EQ(HeadlessDraw(thanks).handle, FONT_LARGE);
}

TEST_F(EndingTest, RollHoldsUntilAFreshZ) {
    // Z held from the start counts as no press by the time the roll stops.
    int finished = 0;
    for (int i = 0; i < 1500; i++) finished += Ending({KEY_Z});
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(session.menus.endingFrame, 1316);
    EXPECT_EQ(session.menus.corridorScroll, 1500);
    int thanks = FindText("Thank you for playing!!");
    ASSERT_GE(thanks, 0);
    EXPECT_EQ(HeadlessDraw(thanks).y[0], 268);
    EXPECT_EQ(CountModelDraws(), 5);
    EXPECT_TRUE(IsSoundPlaying(MusicTable[6]));
    Ending();
    EXPECT_EQ(Ending({KEY_Z}), 0);
    EXPECT_EQ(session.menus.endingFrame, 4801);
    EXPECT_EQ(session.menus.corridorScroll, 1502);
    EXPECT_FALSE(IsSoundPlaying(MusicTable[6]));
    EXPECT_EQ(WhiteFade(), 0);
    EndingFrames(30);       // frame 4830
    EXPECT_EQ(WhiteFade(), 127);
    thanks = FindText("Thank you for playing!!");
    ASSERT_GE(thanks, 0);
    EXPECT_EQ(HeadlessDraw(thanks).x[0], 180);
    EXPECT_EQ(HeadlessDraw(thanks).y[0], 270);
}

TEST_F(EndingTest, ResultsShowTheGamesCounts) {
    session.play.score = 1234567;
    session.play.missCount = 3;
    session.play.subWeaponUses = 12;
    session.play.bombUses = 0;
    RunToResults();
    Ending();       // frame 4861: backdrop, picture, texts still invisible
    EXPECT_EQ(HeadlessDraw(0).color, 0x000040u);
    const int picture = FindImage(BOSS_PICTURE);
    ASSERT_GE(picture, 0);
    EXPECT_EQ(HeadlessDraw(picture).blendStrength, 128);
    EXPECT_EQ(HeadlessDraw(picture).x[0], 600);
    EXPECT_EQ(HeadlessDraw(picture).y[0], 450);
    const int heading = FindText(RESULTS_HEADING);
    ASSERT_GE(heading, 0);
    EXPECT_EQ(HeadlessDraw(heading).blendStrength, 0);
    EXPECT_EQ(CountModelDraws(), 0);
    EndingFrames(69);       // frame 4930
    EXPECT_EQ(HeadlessDraw(FindText(RESULTS_HEADING)).blendStrength, 127);
    EndingFrames(40);       // frame 4970: fully drawn
    EXPECT_EQ(HeadlessDraw(FindText(RESULTS_HEADING)).blendMode, BLEND_NONE);
    // "総スコア: 1234567", "被弾回数: 3", "全使用サブウェポン数:12", "全使用ボム数: 0"
    const char* lines[4] = {
        "\x91\x8d\x83\x58\x83\x52\x83\x41: 1234567",
        "\x94\xed\x92\x65\x89\xf1\x90\x94: 3",
        "\x91\x53\x8e\x67\x97\x70\x83\x54\x83\x75\x83\x45\x83\x46\x83\x7c\x83\x93\x90\x94:12",
        "\x91\x53\x8e\x67\x97\x70\x83\x7b\x83\x80\x90\x94: 0",
    };
    for (int i = 0; i < 4; i++) {
        const int line = FindText(lines[i]);
        ASSERT_GE(line, 0) << i;
        EXPECT_EQ(HeadlessDraw(line).x[0], 60);
        EXPECT_EQ(HeadlessDraw(line).y[0], 200 + 50 * i);
        EXPECT_EQ(HeadlessDraw(line).color, 0xFFFFFFu);
    }
    EXPECT_FALSE(IsSoundPlaying(MusicTable[6]));
}

TEST_F(EndingTest, ZReturnsOneOnlyFromFrame5100AndResetsTheCounters) {
    RunToResults();
    // Frames 4861 to 5099 ignore Z.
    for (int a = 4861; a < 5100; a += 2) {
        EXPECT_EQ(Ending({KEY_Z}), 0) << a;
        EXPECT_EQ(Ending(), 0);
    }
    ASSERT_EQ(session.menus.endingFrame, 5101);
    EXPECT_GE(FindText(RETURN_PROMPT), 0);
    EXPECT_EQ(Ending({KEY_Z}), 1);
    EXPECT_EQ(session.menus.endingFrame, 0);
    EXPECT_EQ(session.menus.corridorScroll, 0);
}

TEST_F(EndingTest, PromptAppearsAtFrame5100) {
    RunToResults();
    EndingFrames(239);      // frame 5099
    EXPECT_LT(FindText(RETURN_PROMPT), 0);
    Ending();               // frame 5100
    EXPECT_GE(FindText(RETURN_PROMPT), 0);
    EXPECT_EQ(Ending({KEY_Z}), 1);
}

TEST_F(EndingTest, SceneDispatchGoesToTheTitleWhenItFinishes) {
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    session.play.Scene = SCENE_ENDING;
    int frames = 0;
    // Fastest way through: Z at the hold and Z at the prompt, each a fresh press.
    while (session.play.Scene == SCENE_ENDING && frames < 10000) {
        const bool press = (session.menus.endingFrame == 1316 || session.menus.endingFrame >= 5100) && frames % 2 == 0;
        BeginFrame(press ? std::vector<int>{KEY_Z} : std::vector<int>{});
        RunScene(*world);
        frames++;
    }
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    EXPECT_LT(frames, 1320 + 300 + 5);
    EXPECT_EQ(session.menus.endingFrame, 0);
}

}  // namespace
