// Starting a game and the end of each stage: next stage, ending, or title after practice.
#include <gtest/gtest.h>

#include <memory>

#include "play/play_state.h"
#include "shell/game_world.h"

namespace {

struct StageFlowTest : ::testing::Test {
    std::unique_ptr<GameWorld> world{new GameWorld()};
    void SetUp() override {
        BuildGameWorld(*world);
        ResetGlobalGameState();
        for (int d = 0; d < 3; d++) practiceBest[2][d] = practiceBest[3][d] = -1;   // stages 2 and 3 not reached
        Scene = SCENE_PLAY;
    }
    void TearDown() override { FreeGameWorld(*world); }
};

}  // namespace

TEST_F(StageFlowTest, StartGameSetsUpByPracticeStage) {
    struct Case {
        int practice, stage, continues, mPower;
    } cases[] = {{0, 1, 3, 0}, {1, 1, 0, 0}, {2, 2, 0, 50}, {3, 3, 0, 70}};
    for (const Case& c : cases) {
        practiceStage = c.practice;
        score = 999;
        StageTimer = 123;
        missCount = bombUses = subWeaponUses = extendTimer = playFrameCounter = 5;
        freezeFlag = freezeFlagPrev = 1;   // retried while a dialogue scene ran
        world->items.items[7].live = 1;
        StartGame(*world);
        EXPECT_EQ(currentStage, c.stage);
        EXPECT_EQ(continuesLeft, c.continues);
        EXPECT_EQ(score, 0);
        EXPECT_EQ(StageTimer, 0);
        EXPECT_EQ(missCount + bombUses + subWeaponUses + extendTimer + playFrameCounter, 0);
        EXPECT_EQ(freezeFlag + freezeFlagPrev, 0);
        EXPECT_EQ(world->items.items[7].live, 0);
        EXPECT_EQ(world->player.loadout, Loadout);
        EXPECT_EQ(world->player.mPower, c.mPower);
    }
}

TEST_F(StageFlowTest, StagesEndExactlyAtTheirEndTimes) {
    practiceStage = 0;
    Difficulty = DIFFICULTY_NORMAL;
    StartGame(*world);
    const int ends[] = {0, 7760, 9760, 9960};
    for (int stage = 1; stage <= 3; stage++) {
        currentStage = stage;
        for (int t : {ends[stage] - 1, ends[stage] + 1, 0}) {
            StageTimer = t;
            AdvanceStageFlow(*world);
            EXPECT_EQ(currentStage, stage) << t;
            EXPECT_EQ(Scene, SCENE_PLAY);
        }
    }
}

TEST_F(StageFlowTest, FullGameMovesOnAndOpensTheStageForPracticeAtThisLevelOnly) {
    practiceStage = 0;
    Difficulty = DIFFICULTY_NORMAL;
    StartGame(*world);
    world->player.x = 100;
    world->items.items[3].live = 1;
    score = 4321;
    StageTimer = 7760;
    AdvanceStageFlow(*world);
    EXPECT_EQ(currentStage, 2);
    EXPECT_EQ(StageTimer, 0);
    EXPECT_EQ(practiceBest[2][DIFFICULTY_NORMAL], 0);
    EXPECT_EQ(practiceBest[2][DIFFICULTY_EASY], -1);
    EXPECT_EQ(practiceBest[2][DIFFICULTY_DIFFICULT], -1);
    EXPECT_EQ(score, 4321);
    EXPECT_EQ(world->player.x, 100);                // the ship carries over
    EXPECT_EQ(world->items.items[3].live, 1);       // so do items in flight
    practiceBest[3][DIFFICULTY_NORMAL] = 777;       // an open stage keeps its best
    StageTimer = 9760;
    AdvanceStageFlow(*world);
    EXPECT_EQ(currentStage, 3);
    EXPECT_EQ(practiceBest[3][DIFFICULTY_NORMAL], 777);
}

TEST_F(StageFlowTest, ClearingStage3RecordsTheHighScoreAndGoesToTheEnding) {
    practiceStage = 0;
    Difficulty = DIFFICULTY_DIFFICULT;
    StartGame(*world);
    currentStage = 3;
    hiscore[DIFFICULTY_DIFFICULT] = 500;
    score = 400;
    StageTimer = 9960;
    AdvanceStageFlow(*world);
    EXPECT_EQ(Scene, SCENE_ENDING);
    EXPECT_EQ(hiscore[DIFFICULTY_DIFFICULT], 500);  // a lower score is not recorded
    Scene = SCENE_PLAY;
    score = 600;
    AdvanceStageFlow(*world);
    EXPECT_EQ(hiscore[DIFFICULTY_DIFFICULT], 600);
}

TEST_F(StageFlowTest, ClearedPracticeStageGoesToTheTitleAndKeepsTheBest) {
    practiceStage = 2;
    Difficulty = DIFFICULTY_EASY;
    practiceBest[2][DIFFICULTY_EASY] = 0;
    StartGame(*world);
    score = 2500;
    StageTimer = 9760;
    AdvanceStageFlow(*world);
    EXPECT_EQ(Scene, SCENE_TITLE);
    EXPECT_EQ(practiceBest[2][DIFFICULTY_EASY], 2500);
    EXPECT_EQ(currentStage, 2);
}
