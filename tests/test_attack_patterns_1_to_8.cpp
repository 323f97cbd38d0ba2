// Boss attack patterns 1 to 8: what each fires at its key clock values per level (entries, counts,
// angles, speeds, sprites, radii), how they steer it, the five-sub-step timing rule, the charge
// request, and that a waiting or defeated boss fires nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "enemy_fixtures.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"

namespace {

constexpr double BOSS_X = 235, BOSS_Y = 150, PLAYER_X = 300, PLAYER_Y = 500;

// A boss in its only phase, fighting `pattern` at level `d`, the player below it.
std::unique_ptr<BossSlot> NewAttacker(int pattern, int d, int hp = 1000) {
    ResetGlobals(d);
    SeedRandom(7);
    auto slot = NewBossSlot();
    slot->state = 1;
    slot->phase = 0;
    slot->phaseAttack[0] = pattern;
    slot->phaseHp[0] = hp;
    slot->x = BOSS_X;
    slot->y = BOSS_Y;
    slot->targetX = PLAYER_X;
    slot->targetY = PLAYER_Y;
    return slot;
}

// The attack step alone for one displayed frame at clock c; says whether the charge was asked for
// (and consumes the request as the slot's effect step would).
bool AttackFrame(BossSlot& slot, int c) {
    bool charged = false;
    slot.clock = c;
    for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) {
        RunAttackPattern(slot);
        charged = charged || slot.attackContext.chargeRequest == 1;
        slot.attackContext.chargeRequest = 0;
    }
    session.play.SubStep = 0;
    return charged;
}

// Attack frames for every clock from `first` to `last`; returns the clocks at which the charge was asked for.
std::vector<int> AttackFrames(BossSlot& slot, int first, int last) {
    std::vector<int> charges;
    for (int c = first; c <= last; c++)
        if (AttackFrame(slot, c)) charges.push_back(c);
    return charges;
}

// Attack step then bullet and curve motion, as the slot update runs them, for `subSteps` sub-steps at clock c.
void AttackAndMove(BossSlot& slot, int c, int subSteps) {
    slot.clock = c;
    for (int s = 0; s < subSteps; s++) {
        session.play.SubStep = s % SUB_STEPS;
        RunAttackPattern(slot);
        MoveBulletsAndCurves(slot);
    }
    session.play.SubStep = 0;
}

template <int N>
int CountOn(const int (&flags)[N], int from = 0, int to = N - 1) {
    int n = 0;
    for (int k = from; k <= to; k++) n += flags[k] != 0;
    return n;
}

// Runs attack frames from clock 0 to `firstClock`, at which entry 0 first leaves (the clock test is
// strict, so it misses the cycle's start): the charge at 65 only, all but the first of `volleys`
// volleys of `perVolley` bullets out before it, and all after it.
void ExpectFirstCycle(BossSlot& slot, int firstClock, int volleys, int perVolley) {
    EXPECT_EQ(AttackFrames(slot, 0, firstClock - 1), (std::vector<int>{65}));
    EXPECT_EQ(CountOn(slot.bulletLive), perVolley * (volleys - 1));
    EXPECT_EQ(slot.bulletLive[0], 0);
    AttackFrame(slot, firstClock);
    EXPECT_EQ(CountOn(slot.bulletLive), perVolley * volleys);
}

double Speed(const BossSlot& slot, int k) { return std::hypot(slot.bulletVx[k], slot.bulletVy[k]); }

TEST(AttackPattern1, TwoWavesOfSpiralRingsPerCycle) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(1, d);
        EXPECT_EQ(AttackFrames(*slot, 0, 304), (std::vector<int>{65, 185}));
        const double away = std::atan2(BOSS_Y - PLAYER_Y, BOSS_X - PLAYER_X);
        // The first wave went out over c = 145 to 162, the second over 265 to 282.
        EXPECT_EQ(CountOn(slot->bulletLive), 2 * 18 * (d + 1));
        for (int j = 0; j <= d; j++) {
            for (int l = 0; l < 18; l++) {
                const int first = 18 * j + l, second = 54 + 18 * j + l;
                // Exactly as the game turns them: l x pi, then over 9.
                EXPECT_EQ(slot->bulletAngle[first], away + l * PI / 9);
                EXPECT_EQ(slot->bulletAngle[second], away - l * PI / 9);
                EXPECT_NEAR(Speed(*slot, first), 0.8 + 0.2 * j, 1e-12);
                EXPECT_EQ(slot->bulletSprite[first], 40 + l % 7);
                EXPECT_EQ(slot->bulletRadius[second], 10);
            }
        }
        EXPECT_EQ(CountOn(slot->bulletLive, 18 * (d + 1), 53), 0);
    }
}

TEST(AttackPattern1, TheFirstBulletLeavesAwayFromThePlayerAndRingsGrowOnePerFrame) {
    auto slot = NewAttacker(1, 2);
    AttackFrames(*slot, 0, 144);
    EXPECT_EQ(CountOn(slot->bulletLive), 0);
    AttackFrame(*slot, 145);
    EXPECT_EQ(CountOn(slot->bulletLive), 3);
    EXPECT_EQ(slot->bulletLive[36], 1);
    EXPECT_NEAR(Speed(*slot, 36), 1.2, 1e-12);   // the fastest ring on "DIFFICULT"
    // The player moves: later bullets of the wave turn from bullet 0's angle, not from the aim.
    slot->targetX = 0;
    AttackFrame(*slot, 146);
    EXPECT_NEAR(slot->bulletAngle[1], slot->bulletAngle[0] + PI / 9, 1e-12);
    EXPECT_EQ(CountOn(slot->bulletLive), 6);
}

TEST(AttackPattern2, CurvesPerCycleOnBezierPathsToThePlayer) {
    const int curves[3] = {15, 22, 29};
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(2, d);
        const int gap = 2 * (4 - d);
        EXPECT_EQ(AttackFrames(*slot, 0, 299), (std::vector<int>{50, 250}));
        EXPECT_EQ(session.bosses.bezierSpan, 300 - 50 * d);
        EXPECT_EQ(CountOn(slot->curveLive), curves[d]);
        for (int i = 0; i < curves[d]; i++) {
            EXPECT_EQ(slot->curveSprite[i], i % 3);
            EXPECT_EQ(slot->curveWidth[i], 10);
            EXPECT_EQ(slot->curveLength[i], 150);
            const double* record = slot->attackContext.patternMemory + 6 * i;
            EXPECT_EQ(record[0], BOSS_X);
            EXPECT_EQ(record[1], BOSS_Y);
            // The end lies within 50 pixels of the player on each axis.
            EXPECT_LE(std::fabs(record[4] - PLAYER_X), 50.0);
            EXPECT_LE(std::fabs(record[5] - PLAYER_Y), 50.0);
        }
        // Curve i leaves at c = 100 + gap i.
        auto late = NewAttacker(2, d);
        AttackFrames(*late, 100, 100 + gap * 3);
        EXPECT_EQ(CountOn(late->curveLive), 4);
    }
}

TEST(AttackPattern2, TheHeadReachesTheEndAfterTheSpanAndTheSpanIsKeptForTheRun) {
    auto slot = NewAttacker(2, 1);
    AttackAndMove(*slot, 100, 5);           // curve 0 leaves in the frame c = 100
    session.play.Difficulty = 2;
    AttackAndMove(*slot, 101, 250 - 1);     // 250 sub-steps of flight in all
    EXPECT_EQ(session.bosses.bezierSpan, 250);              // the first game's level stays
    const double* r = slot->attackContext.patternMemory;
    // Stepping the derivative from the start lands 1/T of the curve's bend short of the end.
    const double x = r[4] - (r[0] - 2 * r[2] + r[4]) / 250, y = r[5] - (r[1] - 2 * r[3] + r[5]) / 250;
    EXPECT_NEAR(slot->curveX[0][0], x, 1e-6);
    EXPECT_NEAR(slot->curveY[0][0], y, 1e-6);
    EXPECT_EQ(slot->curveAge[0], 250);
}

TEST(AttackPattern3, PairsPerCycleCurlClockwise) {
    const int pairs[3] = {40, 80, 120};
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(3, d);
        ExpectFirstCycle(*slot, 600, pairs[d], 2);
        EXPECT_EQ(slot->bulletSprite[1], 9);
        EXPECT_EQ(slot->bulletRadius[1], 15);
        EXPECT_EQ(slot->bulletSprite[121], 0);
        EXPECT_EQ(slot->bulletRadius[121], 5);
        // The firing speed is replaced at once by the curl's speeds.
        const double a = slot->bulletAngle[1], b = slot->bulletAngle[121];
        EXPECT_NEAR(slot->bulletVx[1], std::cos(a) * (1.2 + 0.1 * d), 1e-12);
        EXPECT_NEAR(slot->bulletVy[1], std::sin(a) * (1.5 + 0.1 * d), 1e-12);
        EXPECT_NEAR(Speed(*slot, 121), 1.1 + 0.3 * d, 1e-12);
        AttackFrame(*slot, 601);
        EXPECT_NEAR(slot->bulletAngle[1] - a, 5 * 0.0029088814814814817, 1e-12);
        EXPECT_NEAR(slot->bulletAngle[121] - b, 5 * 0.0029088814814814817, 1e-12);
    }
}

TEST(AttackPattern4, SlowBulletsPulledTowardWhereThePlayerIsNow) {
    const int bullets[3] = {80, 100, 200};
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(4, d);
        ExpectFirstCycle(*slot, 460, bullets[d], 1);
        EXPECT_EQ(slot->bulletSprite[4], 48 + 4 % 3);
        EXPECT_NEAR(Speed(*slot, 0), 0.5, 1e-12);
        slot->targetX = BOSS_X - 100;
        slot->targetY = BOSS_Y;                                        // the player now left of the boss
        const double angle = slot->bulletAngle[7];
        AttackFrame(*slot, 461);
        EXPECT_NEAR(slot->bulletAx[199], -(0.002 + 0.0005 * d), 1e-15);
        EXPECT_NEAR(slot->bulletAy[199], 0, 1e-15);
        EXPECT_NEAR(slot->bulletAngle[7] - angle, 5 * 0.01745328888888889, 1e-12);
    }
}

TEST(AttackPattern5, RainFromThreePointsOnTheTopEdge) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(5, d);
        EXPECT_EQ(AttackFrames(*slot, 0, 132), (std::vector<int>{60}));
        EXPECT_EQ(CountOn(slot->bulletLive), 3);                     // volley 1 at c = 132
        const double xs[3] = {15, 455, 235}, speeds[3] = {0.3, 0.3, 0.5};
        const double lowest[3] = {0, PI / 2, 0}, highest[3] = {PI / 2, PI, PI};
        for (int b = 0; b < 3; b++) {
            const int k = 3 + b;
            EXPECT_EQ(slot->bulletX[k], xs[b]);
            EXPECT_EQ(slot->bulletY[k], 15);
            EXPECT_EQ(slot->bulletSprite[k], 20);
            EXPECT_EQ(slot->bulletRadius[k], 5);
            // Fired in the last sub-step, then one sub-step of gravity.
            EXPECT_NEAR(slot->bulletAngle[k], std::atan2(slot->bulletVy[k], slot->bulletVx[k]), 1e-15);
            EXPECT_NEAR(Speed(*slot, k), speeds[b], 0.002);
            EXPECT_GE(slot->bulletAngle[k], lowest[b] - 1e-9);
            EXPECT_LE(slot->bulletAngle[k], highest[b] + 0.01);
        }
        const double vy = slot->bulletVy[3];
        AttackFrame(*slot, 133);
        EXPECT_NEAR(slot->bulletVy[3] - vy, 5 * 0.0005 * (d + 1), 1e-15);
        AttackFrames(*slot, 134, 720);
        EXPECT_EQ(CountOn(slot->bulletLive), 150);
    }
}

TEST(AttackPattern6, SlantingRainFromTheTopAndRightEdges) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(6, d);
        EXPECT_EQ(AttackFrames(*slot, 0, 2220), (std::vector<int>{60}));
        EXPECT_EQ(CountOn(slot->bulletLive), 300);
        int top = 0, right = 0;
        for (int k = 0; k < 300; k++) {
            const bool onTop = slot->bulletY[k] == -5 && slot->bulletX[k] >= 15 && slot->bulletX[k] <= 454;
            const bool onRight = slot->bulletX[k] == 455 && slot->bulletY[k] >= 15 && slot->bulletY[k] <= 585;
            ASSERT_TRUE(onTop || onRight) << k;
            top += onTop;
            right += onRight;
            ASSERT_GE(slot->bulletAngle[k], 2.0943946666666666 - 1e-12);
            ASSERT_LE(slot->bulletAngle[k], 2.0943946666666666 + 30 * PI / 180 + 1e-12);
            ASSERT_NEAR(Speed(*slot, k), 1.2 + 0.1 * d, 1e-12);
            ASSERT_EQ(slot->bulletSprite[k], 13);
            ASSERT_EQ(slot->bulletRadius[k], 15);
        }
        EXPECT_GT(top, 50);
        EXPECT_GT(right, 50);
    }
    // Bullet k leaves at c = 120 + 7k.
    auto slot = NewAttacker(6, 0);
    AttackFrames(*slot, 121, 127);
    EXPECT_EQ(CountOn(slot->bulletLive), 1);
    EXPECT_EQ(slot->bulletLive[1], 1);
}

TEST(AttackPattern7, TenHomingCurvesThatNeverGoOut) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(7, d);
        const int gap = 170 - 40 * d;
        std::vector<int> charges;
        for (int i = 0; i < 10; i++) charges.push_back(65 + gap * i);
        EXPECT_EQ(AttackFrames(*slot, 0, 120 + 9 * gap), charges);
        EXPECT_EQ(CountOn(slot->curveLive), 10);
        for (int i = 0; i < 10; i++) {
            EXPECT_EQ(slot->curveSprite[i], 5);
            EXPECT_EQ(slot->curveWidth[i], 20);
            EXPECT_EQ(slot->curveLength[i], 150);
            EXPECT_NEAR(std::hypot(slot->curveVx[i], slot->curveVy[i]), 1.2 + 0.1 * d + 0.01 * i, 1e-12);
        }
        // A curve that left the field is live again at the next attack step.
        slot->curveLive[3] = 0;
        AttackFrame(*slot, 121 + 9 * gap);
        EXPECT_EQ(slot->curveLive[3], 1);
    }
}

TEST(AttackPattern7, TheHeadTurnsTowardThePlayerFastOrSlow) {
    const double fast = 0.0029088814814814817, slow = 0.0014544407407407409;
    // Head angle, direction to the player, expected turn (curve 0, so no extra turn per index).
    struct Case {
        double head, toPlayer, turn;
    } cases[] = {
        {0.5, 0.0, -fast},      // player 0.5 to the left of the heading: turn left fast
        {2.5, 0.0, -slow},      // more than 135 degrees off: slow
        {-0.5, 0.0, +fast},     // player to the right: turn right fast
        {-2.5, 0.0, +slow},
        {0.0, 0.0, +fast},      // dead ahead still turns
        {3.0, -3.0, +fast},     // wrapped: e = 6.0 lies beyond every band
        {-3.0, 3.0, -fast},     // e = -6.0
        {7.0, 0.5, -fast},      // the head angle is brought into -pi..pi first (7 - 2pi = 0.717)
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.head);
        auto slot = NewAttacker(7, 0);
        AttackFrame(*slot, 120);
        for (int j = 0; j < CURVE_POINTS; j++) slot->curveAngle[0][j] = k.head;
        slot->targetX = slot->curveX[0][0] + 100 * std::cos(k.toPlayer);
        slot->targetY = slot->curveY[0][0] + 100 * std::sin(k.toPlayer);
        slot->clock = 121;
        AttackPattern7(*slot);
        const double h = k.head > PI ? k.head - 6.283184 : k.head;
        EXPECT_NEAR(slot->curveAngle[0][0], h + k.turn, 1e-12);
        EXPECT_NEAR(slot->curveVx[0], std::cos(h + k.turn) * 1.2, 1e-12);
    }
    // Curve i turns faster by i x pi / 10800.
    auto slot = NewAttacker(7, 0);
    slot->clock = 120 + 170 * 9;
    AttackPattern7(*slot);
    slot->clock += 1;
    for (int j = 0; j < CURVE_POINTS; j++) slot->curveAngle[9][j] = 0.5;
    slot->targetX = slot->curveX[9][0] + 100;
    slot->targetY = slot->curveY[9][0];
    AttackPattern7(*slot);
    EXPECT_NEAR(slot->curveAngle[9][0], 0.5 - fast - 9 * PI / 10800, 1e-12);
}

TEST(AttackPattern8, BombsLeaveEveryFiftyFramesSixteenPerCycle) {
    auto slot = NewAttacker(8, 1);
    std::vector<int> charges = AttackFrames(*slot, 0, 120);
    EXPECT_EQ(charges, (std::vector<int>{65}));
    EXPECT_EQ(slot->bulletLive[0], 1);
    EXPECT_EQ(slot->bulletSprite[0], 12);
    EXPECT_EQ(slot->bulletRadius[0], 10);
    EXPECT_LE(slot->bulletAngle[0], 0.0);
    EXPECT_GE(slot->bulletAngle[0], -PI);
    // Fired in the last sub-step of the frame, then pulled down once.
    EXPECT_NEAR(slot->bulletVy[0], std::sin(slot->bulletAngle[0]) + 0.022, 1e-12);
    int fired = 0;
    for (int c = 121; c <= 919; c++) {
        AttackFrame(*slot, c);
        if ((c - 120) % 50 == 0) {
            const int k = (c - 120) / 50;
            EXPECT_EQ(slot->bulletLive[k], 1) << c;
            fired++;
        }
    }
    EXPECT_EQ(fired, 15);
    EXPECT_EQ(CountOn(slot->bulletLive, 0, 19), 16);   // bombs 16 to 19 never leave
}

TEST(AttackPattern8, ALandingBombRaisesAPillarACurveAndASpray) {
    const int spray[3] = {0, 7, 9};
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = NewAttacker(8, d);
        const int k = 4;
        FireBulletAt(*slot, k, 100, 586, 1.570796, 1, 12, 10);
        slot->clock = 500;
        AttackPattern8(*slot);
        EXPECT_EQ(slot->bulletLive[k], 0);
        EXPECT_EQ(slot->bulletY[k], 0);
        EXPECT_EQ(slot->laserState[k], LASER_BEAM);
        EXPECT_EQ(slot->laserX[k], 100);
        EXPECT_EQ(slot->laserY[k], 585);
        EXPECT_EQ(slot->laserAngle[k], -1.570796);
        EXPECT_EQ(slot->laserWidth[k], 30);
        EXPECT_EQ(slot->laserSprite[k], 4);
        EXPECT_EQ(slot->laserLength[k], 3);     // grown once in the landing sub-step
        EXPECT_EQ(slot->curveLive[k], 1);
        EXPECT_EQ(slot->curveX[k][49], 100);
        EXPECT_EQ(slot->curveY[k][0], 585);
        EXPECT_EQ(slot->curveWidth[k], 30);
        EXPECT_EQ(slot->curveLength[k], 200);
        EXPECT_EQ(slot->curveSprite[k], 5);
        EXPECT_EQ(slot->curveVx[k], d + 3);     // age 0: cos 0
        EXPECT_EQ(slot->curveVy[k], -3);
        const int first = 20 + k * (2 * d + 5);
        EXPECT_EQ(CountOn(slot->bulletLive), spray[d]);
        EXPECT_EQ(CountOn(slot->bulletLive, first, first + spray[d] - 1), spray[d]);
        for (int n = 0; n < spray[d]; n++) {
            EXPECT_EQ(slot->bulletSprite[first + n], 21);
            EXPECT_NEAR(Speed(*slot, first + n), 0.5 + 0.1 * d, 1e-12);
            EXPECT_LE(slot->bulletAngle[first + n], 0.0);
        }
        // The pillar reaches 600 after 200 sub-steps, then thins out over 24 and goes.
        for (int s = 1; s < 200; s++) AttackPattern8(*slot);
        EXPECT_EQ(slot->laserLength[k], 600);
        EXPECT_EQ(slot->laserWidth[k], 30);
        for (int s = 0; s < 23; s++) AttackPattern8(*slot);
        EXPECT_EQ(slot->laserState[k], LASER_BEAM);
        AttackPattern8(*slot);
        EXPECT_EQ(slot->laserState[k], LASER_OFF);
    }
}

TEST(AttackPattern8, ATossedBombFallsBackAndLands) {
    auto slot = NewAttacker(8, 0);
    slot->y = 500;
    AttackAndMove(*slot, 120, 5);
    slot->bulletVx[0] = 0;
    slot->bulletVy[0] = -1 + 0.022;     // tossed straight up
    double highest = slot->bulletY[0];
    int c = 121;
    while (slot->laserState[0] == LASER_OFF && c < 200) {
        AttackAndMove(*slot, c++, 5);
        if (slot->bulletLive[0] == 1) highest = std::min(highest, slot->bulletY[0]);
    }
    EXPECT_EQ(slot->laserState[0], LASER_BEAM);
    EXPECT_LT(highest, 500 - 20);       // it rose first
    EXPECT_EQ(slot->laserY[0], 585);
    EXPECT_EQ(slot->curveX[0][49], slot->laserX[0]);
    // The wavering curve rises 3 pixels per sub-step.
    const double y = slot->curveY[0][0];
    AttackAndMove(*slot, c, 5);
    EXPECT_NEAR(slot->curveY[0][0], y - 15, 1e-9);
}

// Set-up steps are done in each of the frame's five sub-steps and the last one remains, random
// values drawn again each time and from the boss's position in that sub-step; increments apply
// once per sub-step.
TEST(AttackTiming, TheLastSubStepsSetUpRemains) {
    auto slot = NewAttacker(3, 1);
    SeedRandom(11);
    slot->clock = 606;                  // pair 1 leaves (6 frames into the cycle)
    for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) {
        slot->x = 100 + session.play.SubStep;
        RunAttackPattern(*slot);
    }
    session.play.SubStep = 0;
    SeedRandom(11);
    int draws[10];
    for (int& draw : draws) draw = RandInt(360);
    EXPECT_NEAR(slot->bulletAngle[1], Deg(draws[8]) + 0.0029088814814814817, 1e-12);
    EXPECT_NEAR(slot->bulletAngle[121], Deg(draws[9]) + 0.0029088814814814817, 1e-12);
    EXPECT_EQ(slot->bulletX[1], 104);
    // Entry 2 was not fired: it turned five times.
    EXPECT_NEAR(slot->bulletAngle[2], 5 * 0.0029088814814814817, 1e-12);
}

// Per pattern, clock values at which it fires or asks for the charge on "DIFFICULT".
struct KeyClocks {
    int pattern;
    std::vector<int> clocks;
};

const KeyClocks KEY_CLOCKS[] = {
    {1, {65, 145, 150, 185, 265, 270}}, {2, {50, 100, 108, 250}}, {3, {65, 612, 600}},
    {4, {65, 460, 462}},                {5, {60, 132, 720}},       {6, {60, 127, 2220}},
    {7, {65, 120, 155, 210}},           {8, {65, 120, 170, 870}},
};

TEST(AttackState, AWaitingBossFiresNothing) {
    for (const KeyClocks& key : KEY_CLOCKS) {
        SCOPED_TRACE(key.pattern);
        auto slot = NewAttacker(key.pattern, 2);
        const int hp[BOSS_PHASES] = {1000};
        const int move[BOSS_PHASES] = {1};
        const int attack[BOSS_PHASES] = {key.pattern};
        const int zero[BOSS_PHASES] = {};
        SetUpBoss(*slot, 5000, 235, -5, 1.570796, 60, hp, 0, 0, move, attack, zero, 0, zero);
        session.play.StageTimer = 100;
        for (int f = 0; f < 300; f++) {
            for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) UpdateBossSlot(*slot);
            ASSERT_EQ(slot->effectKind, 0);
        }
        session.play.SubStep = 0;
        EXPECT_EQ(slot->state, 0);
        EXPECT_EQ(CountOn(slot->bulletLive), 0);
        EXPECT_EQ(CountOn(slot->laserState), 0);
        EXPECT_EQ(CountOn(slot->curveLive), 0);
    }
}

TEST(AttackState, ADefeatedBossFiresNothingAndAsksForNoCharge) {
    for (const KeyClocks& key : KEY_CLOCKS) {
        for (int c : key.clocks) {
            SCOPED_TRACE(key.pattern * 10000 + c);
            auto slot = NewAttacker(key.pattern, 2, 0);
            slot->state = 0;
            // A bomb of pattern 8 cleared by the defeat after it fell below the floor line.
            slot->bulletY[3] = 600;
            for (int f = 0; f < 3; f++) ASSERT_FALSE(AttackFrame(*slot, c));
            EXPECT_EQ(CountOn(slot->bulletLive), 0);
            EXPECT_EQ(CountOn(slot->laserState), 0);
            EXPECT_EQ(CountOn(slot->curveLive), 0);
        }
    }
    // The charge at c = 65 of pattern 3 is asked for whatever the hit points while the boss fights on.
    auto slot = NewAttacker(3, 0, 0);
    slot->clock = 65;
    AttackPattern3(*slot);
    EXPECT_EQ(slot->attackContext.chargeRequest, 1);
}

TEST(AttackState, TheChargeRequestStartsTheChargeEffectInTheSameSubStep) {
    auto slot = NewAttacker(4, 0);
    slot->clock = 65;
    slot->phaseMove[0] = 0;
    session.play.StageTimer = 1000;
    session.play.SubStep = 2;
    UpdateBossSlot(*slot);
    session.play.SubStep = 0;
    EXPECT_EQ(slot->attackContext.chargeRequest, 0);
    EXPECT_EQ(slot->effectKind, 2);
    EXPECT_EQ(slot->effectTimer, 0);
    EXPECT_EQ(slot->effectX, slot->x);
    // While a dialogue runs no pattern runs, so no charge.
    auto frozen = NewAttacker(4, 0);
    frozen->clock = 65;
    session.play.freezeFlag = 1;
    for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) UpdateBossSlot(*frozen);
    session.play.SubStep = 0;
    session.play.freezeFlag = 0;
    EXPECT_EQ(frozen->effectKind, 0);
}

}  // namespace
