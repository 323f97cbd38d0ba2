// Enemy movement: the six movement kinds by position after N frames, the field bounds of bodies
// and bullets, and the snake-following tail of curved lasers.
#include <gtest/gtest.h>

#include "enemies/enemy_patterns.h"
#include "enemy_fixtures.h"
#include "play/fire_helpers.h"

namespace {

struct MoveCase {
    int moveKind;
    int frames;         // displayed frames run from the activation frame on
    double x, y;        // expected body position
    int state;
};

// Every case starts at (235, -5) heading straight down, activating in frame 0. The activation
// sub-step does not move, so after F frames the body has made 5F - 1 steps.
const MoveCase MOVE_CASES[] = {
    {1, 60, 235, 84.7, 1},          // 299 steps of 0.3 in
    {1, 321, 235, 84.7, 1},         // holds up to age 320
    {1, 331, 235, 69.7, 1},         // 50 steps back out
    {1, 390, 235, -18.8, 1},
    {1, 391, 0, 0, 0},              // gone above y = -20
    {2, 10, 235, 9.7, 1},
    {3, 80, 235, 114.7, 1},
    {3, 81, 235, 114.7, 1},         // holds for the frame of age 80
    {3, 82, 235 - 5 * 0.4 * 0.99972928, 116.2, 1},   // sways along heading + 90 degrees
    {4, 10, 235, 39.1, 1},
    {5, 60, 235, 144.5, 1},
    {5, 321, 235, 144.5, 1},
    {6, 60, 235, 174.4, 1},
    {6, 961, 235, 174.4, 1},
    {6, 971, 235, 144.4, 1},
    {0, 50, 235, -5, 1},
    {7, 50, 235, -5, 1},
};

TEST(EnemyMovement, PositionAfterFramesForEachKind) {
    for (const MoveCase& c : MOVE_CASES) {
        ResetGlobals();
        auto slot = NewEnemySlot();
        SpawnEnemy(*slot, 0, 235, -5, 90 * PI / 180, 20, 70, 0, c.moveKind, 0, 1, 70);
        RunEnemyFrames(*slot, c.frames);
        EXPECT_EQ(slot->state, c.state) << "kind " << c.moveKind << " after " << c.frames;
        EXPECT_NEAR(slot->x, c.x, 1e-3) << "kind " << c.moveKind << " after " << c.frames;
        EXPECT_NEAR(slot->y, c.y, 1e-5) << "kind " << c.moveKind << " after " << c.frames;
    }
}

TEST(EnemyMovement, HeadingNeverChanges) {
    ResetGlobals();
    auto slot = NewEnemySlot();
    SpawnEnemy(*slot, 0, 100, 100, 45 * PI / 180, 20, 70, 0, 3, 0, 1, 70);
    RunEnemyFrames(*slot, 200);
    EXPECT_EQ(slot->heading, 45 * PI / 180);
}

struct BoundsCase {
    double x, y;
    int stays;
};

TEST(EnemyMovement, BodyBoundsAreInclusive) {
    const BoundsCase cases[] = {{490, 300, 1},  {-20, 300, 1}, {200, 620, 1},   {200, -20, 1},
                                {490.001, 300, 0}, {-20.001, 300, 0}, {200, 620.001, 0}, {200, -20.001, 0}};
    for (const BoundsCase& c : cases) {
        auto slot = NewEnemySlot();
        SpawnEnemy(*slot, 0, c.x, c.y, 0, 20, 70, 0, 0, 0, 1, 70);
        slot->state = 1;
        MoveEnemy(*slot);
        EXPECT_EQ(slot->state, c.stays) << c.x << ", " << c.y;
    }
}

TEST(EnemyMovement, BulletBoundsAreExclusive) {
    // Start point and velocity; the bullet is checked after one step.
    const BoundsCase cases[] = {{489, 300, 0}, {488.5, 300, 1}, {-19, 300, 0}, {-18.5, 300, 1},
                                {200, 619, 0}, {200, 618.5, 1}, {200, -19, 0}, {200, -18.5, 1}};
    for (const BoundsCase& c : cases) {
        auto slot = NewEnemySlot();
        double vx = c.x > 400 ? 1 : c.x < 0 ? -1 : 0;
        double vy = c.y > 500 ? 1 : c.y < 0 ? -1 : 0;
        FireBulletAt(*slot, 0, c.x, c.y, 0, 0, 0, 5);
        slot->bulletVx[0] = vx;
        slot->bulletVy[0] = vy;
        slot->bulletAy[0] = 0.5;
        MoveEnemyBullets(*slot);
        EXPECT_EQ(slot->bulletLive[0], c.stays) << c.x << ", " << c.y;
        EXPECT_EQ(slot->bulletVy[0], vy + 0.5);     // velocity grows after the move
    }
}

TEST(EnemyMovement, CurvedLaserTailFollowsTheHead) {
    auto slot = NewEnemySlot();
    FireCurve(*slot, 2, 100, 100, 0, 10, 150, 6);      // follows once a point lags more than 6 pixels
    slot->curveVx[2] = 10;
    slot->curveVy[2] = 0;
    for (int i = 0; i < 3; i++) MoveEnemyBullets(*slot);
    const double expected[5] = {130, 120, 110, 100, 100};
    for (int j = 0; j < 5; j++) EXPECT_DOUBLE_EQ(slot->curveX[2][j], expected[j]) << "point " << j;
    EXPECT_EQ(slot->curveAge[2], 3);
    // With the head still, point 1 jumps onto it and the cascade stops there from then on.
    slot->curveVx[2] = 0;
    for (int i = 0; i < 3; i++) MoveEnemyBullets(*slot);
    const double closed[5] = {130, 130, 120, 110, 100};
    for (int j = 0; j < 5; j++) EXPECT_DOUBLE_EQ(slot->curveX[2][j], closed[j]) << "point " << j;
    EXPECT_EQ(slot->curveLive[2], 1);
}

TEST(EnemyMovement, CurvedLaserLivesWhileAnyPointIsInside) {
    auto slot = NewEnemySlot();
    FireCurve(*slot, 0, 480, 300, 0, 10, 150, 6);
    slot->curveVx[0] = 20;
    MoveEnemyBullets(*slot);       // head at 500, tail at 480
    EXPECT_EQ(slot->curveLive[0], 1);
    for (int i = 0; i < 60; i++) MoveEnemyBullets(*slot);
    EXPECT_EQ(slot->curveLive[0], 0);
}

}  // namespace
