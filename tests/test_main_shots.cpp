/*
 * Fires and moves the player's main shots and reads the results from arrays indexed by stream and
 * then by slot in the stream. Some tests run whole frames through the fixture; others call
 * UpdateMainShots directly and must set the sub-step and the key hold table themselves, because
 * nothing else advances them. A shot leaves only in the last sub-step, with Z held and the bomb
 * timer no higher than 150, and Sword also waits for its fire counter. Blades stay live and move
 * in every sub-step, whereas beams are dropped at sub-step 0 and made anew. The drawing test fills
 * slots by hand and inspects the recorded calls.
 */
#include "play/game_session.h"
#include "player/player_assets.h"
// Main shots: Sword volleys (timing, streams by M-Power, offsets, headings, flight) and Laser beams
// (streams by M-Power, the two-beam offsets, their one-sub-step life), and the bomb's hold on both.
#include <cmath>

#include "player_fixture.h"

namespace {

struct MainShotTest : PlayerFixture {
    void SetUp() override {
        PlayerFixture::SetUp();
        p.y = 300;
    }
    // The live flags are 0 or 1, so their sum is the number of shots in the stream.
    int StreamCount(int stream) const {
        int n = 0;
        for (int k = 0; k < SHOTS_PER_STREAM; k++) n += p.shotLive[stream][k];
        return n;
    }
};

TEST_F(MainShotTest, SwordVolleySizeFollowsMPower) {
    // The cases sit on both sides of each step: two more blades for every full 20 of M-Power, so
    // 39 gives 1 + 2 * 1 = 3. 100 stays at 9, the size already reached at 80.
    const struct {
        int mPower, blades;
    } cases[] = {{0, 1}, {19, 1}, {20, 3}, {39, 3}, {40, 5}, {59, 5}, {60, 7}, {79, 7}, {80, 9}, {100, 9}};
    Hold(KEY_Z);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mPower);
        // Blades outlive the frame that fired them, so the last case's volley is removed before
        // counting. A counter of 4 lets the new volley leave at once.
        for (auto& live : p.shotLive)
            for (int& l : live) l = 0;
        p.mPower = c.mPower;
        p.fireCounter = 4;
        Frame();
        EXPECT_EQ(LiveShots(), c.blades);
    }
}

TEST_F(MainShotTest, SwordFiresEveryFourFramesAndTheFirstVolleyWaitsForTheCounter) {
    Hold(KEY_Z);
    // The first blade moves 5 in its firing frame and 25 in each of the 15 frames after it, 380 in
    // all. From y = 300 it would pass the upper edge at -20 and be freed; from 550 it only reaches
    // 170.
    p.y = 550;  // room for every blade of the test to stay on the field
    p.fireCounter = 0;
    Frames(4);
    EXPECT_EQ(StreamCount(0), 0);  // counter 0..3 at the four sub-step 4s
    Frame();
    EXPECT_EQ(StreamCount(0), 1);
    Frames(15);  // volleys on frames 5, 9, 13, 17
    EXPECT_EQ(StreamCount(0), 4);
    // A volley leaves the counter at 1, so frames 18, 19 and 20 bring it to 4. Frame 21 would fire
    // again, but Z is released first and the counter runs on to 14.
    EXPECT_EQ(p.fireCounter, 4);
    Release(KEY_Z);
    Frames(10);
    EXPECT_EQ(p.fireCounter, 14);
    Hold(KEY_Z);
    // UpdatePlayer is called directly from here on, so the new key state has to be taken in by
    // hand.
    AdvanceKeys();
    // The loop ends with SubStep equal to LAST_SUB_STEP, so the single UpdatePlayer call after it
    // is the one that may fire.
    for (session.play.SubStep = 0; session.play.SubStep < LAST_SUB_STEP; session.play.SubStep++) UpdatePlayer(p);
    EXPECT_EQ(p.fireCounter, 14);  // volleys only leave in sub-step 4
    UpdatePlayer(p);
    EXPECT_EQ(p.fireCounter, 1);
}

TEST_F(MainShotTest, SwordStreamsLeaveAtTheirOffsetsAndHeadingsAndCloseWithShift) {
    const double offset[9] = {0, 15, -15, 20, -20, 22, -22, 24, -24};
    // The first three streams fly straight up and the later pairs fan out. y grows downwards, so a
    // heading above -1.570796 leans right, on the same side as the positive offset of its stream.
    const double heading[9] = {-1.570796,           -1.570796,  -1.570796,          -1.47262125, -1.6689707500000002,
                               -1.3744465000000001, -1.7671455, -1.1780970000000002, -1.963495};
    for (int shift = 0; shift <= 1; shift++) {
        SCOPED_TRACE(shift);
        for (auto& live : p.shotLive)
            for (int& l : live) l = 0;
        p.mPower = 100;
        p.fireCounter = 4;
        session.KeyHoldTable[KEY_Z] = 3;
        session.KeyHoldTable[KEY_LSHIFT] = shift ? 3 : 0;
        session.play.SubStep = LAST_SUB_STEP;
        UpdateMainShots(p);
        for (int i = 0; i < 9; i++) {
            // Shift turns every heading straight up but leaves the sideways offsets as they are.
            double h = shift ? -1.570796 : heading[i];
            ASSERT_EQ(p.shotLive[i][0], 1);
            EXPECT_EQ(p.shotAngle[i][0], h);
            // placed at the ship, then moved once in the same sub-step
            EXPECT_DOUBLE_EQ(p.shotX[i][0], 235 + offset[i] + std::cos(h) * 5);
            EXPECT_DOUBLE_EQ(p.shotY[i][0], 300 + std::sin(h) * 5);
        }
        EXPECT_EQ(p.fireCounter, 1);
    }
}

TEST_F(MainShotTest, BladesFly25PerFrameAndAreFreedPastTheFieldEdges) {
    p.shotLive[0][0] = 1;
    p.shotX[0][0] = 100;
    p.shotY[0][0] = 5.0;
    p.shotAngle[0][0] = -HALF_PI;
    p.shotLive[7][2] = 1;
    p.shotX[7][2] = 487;
    p.shotY[7][2] = 300;
    p.shotAngle[7][2] = 0.0;  // rightward
    // Nothing can be fired in sub-step 0, so every call below only moves the shots, by 5 each;
    // five such calls make one frame's 25.
    session.play.SubStep = 0;
    UpdateMainShots(p);
    EXPECT_NEAR(p.shotY[0][0], 0.0, 1e-9);
    EXPECT_EQ(p.shotLive[7][2], 0);  // 492 is past 490
    for (int i = 0; i < 4; i++) UpdateMainShots(p);
    EXPECT_EQ(p.shotLive[0][0], 1);  // y just above -20: still on the field
    // The sixth step takes y to about -25, past the limit of -20.
    UpdateMainShots(p);
    EXPECT_EQ(p.shotLive[0][0], 0);
}

TEST_F(MainShotTest, LaserBeamsByMPowerWithTheTwoBeamOffsets) {
    const struct {
        int mPower;
        int beams;
        // Two beams stand 7 either side of the ship at 235. From three beams on, the first is
        // centred and the second is 14 to the right, at 249. x1 is not read for a single beam.
        double x0, x1;
    } cases[] = {{0, 1, 235, 0}, {19, 1, 235, 0}, {20, 2, 228, 242}, {39, 2, 228, 242},
                 {40, 3, 235, 249}, {60, 5, 235, 249}, {80, 7, 235, 249}, {100, 7, 235, 249}};
    const double offset[7] = {0, 14, -14, 17, -17, 20, -20};
    const double heading[7] = {-1.570796,           -1.570796,          -1.570796,         -1.5358894222222224,
                               -1.6057025777777778, -1.5009828444444446, -1.6406091555555555};
    ResetPlayer(p, LOADOUT_LASER);
    p.invulnTimer = 0;
    p.y = 300;
    Hold(KEY_Z);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mPower);
        p.mPower = c.mPower;
        // Unlike the Sword test, no clearing is needed between cases, because the old beams end at
        // sub-step 0 of this frame.
        Frame();
        EXPECT_EQ(LiveShots(), c.beams);
        EXPECT_EQ(p.shotX[0][0], c.x0);
        if (c.beams > 1) {
            EXPECT_EQ(p.shotX[1][0], c.x1);
        }
        for (int i = 2; i < c.beams; i++) EXPECT_EQ(p.shotX[i][0], 235 + offset[i]);
        for (int i = 0; i < c.beams; i++) {
            EXPECT_EQ(p.shotAngle[i][0], heading[i]);
            EXPECT_EQ(p.shotY[i][0], 300);
        }
    }
}

TEST_F(MainShotTest, LaserBeamsLiveFromSubStep4UntilTheNextSubStep0) {
    ResetPlayer(p, LOADOUT_LASER);
    p.mPower = 100;
    session.KeyHoldTable[KEY_Z] = 5;
    for (session.play.SubStep = 0; session.play.SubStep < LAST_SUB_STEP; session.play.SubStep++) {
        UpdateMainShots(p);
        EXPECT_EQ(LiveShots(), 0);
    }
    // SubStep is now LAST_SUB_STEP, left there by the loop, so this call makes the beams.
    UpdateMainShots(p);
    EXPECT_EQ(LiveShots(), 7);
    session.play.SubStep = 0;
    UpdateMainShots(p);
    EXPECT_EQ(LiveShots(), 0);
}

TEST_F(MainShotTest, NoShotWhileTheBombTimerIsAbove150) {
    for (int loadout = 0; loadout <= 1; loadout++) {
        SCOPED_TRACE(loadout);
        ResetPlayer(p, loadout);
        // Above the 4 that Sword needs, so only the bomb timer can hold the shot back.
        p.fireCounter = 10;
        session.KeyHoldTable[KEY_Z] = 5;
        session.play.SubStep = LAST_SUB_STEP;
        p.bombTimer = 151;
        UpdateMainShots(p);
        EXPECT_EQ(LiveShots(), 0);
        p.bombTimer = 150;
        UpdateMainShots(p);
        EXPECT_EQ(LiveShots(), 1);
    }
}

TEST_F(MainShotTest, DrawsBladesRotatedAndBeamsAsTenWideBands) {
    playerAssets.shotImage = 77;
    p.shotLive[3][4] = 1;
    p.shotX[3][4] = 120.7;
    p.shotY[3][4] = 80.2;
    p.shotAngle[3][4] = -1.47262125;
    ClearScreen();
    DrawMainShots(p);
    ASSERT_EQ(HeadlessDrawCount(), 1);
    EXPECT_EQ(HeadlessDraw(0).handle, 77);
    // The position is cut to whole pixels, not rounded: 120.7 gives 120.
    EXPECT_EQ(HeadlessDraw(0).x[0], 120);
    EXPECT_EQ(HeadlessDraw(0).y[0], 80);
    EXPECT_EQ(HeadlessDraw(0).angle, -1.47262125);

    ResetPlayer(p, LOADOUT_LASER);
    p.shotLive[0][0] = 1;
    p.shotX[0][0] = 200;
    p.shotY[0][0] = 400;
    p.shotAngle[0][0] = -HALF_PI;
    ClearScreen();
    DrawMainShots(p);
    ASSERT_EQ(HeadlessDrawCount(), 1);
    const DrawCall& beam = HeadlessDraw(0);
    EXPECT_EQ(beam.op, DRAW_IMAGE_QUAD);
    EXPECT_EQ(beam.handle, playerAssets.subLaserImage);
    EXPECT_EQ(beam.blendMode, BLEND_ALPHA);
    EXPECT_EQ(beam.blendStrength, 200);
    // the start corners 5 either side of the ship, the far ones 800 up
    EXPECT_EQ(beam.x[0], 205);
    EXPECT_EQ(beam.y[0], 400);
    EXPECT_EQ(beam.x[1], 195);
    EXPECT_EQ(beam.y[1], 399);
    EXPECT_EQ(beam.x[2], 195);
    EXPECT_EQ(beam.y[2], -400);
    EXPECT_EQ(beam.x[3], 205);
    EXPECT_EQ(beam.y[3], -399);
}

}  // namespace
