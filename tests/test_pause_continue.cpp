// Pause and continue menus: cursor and confirmation pages, the forced "No" without continues, and
// what retry and continue do to the game through the scene dispatch.
#include <memory>

#include "menu_fixture.h"
#include "shell/game_world.h"
#include "shell/scenes.h"
#include "play/game_session.h"

namespace {

// "→"
const char ARROW[] = "\x81\xa8";

// Each Pause or Continue call starts a new frame with exactly the given keys and runs the menu
// once. A call without keys is the release frame that lets the same key count as a new press
// afterwards.
struct PauseContinueTest : MenuFixture {
    int Pause(const std::vector<int>& keys = {}) {
        BeginFrame(keys);
        return PauseMenu();
    }
    int Continue(const std::vector<int>& keys = {}) {
        BeginFrame(keys);
        return ContinueMenu();
    }
    // Height of the arrow in the latest frame, or -1 when none was drawn, so a missing arrow fails
    // the comparison instead of indexing draw call -1.
    static int ArrowY() {
        int arrow = FindText(ARROW);
        return arrow < 0 ? -1 : HeadlessDraw(arrow).y[0];
    }
};

TEST_F(PauseContinueTest, PauseResumesOnlyThroughTheFirstEntry) {
    session.play.Scene = SCENE_PAUSE;
    EXPECT_EQ(Pause({KEY_ESCAPE}), 0);
    EXPECT_EQ(Pause({KEY_X}), 0);
    EXPECT_EQ(session.play.Scene, SCENE_PAUSE);
    // Up from entry 0 wraps to 2, the last entry.
    Pause({KEY_UP});
    EXPECT_EQ(session.menus.pauseCursor, 2);
    Pause();
    EXPECT_EQ(ArrowY(), 120);
    // The first Down wraps from 2 to 0 and the second moves to 1; the empty frame between them
    // makes the second a new press.
    Pause({KEY_DOWN});
    Pause();
    Pause({KEY_DOWN});      // Down held over two frames would count once
    EXPECT_EQ(session.menus.pauseCursor, 1);
    Pause();
    // Back on entry 0, so Z resumes at once, without a confirmation page.
    Pause({KEY_UP});
    Pause({KEY_Z});
    EXPECT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.menus.pauseCursor, 0);
}

TEST_F(PauseContinueTest, ConfirmationPagesAndXBackToResume) {
    session.play.Scene = SCENE_PAUSE;
    Pause({KEY_DOWN});
    Pause({KEY_Z});
    EXPECT_EQ(session.menus.pauseConfirm, 1);
    Pause();
    // "本当にリトライしますか？"
    EXPECT_GE(FindText("\x96\x7b\x93\x96\x82\xc9\x83\x8a\x83\x67\x83\x89\x83\x43\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81"
                       "\x48"),
              0);
    Pause({KEY_X});
    EXPECT_EQ(session.menus.pauseConfirm, 0);
    EXPECT_EQ(session.menus.pauseCursor, 0);
    EXPECT_EQ(session.play.Scene, SCENE_PAUSE);
    // Up from 0 wraps to entry 2, the way to the title, which also asks for confirmation first.
    Pause({KEY_UP});
    Pause({KEY_Z});
    Pause();
    // Leaving for the title shows only in Scene; the return value stays 0, since 1 is kept for a
    // confirmed retry.
    EXPECT_EQ(Pause({KEY_Z}), 0);
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    EXPECT_EQ(session.menus.pauseConfirm, 0);
    EXPECT_EQ(session.menus.pauseCursor, 0);
}

TEST_F(PauseContinueTest, RetryReturnsOneOnceConfirmed) {
    session.play.Scene = SCENE_PAUSE;
    Pause({KEY_DOWN});
    EXPECT_EQ(Pause({KEY_Z}), 0);
    EXPECT_EQ(Pause({KEY_Z}), 0);   // still held: not a new press
    EXPECT_EQ(Pause(), 0);
    // The empty frame before released Z, so this press is new and confirms. The 1 tells the caller
    // to restart the game; the menu itself has already set the scene and cleared its cursor.
    EXPECT_EQ(Pause({KEY_Z}), 1);
    EXPECT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.menus.pauseConfirm, 0);
    EXPECT_EQ(session.menus.pauseCursor, 0);
}

TEST_F(PauseContinueTest, WithoutContinuesTheArrowStaysOnNo) {
    session.play.Scene = SCENE_CONTINUE;
    session.play.continuesLeft = 0;
    Continue();
    EXPECT_EQ(ArrowY(), 150);
    // "残りコンティニュー: 0"
    EXPECT_GE(FindText("\x8e\x63\x82\xe8\x83\x52\x83\x93\x83\x65\x83\x42\x83\x6a\x83\x85\x81\x5b: 0"), 0);
    int gameOver = FindText("Game Over");
    ASSERT_GE(gameOver, 0);
    EXPECT_EQ(HeadlessDraw(gameOver).color, 0xFF0000u);
    EXPECT_EQ(HeadlessDraw(gameOver).handle, FONT_LARGE);
    // Each key gets its own release frame, so all three presses are new, and still the cursor
    // stays on entry 1.
    for (int key : {KEY_UP, KEY_DOWN, KEY_UP}) {
        Continue({key});
        EXPECT_EQ(session.menus.continueCursor, 1);
        Continue();
        EXPECT_EQ(ArrowY(), 150);
    }
    // Choosing "No" only opens the confirmation page; it spends no continue.
    EXPECT_EQ(Continue({KEY_Z}), 0);
    EXPECT_EQ(session.menus.continueConfirm, 1);
    EXPECT_EQ(session.play.continuesLeft, 0);
    Continue();
    EXPECT_GE(FindText("Really?"), 0);
    // The confirmation page starts on "Yes" at y 120, although the question page stood on "No" at
    // y 150.
    EXPECT_EQ(ArrowY(), 120);
    EXPECT_EQ(Continue({KEY_Z}), 0);    // "Yes": back to the title
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    EXPECT_EQ(session.menus.continueConfirm, 0);
    EXPECT_EQ(session.menus.continueCursor, 0);
}

TEST_F(PauseContinueTest, ReallyNoGoesBackToTheQuestion) {
    session.play.Scene = SCENE_CONTINUE;
    session.play.continuesLeft = 2;
    // With continues left the cursor moves freely, so Down reaches "No". Down and Z are different
    // keys, so no release frame is needed between them.
    Continue({KEY_DOWN});
    Continue({KEY_Z});
    ASSERT_EQ(session.menus.continueConfirm, 1);
    // Down again picks "No" on the confirmation page; Z then returns to the question with the
    // cursor on its first entry and both continues kept.
    Continue({KEY_DOWN});
    Continue({KEY_Z});
    EXPECT_EQ(session.menus.continueConfirm, 0);
    EXPECT_EQ(session.menus.continueCursor, 0);
    EXPECT_EQ(session.play.Scene, SCENE_CONTINUE);
    EXPECT_EQ(session.play.continuesLeft, 2);
}

TEST_F(PauseContinueTest, ContinueResetsTheShipWithSixtyMPowerAndNoScore) {
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    session.play.Difficulty = DIFFICULTY_NORMAL;
    session.play.Loadout = LOADOUT_LASER;
    session.play.practiceStage = 0;
    StartGame(*world);
    // No lives, an M-Power of 5 and a score of 12345 all differ from the values expected
    // afterwards, so a field the continue left alone would show.
    world->player.lives = 0;
    world->player.mPower = 5;
    session.play.score = 12345;
    const int timer = session.play.StageTimer;
    session.play.continuesLeft = 3;
    session.play.Scene = SCENE_CONTINUE;
    // The cursor stands on the first entry, so a single Z takes the continue: 3 becomes 2, with no
    // confirmation page.
    BeginFrame({KEY_Z});
    RunScene(*world);
    EXPECT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.play.continuesLeft, 2);
    EXPECT_EQ(world->player.mPower, 60);
    EXPECT_EQ(world->player.loadout, LOADOUT_LASER);
    EXPECT_GT(world->player.lives, 0);
    EXPECT_EQ(session.play.score, 0);
    // The stage goes on from where it stood; only a retry sets the timer back.
    EXPECT_EQ(session.play.StageTimer, timer);
}

TEST_F(PauseContinueTest, RetryRestartsTheGameThroughTheSceneDispatch) {
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    session.play.practiceStage = 0;
    StartGame(*world);
    session.play.StageTimer = 500;
    session.play.score = 999;
    session.play.continuesLeft = 1;
    session.play.Scene = SCENE_PAUSE;
    // Opens the confirmation page of entry 1 directly, so one Z confirms the retry.
    session.menus.pauseCursor = 1;
    session.menus.pauseConfirm = 1;
    BeginFrame({KEY_Z});
    RunScene(*world);
    EXPECT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.play.StageTimer, 0);
    EXPECT_EQ(session.play.score, 0);
    // A retry is a new game, so the continues go from 1 back to the full 3, unlike a continue,
    // which uses one up.
    EXPECT_EQ(session.play.continuesLeft, 3);
}

TEST_F(PauseContinueTest, ClearBonusIsPaidInThePlayFrameAfterAPauseAtTheBonusTime) {
    // Pausing in the play frame that ends with StageTimer 7500 used to pay the bonus in the pause
    // scene's resume frame; it belongs to the next play frame, the one that runs with 7500.
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    session.play.Difficulty = DIFFICULTY_EASY;
    session.play.practiceStage = 1;
    StartGame(*world);
    session.play.StageTimer = 7499;
    session.play.Scene = SCENE_PLAY;
    // Escape does not cut the play frame short: the timer still goes from 7499 to 7500 before the
    // pause scene takes over.
    BeginFrame({KEY_ESCAPE});
    RunScene(*world);
    ASSERT_EQ(session.play.Scene, SCENE_PAUSE);
    ASSERT_EQ(session.play.StageTimer, 7500);
    const int before = session.play.score;
    // A pause frame without keys. Neither this one nor the resume frame advances the timer, so
    // 7500 is still waiting for the next play frame.
    BeginFrame({});
    RunScene(*world);
    BeginFrame({KEY_Z});   // resume
    RunScene(*world);
    ASSERT_EQ(session.play.Scene, SCENE_PLAY);
    EXPECT_EQ(session.play.score, before);
    // This play frame runs with 7500, pays 50000 and ends at 7501.
    BeginFrame({});
    RunScene(*world);
    EXPECT_EQ(session.play.StageTimer, 7501);
    EXPECT_EQ(session.play.score, before + 50000);
    // One more play frame, now running with 7501, shows that the bonus is paid once.
    BeginFrame({});
    RunScene(*world);
    EXPECT_EQ(session.play.score, before + 50000);
}

}  // namespace
