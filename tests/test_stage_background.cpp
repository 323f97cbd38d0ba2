// Stage backgrounds: scrolling and wrapping, the camera's swings and tilts at their stage times,
// the placed model copies, the fills and fades, and how the play, pause and retry frames use them.
#include <cmath>
#include <memory>

#include "menu_fixture.h"
#include "presentation/stage_background.h"
#include "presentation/stage_texts.h"
#include "shell/scenes.h"
#include "play/game_session.h"

namespace {

// The four handles differ from one another, so a recorded model draw tells which model was chosen.
constexpr int CITY = 901, SEA = 902, CORRIDOR = 903, HALL = 904;
// Tolerance for angles built up by repeated addition, which gathers rounding error. Camera
// positions get a looser 1e-3, because some expected values, such as -173.205, are themselves
// rounded to three decimals.
constexpr double NEAR = 1e-6;

// The base SetUp runs first, and ResetBackground comes last, so a test starts with no scroll and
// the camera at its home position whatever the test before it left in the shared session.
struct StageBackgroundTest : MenuFixture {
    void SetUp() override {
        MenuFixture::SetUp();
        const int models[4] = {CITY, SEA, CORRIDOR, HALL};
        for (int i = 0; i < 4; i++) playScreenAssets.models[i] = models[i];
        session.play.currentStage = 1;
        ResetBackground();
    }
    // Play frames from StageTimer = from to to inclusive, as the play scene would run them.
    static void RunFrames(int stage, int from, int to) {
        // Nothing is reset here: scroll, angles and camera carry on from the previous call, which
        // lets a test chain spans. Times skipped between two calls get no update, and from equal
        // to to gives exactly one.
        session.play.currentStage = stage;
        for (int t = from; t <= to; t++) {
            session.play.StageTimer = t;
            UpdateBackground();
        }
    }
    // Draws the background at this stage and time; the draw record holds just its calls.
    static void DrawAt(int stage, int t) {
        // No update runs, so the scroll offset stays as the test set it, while stage and time
        // select the fill, the copies and the fades.
        session.play.currentStage = stage;
        session.play.StageTimer = t;
        ClearScreen();
        DrawBackground();
    }
    // Blend strength of the full-screen fill of this colour drawn in alpha blend, or -1 if none.
    static int FadeStrength(uint32_t color) {
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            // The blend mode has to be part of the match: stage 3 also paints an opaque fill in
            // 0xFFFFFF, the colour of its white fade, and colour alone would find that one first.
            if (d.op == DRAW_BOX && d.color == color && d.blendMode == BLEND_ALPHA && d.x[0] == 0 &&
                d.y[0] == 0 && d.x[1] == 800 && d.y[1] == 600)
                return d.blendStrength;
        }
        // -1 is kept apart from 0 because a fade can be drawn at strength 0, as stage 3 does at
        // time 8900.
        return -1;
    }
    static std::vector<int> ModelDraws() {
        std::vector<int> handles;
        for (int i = 0; i < HeadlessDrawCount(); i++)
            if (HeadlessDraw(i).op == DRAW_MODEL) handles.push_back(HeadlessDraw(i).handle);
        return handles;
    }
    static void ExpectCamera(double x, double y, double z) {
        EXPECT_NEAR(session.presentation.backgroundCamera.x, x, 1e-3);
        EXPECT_NEAR(session.presentation.backgroundCamera.y, y, 1e-3);
        EXPECT_NEAR(session.presentation.backgroundCamera.z, z, 1e-3);
    }
};

TEST_F(StageBackgroundTest, ResetClearsTheStateTheThemeAndTheCamera) {
    // Non-zero values go in first, so a field that the reset missed would show up below.
    session.presentation.backgroundState = {700, 1.0, 2.0, 3.0};
    session.presentation.backgroundCamera = {1, 2, 3};
    session.play.currentTrack = 2;
    ResetBackground();
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 0);
    EXPECT_EQ(session.presentation.backgroundState.swingAngle, 0.0);
    EXPECT_EQ(session.presentation.backgroundState.tiltAngle, 0.0);
    EXPECT_EQ(session.presentation.backgroundState.corridorRoll, 0.0);
    EXPECT_EQ(session.play.currentTrack, -1);
    ExpectCamera(235, 300, -200);
}

TEST_F(StageBackgroundTest, ScrollWrapsPastEachStagesLimit) {
    struct Case {
        // The limits are whole multiples of the steps (1500 / 30 = 50, 2000 / 25 = 80, 3000 / 50 =
        // 60), so the offset lands exactly on the limit. The next step passes it and gives 0, not
        // the remainder: stage 1 goes 1470, 1500, 0, 30.
        int stage, step, limit;
    } cases[] = {{1, 30, 1500}, {2, 25, 2000}, {3, 50, 3000}};
    for (const Case& c : cases) {
        // Needed per case, since a change of stage by itself keeps the old offset.
        ResetBackground();
        const int framesToLimit = c.limit / c.step;
        RunFrames(c.stage, 100, 100 + framesToLimit - 1);
        EXPECT_EQ(session.presentation.backgroundState.scrollOffset, c.limit) << "stage " << c.stage;   // the limit itself stays
        RunFrames(c.stage, 200, 200);
        EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 0) << "stage " << c.stage;
        RunFrames(c.stage, 201, 201);
        EXPECT_EQ(session.presentation.backgroundState.scrollOffset, c.step) << "stage " << c.stage;
    }
}

TEST_F(StageBackgroundTest, StageThreeScrollSpeedsUpThenStopsAtTheHall) {
    // One frame on either side of each change: 50 at 8699, then 80 a frame from 8700 (50 + 80 =
    // 130, and 210 at 9099), then nothing from 9100 on.
    RunFrames(3, 8699, 8699);
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 50);
    RunFrames(3, 8700, 8700);
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 130);
    RunFrames(3, 9099, 9099);
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 210);
    RunFrames(3, 9100, 9400);
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 210);
}

TEST_F(StageBackgroundTest, CityCameraTurnsThirtyDegreesAndBackThenSwingsRoundTwice) {
    RunFrames(1, 0, 2999);
    ExpectCamera(235, 300, -200);
    EXPECT_EQ(session.presentation.backgroundState.swingAngle, 0.0);
    RunFrames(1, 3000, 3199);
    // 200 steps of about 0.002618 make 0.5236 radians, or 30 degrees. On a circle of radius 200
    // round x = 235 that gives x = 235 - 200 * 0.5 = 135 and z = -200 * 0.866 = -173.205.
    EXPECT_NEAR(session.presentation.backgroundState.swingAngle, -200 * 0.0026179933333333335, NEAR);
    ExpectCamera(135.0, 300, -173.205);     // 30 degrees to the left
    RunFrames(1, 3200, 4099);
    ExpectCamera(135.0, 300, -173.205);     // stays between the windows
    RunFrames(1, 4100, 4299);
    ExpectCamera(235, 300, -200);
    RunFrames(1, 4300, 6600);
    // 200 of these larger steps would be half a turn; the swing takes 201 and so ends slightly
    // past it.
    EXPECT_NEAR(session.presentation.backgroundState.swingAngle, 201 * 0.01570796, NEAR);
    RunFrames(1, 6601, 7450);
    // The angle is not brought back below a full turn. 402 steps are about 6.3146 radians, 0.0314
    // more than a turn, which puts the camera near x = 241.3, so the last check can tell this from
    // a camera at rest at 235.
    const double s = 402 * 0.01570796;      // just past a whole turn
    EXPECT_NEAR(session.presentation.backgroundState.swingAngle, s, NEAR);
    ExpectCamera(235 + 200 * std::sin(s), 300, -200 * std::cos(s));
    EXPECT_GT(session.presentation.backgroundCamera.x, 235);
}

TEST_F(StageBackgroundTest, HeldTimerKeepsAWindowRunning) {
    // The stage 1 boss holds StageTimer at 7202, outside any window: the camera stays put.
    RunFrames(1, 7202, 7202);
    // Progress comes from the number of updates, not from the timer moving on, so repeated calls
    // at one StageTimer value are the way to test a held timer.
    for (int i = 0; i < 300; i++) UpdateBackground();
    EXPECT_EQ(session.presentation.backgroundState.swingAngle, 0.0);
    // The last boss holds it above 9100: the camera keeps circling the hall at radius 400.
    RunFrames(3, 9150, 9150);
    for (int i = 0; i < 999; i++) UpdateBackground();
    // One update from RunFrames and 999 from the loop make 1000 steps, about 150 degrees. The
    // camera is then on the far side of the hall, near x = 435 and z = 346.4.
    const double s = 1000 * 0.0026179933333333335;
    EXPECT_NEAR(session.presentation.backgroundState.swingAngle, s, NEAR);
    ExpectCamera(235 + 400 * std::sin(s), 350, -400 * std::cos(s));
    EXPECT_NEAR(session.presentation.backgroundState.corridorRoll, 1000 * 0.00392699, NEAR);
}

TEST_F(StageBackgroundTest, SeaCameraTiltsUpAndBack) {
    RunFrames(2, 0, 5099);
    // The tilt works like the swing but in the vertical plane: 30 degrees at radius 200 raises y
    // from 300 to 400 and brings z to -173.205.
    EXPECT_NEAR(session.presentation.backgroundState.tiltAngle, 200 * 0.0026179933333333335, NEAR);
    ExpectCamera(235, 400.0, -173.205);
    RunFrames(2, 5100, 9549);
    EXPECT_NEAR(session.presentation.backgroundState.tiltAngle, 0.0, NEAR);
    ExpectCamera(235, 300, -200);
}

TEST_F(StageBackgroundTest, BaseSwingsAndCorridorRoll) {
    RunFrames(3, 0, 4399);
    // The first swing goes to the positive side, 30 degrees and x = 335. The next span ends at
    // -200 steps, so it has to cover 400 steps to cross the middle.
    ExpectCamera(235 + 200 * std::sin(200 * 0.0026179933333333335), 300,
                 -200 * std::cos(200 * 0.0026179933333333335));
    RunFrames(3, 4400, 5699);
    EXPECT_NEAR(session.presentation.backgroundState.swingAngle, -200 * 0.0026179933333333335, NEAR);
    RunFrames(3, 5700, 6899);
    EXPECT_EQ(session.presentation.backgroundState.corridorRoll, 0.0);
    // The roll starts at exactly 6900: it is still zero after 6899, and these 100 frames add 100
    // steps.
    RunFrames(3, 6900, 6999);
    EXPECT_NEAR(session.presentation.backgroundState.swingAngle, 0.0, NEAR);
    EXPECT_NEAR(session.presentation.backgroundState.corridorRoll, 100 * 0.00392699, NEAR);
    RunFrames(3, 7000, 9100);
    ExpectCamera(235, 300, -200);            // the hall circle starts after 9100
    RunFrames(3, 9101, 9101);
    // A single step already shows the new radius of 400 and height of 350, so the camera jumps
    // there at 9101 instead of easing over.
    ExpectCamera(235 + 400 * std::sin(0.0026179933333333335), 350, -400 * std::cos(0.0026179933333333335));
}

TEST_F(StageBackgroundTest, AStageChangeKeepsTheCameraAndScroll) {
    RunFrames(1, 0, 7759);
    // A copy, because the next RunFrames changes the session's state.
    const BackgroundState end = session.presentation.backgroundState;
    RunFrames(2, 0, 0);
    EXPECT_EQ(session.presentation.backgroundState.swingAngle, end.swingAngle);
    // Stage 2's own step and limit apply to the offset that stage 1 left behind.
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, end.scrollOffset + 25 > 2000 ? 0 : end.scrollOffset + 25);
    ExpectCamera(235 + 200 * std::sin(end.swingAngle), 300, -200 * std::cos(end.swingAngle));
}

TEST_F(StageBackgroundTest, CopiesAndFillsOfEachStage) {
    // A non-zero offset shows that scrolling is subtracted from z: the first city copy stands at
    // -1000 - 120 = -1120.
    session.presentation.backgroundState.scrollOffset = 120;
    DrawAt(1, 100);
    ASSERT_GT(HeadlessDrawCount(), 0);
    EXPECT_EQ(HeadlessDraw(0).op, DRAW_BOX);
    EXPECT_EQ(HeadlessDraw(0).color, 0x00CCCCu);
    EXPECT_EQ(HeadlessDraw(0).blendMode, BLEND_NONE);
    EXPECT_EQ(ModelDraws(), std::vector<int>(5, CITY));
    BackgroundCopy copies[MAX_BACKGROUND_COPIES];
    ASSERT_EQ(BackgroundCopies(copies), 5);
    // Neighbouring copies are 1500 apart, the same as stage 1's scroll limit, so the wrap from
    // 1500 to 0 shifts the row by one whole copy and the picture does not jump. Stage 2 (2000) and
    // stage 3 (3000) keep the same match; changing a limit or a spacing alone would break it.
    const double cityZ[5] = {-1120, -2620, 380, 1880, 3380};
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(copies[i].x, 235);
        EXPECT_EQ(copies[i].y, 0);
        EXPECT_EQ(copies[i].z, cityZ[i]);
    }

    DrawAt(2, 100);
    EXPECT_EQ(HeadlessDraw(0).color, 0x00CCCCu);
    EXPECT_EQ(ModelDraws(), std::vector<int>(15, SEA));
    ASSERT_EQ(BackgroundCopies(copies), 15);
    // The 15 sea copies are three rows of five: 2000 to the right of x = 235, 2000 to the left,
    // and a middle row raised to y = 100.
    EXPECT_EQ(copies[0].x, 2235);
    EXPECT_EQ(copies[0].z, 4880);
    EXPECT_EQ(copies[4].z, -3120);
    EXPECT_EQ(copies[5].x, -1765);
    EXPECT_EQ(copies[14].x, 235);
    EXPECT_EQ(copies[14].y, 100);
    EXPECT_EQ(copies[14].z, -3120);

    // The last frame of the corridor. The switch to the hall at 9100 falls where the white fade
    // reaches 255 and covers the screen.
    DrawAt(3, 9099);
    EXPECT_EQ(HeadlessDraw(0).color, 0xFFFFFFu);
    EXPECT_EQ(HeadlessDraw(0).blendMode, BLEND_NONE);
    EXPECT_EQ(ModelDraws(), std::vector<int>(5, CORRIDOR));
    ASSERT_EQ(BackgroundCopies(copies), 5);
    EXPECT_EQ(copies[0].z, 6880);
    EXPECT_EQ(copies[4].z, -5120);
    EXPECT_EQ(copies[4].y, 300);

    DrawAt(3, 9100);
    EXPECT_EQ(ModelDraws(), std::vector<int>{HALL});
    EXPECT_EQ(HeadlessDraw(0).op, DRAW_MODEL);   // no fill behind the hall
    ASSERT_EQ(BackgroundCopies(copies), 1);
    // The hall ignores the scroll offset, which is still 120 here.
    EXPECT_EQ(copies[0].z, 0);

    DrawAt(4, 100);
    EXPECT_EQ(HeadlessDrawCount(), 0);
}

TEST_F(StageBackgroundTest, FadesByStageAndTime) {
    struct Case {
        int stage, t;
        uint32_t color;
        // The strengths fit 255 * n / length, cut to a whole number. Black fades take 60 frames:
        // at time 30, 255 * 30 / 60 = 127.5 gives 127. The white one takes 200 each way: at 9299
        // one frame is left, and 255 / 200 gives 1. The pairs at the edges, such as 59 and 60, pin
        // down the first and last frame.
        int strength;   // -1: no fade of that colour
    } cases[] = {
        {1, 0, 0x000000, 255},     {1, 30, 0x000000, 127},    {1, 59, 0x000000, 4},
        {1, 60, 0x000000, -1},     {1, 7700, 0x000000, -1},   {1, 7730, 0x000000, 127},
        {1, 7759, 0x000000, 250},  {2, 1, 0x000000, 250},     {2, 9700, 0x000000, -1},
        {2, 9701, 0x000000, 4},    {2, 7730, 0x000000, -1},   {3, 0, 0x000000, 255},
        {3, 8899, 0xFFFFFF, -1},   {3, 8900, 0xFFFFFF, 0},    {3, 9000, 0xFFFFFF, 127},
        {3, 9100, 0xFFFFFF, 255},  {3, 9299, 0xFFFFFF, 1},    {3, 9300, 0xFFFFFF, -1},
        {3, 9900, 0x000000, -1},
    };
    for (const Case& c : cases) {
        DrawAt(c.stage, c.t);
        EXPECT_EQ(FadeStrength(c.color), c.strength) << "stage " << c.stage << " t " << c.t;
        // Blending is switched off again for whatever is drawn next.
        DrawBox(0, 0, 1, 1, 0x123456, 1);
        EXPECT_EQ(HeadlessDraw(HeadlessDrawCount() - 1).blendMode, BLEND_NONE);
    }
}

TEST_F(StageBackgroundTest, FadesComeAfterTheModels) {
    // Time 10 lies inside the opening fade, so a fade box must follow the five models and cover
    // them.
    DrawAt(1, 10);
    const std::vector<int> models = ModelDraws();
    ASSERT_EQ(models.size(), 5u);
    EXPECT_EQ(HeadlessDraw(HeadlessDrawCount() - 1).op, DRAW_BOX);
    EXPECT_EQ(HeadlessDraw(HeadlessDrawCount() - 2).op, DRAW_MODEL);
}

TEST_F(StageBackgroundTest, PlayFramesUpdateItAndPauseFramesOnlyDrawIt) {
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    session.play.practiceStage = 0;
    BeginGame(*world);
    session.play.Scene = SCENE_PLAY;
    for (int i = 0; i < 3; i++) {
        BeginFrame({});
        RunScene(*world);
    }
    // Three play frames at 30 each.
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 90);
    EXPECT_EQ(HeadlessDraw(0).color, 0x00CCCCu);    // the background is the first thing drawn
    EXPECT_EQ(HeadlessDraw(1).op, DRAW_MODEL);
    BeginFrame({KEY_ESCAPE});
    RunScene(*world);
    ASSERT_EQ(session.play.Scene, SCENE_PAUSE);
    for (int i = 0; i < 5; i++) {
        BeginFrame({});
        RunScene(*world);
    }
    // The frame that took the Escape key still counted as a play frame (90 + 30 = 120); the five
    // pause frames after it added nothing.
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 120);
    EXPECT_EQ(ModelDraws().size(), 5u);
    EXPECT_EQ(HeadlessDraw(0).color, 0x00CCCCu);
    session.play.Scene = SCENE_CONTINUE;
    BeginFrame({});
    RunScene(*world);
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 120);
    EXPECT_EQ(ModelDraws().size(), 5u);
}

TEST_F(StageBackgroundTest, RetryResetsTheBackgroundAndTheTheme) {
    std::unique_ptr<GameWorld> world(NewBuiltWorld());
    session.play.practiceStage = 0;
    BeginGame(*world);
    for (int i = 0; i < 5; i++) playScreenAssets.stageMusic[i] = MusicTable[1 + i];
    // Stops partway through the first camera turn, 101 steps in, so that the retry has a real
    // swing to clear.
    RunFrames(1, 0, 3100);
    const int theme = playScreenAssets.stageMusic[0];
    PlaySound(theme, PLAY_LOOP);     // the stage theme plays, as the game started it
    session.play.currentTrack = 0;
    session.play.stageThemesOn = 1 << 0;
    session.play.Scene = SCENE_PAUSE;
    // With cursor and confirmation both at 1, a single press of Z carries out the retry.
    session.menus.pauseCursor = 1;
    session.menus.pauseConfirm = 1;
    BeginFrame({KEY_Z});
    RunScene(*world);
    ASSERT_EQ(session.play.Scene, SCENE_PLAY);
    // Still 0, not 30: the retry frame itself does not advance the background.
    EXPECT_EQ(session.presentation.backgroundState.scrollOffset, 0);
    EXPECT_EQ(session.presentation.backgroundState.swingAngle, 0.0);
    // Clearing the track matters as much as stopping the sound, as the next play frame then sets
    // it to 0 and starts the theme afresh.
    EXPECT_EQ(session.play.currentTrack, -1);
    EXPECT_FALSE(IsSoundPlaying(theme));
    ExpectCamera(235, 300, -200);
    // The next play frame starts the stage theme again from its beginning.
    const int plays = HeadlessSoundPlayCount(theme);
    BeginFrame({});
    RunScene(*world);
    EXPECT_EQ(session.play.currentTrack, 0);
    // Compared with the earlier count because the test itself already played the theme once; one
    // more means a single restart.
    EXPECT_EQ(HeadlessSoundPlayCount(theme), plays + 1);
}

}  // namespace
