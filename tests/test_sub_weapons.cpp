// Sub-weapons and M-Power: deployment rules, homing knives and their targets (with the tie rule),
// the upper laser's life and width, M-Power recovery, and the drawing of circles and lasers.
#include <cmath>

#include "player/weapon_geometry.h"
#include "play/game_session.h"
#include "player/player_assets.h"
#include "player_fixture.h"

namespace {

using SubWeaponTest = PlayerFixture;

// A deployment needs A or S in its first frame of being held (count 1), at least 20 M-Power,
// sub-step 4, a free place and a stage time no later than the limit of the stage: 7300, 9400 or
// 9600, with the limit itself still allowed. Both keys in one frame give one deployment.
TEST_F(SubWeaponTest, DeploymentRules) {
    const struct {
        const char* name;
        int mPower, aCount, sCount, subStep, stage, timer;
        int deployed;
    } cases[] = {
        {"A pressed with 20", 20, 1, 0, 4, 1, 0, 1},
        {"S pressed", 60, 0, 1, 4, 1, 0, 1},
        {"A and S in one frame", 60, 1, 1, 4, 1, 0, 1},
        {"19 M-Power", 19, 1, 0, 4, 1, 0, 0},
        {"A held", 60, 2, 0, 4, 1, 0, 0},
        {"not sub-step 4", 60, 1, 0, 3, 1, 0, 0},
        {"stage 1 at its limit", 60, 1, 0, 4, 1, 7300, 1},
        {"stage 1 past its limit", 60, 1, 0, 4, 1, 7301, 0},
        {"stage 2 at its limit", 60, 1, 0, 4, 2, 9400, 1},
        {"stage 2 past its limit", 60, 1, 0, 4, 2, 9401, 0},
        {"stage 3 at its limit", 60, 1, 0, 4, 3, 9600, 1},
        {"stage 3 past its limit", 60, 1, 0, 4, 3, 9601, 0},
        {"no stage", 60, 1, 0, 4, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayer(p, LOADOUT_SWORD);
        p.mPower = c.mPower;
        p.deployActive[0] = 1;  // the next free one is taken
        p.x = 111;
        p.y = 222;
        session.play.subWeaponUses = 4;
        session.KeyHoldTable[KEY_A] = c.aCount;
        session.KeyHoldTable[KEY_S] = c.sCount;
        session.play.SubStep = c.subStep;
        session.play.currentStage = c.stage;
        session.play.StageTimer = c.timer;
        UpdateSubWeapons(p);
        EXPECT_EQ(p.deployActive[1], c.deployed);
        EXPECT_EQ(ActiveDeployments(), 1 + c.deployed);
        // The expected result is 0 or 1, so it also scales the changes: with 60 M-Power a
        // deployment leaves 60 - 20 = 40 and takes the use count from 4 to 5, while a refusal
        // leaves both alone.
        EXPECT_EQ(p.mPower, c.mPower - 20 * c.deployed);
        EXPECT_EQ(session.play.subWeaponUses, 4 + c.deployed);
        EXPECT_EQ(session.play.subWeaponDeployedFlag, c.deployed);
        if (c.deployed) {
            EXPECT_EQ(p.deployX[1], 111);
            EXPECT_EQ(p.deployY[1], 222);
        }
    }
    session.play.SubStep = 0;
    UpdateSubWeapons(p);
    EXPECT_EQ(session.play.subWeaponDeployedFlag, 0);
}

// Key, sub-step and M-Power would all allow a deployment here, so only the lack of a free place
// stops it. The cost must therefore be taken after a place has been found.
TEST_F(SubWeaponTest, WithAllTenDeployedAPressIsIgnoredAndCostsNothing) {
    for (int& a : p.deployActive) a = 1;
    p.mPower = 60;
    session.KeyHoldTable[KEY_A] = 1;
    session.play.SubStep = LAST_SUB_STEP;
    UpdateSubWeapons(p);
    EXPECT_EQ(p.mPower, 60);
    EXPECT_EQ(session.play.subWeaponUses, 0);
}

// Each deployment keeps its own nearest target. The reset puts the distance at 1001, beyond the
// range that counts, and an offer replaces the stored one only when it is strictly nearer.
TEST_F(SubWeaponTest, HomingTargetIsTheNearestOfferAndTheFirstOnATie) {
    p.deployX[0] = 100;
    p.deployY[0] = 100;
    p.deployX[1] = 300;
    p.deployY[1] = 100;
    ResetHomingTargets(p);
    EXPECT_EQ(p.homingX[0], 0);
    EXPECT_EQ(p.homingY[0], 0);
    EXPECT_EQ(p.homingDist[0], 1001.0);
    // The second deployment improves step by step through the same offers: about 206, then about
    // 175, then 50. The last one, about 209 away, changes nothing.
    OfferHomingTarget(p, 100, 150);  // 50 from d0, about 206 from d1
    OfferHomingTarget(p, 130, 140);  // 50 from d0 too: a tie keeps the first
    OfferHomingTarget(p, 300, 50);   // 50 from d1, nearer
    OfferHomingTarget(p, 100, 40);   // 60 from d0: farther
    EXPECT_EQ(p.homingX[0], 100);
    EXPECT_EQ(p.homingY[0], 150);
    EXPECT_EQ(p.homingDist[0], 50.0);
    EXPECT_EQ(p.homingX[1], 300);
    EXPECT_EQ(p.homingY[1], 50);
    EXPECT_EQ(p.homingDist[1], 50.0);
    // An offer farther than 1001 is never taken.
    ResetHomingTargets(p);
    // This point is 1100 from the first deployment, so the distance stays at its reset value.
    OfferHomingTarget(p, 100, 1200);
    EXPECT_EQ(p.homingDist[0], 1001.0);
}

TEST_F(SubWeaponTest, KnivesLaunchEveryFiveFramesAndSteerAtTheDeploymentsTarget) {
    p.deployActive[2] = 1;
    p.deployX[2] = 200;
    p.deployY[2] = 400;
    // The first update takes the timer to 4 and launches nothing; the second reaches 5 and
    // launches a knife, which moves 4 in the same update, from 400 to 396.
    p.deployTimer[2] = 3;
    session.play.SubStep = LAST_SUB_STEP;
    UpdateSubWeapons(p);
    EXPECT_EQ(LiveKnives(2), 0);
    EXPECT_EQ(p.deployTimer[2], 4);
    // No target within 1000: straight up.
    UpdateSubWeapons(p);
    ASSERT_EQ(p.subLive[2][0], 1);
    EXPECT_EQ(p.subAngle[2][0], -HALF_PI);
    EXPECT_NEAR(p.subY[2][0], 396, 1e-9);
    // A target to the right of the deployment: the next knife heads at it, and every knife of the
    // deployment turns towards it from where it is.
    p.deployTimer[2] = 9;
    // The target is written straight into the deployment instead of being offered; a distance
    // below 1000 is what makes the knives use it.
    p.homingX[2] = 300;
    p.homingY[2] = 400;
    p.homingDist[2] = 100;
    // Keeps the place of the first knife before it moves, because its new angle is taken from
    // there: from about (200, 396) to (300, 400) is atan2(4, 100), roughly 0.04, and it then moves
    // 4 along that line.
    double kx = p.subX[2][0], ky = p.subY[2][0];
    UpdateSubWeapons(p);
    ASSERT_EQ(p.subLive[2][1], 1);
    EXPECT_EQ(p.subAngle[2][1], 0.0);
    EXPECT_DOUBLE_EQ(p.subX[2][1], 204);
    double a = std::atan2(400 - ky, 300 - kx);
    EXPECT_EQ(p.subAngle[2][0], a);
    EXPECT_DOUBLE_EQ(p.subX[2][0], kx + std::cos(a) * 4);
    // A target exactly 1000 away does not count.
    p.homingDist[2] = 1000;
    // Steering runs in every sub-step, while the timer advances only in the last one, so this
    // update turns the knife without launching another.
    session.play.SubStep = 0;
    UpdateSubWeapons(p);
    EXPECT_EQ(p.subAngle[2][0], -HALF_PI);
}

TEST_F(SubWeaponTest, AKnifeDeploymentLaunches120KnivesAndEnds601FramesAfterPlacement) {
    // The deployment is placed at the ship, so a new knife is first seen at 553 - 4 = 549 and one
    // frame later at 529. The limit of 540 lies between the two, so each knife is counted once, in
    // its launch frame.
    p.y = 553;
    p.mPower = 20;
    Hold(KEY_A);
    Frame();
    Release(KEY_A);
    ASSERT_EQ(p.deployActive[0], 1);
    int launched = 0;
    for (int f = 0; f < 599; f++) {
        Frame();
        // a knife launched this frame is 4 above the deployment point, the older ones 20 further apart
        for (int k = 0; k < SUB_SHOTS; k++) launched += p.subLive[0][k] && p.subY[0][k] > 540;
        ASSERT_EQ(p.deployActive[0], 1);
    }
    Frame();
    EXPECT_EQ(p.deployActive[0], 0);
    // One knife every 5 frames over 600 frames gives 120.
    EXPECT_EQ(launched, 120);
    EXPECT_GT(LiveKnives(0), 0);  // knives in flight fly on
}

TEST_F(SubWeaponTest, UpperLaserLasts480FramesWithItsWidthRamp) {
    // Pairs of timer and half-width. The half-width is half the timer, rounded down, up to 10 at
    // frame 20. It holds until 460 and then falls as half of the frames left: at 461, 19 / 2 gives
    // 9.
    const int widths[][2] = {{0, 0}, {1, 0}, {2, 1}, {19, 9}, {20, 10}, {460, 10}, {461, 9}, {470, 5}, {479, 0},
                             {480, 0}};
    for (const auto& w : widths) EXPECT_EQ(UpperLaserHalfWidth(w[0]), w[1]) << w[0];

    ResetPlayer(p, LOADOUT_LASER);
    p.deployActive[0] = 1;
    p.deployX[0] = 150;
    p.deployY[0] = 450;
    // One short of the end. A sub-step other than the last only places the laser at its
    // deployment; the last sub-step takes the timer to 480 with the laser still active, and the
    // next one ends it and clears the timer.
    p.deployTimer[0] = 479;
    session.play.SubStep = 0;
    UpdateSubWeapons(p);
    EXPECT_EQ(p.subLive[0][0], 1);
    EXPECT_EQ(p.subX[0][0], 150);
    EXPECT_EQ(p.subY[0][0], 450);
    session.play.SubStep = LAST_SUB_STEP;
    UpdateSubWeapons(p);
    EXPECT_EQ(p.deployTimer[0], 480);
    EXPECT_EQ(p.deployActive[0], 1);
    UpdateSubWeapons(p);
    EXPECT_EQ(p.deployActive[0], 0);
    EXPECT_EQ(p.subLive[0][0], 0);
    EXPECT_EQ(p.deployTimer[0], 0);
}

// From a counter of 0 the first point comes on call 601 and the next on call 1201, so 0 becomes 2
// after 1201 calls. Recovery stops at 40 and never pulls a higher value down: 39 ends at 40 and 45
// stays 45.
TEST_F(SubWeaponTest, MPowerRecoversEvery600SubStepsOnlyBelow40) {
    const struct {
        int start, calls, expected;
    } cases[] = {{39, 600, 39}, {39, 601, 40}, {39, 6000, 40}, {0, 1201, 2}, {45, 6000, 45}, {40, 601, 40}};
    for (const auto& c : cases) {
        p.mPower = c.start;
        // A count left by the case before would bring the next point early.
        p.mpRecoveryCounter = 0;
        for (int i = 0; i < c.calls; i++) RecoverMPower(p);
        EXPECT_EQ(p.mPower, c.expected) << c.start << " after " << c.calls;
    }
}

TEST_F(SubWeaponTest, DrawsTheCircleKnivesAndUpperLaser) {
    playerAssets.knifeImage = 55;
    p.deployActive[1] = 1;
    p.deployTimer[1] = 90;
    p.deployX[1] = 100.5;
    p.deployY[1] = 300.5;
    p.subLive[1][3] = 1;
    p.subX[1][3] = 10.9;
    p.subY[1][3] = 20.9;
    p.subAngle[1][3] = 0.5;
    ClearScreen();
    DrawSubWeapons(p);
    // The circle is drawn before the knife, so the draw numbers below depend on that order.
    ASSERT_EQ(HeadlessDrawCount(), 2);
    const DrawCall& circle = HeadlessDraw(0);
    EXPECT_EQ(circle.handle, playerAssets.magicCircle);
    EXPECT_EQ(circle.blendMode, BLEND_ADD);
    EXPECT_EQ(circle.blendStrength, 225);  // (600 - 90) / 3 + 55
    EXPECT_EQ(circle.scale, 0.25);
    EXPECT_EQ(circle.angle, 90 * PI / 180);
    // Positions are cut to whole pixels, not rounded: 100.5 becomes 100, and 10.9 below becomes
    // 10.
    EXPECT_EQ(circle.x[0], 100);
    const DrawCall& knife = HeadlessDraw(1);
    EXPECT_EQ(knife.handle, 55);
    EXPECT_EQ(knife.x[0], 10);
    EXPECT_EQ(knife.angle, 0.5);

    // The reset also removes the deployment and the knife from above, so the two draws that follow
    // are the new circle and the laser.
    ResetPlayer(p, LOADOUT_LASER);
    p.deployActive[0] = 1;
    p.deployTimer[0] = 10;  // half-width 5
    p.subX[0][0] = 200.7;
    p.subY[0][0] = 400.2;
    ClearScreen();
    DrawSubWeapons(p);
    ASSERT_EQ(HeadlessDrawCount(), 2);
    EXPECT_EQ(HeadlessDraw(0).blendStrength, 251);  // 590 / 3 + 55, truncated
    const DrawCall& laser = HeadlessDraw(1);
    EXPECT_EQ(laser.handle, playerAssets.subLaserImage);
    EXPECT_EQ(laser.blendMode, BLEND_ALPHA);
    EXPECT_EQ(laser.blendStrength, 240);
    // Corners clockwise from the upper left. With half-width 5 around 200.7 the sides are 195.7
    // and 205.7, cut to 195 and 205, and the lower edge 400.2 is cut to 400.
    const int xs[4] = {195, 205, 205, 195}, ys[4] = {-199, -199, 400, 400};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(laser.x[i], xs[i]);
        EXPECT_EQ(laser.y[i], ys[i]);
    }
}

}  // namespace
