// Enemy shot patterns on hand-built slots: entry counts, first angles and speeds at key ages per
// level, the five-fold set-up rule, the rules for destroyed and departed enemies, Bézier homing.
#include <gtest/gtest.h>

#include <cmath>

#include "enemies/enemy_patterns.h"
#include "enemy_fixtures.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"

namespace {

// An active enemy at (235, 100) aiming at a player straight below it at (235, 400).
std::unique_ptr<EnemySlot> ActiveShooter(int pattern, int age) {
    auto slot = NewEnemySlot();
    SpawnEnemy(*slot, 0, 235, 100, HALF_PI, 20, 100, 0, 0, pattern, 1, 100);
    slot->state = 1;
    slot->age = age;
    slot->targetX = 235;
    slot->targetY = 400;
    return slot;
}

const double AIM = std::atan2(300.0, 0.0);

// The pattern step of every sub-step of one displayed frame (the body does not move here).
void RunPatternFrame(EnemySlot& slot) {
    for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) RunShotPattern(slot);
    session.play.SubStep = 0;
}

int LiveBullets(const EnemySlot& s) {
    int n = 0;
    for (int live : s.bulletLive) n += live == 1;
    return n;
}
int LiveLasers(const EnemySlot& s) {
    int n = 0;
    for (int state : s.laserState) n += state != LASER_OFF;
    return n;
}
int LiveCurves(const EnemySlot& s) {
    int n = 0;
    for (int live : s.curveLive) n += live == 1;
    return n;
}

double Speed(const EnemySlot& s, int k) { return std::hypot(s.bulletVx[k], s.bulletVy[k]); }

struct FireCase {
    int pattern, d, age;
    int bullets, lasers, curves;
    int entry;              // bullet entry checked (or -1)
    double angle, speed;
    int sprite, radius;
};

const double P = PI;
const FireCase FIRE_CASES[] = {
    // Aimed fans: D + 2 fans of 5, the first at 1.2.
    {1, 0, 60, 10, 0, 0, 0, AIM - 2 * P / 12, 1.2, 2, 5},
    {1, 2, 60, 20, 0, 0, 17, AIM, 1.8, 2, 5},
    {1, 2, 59, 0, 0, 0, -1, 0, 0, 0, 0},
    // Rings: 12 per ring, 18 on DIFFICULT, a full circle not aimed.
    {3, 0, 60, 12, 0, 0, 3, 3 * P / 6, 0.5, 6, 5},
    {3, 1, 60, 24, 0, 0, 12, 0, 0.7, 6, 5},
    {3, 2, 60, 54, 0, 0, 37, 1 * P / 9, 0.9, 6, 5},
    // Downward beam as a warning line.
    {4, 1, 60, 0, 1, 0, -1, 0, 0, 0, 0},
    // First falling bar.
    {5, 0, 60, 0, 1, 0, -1, 0, 0, 0, 0},
    // Upward spray: 2(D + 2) per volley, speed 0.5.
    {6, 0, 60, 4, 0, 0, -1, 0, 0.5, 21, 5},
    {6, 2, 60, 8, 0, 0, -1, 0, 0.5, 21, 5},
    // Double spiral: two arms per shot.
    {7, 0, 60, 2, 0, 0, 0, HALF_PI, 0.7, 32, 7},
    {7, 0, 62, 2, 0, 0, 121, 1.570796 - 29 * P / 180, 0.705, 35, 7},
    {7, 2, 62, 2, 0, 0, 1, 1.570796 + 17 * P / 180, 0.705, 32, 7},
    {7, 0, 61, 0, 0, 0, -1, 0, 0, 0, 0},
    // Four homing curves.
    {8, 0, 60, 0, 0, 4, -1, 0, 0, 0, 0},
    // A pair of lances.
    {9, 0, 60, 0, 2, 0, -1, 0, 0, 0, 0},
    // Three-armed spiral: three at a time, 120 degrees apart, pointing up; again at 540.
    {10, 0, 60, 3, 0, 0, 60, 2 * P / 3 - 1.570796, 1.0, 30, 5},
    {10, 2, 68, 3, 0, 0, 1, 7 * P / 180 - 1.570796, 1.4, 30, 5},
    {10, 0, 540, 3, 0, 0, 0, -1.570796, 1.0, 30, 5},
    // Half-ring volleys: rows of ten.
    {11, 0, 60, 10, 0, 0, 0, 3 * P / 20, 0.7, 40, 10},
    {11, 1, 105, 10, 0, 0, 60, -2 * P / 20 + P / 120, 0.7, 40, 10},
    // Aimed triples.
    {12, 1, 110, 3, 0, 0, 0, AIM - P / 6, 1.0, 27, 5},
    {12, 1, 111, 0, 0, 0, -1, 0, 0, 0, 0},
    // Three lances.
    {13, 0, 70, 0, 3, 0, -1, 0, 0, 0, 0},
    // A big bullet sheds its first fan as it leaves.
    {14, 0, 60, 4, 0, 0, 0, AIM - 2 * P / 6, 1.0, 65, 60},
    {15, 2, 60, 4, 0, 0, 0, AIM + 2 * P / 6, 1.4, 65, 60},
    // Twelve homing curves.
    {16, 0, 100, 0, 0, 12, -1, 0, 0, 0, 0},
};

TEST(ShotPatterns, EntriesAnglesAndSpeedsAtKeyAges) {
    for (const FireCase& c : FIRE_CASES) {
        ResetGlobals(c.d);
        auto slot = ActiveShooter(c.pattern, c.age);
        RunPatternFrame(*slot);
        SCOPED_TRACE(testing::Message() << "pattern " << c.pattern << " D " << c.d << " age " << c.age);
        EXPECT_EQ(LiveBullets(*slot), c.bullets);
        EXPECT_EQ(LiveLasers(*slot), c.lasers);
        EXPECT_EQ(LiveCurves(*slot), c.curves);
        if (c.entry < 0) continue;
        ASSERT_EQ(slot->bulletLive[c.entry], 1);
        EXPECT_NEAR(slot->bulletAngle[c.entry], c.angle, 1e-6);
        EXPECT_NEAR(Speed(*slot, c.entry), c.speed, 1e-9);
        EXPECT_EQ(slot->bulletSprite[c.entry], c.sprite);
        EXPECT_EQ(slot->bulletRadius[c.entry], c.radius);
    }
}

// Runs the pattern over a span of ages and counts the live entries at the end.
struct SpanCase {
    int pattern, d, fromAge, toAge, bullets;
};

TEST(ShotPatterns, BulletCountsOverWholeSequences) {
    const SpanCase cases[] = {
        {2, 0, 60, 69, 10}, {2, 2, 60, 79, 20},     // one stream bullet per frame
        {7, 1, 60, 298, 240},                        // 120 shots of two arms
        {10, 0, 60, 532, 180},                       // a full cycle of three arms
        {11, 2, 60, 280, 300},                       // six volleys of five rows
        {12, 0, 110, 281, 60},                       // twenty triples
        {14, 0, 60, 180, 5 + 5 * 3 * 3},             // EASY sheds three fans per big bullet
        {14, 1, 60, 180, 5 + 5 * 5 * 3},
    };
    for (const SpanCase& c : cases) {
        ResetGlobals(c.d);
        auto slot = ActiveShooter(c.pattern, c.fromAge);
        for (int age = c.fromAge; age <= c.toAge; age++) {
            slot->age = age;
            RunPatternFrame(*slot);
        }
        EXPECT_EQ(LiveBullets(*slot), c.bullets) << "pattern " << c.pattern << " D " << c.d;
    }
}

TEST(ShotPatterns, SetUpRepeatsEverySubStepFromTheLatestPosition) {
    ResetGlobals();
    auto slot = ActiveShooter(1, 60);
    slot->moveKind = 2;     // moves 0.3 down per sub-step
    RunFrame(*slot, UpdateEnemySlot);
    // The last sub-step's set-up stands: fired from the position after four moves, then moved once.
    ASSERT_EQ(slot->bulletLive[2], 1);
    EXPECT_NEAR(slot->bulletY[2], 100 + 4 * 0.3 + 1.2, 1e-9);
}

TEST(ShotPatterns, StreamDrawsItsJitterAgainEachSubStep) {
    ResetGlobals();
    SeedRandom(7);
    auto slot = ActiveShooter(2, 60);
    RunPatternFrame(*slot);
    SeedRandom(7);
    for (int i = 0; i < 8; i++) RandInt(6 - (i % 2));      // four sub-steps' draws: g, then speed
    const int g = RandInt(6);
    const double speed = 0.5 + 0.1 * RandInt(5);
    EXPECT_NEAR(slot->bulletAngle[0], AIM + (0 - 5.0) * PI / 60 + (g - 3) * PI / 180, 1e-12);
    EXPECT_NEAR(Speed(*slot, 0), speed, 1e-12);
}

TEST(ShotPatterns, BeamOpensClosesAndDiesWithItsEnemy) {
    const double widths[3] = {20, 40, 60};
    for (int d = 0; d < 3; d++) {
        ResetGlobals(d);
        auto slot = ActiveShooter(4, 60);
        for (int age = 60; age <= 125; age++) {
            slot->age = age;
            RunPatternFrame(*slot);
        }
        EXPECT_EQ(slot->laserState[0], LASER_BEAM);
        EXPECT_DOUBLE_EQ(slot->laserWidth[0], widths[d]);
        EXPECT_DOUBLE_EQ(slot->laserLength[0], 600);
        slot->hp = 0;
        RunPatternFrame(*slot);
        EXPECT_EQ(slot->laserState[0], LASER_OFF);
    }
    ResetGlobals();
    auto slot = ActiveShooter(4, 60);
    for (int age = 60; age <= 320; age++) {
        slot->age = age;
        RunPatternFrame(*slot);
    }
    EXPECT_EQ(slot->laserState[0], LASER_OFF);
    EXPECT_NEAR(slot->laserWidth[0], 0, 1e-12);
}

TEST(ShotPatterns, BarsGrowToThreeHundredThenFallEvenAfterDestruction) {
    for (int d = 0; d < 3; d++) {
        ResetGlobals(d);
        auto slot = ActiveShooter(5, 60);
        const int grow = 60 / (d + 3);
        for (int age = 60; age <= 60 + grow; age++) {
            slot->age = age;
            RunPatternFrame(*slot);
        }
        EXPECT_DOUBLE_EQ(slot->laserLength[0], 300) << "D " << d;
        EXPECT_DOUBLE_EQ(slot->laserY[0], 100);
        slot->hp = -5;
        RunPatternFrame(*slot);
        EXPECT_DOUBLE_EQ(slot->laserY[0], 100 + 5 * (d + 3));
    }
}

TEST(ShotPatterns, LancesGrowThenFly) {
    for (int d = 0; d < 3; d++) {
        ResetGlobals(d);
        auto slot = ActiveShooter(9, 60);
        for (int age = 60; age <= 75; age++) {
            slot->age = age;
            RunPatternFrame(*slot);
        }
        EXPECT_NEAR(slot->laserLength[0], 150 + 50 * d, 1e-9);
        // One on each side of the aim line, 10 pixels off.
        EXPECT_NEAR(slot->laserX[0] + slot->laserX[1], 2 * 235, 1e-9);
        EXPECT_NEAR(std::fabs(slot->laserX[0] - slot->laserX[1]), 20, 1e-5);
        double y = slot->laserY[0];
        slot->age = 76;
        RunPatternFrame(*slot);
        EXPECT_NEAR(slot->laserY[0] - y, 5 * (30 + 10 * d) / 15.0, 1e-5);
    }
}

TEST(ShotPatterns, DeathRingOnlyOnDestructionAndOnlyOnce) {
    for (int d = 0; d < 3; d++) {
        ResetGlobals(d);
        auto slot = ActiveShooter(12, 20);
        RunPatternFrame(*slot);
        slot->hp = 0;
        slot->state = 0;
        session.play.SubStep = 0;
        RunShotPattern(*slot);
        EXPECT_EQ(LiveBullets(*slot), 30 + 5 * d);
        EXPECT_EQ(slot->bulletSprite[60], 51);
        EXPECT_NEAR(Speed(*slot, 60), 0.5, 1e-12);
        // The ring spins as it flies: aim, turned once in the sub-step it was fired.
        EXPECT_NEAR(slot->bulletAngle[60], AIM + 0.01745328888888889, 1e-12);
        for (int k = 60; k < 100; k++) slot->bulletLive[k] = 0;
        RunPatternFrame(*slot);
        EXPECT_EQ(LiveBullets(*slot), 0);
    }
    // Flying off the field keeps the hit points: no ring.
    ResetGlobals();
    auto slot = ActiveShooter(12, 20);
    RunPatternFrame(*slot);
    slot->state = 0;
    RunPatternFrame(*slot);
    EXPECT_EQ(LiveBullets(*slot), 0);
}

TEST(ShotPatterns, DepartedOrDestroyedEnemiesFireNothingNew) {
    for (int pattern = 1; pattern <= 16; pattern++) {
        if (pattern == 12) continue;
        ResetGlobals(1);
        for (int gone = 0; gone < 2; gone++) {
            auto slot = ActiveShooter(pattern, 0);
            slot->state = 0;
            if (gone) slot->hp = -1;
            for (int age = 0; age <= 119; age++) {   // every pattern's first firing
                slot->age = age;
                RunPatternFrame(*slot);
            }
            EXPECT_EQ(LiveBullets(*slot) + LiveLasers(*slot) + LiveCurves(*slot), 0) << "pattern " << pattern;
        }
    }
}

TEST(ShotPatterns, BigBulletsShedFromTheirOwnPositionAtMostOncePerTime) {
    ResetGlobals(1);
    auto slot = ActiveShooter(14, 60);
    RunFrame(*slot, UpdateEnemySlot);       // age 60: big bullet 0 and its first fan
    for (int f = 0; f < 9; f++) RunFrame(*slot, UpdateEnemySlot);
    ASSERT_EQ(slot->age, 70);
    const double bx = slot->bulletX[0], by = slot->bulletY[0];
    RunFrame(*slot, UpdateEnemySlot);       // age 70: the second fan, entries 8 to 10
    ASSERT_EQ(slot->bulletLive[9], 1);
    EXPECT_NEAR(slot->bulletAngle[9], slot->bulletAngle[0], 1e-12);
    // Fired in the last sub-step from the big bullet's place then, and moved once.
    EXPECT_NEAR(slot->bulletX[9], bx + 4 * slot->bulletVx[0] + slot->bulletVx[9], 1e-9);
    EXPECT_NEAR(slot->bulletY[9], by + 4 * slot->bulletVy[0] + slot->bulletVy[9], 1e-9);
    // Destroyed at a shedding time: the age stops, but the fan is not made again.
    slot->age = 80;
    slot->hp = 0;
    slot->state = 0;
    for (int k = 5; k < 80; k++) slot->bulletLive[k] = 0;
    RunFrame(*slot, UpdateEnemySlot);
    EXPECT_EQ(slot->bulletLive[11] + slot->bulletLive[12] + slot->bulletLive[13], 0);
    // A big bullet that is gone sheds nothing.
    auto other = ActiveShooter(14, 70);
    RunPatternFrame(*other);
    EXPECT_EQ(LiveBullets(*other), 0);
}

TEST(ShotPatterns, HomingCurvesPassWhereThePlayerWas) {
    struct Case {
        int pattern, d, curves, span;
    };
    const Case cases[] = {{8, 0, 4, 400}, {8, 2, 4, 360}, {16, 0, 12, 350}, {16, 2, 12, 250}};
    for (const Case& c : cases) {
        ResetGlobals(c.d);
        auto slot = ActiveShooter(c.pattern, c.pattern == 8 ? 60 : 100);
        slot->targetX = 300;
        slot->targetY = 450;
        RunFrame(*slot, UpdateEnemySlot);
        slot->targetX = 100;     // the player moves on; the curves keep their course
        slot->targetY = 500;
        while (slot->curveAge[0] < c.span) {
            UpdateEnemySlot(*slot);
            session.play.SubStep = (session.play.SubStep + 1) % 5;
        }
        const double* r = slot->shotContext.patternMemory;
        EXPECT_NEAR(r[4], 300, 1e-9);
        EXPECT_NEAR(r[5], 450, 1e-9);
        // After T steps the head stands at P2 + (2 P1 - P0 - P2) / T: within a pixel or three of P2.
        EXPECT_NEAR(slot->curveX[0][0], r[4] + (2 * r[2] - r[0] - r[4]) / c.span, 1e-6) << "pattern " << c.pattern;
        EXPECT_NEAR(slot->curveY[0][0], r[5] + (2 * r[3] - r[1] - r[5]) / c.span, 1e-6) << "pattern " << c.pattern;
        EXPECT_LT(std::hypot(slot->curveX[0][0] - 300, slot->curveY[0][0] - 450), 4.0);
        EXPECT_EQ(LiveCurves(*slot), c.curves) << "pattern " << c.pattern;
    }
}

TEST(ShotPatterns, BezierVelocityStartsTowardTheBend) {
    const double record[6] = {0, 0, 100, 0, 100, 100};
    double vx, vy;
    BezierVelocity(record, 0, 8, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 2 * 100 / 8.0);
    EXPECT_DOUBLE_EQ(vy, 0);
    BezierVelocity(record, 8, 8, &vx, &vy);
    EXPECT_DOUBLE_EQ(vx, 0);
    EXPECT_DOUBLE_EQ(vy, 2 * 100 / 8.0);
}

}  // namespace
