// Enemy slots: spawning, activation on the exact spawn time, the update order under a dialogue
// freeze, leaving the field, the explosion and the drawing of a slot.
#include <gtest/gtest.h>

#include "enemies/enemy_slot.h"
#include "enemy_fixtures.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "player/collision.h"
#include "play/game_session.h"

namespace {

// A kind-2 enemy (moves every sub-step) with pattern 1, spawning at frame 100 at the top of the field.
void SpawnMover(EnemySlot& slot, int spawnTime = 100, int pattern = 1) {
    SpawnEnemy(slot, spawnTime, 235, 100, HALF_PI, 20, 70, 2, 2, pattern, 17, 70);
}

TEST(EnemySlots, HitPointsGainFiftyPerLevel) {
    const int expected[3] = {70, 120, 170};
    for (int d = 0; d < 3; d++) {
        ResetGlobals(d);
        auto slot = NewEnemySlot();
        SpawnMover(*slot);
        EXPECT_EQ(slot->hp, expected[d]) << "Difficulty " << d;
        EXPECT_EQ(slot->state, 0);
        EXPECT_EQ(slot->age, 0);
    }
}

TEST(EnemySlots, SpawnKeepsBulletRadiusAndPatternMemory) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    slot->bulletLive[7] = 1;
    slot->bulletRadius[7] = 9;
    slot->bulletSprite[7] = 4;
    slot->laserState[2] = LASER_BEAM;
    slot->curveLive[3] = 1;
    slot->shotContext.patternMemory[0] = 1.0;
    SpawnMover(*slot);
    EXPECT_EQ(slot->bulletLive[7], 0);
    EXPECT_EQ(slot->bulletSprite[7], 0);
    EXPECT_EQ(slot->bulletRadius[7], 9);
    EXPECT_EQ(slot->laserState[2], LASER_OFF);
    EXPECT_EQ(slot->curveLive[3], 0);
    EXPECT_EQ(slot->shotContext.patternMemory[0], 1.0);
}

TEST(EnemySlots, ActivatesOnTheExactSpawnTimeWithoutMovingThatSubStep) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnMover(*slot);
    session.play.StageTimer = 99;
    RunEnemyFrames(*slot, 1);
    EXPECT_EQ(slot->state, 0);
    EXPECT_DOUBLE_EQ(slot->y, 100.0);
    // Frame 100: activates in sub-step 0 and moves in sub-steps 1 to 4; age counts the frame.
    session.play.SubStep = 0;
    UpdateEnemySlot(*slot);
    EXPECT_EQ(slot->state, 1);
    EXPECT_DOUBLE_EQ(slot->y, 100.0);
    for (session.play.SubStep = 1; session.play.SubStep <= 4; session.play.SubStep++) UpdateEnemySlot(*slot);
    EXPECT_NEAR(slot->y, 100.0 + 4 * 0.3, 1e-9);
    EXPECT_EQ(slot->age, 1);
}

TEST(EnemySlots, ASpawnTimeAlreadyPassedNeverActivates) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnMover(*slot);
    session.play.StageTimer = 101;
    RunEnemyFrames(*slot, 50);
    EXPECT_EQ(slot->state, 0);
}

TEST(EnemySlots, ASlotDestroyedInItsActivationFrameStaysGone) {
    ResetGlobals();
    auto world = NewWorld();
    EnemySlot& slot = world->enemies[0];
    SpawnMover(slot);
    session.play.StageTimer = 100;
    session.play.SubStep = 0;
    UpdateEnemySlot(slot);
    ASSERT_EQ(slot.state, 1);
    DamageEnemy(*world, 0, 1000);           // destroyed in the collision pass of sub-step 0
    ASSERT_EQ(slot.state, 0);
    const int scored = session.play.score;
    for (session.play.SubStep = 1; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) {
        UpdateEnemySlot(slot);
        EXPECT_EQ(slot.state, 0) << "sub-step " << session.play.SubStep;
        if (slot.state == 1) DamageEnemy(*world, 0, 1);   // as the weapons do: only an active body
    }
    session.play.SubStep = 0;
    EXPECT_EQ(session.play.score, scored);               // no second kill value
}

TEST(EnemySlots, FreezeStopsPatternsButNotMovementOrBullets) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnMover(*slot, 0);
    slot->targetX = 235;
    slot->targetY = 500;
    RunEnemyFrames(*slot, 60);      // ages 0..59
    session.play.freezeFlag = 1;
    double y = slot->y;
    RunEnemyFrames(*slot, 1);       // age 60: the fans would fire now
    EXPECT_EQ(slot->bulletLive[0], 0);
    EXPECT_NEAR(slot->y, y + 5 * 0.3, 1e-9);
    session.play.freezeFlag = 0;
    slot->age = 60;
    RunEnemyFrames(*slot, 1);
    ASSERT_EQ(slot->bulletLive[0], 1);
    double by = slot->bulletY[0];
    session.play.freezeFlag = 1;
    RunEnemyFrames(*slot, 1);
    EXPECT_GT(slot->bulletY[0], by);
}

TEST(EnemySlots, LeavingTheFieldRemovesTheBodyAndKeepsItsHitPoints) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnEnemy(*slot, 0, 489.0, 300, 0, 20, 70, 0, 2, 0, 1, 70);  // heading right at 0.3 per sub-step
    RunEnemyFrames(*slot, 1);       // activation, then four steps: 490.2 is outside
    EXPECT_EQ(slot->state, 0);
    EXPECT_EQ(slot->x, 0);
    EXPECT_EQ(slot->y, 0);
    EXPECT_EQ(slot->hp, 70);
    int age = slot->age;
    RunEnemyFrames(*slot, 10);
    EXPECT_EQ(slot->state, 0);
    EXPECT_EQ(slot->age, age);
}

TEST(EnemySlots, ExplosionRunsThirtyOneFrames) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnMover(*slot);
    slot->x = 100;
    slot->y = 200;
    StartEnemyExplosion(*slot, 5);
    EXPECT_EQ(slot->explosionActive, 1);
    EXPECT_EQ(slot->explosionCell, 5);
    EXPECT_EQ(slot->explosionX, 100);
    for (double angle : slot->explosionAngle) {
        EXPECT_GE(angle, 0.0);
        EXPECT_LE(angle, 360 * PI / 180 + 1e-12);
    }
    session.play.StageTimer = 5000;   // never activates
    RunEnemyFrames(*slot, 31);
    EXPECT_EQ(slot->explosionActive, 1);
    EXPECT_EQ(slot->explosionTimer, 31);
    RunEnemyFrames(*slot, 1);
    EXPECT_EQ(slot->explosionActive, 0);
}

TEST(EnemySlots, DrawsBodyBulletsBeamsWarningsCurvesAndExplosion) {
    PlatformConfig config;
    ASSERT_EQ(PlatformInit(config), 0);
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnMover(*slot);
    slot->state = 1;
    slot->age = 12;      // cell 2
    slot->bulletLive[3] = 1;
    slot->bulletLive[4] = 1;
    slot->laserState[0] = LASER_BEAM;
    slot->laserX[0] = slot->laserY[0] = slot->laserAngle[0] = 0;
    slot->laserLength[0] = 100;
    slot->laserWidth[0] = 10;
    slot->laserState[1] = LASER_WARNING;
    slot->curveLive[0] = 1;
    slot->curveLength[0] = 150;
    slot->curveWidth[0] = 10;
    slot->explosionActive = 1;
    slot->explosionTimer = 6;   // sprites 0 and 1 (start 0 and 4) show
    ClearScreen();
    DrawEnemySlot(*slot);
    int rotated = 0, quads = 0, lines = 0;
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        rotated += d.op == DRAW_IMAGE_ROTATED;
        quads += d.op == DRAW_IMAGE_QUAD;
        lines += d.op == DRAW_LINE;
    }
    EXPECT_EQ(rotated, 1 + 2 + 2);
    EXPECT_EQ(quads, 1 + 50);
    EXPECT_EQ(lines, 1);
    // The beam: corners origin + p, origin - p, far end - p, far end + p, p pointing a quarter-turn on.
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        if (d.op != DRAW_IMAGE_QUAD) continue;
        EXPECT_EQ(d.blendMode, BLEND_ADD);
        EXPECT_EQ(d.blendStrength, 240);
        // Laser at the origin along +x, 10 wide, 100 long; coordinates truncate toward zero.
        EXPECT_EQ(d.y[0], 4);
        EXPECT_EQ(d.y[1], -4);
        EXPECT_EQ(d.x[2], 99);
        EXPECT_EQ(d.y[2], -4);
        EXPECT_EQ(d.x[3], 100);
        EXPECT_EQ(d.y[3], 4);
        break;
    }
}

}  // namespace
