// One world sub-step as the play frame runs it: the dialogue tick and the ageing of hit sparks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/game_world.h"

namespace {

struct WorldUpdateTest : ::testing::Test {
    std::unique_ptr<GameWorld> world{new GameWorld()};

    void SetUp() override {
        BuildGameWorld(*world);
        ResetGameState();
        StartGame(*world);
        for (DialogueRecord& r : world->dialogues) {
            r.startTime = -1;  // these tests set up their own scenes
            r.lastLine = -1;
            r.active = 0;
        }
    }

    // One displayed frame's worth of sub-steps, with the stage timer advanced as the play frame does.
    void Frame() {
        for (session.play.SubStep = 0; session.play.SubStep < SUB_STEPS; session.play.SubStep++) UpdateWorld(*world);
        session.play.StageTimer += 1;
    }
    void HoldZ(int held) { session.KeyHoldTable[KEY_Z] = held ? session.KeyHoldTable[KEY_Z] + 1 : 0; }
};

}  // namespace

TEST_F(WorldUpdateTest, SceneStartsAtItsTimeClearsTheShipsFireAndFreezesTheStage) {
    DialogueRecord& scene = world->dialogues[1];
    scene.startTime = 300;
    scene.lastLine = 2;
    Player& p = world->player;
    p.shotLive[3][7] = 1;
    p.subLive[2][5] = 1;
    p.deployActive[2] = 1;
    p.bombActive = 1;
    p.bombTimer = 90;
    p.invulnTimer = 40;
    session.play.StageTimer = 299;
    Frame();
    EXPECT_EQ(scene.active, 0);
    EXPECT_EQ(session.play.freezeFlag, 0);
    Frame();  // StageTimer 300
    EXPECT_EQ(scene.active, 1);
    EXPECT_EQ(session.play.freezeFlag, 1);
    EXPECT_EQ(p.shotLive[3][7], 0);
    EXPECT_EQ(p.subLive[2][5], 0);
    EXPECT_EQ(p.deployActive[2], 1);
    EXPECT_EQ(p.bombActive, 0);
    EXPECT_EQ(p.bombTimer, 0);
    EXPECT_EQ(p.invulnTimer, 0);
    EXPECT_EQ(session.play.StageTimer, 302);  // held at start + 1, then the frame's own step
    for (int i = 0; i < 20; i++) Frame();
    EXPECT_EQ(session.play.StageTimer, 302);
    EXPECT_EQ(scene.currentLine, 0);
}

TEST_F(WorldUpdateTest, EachPressOfZAdvancesOneLineAndHoldingDoesNot) {
    DialogueRecord& scene = world->dialogues[0];
    scene.startTime = 10;
    scene.lastLine = 2;
    session.play.StageTimer = 10;
    Frame();
    ASSERT_EQ(scene.active, 1);
    // Held for 30 frames: one line only.
    for (int i = 0; i < 30; i++) {
        HoldZ(1);
        Frame();
    }
    EXPECT_EQ(scene.currentLine, 1);
    HoldZ(0);
    Frame();
    HoldZ(1);
    Frame();
    EXPECT_EQ(scene.currentLine, 2);
    EXPECT_EQ(session.play.freezeFlag, 1);
    HoldZ(0);
    Frame();
    HoldZ(1);
    Frame();  // past the last line: the scene ends and the stage runs on
    EXPECT_EQ(scene.active, 0);
    EXPECT_EQ(session.play.freezeFlag, 0);
    int t = session.play.StageTimer;
    Frame();
    EXPECT_EQ(session.play.StageTimer, t + 1);
}

TEST_F(WorldUpdateTest, FreezeFlagPrevHoldsTheValueBeforeTheTick) {
    DialogueRecord& scene = world->dialogues[0];
    scene.startTime = 5;
    scene.lastLine = 0;
    session.play.StageTimer = 5;
    session.play.SubStep = 0;
    UpdateWorld(*world);
    EXPECT_EQ(session.play.freezeFlagPrev, 0);
    EXPECT_EQ(session.play.freezeFlag, 1);
    session.play.SubStep = 1;
    UpdateWorld(*world);
    EXPECT_EQ(session.play.freezeFlagPrev, 1);
}

TEST_F(WorldUpdateTest, HitSparksAgeOncePerFrameAndLastSixteenFrames) {
    HitEffectPool& sparks = world->hitEffects;
    sparks.live[4] = 1;
    sparks.timer[4] = 0;
    sparks.live[9] = 2;  // only entries with live == 1 age
    for (int frame = 1; frame <= 15; frame++) {
        Frame();
        EXPECT_EQ(sparks.timer[4], frame);
        EXPECT_EQ(sparks.live[4], 1);
    }
    Frame();
    EXPECT_EQ(sparks.timer[4], 16);
    EXPECT_EQ(sparks.live[4], 0);
    EXPECT_EQ(sparks.timer[9], 0);
}
