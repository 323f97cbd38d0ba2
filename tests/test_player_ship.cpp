/*
 * Sets fields of the fixture's player p and of the global session, runs the ship by sub-step or by
 * whole frame, and reads back fields, sound counts and recorded draw calls. A frame has five
 * sub-steps, so tests that call UpdatePlayer directly usually set SubStep to a step count modulo
 * 5, while Frame and Frames run complete frames. A hit starts a countdown in deathTimer, which
 * ends in a lost life, in a bomb that cancels it, or in game over and a change of scene. Tests
 * that loop over cases must restore what the previous round changed.
 */
#include "play/game_session.h"
#include "player/player_assets.h"
// The ship: movement by keys and walls, hits with their grace window, lost lives, drift, game over,
// the reset and the drawing of the ship and its hit effect.
#include <cmath>
#include <vector>

#include "player_fixture.h"

namespace {

using ShipTest = PlayerFixture;

// Distance per sub-step at normal speed: 1.2, or 6 per frame.
constexpr double STRAIGHT = 1.5 * 0.8;
// 0.5657 is 0.8 divided by the square root of 2, so a diagonal step of about 0.85 on each axis
// covers the same 1.2 in all.
constexpr double DIAGONAL = 1.5 * 0.5656854250000001;

// Expected change of position after one sub-step, and the tilt: 0 for left, 1 for level, 2 for
// right.
struct MoveCase {
    const char* name;
    std::vector<int> keys;
    double dx, dy;
    int tilt;
};

TEST_F(ShipTest, OneSubStepOfMovementByKeys) {
    // With Left Shift held the speed factor drops from 1.5 to 0.5, so a straight step is 0.4.
    const double slowStraight = 0.5 * 0.8, slowDiagonal = 0.5 * 0.5656854250000001;
    const MoveCase cases[] = {
        {"none", {}, 0, 0, 1},
        {"up", {KEY_UP}, 0, -STRAIGHT, 1},
        {"down", {KEY_DOWN}, 0, STRAIGHT, 1},
        {"left", {KEY_LEFT}, -STRAIGHT, 0, 0},
        {"right", {KEY_RIGHT}, STRAIGHT, 0, 2},
        {"up left", {KEY_UP, KEY_LEFT}, -DIAGONAL, -DIAGONAL, 0},
        {"down right", {KEY_DOWN, KEY_RIGHT}, DIAGONAL, DIAGONAL, 2},
        {"slow left", {KEY_LSHIFT, KEY_LEFT}, -slowStraight, 0, 0},
        {"slow up right", {KEY_LSHIFT, KEY_UP, KEY_RIGHT}, slowDiagonal, -slowDiagonal, 2},
        {"all four", {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT}, 0, 0, 1},
        {"left and right", {KEY_LEFT, KEY_RIGHT}, 0, 0, 1},
        {"up and down", {KEY_UP, KEY_DOWN}, 0, 0, 1},
        {"up with left and right", {KEY_UP, KEY_LEFT, KEY_RIGHT}, 0, -STRAIGHT, 1},
        {"left with up and down", {KEY_LEFT, KEY_UP, KEY_DOWN}, -STRAIGHT, 0, 0},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (int& k : session.KeyHoldTable) k = 0;
        // A hold count of 7 is a key held for some time; movement asks only whether it is down,
        // not for a new press.
        for (int key : c.keys) session.KeyHoldTable[key] = 7;
        p.x = 235;
        p.y = 300;
        // Starts tilted left, so a case that expects level flight fails unless MovePlayer writes
        // the tilt.
        p.tilt = 0;
        MovePlayer(p);
        EXPECT_DOUBLE_EQ(p.x, 235 + c.dx);
        EXPECT_DOUBLE_EQ(p.y, 300 + c.dy);
        EXPECT_EQ(p.tilt, c.tilt);
        EXPECT_EQ(p.present, 1);
    }
}

TEST_F(ShipTest, HeldKeysMoveFivePerFrameAndStopExactlyAtTheWalls) {
    struct WallCase {
        int key;
        double startX, startY;
        double endX, endY;
    } cases[] = {
        {KEY_LEFT, 45, 300, 40, 300},
        {KEY_RIGHT, 425, 300, 430, 300},
        {KEY_UP, 235, 52, 235, 47},
        {KEY_DOWN, 235, 548, 235, 553},
    };
    // Each start lies 5 from its wall while three frames would cover 18, so the ship has to be
    // stopped. The exact comparison checks that it ends on the limit itself, not merely near it.
    for (const WallCase& c : cases) {
        for (bool& h : held) h = false;
        Hold(c.key);
        p.x = c.startX;
        p.y = c.startY;
        Frames(3);
        EXPECT_EQ(p.x, c.endX);
        EXPECT_EQ(p.y, c.endY);
    }
    for (bool& h : held) h = false;
    p.x = 235;
    p.y = 300;
    Hold(KEY_RIGHT);
    Frames(10);
    // Ten frames of five sub-steps: 50 * 1.2 = 60, so x ends at 295.
    EXPECT_NEAR(p.x, 235 + 50 * STRAIGHT, 1e-9);
}

TEST_F(ShipTest, InvulnerabilityAbove150HoldsTheShip) {
    Hold(KEY_LEFT);
    p.invulnTimer = 170;
    Frame();
    EXPECT_EQ(p.x, 235);
    p.invulnTimer = 151;  // counts down to 150 at the end of this frame
    Frame();
    EXPECT_EQ(p.x, 235);
    Frame();
    // At 150 the keys work again although the timer has not run out: five sub-steps take x from
    // 235 to 229.
    EXPECT_NEAR(p.x, 235 - 5 * STRAIGHT, 1e-9);
}

TEST_F(ShipTest, AHitCostsALifeAfterFifteenSubStepsWithRedFill) {
    int sounds = HeadlessSoundPlayCount(playerAssets.destroySound);
    HitPlayer(p, 0.0);
    EXPECT_EQ(p.deathTimer, 15);
    EXPECT_EQ(HeadlessSoundPlayCount(playerAssets.destroySound), sounds + 1);
    EXPECT_EQ(p.hitFxActive, 1);
    HitPlayer(p, 1.0);  // a second hit in the grace window does nothing, silently
    EXPECT_EQ(p.deathTimer, 15);
    EXPECT_EQ(HeadlessSoundPlayCount(playerAssets.destroySound), sounds + 1);

    ClearScreen();
    // Fourteen sub-steps bring deathTimer from 15 to 1; the fifteenth, run separately below with
    // SubStep 4, takes the life.
    for (int i = 0; i < 14; i++) {
        session.play.SubStep = i % 5;
        UpdatePlayer(p);
        EXPECT_EQ(session.play.lifeLostFlag, 0);
    }
    EXPECT_EQ(p.lives, 3);
    EXPECT_EQ(p.deathTimer, 1);
    p.bombs = 1;
    session.play.SubStep = 4;
    UpdatePlayer(p);
    EXPECT_EQ(p.lives, 2);
    EXPECT_EQ(session.play.missCount, 1);
    EXPECT_EQ(session.play.lifeLostFlag, 1);
    // A lost life fills the bombs up again, here from 1 to 3.
    EXPECT_EQ(p.bombs, 3);
    // Sub-step 4 ends the frame, and the timer counts down there, so it has already lost one when
    // it is read.
    EXPECT_EQ(p.invulnTimer, 179);
    EXPECT_EQ(p.deathTimer, -1);
    EXPECT_EQ(p.present, 1);
    // The flag lasts for a single sub-step; the next update clears it.
    session.play.SubStep = 0;
    UpdatePlayer(p);
    EXPECT_EQ(session.play.lifeLostFlag, 0);

    int fills = 0;
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        if (d.op != DRAW_BOX || d.color != 0xCC0000) continue;
        fills++;
        EXPECT_EQ(d.x[1], 800);
        EXPECT_EQ(d.y[1], 600);
        EXPECT_EQ(d.size, 1);
    }
    // One red fill for each of the 15 sub-steps of the grace window, the one that takes the life
    // included, and none in the sub-step after it.
    EXPECT_EQ(fills, 15);

    HitPlayer(p, 0.0);  // invulnerable now
    EXPECT_EQ(p.deathTimer, -1);
    EXPECT_EQ(HeadlessSoundPlayCount(playerAssets.destroySound), sounds + 1);
}

TEST_F(ShipTest, ABombInAnySubStepOfTheGraceWindowKeepsTheLife) {
    // Tries each of the 15 sub-steps, 0 to 14, and alternates the two loadouts.
    for (int wait = 0; wait < 15; wait++) {
        SCOPED_TRACE(wait);
        ResetPlayer(p, wait % 2);
        // ResetPlayer leaves the ship invulnerable for 150 frames, and the hit would be ignored.
        p.invulnTimer = 0;
        session.play.missCount = 0;
        // The previous round left the key at 1, which would set off the bomb before the wait is
        // over.
        session.KeyHoldTable[KEY_X] = 0;
        HitPlayer(p, 0.0);
        for (int i = 0; i < wait; i++) {
            session.play.SubStep = i % 5;
            UpdatePlayer(p);
        }
        session.KeyHoldTable[KEY_X] = 1;
        session.play.SubStep = wait % 5;
        UpdatePlayer(p);
        EXPECT_EQ(p.bombActive, 1);
        EXPECT_EQ(p.deathTimer, -1);
        // Twenty more sub-steps outlast the 15 of the window, so a countdown still running would
        // take the life.
        for (int i = 0; i < 20; i++) UpdatePlayer(p);
        EXPECT_EQ(p.lives, 3);
        EXPECT_EQ(session.play.missCount, 0);
        EXPECT_EQ(p.bombs, 2);
    }
}

TEST_F(ShipTest, KnockBackDriftsForThirtyFramesIgnoringTheArrows) {
    p.x = 200;
    HitPlayer(p, 0.0);  // knocked to the right
    // Three frames are the 15 sub-steps of the grace window, so the life is lost in the last one.
    Frames(3);
    ASSERT_EQ(p.lives, 2);
    Hold(KEY_LEFT);
    double last = p.x;
    // Frame 3 plus these 29 make the thirty; Left is held throughout and must have no effect.
    for (int f = 0; f < 29; f++) {
        Frame();
        EXPECT_GT(p.x, last);
        last = p.x;
    }
    // The drift starts at 0.4 per sub-step in the sub-step the life is lost (the last of frame 3)
    // and loses a thirtieth at the end of each frame.
    double expected = 200.4, drift = 0.4 - 0.4 / 30.0;
    // The first full frame drifts at 0.4 - 0.4 / 30 = 0.3867 per sub-step and so adds about 1.93;
    // each later frame adds a little less.
    for (int f = 0; f < 29; f++) {
        expected += 5 * drift;
        drift -= drift / 30.0;
    }
    EXPECT_NEAR(p.x, expected, 1e-9);
    Frame();
    EXPECT_LT(p.x, last);  // control is back
}

TEST_F(ShipTest, LosingTheLastLifeEndsTheGameAndHandsOverAfter599SubSteps) {
    // A normal game ends in the continue menu, a practice stage at the title.
    struct Case {
        int practice;
        int scene;
    } cases[] = {{0, SCENE_CONTINUE}, {2, SCENE_TITLE}};
    for (const Case& c : cases) {
        ResetPlayer(p, LOADOUT_SWORD);
        p.invulnTimer = 0;
        session.play.practiceStage = c.practice;
        session.play.Scene = SCENE_PLAY;
        session.play.missCount = 0;
        p.lives = 1;
        // One live shot, deployment and sub-shot each, to see that game over clears them.
        p.shotLive[4][3] = 1;
        p.deployActive[6] = 1;
        p.subLive[6][9] = 1;
        HitPlayer(p, 0.0);
        int steps = 0;
        // The limit of 100 keeps the test from hanging if the ship never disappears.
        while (p.present == 1 && steps < 100) {
            session.play.SubStep = steps++ % 5;
            UpdatePlayer(p);
        }
        ASSERT_EQ(steps, 15);
        EXPECT_EQ(p.lives, 0);
        // The same timer now counts down to the change of scene.
        EXPECT_EQ(p.deathTimer, 600);
        EXPECT_EQ(p.shotLive[4][3], 0);
        EXPECT_EQ(p.deployActive[6], 0);
        EXPECT_EQ(p.subLive[6][9], 0);
        // After 598 sub-steps the play scene must still stand; the 599th, below, makes the change.
        for (int i = 0; i < 598; i++) {
            session.play.SubStep = steps++ % 5;
            UpdatePlayer(p);
        }
        EXPECT_EQ(session.play.Scene, SCENE_PLAY);
        session.play.SubStep = steps++ % 5;
        UpdatePlayer(p);
        EXPECT_EQ(session.play.Scene, c.scene);
        // Further updates must neither count another miss nor bring the ship back.
        for (int i = 0; i < 50; i++) UpdatePlayer(p);
        EXPECT_EQ(session.play.missCount, 1);
        EXPECT_EQ(p.present, 0);
    }
}

TEST_F(ShipTest, ResetSetsMPowerByStageAndKeepsTheFireCounter) {
    const int expected[4] = {33, 0, 50, 70};  // stage 0 leaves the gauge alone
    for (int stage = 0; stage <= 3; stage++) {
        session.play.currentStage = stage;
        // 33 and 17 are values the reset does not set itself, so a field left alone can be told
        // from one that was written.
        p.mPower = 33;
        p.fireCounter = 17;
        p.lives = 0;
        p.bombActive = 1;
        p.shotLive[8][49] = 1;
        p.deployActive[9] = 1;
        ResetPlayer(p, LOADOUT_LASER);
        EXPECT_EQ(p.mPower, expected[stage]);
        EXPECT_EQ(p.fireCounter, 17);
        EXPECT_EQ(p.lives, 3);
        EXPECT_EQ(p.bombs, 3);
        EXPECT_EQ(p.invulnTimer, 150);
        EXPECT_EQ(p.loadout, LOADOUT_LASER);
        EXPECT_EQ(p.bombActive, 0);
        EXPECT_EQ(p.shotLive[8][49], 0);
        EXPECT_EQ(p.deployActive[9], 0);
        EXPECT_EQ(p.deathTimer, -1);
        EXPECT_EQ(p.x, 235.0);
        EXPECT_EQ(p.y, 500.0);
    }
}

TEST_F(ShipTest, DrawsTheAnimatedShipHalfTransparentWhileInvulnerableWithItsHitCircle) {
    for (int i = 0; i < 12; i++) playerAssets.shipCells[i] = 100 + i;
    struct Case {
        // The cell is (frame / 6 % 4) * 3 + tilt: frame 13 with tilt 2 gives 2 * 3 + 2 = 8, and
        // frame 24 starts the cycle again at row 0.
        int frame, tilt, invuln, cell, blend;
    } cases[] = {{0, 1, 0, 1, BLEND_NONE}, {13, 2, 5, 8, BLEND_ALPHA}, {23, 0, 0, 9, BLEND_NONE},
                 {24, 1, 150, 1, BLEND_ALPHA}};
    for (const Case& c : cases) {
        session.play.playFrameCounter = c.frame;
        p.tilt = c.tilt;
        p.invulnTimer = c.invuln;
        p.x = 100.9;
        p.y = 200.6;
        ClearScreen();
        DrawPlayer(p);
        ASSERT_EQ(HeadlessDrawCount(), 2);
        const DrawCall& ship = HeadlessDraw(0);
        EXPECT_EQ(ship.handle, 100 + c.cell);
        EXPECT_EQ(ship.x[0], 100);
        EXPECT_EQ(ship.y[0], 200);
        EXPECT_EQ(ship.blendMode, c.blend);
        const DrawCall& circle = HeadlessDraw(1);
        EXPECT_EQ(circle.op, DRAW_CIRCLE);
        EXPECT_EQ(circle.size, 4);
        EXPECT_EQ(circle.color, 0xFFFFFFu);
    }
    p.present = 0;
    ClearScreen();
    // An absent ship draws no hit circle either.
    DrawPlayer(p);
    EXPECT_EQ(HeadlessDrawCount(), 0);
}

TEST_F(ShipTest, HitEffectRingsGrowFadeAndVanishAfterTimer31) {
    p.x = 50;
    p.y = 60;
    StartHitEffect(p);
    // Each ring gets an angle in radians within one full turn.
    for (double a : p.hitFxAngle) {
        EXPECT_GE(a, 0.0);
        EXPECT_LE(a, 360 * PI / 180.0);
    }
    p.present = 0;  // only the effect is drawn
    p.hitFxTimer = 10;
    ClearScreen();
    DrawPlayer(p);
    ASSERT_EQ(HeadlessDrawCount(), 3);  // rings 0, 1 and 2
    // The values fit a ring k of age 10 - 4 * k: the scale is 0.4 times the age, and the strength
    // falls by 12.75 per step of age from 255. Ages 10, 6 and 2 give three rings; a fourth would
    // be at -2 and has not started.
    const double scales[3] = {4.0, 2.4, 0.8};
    const int strengths[3] = {127, 178, 229};
    for (int k = 0; k < 3; k++) {
        const DrawCall& ring = HeadlessDraw(k);
        EXPECT_EQ(ring.handle, playerAssets.explosionCells[4]);
        EXPECT_DOUBLE_EQ(ring.scale, scales[k]);
        EXPECT_EQ(ring.blendMode, BLEND_ADD);
        EXPECT_EQ(ring.blendStrength, strengths[k]);
        EXPECT_EQ(ring.angle, p.hitFxAngle[k]);
    }
    p.present = 1;
    p.hitFxTimer = 0;
    // Counting from 0, the effect is still active after 31 frames and ends in the 32nd.
    Frames(31);
    EXPECT_EQ(p.hitFxActive, 1);
    Frame();
    EXPECT_EQ(p.hitFxActive, 0);
}

TEST_F(ShipTest, DuringDialogueTheShipMovesButNothingElseRuns) {
    session.play.freezeFlag = 1;
    p.mPower = 30;
    p.fireCounter = 10;
    p.mpRecoveryCounter = 600;
    // All the action keys are held at once, so a shot, deployment or bomb that got past the freeze
    // would show up below.
    Hold(KEY_RIGHT);
    Hold(KEY_Z);
    Hold(KEY_A);
    Hold(KEY_X);
    Frame();
    EXPECT_NEAR(p.x, 235 + 5 * STRAIGHT, 1e-9);
    EXPECT_EQ(LiveShots(), 0);
    EXPECT_EQ(ActiveDeployments(), 0);
    EXPECT_EQ(p.bombActive, 0);
    EXPECT_EQ(p.mPower, 30);
    session.play.freezeFlag = 0;
}

}  // namespace
