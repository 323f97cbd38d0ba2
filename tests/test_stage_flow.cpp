// Starting a game and the end of each stage: next stage, ending, or title after practice.
#include <gtest/gtest.h>

#include <memory>

#include "play/game_session.h"
#include "shell/game_world.h"

namespace {

// Drives the start of a game and the end of a stage by writing the global session fields and then
// calling StartGame or AdvanceStageFlow on a freshly built world. The session outlives each test
// while the world does not, so SetUp resets the shared state and marks stages 2 and 3 as closed
// before every test. Practice stage and level are set before StartGame. After that a test moves
// StageTimer straight to the frame it wants instead of playing up to it.
struct StageFlowTest : ::testing::Test {
    std::unique_ptr<GameWorld> world{new GameWorld()};
    void SetUp() override {
        BuildGameWorld(*world);
        ResetGameState();
        for (int d = 0; d < 3; d++) session.play.practiceBest[2][d] = session.play.practiceBest[3][d] = -1;   // stages 2 and 3 not reached
        session.play.Scene = SCENE_PLAY;
    }
};

}  // namespace

// Practice stage 0 means a full game: stage 1, 3 continues, no M-Power. Values 1 to 3 start that
// stage with no continues and with 0, 50 or 70 M-Power.
TEST_F(StageFlowTest, StartGameSetsUpByPracticeStage) {
    struct Case {
        int practice, stage, continues, mPower;
    } cases[] = {{0, 1, 3, 0}, {1, 1, 0, 0}, {2, 2, 0, 50}, {3, 3, 0, 70}};
    for (const Case& c : cases) {
        session.play.practiceStage = c.practice;
        // Every field is dirtied first, so one that StartGame leaves alone shows up as a leftover.
        session.play.score = 999;
        session.play.StageTimer = 123;
        session.play.missCount = session.play.bombUses = session.play.subWeaponUses = session.play.extendTimer = session.play.playFrameCounter = 5;
        session.play.freezeFlag = session.play.freezeFlagPrev = 1;   // retried while a dialogue scene ran
        world->items.items[7].live = 1;
        StartGame(*world);
        EXPECT_EQ(session.play.currentStage, c.stage);
        EXPECT_EQ(session.play.continuesLeft, c.continues);
        EXPECT_EQ(session.play.score, 0);
        EXPECT_EQ(session.play.StageTimer, 0);
        // Each of the five counters stood at 5, so any left uncleared would push the sum above 0.
        EXPECT_EQ(session.play.missCount + session.play.bombUses + session.play.subWeaponUses + session.play.extendTimer + session.play.playFrameCounter, 0);
        EXPECT_EQ(session.play.freezeFlag + session.play.freezeFlagPrev, 0);
        EXPECT_EQ(world->items.items[7].live, 0);
        EXPECT_EQ(world->player.loadout, session.play.Loadout);
        EXPECT_EQ(world->player.mPower, c.mPower);
    }
}

// A stage ends only when the timer equals its end time. One frame early, one frame late and 0 all
// leave stage and scene alone, so a timer that jumped over the end would not end the stage.
TEST_F(StageFlowTest, StagesEndExactlyAtTheirEndTimes) {
    session.play.practiceStage = 0;
    session.play.Difficulty = DIFFICULTY_NORMAL;
    StartGame(*world);
    // Entry 0 is a filler that lets the stage number index the table.
    const int ends[] = {0, 7760, 9760, 9960};
    for (int stage = 1; stage <= 3; stage++) {
        session.play.currentStage = stage;
        for (int t : {ends[stage] - 1, ends[stage] + 1, 0}) {
            session.play.StageTimer = t;
            AdvanceStageFlow(*world);
            EXPECT_EQ(session.play.currentStage, stage) << t;
            EXPECT_EQ(session.play.Scene, SCENE_PLAY);
        }
    }
}

TEST_F(StageFlowTest, FullGameMovesOnAndOpensTheStageForPracticeAtThisLevelOnly) {
    session.play.practiceStage = 0;
    session.play.Difficulty = DIFFICULTY_NORMAL;
    StartGame(*world);
    world->player.x = 100;
    world->items.items[3].live = 1;
    session.play.score = 4321;
    session.play.StageTimer = 7760;
    AdvanceStageFlow(*world);
    EXPECT_EQ(session.play.currentStage, 2);
    EXPECT_EQ(session.play.StageTimer, 0);
    EXPECT_EQ(session.play.practiceBest[2][DIFFICULTY_NORMAL], 0);
    EXPECT_EQ(session.play.practiceBest[2][DIFFICULTY_EASY], -1);
    EXPECT_EQ(session.play.practiceBest[2][DIFFICULTY_DIFFICULT], -1);
    EXPECT_EQ(session.play.score, 4321);
    EXPECT_EQ(world->player.x, 100);                // the ship carries over
    EXPECT_EQ(world->items.items[3].live, 1);       // so do items in flight
    session.play.practiceBest[3][DIFFICULTY_NORMAL] = 777;       // an open stage keeps its best
    session.play.StageTimer = 9760;
    AdvanceStageFlow(*world);
    EXPECT_EQ(session.play.currentStage, 3);
    EXPECT_EQ(session.play.practiceBest[3][DIFFICULTY_NORMAL], 777);
}

TEST_F(StageFlowTest, ClearingStage3RecordsTheHighScoreAndGoesToTheEnding) {
    session.play.practiceStage = 0;
    session.play.Difficulty = DIFFICULTY_DIFFICULT;
    StartGame(*world);
    session.play.currentStage = 3;
    session.play.hiscore[DIFFICULTY_DIFFICULT] = 500;
    session.play.score = 400;
    session.play.StageTimer = 9960;
    AdvanceStageFlow(*world);
    EXPECT_EQ(session.play.Scene, SCENE_ENDING);
    EXPECT_EQ(session.play.hiscore[DIFFICULTY_DIFFICULT], 500);  // a lower score is not recorded
    // Stage and timer still stand at the end of stage 3, so returning to the play scene runs the
    // same ending again, now with 600 against the stored 500.
    session.play.Scene = SCENE_PLAY;
    session.play.score = 600;
    AdvanceStageFlow(*world);
    EXPECT_EQ(session.play.hiscore[DIFFICULTY_DIFFICULT], 600);
}

TEST_F(StageFlowTest, ClearedPracticeStageGoesToTheTitleAndKeepsTheBest) {
    session.play.practiceStage = 2;
    session.play.Difficulty = DIFFICULTY_EASY;
    // 0 marks the stage as open without a score, where -1 would mean not reached; 2500 then beats
    // it.
    session.play.practiceBest[2][DIFFICULTY_EASY] = 0;
    StartGame(*world);
    session.play.score = 2500;
    session.play.StageTimer = 9760;
    AdvanceStageFlow(*world);
    EXPECT_EQ(session.play.Scene, SCENE_TITLE);
    EXPECT_EQ(session.play.practiceBest[2][DIFFICULTY_EASY], 2500);
    EXPECT_EQ(session.play.currentStage, 2);
}
