// Boss attack patterns 9 to 16: what each fires at its key clock values on each level (entries,
// counts, angles, speeds, sprites, radii), the laser snakes' rebounds, pattern 16's parking and
// release, and the timing rule that a set-up step repeated in all five sub-steps leaves the last one.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bosses/attack_helpers.h"
#include "bosses/attack_patterns.h"
#include "enemy_fixtures.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"

namespace {

constexpr double EPS = 1e-9;

// A boss fighting its only phase with `pattern`, held still at (x, y) (no movement kind), the player
// at (235, 500).
std::unique_ptr<BossSlot> FightingBoss(int pattern, int difficulty, double x = 235, double y = 150) {
    ResetGlobals(difficulty);
    SeedRandom(7);
    auto slot = NewBossSlot();
    const int hp[BOSS_PHASES] = {5000};
    const int move[BOSS_PHASES] = {0};
    const int attack[BOSS_PHASES] = {pattern};
    const int drop[BOSS_PHASES] = {0};
    const int bonus[BOSS_PHASES] = {10000};
    SetUpBoss(*slot, 0, x, y, 1.570796, 60, hp, 4, 0, move, attack, drop, 0, bonus);
    slot->state = 1;
    slot->multiplier = 2;
    slot->targetX = 235;
    slot->targetY = 500;
    return slot;
}

// Runs the displayed frames with clock values from the slot's clock up to `last` inclusive.
void RunThrough(BossSlot& slot, int last) {
    while (slot.clock <= last) RunBossFrames(slot, 1);
}

// Runs the one frame with clock value c (the clock is set, not counted up to).
void RunFrameAt(BossSlot& slot, int c) {
    slot.clock = c;
    RunBossFrames(slot, 1);
}

double Speed(const BossSlot& slot, int k) { return std::hypot(slot.bulletVx[k], slot.bulletVy[k]); }

int LiveCount(const BossSlot& slot, int from, int to) {
    int n = 0;
    for (int k = from; k <= to; k++) n += slot.bulletLive[k] == 1;
    return n;
}

// The charge effect starts in the frames a pattern asks for it, and in no frame next to them.
struct ChargeCase {
    int pattern, difficulty, clock;
};

TEST(AttackPatterns9To16, ChargeRequestedAtTheListedClocks) {
    const ChargeCase cases[] = {{9, 0, 65},  {10, 0, 65},  {11, 1, 65},  {12, 2, 65},  {13, 0, 65},
                                {14, 0, 65}, {14, 1, 355}, {15, 0, 65},  {15, 2, 475}, {16, 0, 65},
                                {16, 0, 365}, {16, 2, 1865}};
    for (const ChargeCase& k : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << k.pattern << " clock " << k.clock);
        auto slot = FightingBoss(k.pattern, k.difficulty);
        RunFrameAt(*slot, k.clock - 1);
        EXPECT_EQ(slot->effectKind, 0);
        RunFrameAt(*slot, k.clock);
        EXPECT_EQ(slot->effectKind, 2);
    }
}

// One bullet per row of a firing table: the frame it leaves in, its entry, sprite, radius and speed.
struct FiredBullet {
    int pattern, difficulty, clock, entry, sprite, radius;
    double speed;
};

TEST(AttackPatterns9To16, BulletsFiredAtTheirClock) {
    const FiredBullet cases[] = {
        {9, 0, 120, 0, 5, 5, 0.1 + 0.002},      // top row, already pulled one sub-step
        {9, 0, 138, 9, 29, 5, 0.1 + 0.002},     // every tenth is sprite 29
        {9, 2, 420, 100, 5, 5, 0.1 - 0.003},    // bottom row starts down, pulled up
        {9, 1, 618, 199, 29, 5, 0.1 - 0.0025},
        {10, 0, 120, 0, 20, 5, -1},
        {10, 2, 318, 99, 20, 5, -1},
        {11, 0, 120, 0, 48, 5, 1.1},
        {11, 2, 126, 2, 50, 5, 1.3},
        {11, 1, 717, 199, 49, 5, 1.2},
        {12, 0, 126, 1, 61, 15, 0.6},
        {12, 2, 1314, 199, 61, 15, 0.9},
        {14, 0, 120, 0, 67, 60, 1},
        {14, 2, 120, 300, 67, 60, 1},
    };
    for (const FiredBullet& k : cases) {
        SCOPED_TRACE(testing::Message() << "pattern " << k.pattern << " D " << k.difficulty << " clock " << k.clock);
        auto slot = FightingBoss(k.pattern, k.difficulty);
        RunFrameAt(*slot, k.clock - 1);
        EXPECT_EQ(slot->bulletLive[k.entry], 0);
        RunFrameAt(*slot, k.clock);
        // Pattern 10's ring reaches past the sides of the field, where a bullet is removed at once.
        const int inside = InsideField(slot->bulletX[k.entry], slot->bulletY[k.entry]);
        EXPECT_EQ(slot->bulletLive[k.entry], inside);
        EXPECT_TRUE(inside || k.pattern == 10);
        EXPECT_EQ(slot->bulletSprite[k.entry], k.sprite);
        EXPECT_EQ(slot->bulletRadius[k.entry], k.radius);
        if (k.speed >= 0) {
            EXPECT_NEAR(Speed(*slot, k.entry), k.speed, 1e-6);
        }
        // Only the one entry of that frame is live.
        EXPECT_EQ(LiveCount(*slot, 0, BOSS_BULLETS - 1), k.pattern == 14 ? 4 : inside);
    }
}

// Over one whole cycle each pattern writes exactly its entries, and no others.
struct CycleCount {
    int pattern, lastClock, entries;
};

TEST(AttackPatterns9To16, OneCycleWritesEachEntryOfTheRowsOrSprays) {
    const CycleCount cases[] = {{9, 719, 200}, {10, 319, 100}, {11, 719, 200}, {12, 1319, 200}};
    for (const CycleCount& k : cases) {
        SCOPED_TRACE(k.pattern);
        auto slot = FightingBoss(k.pattern, 1, 235, 300);
        RunThrough(*slot, k.lastClock);
        int written = 0;
        for (int n = 0; n < BOSS_BULLETS; n++) written += slot->bulletRadius[n] != 0;
        EXPECT_EQ(written, k.entries);
        for (int n = 0; n < k.entries; n++) EXPECT_NE(slot->bulletRadius[n], 0) << n;
    }
}

TEST(AttackPatterns9To16, NothingNewFiresOnceThePhaseHpIsGone) {
    for (int pattern : {10, 11, 12, 14, 16}) {
        SCOPED_TRACE(pattern);
        auto slot = FightingBoss(pattern, 2);
        slot->phaseHp[0] = 0;
        RunFrameAt(*slot, 120);
        EXPECT_EQ(LiveCount(*slot, 0, BOSS_BULLETS - 1), 0);
    }
    // Pattern 9 has no hit-point test.
    auto slot = FightingBoss(9, 0);
    slot->phaseHp[0] = 0;
    RunFrameAt(*slot, 120);
    EXPECT_EQ(slot->bulletLive[0], 1);
}

TEST(AttackPatterns9To16, SetUpStepsRepeatInEverySubStepAndTheLastRemains) {
    // Fired in each of the frame's five sub-steps, the bullet ends one sub-step's travel from where the
    // last sub-step put it: the boss for 11 and 14, the top edge for 9.
    auto spray = FightingBoss(11, 0, 200, 150);
    RunFrameAt(*spray, 120);
    EXPECT_NEAR(std::hypot(spray->bulletX[0] - 200, spray->bulletY[0] - 150), 1.1, 1e-9);
    auto big = FightingBoss(14, 1, 200, 150);
    RunFrameAt(*big, 120);
    EXPECT_NEAR(std::hypot(big->bulletX[0] - 200, big->bulletY[0] - 150), 1.0, 1e-9);
    // Aimed at the player below: straight down.
    EXPECT_NEAR(big->bulletAngle[0], std::atan2(500 - 150, 235 - 200), EPS);
    EXPECT_NEAR(big->bulletAngle[100], std::atan2(500 - 150, 235 - 200) + PI * 0.5, EPS);
    auto wall = FightingBoss(9, 0);
    RunFrameAt(*wall, 120);
    EXPECT_NEAR(wall->bulletY[0], 5 + 0.1 + 0.002, 1e-9);
    // Increment steps apply once per sub-step: the next frame pulls five times.
    RunFrameAt(*wall, 121);
    EXPECT_NEAR(wall->bulletVy[0], 0.1 * std::sin(1.570796) + 6 * 0.002, 1e-9);
}

TEST(AttackPatterns9To16, Pattern9RowsCoverTheWidthAndTheBottomRowDipsThenClimbs) {
    auto slot = FightingBoss(9, 0);
    RunThrough(*slot, 498 + 120);
    for (int i = 0; i < 200; i++) {
        EXPECT_EQ(slot->bulletSprite[i], i % 10 == 9 ? 29 : 5);
        if (i >= 100 && slot->bulletLive[i] == 1) {
            EXPECT_GE(slot->bulletX[i], 15);
            EXPECT_LE(slot->bulletX[i], 455);
        }
    }
    // The last bottom bullet has dipped; 50 sub-steps later it turns and climbs.
    const double y0 = slot->bulletY[199];
    EXPECT_GT(y0, 595);
    EXPECT_NEAR(slot->bulletAngle[199], -1.570796, EPS);
    RunBossFrames(*slot, 40);
    EXPECT_LT(slot->bulletY[199], y0);
    EXPECT_LT(slot->bulletVy[199], 0);
}

TEST(AttackPatterns9To16, Pattern10LasersOrbitTheCentreAndTurnToBeamsAt120) {
    for (int d = 0; d <= 2; d++) {
        auto slot = FightingBoss(10, d, 235, 300);
        RunFrameAt(*slot, 80);
        for (int i = 0; i < 12; i++) {
            SCOPED_TRACE(i);
            const double turn = i % 2 == 0 ? PI / 540 : -PI / 540;
            // Placed in every sub-step of frame 80, then turned once.
            EXPECT_NEAR(slot->laserAngle[i], i * PI / 6 + turn, EPS);
            EXPECT_NEAR(slot->laserX[i], 235 + 250 * std::cos(slot->laserAngle[i]), EPS);
            EXPECT_NEAR(slot->laserY[i], 300 + 250 * std::sin(slot->laserAngle[i]), EPS);
            EXPECT_EQ(slot->laserState[i], LASER_WARNING);
            EXPECT_EQ(slot->laserSprite[i], i % 2 == 0 ? 4 : 5);
            EXPECT_EQ(slot->laserWidth[i], 30);
            EXPECT_EQ(slot->laserLength[i], 200);
        }
        // One turn in frame 80, five in each frame after it.
        RunThrough(*slot, 119);
        EXPECT_NEAR(slot->laserAngle[0], PI / 540 * 196, 1e-9);
        EXPECT_NEAR(slot->laserAngle[1], PI / 6 - PI / 540 * 196, 1e-9);
        EXPECT_EQ(slot->laserState[0], LASER_WARNING);
        RunThrough(*slot, 120);
        for (int i = 0; i < 12; i++) EXPECT_EQ(slot->laserState[i], LASER_BEAM);
        EXPECT_EQ(slot->laserState[12], LASER_OFF);
    }
}

TEST(AttackPatterns9To16, Pattern10LastPhaseWonAtALaserClockBringsNoLasersBack) {
    for (int c : {80, 120}) {
        SCOPED_TRACE(c);
        auto slot = FightingBoss(10, 0, 235, 300);
        RunThrough(*slot, c - 1);
        // Won in this frame: the clock stops at c and the defeat has cleared the lasers.
        slot->phaseHp[0] = 0;
        slot->state = 0;
        for (int& state : slot->laserState) state = LASER_OFF;
        RunFrameAt(*slot, c);
        RunFrameAt(*slot, c);
        for (int i = 0; i < 12; i++) EXPECT_EQ(slot->laserState[i], LASER_OFF) << i;
    }
}

TEST(AttackPatterns9To16, Pattern10BulletsStartOnARingMovingSidewaysAndFallIn) {
    auto slot = FightingBoss(10, 1, 235, 300);
    RunFrameAt(*slot, 120);
    const double r = std::hypot(slot->bulletX[0] - 235, slot->bulletY[0] - 300);
    EXPECT_GE(r, 249);
    EXPECT_LE(r, 331);
    // Moving roughly sideways: the velocity is at right angles to the line to the centre, give or take the pull.
    const double radial = (slot->bulletVx[0] * (slot->bulletX[0] - 235) + slot->bulletVy[0] * (slot->bulletY[0] - 300)) / r;
    EXPECT_LT(std::fabs(radial), 0.02);
    // The pull: a bullet 40 pixels out gains (30000 / 1600) * 0.004 toward the centre; one 31 out is swallowed.
    FireBulletAt(*slot, 150, 275, 300, 0, 0, 20, 5);
    FireBulletAt(*slot, 151, 235, 331, 0, 0, 20, 5);
    slot->clock = 121;
    session.play.SubStep = 0;
    UpdateBossSlot(*slot);
    EXPECT_NEAR(slot->bulletVx[150], -0.075, 1e-9);
    EXPECT_NEAR(slot->bulletAngle[150], std::atan2(slot->bulletVy[150], -0.075), EPS);
    EXPECT_EQ(slot->bulletLive[151], 0);
}

TEST(AttackPatterns9To16, Patterns11And12SpinEveryEntryAndRepeatTheirCycle) {
    auto slot = FightingBoss(11, 0);
    slot->bulletAngle[150] = 1;
    RunFrameAt(*slot, 100);
    EXPECT_NEAR(slot->bulletAngle[150], 1 + 5 * 0.01745328888888889, EPS);
    RunFrameAt(*slot, 720);
    EXPECT_EQ(slot->bulletLive[0], 1);
    auto slow = FightingBoss(12, 0);
    RunFrameAt(*slow, 1320);
    EXPECT_EQ(slow->bulletLive[0], 1);
    EXPECT_EQ(slow->bulletRadius[0], 15);
}

TEST(AttackPatterns9To16, Pattern13CurvesLeaveInPairsCircleAndLive200SubSteps) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = FightingBoss(13, d, 235, 250);
        RunFrameAt(*slot, 120);
        for (int i = 0; i < 10; i++) EXPECT_EQ(slot->curveLive[i], i < 2 ? 1 : 0);
        for (int i = 0; i < 2; i++) {
            EXPECT_EQ(slot->curveSprite[i], 3);
            EXPECT_EQ(slot->curveWidth[i], 10);
            EXPECT_EQ(slot->curveLength[i], 80);
            // Fired 150 from the boss in the last sub-step, then moved 2 along its heading.
            const double fromBoss = std::hypot(slot->curveX[i][1] - 235, slot->curveY[i][1] - 250);
            EXPECT_NEAR(fromBoss, 150, 1e-9);
            EXPECT_NEAR(std::hypot(slot->curveVx[i], slot->curveVy[i]), 2, 1e-9);
        }
        // Fans at the heads: D + 2 bullets a side, 15 degrees apart, the sides half a turn apart.
        for (int i = 0; i < 2; i++) {
            for (int k = 0; k < 8; k++) EXPECT_EQ(slot->bulletLive[40 * i + k], k < 2 * (d + 2) ? 1 : 0);
            EXPECT_EQ(slot->bulletSprite[40 * i], 43);
            EXPECT_EQ(slot->bulletRadius[40 * i], 10);
            EXPECT_NEAR(Speed(*slot, 40 * i), 0.8, 1e-9);
            EXPECT_NEAR(slot->bulletAngle[40 * i + 2] - slot->bulletAngle[40 * i], PI / 12, EPS);
            EXPECT_NEAR(slot->bulletAngle[40 * i] - slot->bulletAngle[40 * i + 1], PI, EPS);
        }
        // Even curves turn clockwise, odd ones counter-clockwise, by 1/720 of a half-turn per sub-step.
        const double h0 = std::atan2(slot->curveVy[0], slot->curveVx[0]);
        const double h1 = std::atan2(slot->curveVy[1], slot->curveVx[1]);
        RunFrameAt(*slot, 121);
        EXPECT_NEAR(std::remainder(std::atan2(slot->curveVy[0], slot->curveVx[0]) - h0, 2 * PI), 5 * PI / 720, 1e-9);
        EXPECT_NEAR(std::remainder(std::atan2(slot->curveVy[1], slot->curveVx[1]) - h1, 2 * PI), -5 * PI / 720, 1e-9);
        // The second fan leaves 4 frames later into the next eight entries.
        RunThrough(*slot, 124);
        EXPECT_EQ(slot->bulletLive[8], 1);
        EXPECT_EQ(slot->bulletLive[8 + 2 * (d + 2)], 0);
        // The second pair leaves 40 frames after the first; the first dies at its 200th sub-step.
        RunThrough(*slot, 159);
        EXPECT_EQ(slot->curveLive[0], 1);
        RunThrough(*slot, 160);
        EXPECT_EQ(slot->curveLive[0], 0);
        EXPECT_EQ(slot->curveVx[0], 0);
        EXPECT_EQ(slot->curveLive[2], 1);
        EXPECT_EQ(slot->curveLive[3], 1);
    }
}

TEST(AttackPatterns9To16, Pattern13CurveGoneOffTheFieldKeepsCirclingAndShedsFromItsHead) {
    // The boss near the top: some curves start above the field and die at once, yet their heads
    // circle on and the fans due still leave from them.
    auto slot = FightingBoss(13, 0, 235, 250);
    RunFrameAt(*slot, 120);
    slot->curveLive[0] = 0;  // as if it had left the field
    const double x = slot->curveX[0][0], y = slot->curveY[0][0];
    const double h = std::atan2(slot->curveVy[0], slot->curveVx[0]);
    RunFrameAt(*slot, 121);
    EXPECT_NEAR(std::hypot(slot->curveX[0][0] - x, slot->curveY[0][0] - y), 10, 0.01);
    EXPECT_NEAR(std::remainder(std::atan2(slot->curveVy[0], slot->curveVx[0]) - h, 2 * PI), 5 * PI / 720, 1e-9);
    RunThrough(*slot, 124);
    // The fan of frame 124 left from the head as it stood in the last sub-step, before that step's move.
    const double hx = slot->curveX[0][0] - slot->curveVx[0];
    const double hy = slot->curveY[0][0] - slot->curveVy[0];
    EXPECT_NEAR(slot->bulletX[8], hx + 0.8 * std::cos(slot->bulletAngle[8]), 1e-9);
    EXPECT_NEAR(slot->bulletY[8], hy + 0.8 * std::sin(slot->bulletAngle[8]), 1e-9);
}

TEST(AttackPatterns9To16, Pattern14BurstsIntoFragmentsThenRings) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = FightingBoss(14, d, 235, 300);
        RunThrough(*slot, 120);
        EXPECT_EQ(LiveCount(*slot, 0, BOSS_BULLETS - 1), 4);
        slot->bulletLive[100] = 0;  // the second big bullet hit the player
        RunThrough(*slot, 145);
        for (int i = 0; i < 4; i++)
            for (int j = 0; j < 5; j++) {
                const int e = 100 * i + 10 * j;
                EXPECT_EQ(slot->bulletLive[e], i == 1 ? 0 : 1);
                if (i == 1) continue;
                EXPECT_EQ(slot->bulletSprite[e], 11);
                EXPECT_EQ(slot->bulletRadius[e], 15);
                EXPECT_NEAR(Speed(*slot, e), 0.8, 1e-9);
                EXPECT_NEAR(slot->bulletAngle[e], j * PI / 2.5, EPS);
            }
        // The burst point is kept in the pattern memory: where big bullet 3's fragments left from.
        const double* burst = slot->attackContext.patternMemory;
        EXPECT_NEAR(burst[0], slot->bulletX[340] - slot->bulletVx[340], 1e-9);
        EXPECT_NEAR(burst[1], slot->bulletY[340] - slot->bulletVy[340], 1e-9);
        slot->bulletLive[210] = 0;  // a fragment that hit the player does not split
        RunThrough(*slot, 170);
        const int splinters = d + 5;
        for (int k = 0; k < 10; k++) {
            EXPECT_EQ(slot->bulletLive[200 + k], k < splinters ? 1 : 0);
            EXPECT_EQ(slot->bulletLive[210 + k], 0);
        }
        EXPECT_EQ(slot->bulletSprite[204], 3);
        EXPECT_EQ(slot->bulletRadius[204], 5);
        EXPECT_NEAR(Speed(*slot, 204), 0.4, 1e-9);
        EXPECT_NEAR(slot->bulletAngle[201], PI / (0.5 * d + 2.5), EPS);
        EXPECT_EQ(LiveCount(*slot, 0, BOSS_BULLETS - 1), 3 * 5 * splinters - splinters);
    }
}

TEST(AttackPatterns9To16, Pattern14DoesNothingOnceDefeated) {
    auto slot = FightingBoss(14, 0);
    RunThrough(*slot, 120);
    slot->phaseHp[0] = 0;
    RunThrough(*slot, 145);
    EXPECT_EQ(slot->bulletSprite[0], 67);
    EXPECT_EQ(slot->bulletLive[10], 0);
}

TEST(AttackPatterns9To16, Pattern15LaunchesSnakesThatGrowAndTravelBackward) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = FightingBoss(15, d, 235, 300);
        RunFrameAt(*slot, 120);
        const double* speed = slot->attackContext.patternMemory;
        for (int g = 0; g < 7; g++) {
            const int l = 4 * g;
            if (g >= d + 4) {
                EXPECT_EQ(slot->laserState[l], LASER_OFF);
                continue;
            }
            const double a = g * PI / (0.5 * d + 2) - 1.570796;
            EXPECT_EQ(slot->laserState[l], LASER_BEAM);
            EXPECT_EQ(slot->laserSprite[l], 3);
            EXPECT_EQ(slot->laserWidth[l], 15);
            EXPECT_NEAR(slot->laserAngle[l], a, EPS);
            EXPECT_EQ(speed[l], 0.8);
            // Placed in every sub-step, then moved once against its angle.
            EXPECT_NEAR(slot->laserLength[l], 0.8, EPS);
            EXPECT_NEAR(slot->laserX[l], 235 - 0.8 * std::cos(a), EPS);
            EXPECT_NEAR(slot->laserY[l], 300 - 0.8 * std::sin(a), EPS);
            EXPECT_EQ(slot->laserState[l + 1], LASER_OFF);
        }
        RunThrough(*slot, 170);
        EXPECT_NEAR(slot->laserLength[0], 251 * 0.8, 1e-9);
    }
}

TEST(AttackPatterns9To16, Pattern15LeadingSegmentGrowsWhileBelow300ThenHoldsAt300) {
    auto slot = FightingBoss(15, 0, 235, 300);
    slot->clock = 130;
    PlaceLaser(*slot, 0, 200, 300, 0, 15, 299.5, 3, LASER_BEAM);
    slot->attackContext.patternMemory[0] = 0.8;
    session.play.SubStep = 0;
    UpdateBossSlot(*slot);
    EXPECT_NEAR(slot->laserLength[0], 300.3, 1e-9);
    UpdateBossSlot(*slot);
    EXPECT_EQ(slot->laserLength[0], 300);
    EXPECT_NEAR(slot->laserX[0], 200 - 1.6, 1e-9);
}

// A snake's leading segment placed just inside a wall, travelling into it.
struct ReboundCase {
    const char* name;
    double x, y, angle;     // origin and laser angle (the segment travels the other way)
    double newAngle;        // the new segment's angle, give or take 10 degrees
};

TEST(AttackPatterns9To16, Pattern15SegmentsReboundOffWallsAndCorners) {
    const ReboundCase cases[] = {
        {"left wall", 5.5, 300, 0, PI},
        {"right wall", 464.5, 300, PI, 0},
        {"top wall", 200, 5.5, 1.570796, -1.570796},
        {"bottom wall", 200, 594.5, -1.570796, 1.570796},
        {"corner", 5.5, 5.5, PI / 4, PI / 4 + PI},  // a corner sends it back the way it came
    };
    for (const ReboundCase& k : cases) {
        SCOPED_TRACE(k.name);
        auto slot = FightingBoss(15, 0, 235, 300);
        double* speed = slot->attackContext.patternMemory;
        slot->clock = 130;
        PlaceLaser(*slot, 0, k.x, k.y, k.angle, 15, 100, 3, LASER_BEAM);
        speed[0] = 0.8;
        const double x = k.x - 0.8 * std::cos(k.angle);
        const double y = k.y - 0.8 * std::sin(k.angle);
        // The new segment starts 3 pixels back inside from where the old one crossed.
        const double newX = x < 5 ? x + 3 : x > 465 ? x - 3 : x;
        const double newY = y < 5 ? y + 3 : y > 595 ? y - 3 : y;
        session.play.SubStep = 0;
        UpdateBossSlot(*slot);
        EXPECT_NEAR(slot->laserX[0], x, 1e-9);
        EXPECT_NEAR(slot->laserY[0], y, 1e-9);
        EXPECT_EQ(slot->laserState[1], LASER_BEAM);
        EXPECT_EQ(speed[0], -0.8);
        EXPECT_EQ(speed[1], 0.8);
        EXPECT_EQ(slot->laserLength[1], 0.8);  // the new segment led on in the same sub-step
        EXPECT_EQ(slot->laserSprite[1], 3);
        EXPECT_EQ(slot->laserWidth[1], 15);
        EXPECT_NEAR(std::fabs(std::remainder(slot->laserAngle[1] - k.newAngle, 2 * PI)), 0, Deg(10) + 1e-6);
        const double a1 = slot->laserAngle[1];
        EXPECT_NEAR(slot->laserX[1], newX - 0.8 * std::cos(a1), 1e-9);
        EXPECT_NEAR(slot->laserY[1], newY - 0.8 * std::sin(a1), 1e-9);
        EXPECT_EQ(slot->laserState[2], LASER_OFF);
        // The stopped segment shrinks away, since the one before it is off, and then switches off.
        int steps = 0;
        while (slot->laserState[0] == LASER_BEAM && steps < 200) {
            UpdateBossSlot(*slot);
            steps++;
        }
        // 100.8 long after its last lead: 126 steps of 0.8 (give or take rounding), then off.
        EXPECT_GE(steps, 127);
        EXPECT_LE(steps, 128);
        EXPECT_EQ(slot->laserX[0], x);
        session.play.SubStep = 0;
    }
}

TEST(AttackPatterns9To16, Pattern15TrailingSegmentWaitsWhileTheOneBeforeItShrinks) {
    auto slot = FightingBoss(15, 0, 235, 300);
    double* speed = slot->attackContext.patternMemory;
    slot->clock = 130;
    // Snake 0: segment 2 leads, 1 and 0 trail; 0 (whose predecessor 3 is off) shrinks, 1 waits.
    PlaceLaser(*slot, 0, 100, 100, 0, 15, 50, 3, LASER_BEAM);
    PlaceLaser(*slot, 1, 100, 150, 0, 15, 50, 3, LASER_BEAM);
    PlaceLaser(*slot, 2, 100, 200, 0, 15, 50, 3, LASER_BEAM);
    speed[0] = -0.8;
    speed[1] = -0.8;
    speed[2] = 0.8;
    session.play.SubStep = 0;
    UpdateBossSlot(*slot);
    EXPECT_NEAR(slot->laserLength[0], 49.2, 1e-9);
    EXPECT_EQ(slot->laserLength[1], 50);
    EXPECT_NEAR(slot->laserLength[2], 50.8, 1e-9);
    session.play.SubStep = 0;
}

TEST(AttackPatterns9To16, Pattern15BeamWarnsThenWidensTowardTheRememberedPoint) {
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = FightingBoss(15, d, 235, 300);
        slot->targetX = 335;
        slot->targetY = 400;
        RunFrameAt(*slot, 240);
        EXPECT_EQ(slot->laserState[25], LASER_WARNING);
        EXPECT_EQ(slot->laserLength[25], 800);
        EXPECT_EQ(slot->laserWidth[25], 0);
        EXPECT_EQ(slot->laserSprite[25], 0);
        EXPECT_NEAR(slot->laserAngle[25], PI / 4, 1e-6);
        EXPECT_EQ(slot->attackContext.patternMemory[24], 335);
        EXPECT_EQ(slot->attackContext.patternMemory[25], 400);
        // The player moves; the beam keeps pointing at where the player stood, from wherever the boss is.
        slot->targetX = 0;
        slot->x = 135;
        RunThrough(*slot, 329);
        EXPECT_EQ(slot->laserState[25], LASER_WARNING);
        EXPECT_NEAR(slot->laserAngle[25], std::atan2(100, 200), EPS);
        EXPECT_EQ(slot->laserX[25], 135);
        RunThrough(*slot, 330);
        EXPECT_EQ(slot->laserState[25], LASER_BEAM);
        RunThrough(*slot, 360);
        const double full = 31 * 5 * (1 + 0.2 * d);
        EXPECT_NEAR(slot->laserWidth[25], full, 1e-9);
        RunThrough(*slot, 479);
        EXPECT_NEAR(slot->laserWidth[25], full, 1e-9);
        RunThrough(*slot, 509);
        EXPECT_NEAR(slot->laserWidth[25], 5 * (1 + 0.2 * d), 1e-9);
        EXPECT_EQ(slot->laserState[25], LASER_BEAM);
        RunThrough(*slot, 510);
        EXPECT_EQ(slot->laserState[25], LASER_OFF);
        // The next warning line comes at c = 540.
        RunThrough(*slot, 540);
        EXPECT_EQ(slot->laserState[25], LASER_WARNING);
    }
}

// Shape points (x, y, z) of pattern 16 by point index.
struct ShapePoint {
    int point;
    double x, y, z;
};

TEST(AttackPatterns9To16, Pattern16BuildsTheDoublePyramidAndResetsTheProgramWideAngles) {
    const ShapePoint cases[] = {
        {0, 2, 1, 2},   {2, 1, 3, 1},   {4, 0, 5, 0},    {5, 2, 1, -2},  {10, -2, 1, -2}, {15, -2, 1, 2},
        {20, 2, 0, -2}, {24, 2, 0, 2},  {25, -2, 0, -2}, {30, -2, 0, 2}, {39, 2, 0, -2},  {40, 2, -1, 2},
        {44, 0, -5, 0}, {45, -2, -1, 2}, {51, -1.5, -2, -1.5}, {56, 1.5, -2, -1.5},
    };
    auto slot = FightingBoss(16, 0);
    session.bosses.shapeAngles[3][0] = 9;
    session.bosses.shapeAngles[11][2] = 9;
    RunFrameAt(*slot, 65);
    for (const ShapePoint& k : cases) {
        SCOPED_TRACE(k.point);
        const double* p = slot->attackContext.patternMemory + 3 * k.point;
        EXPECT_EQ(p[0], k.x);
        EXPECT_EQ(p[1], k.y);
        EXPECT_EQ(p[2], k.z);
    }
    for (const auto& angles : session.bosses.shapeAngles)
        for (double a : angles) EXPECT_EQ(a, 0);
}

TEST(AttackPatterns9To16, Pattern16GroupsGrowFromTheBossThenTumble) {
    const int sprites[7] = {0, 5, 3, 2, 4, 1, 6};
    for (int d = 0; d <= 2; d++) {
        SCOPED_TRACE(d);
        auto slot = FightingBoss(16, d, 235, 300);
        RunFrameAt(*slot, 65);
        RunFrameAt(*slot, 120);
        EXPECT_EQ(LiveCount(*slot, 0, BOSS_BULLETS - 1), 60);
        EXPECT_EQ(slot->bulletX[0], 235);
        EXPECT_EQ(slot->bulletSprite[59], 0);
        EXPECT_EQ(slot->bulletRadius[59], 5);
        EXPECT_EQ(slot->bulletVx[0], 0);
        // Spread flat: the point (2, 1, 2) at 0.25 per frame.
        RunFrameAt(*slot, 220);
        EXPECT_DOUBLE_EQ(slot->bulletX[0], 235 + 100 * 0.25 * 2);
        EXPECT_DOUBLE_EQ(slot->bulletY[0], 300 + 100 * 0.25 * 1);
        // The top point (0, 5, 0) reaches 375 above the boss, past the top edge, and is removed.
        RunFrameAt(*slot, 420);
        EXPECT_EQ(slot->bulletLive[4], 2);   // removed, then parked at c = 420
        EXPECT_EQ(slot->bulletLive[0], 1);
        // Group 1 leaves at c = 420; groups from D + 5 on never do.
        for (int j = 1; j <= 6; j++) {
            RunFrameAt(*slot, 120 + 300 * j);
            EXPECT_EQ(slot->bulletLive[60 * j], j <= d + 4 ? 1 : 0);
            if (j <= d + 4) {
                EXPECT_EQ(slot->bulletSprite[60 * j], sprites[j]);
            }
        }
    }
}

TEST(AttackPatterns9To16, Pattern16RotatesOncePerPointAndReleasesParkedBulletsAt150) {
    auto slot = FightingBoss(16, 0, 235, 300);
    RunFrameAt(*slot, 65);
    RunFrameAt(*slot, 120);
    slot->bulletLive[7] = 0;   // lost to a hit
    RunThrough(*slot, 420);
    EXPECT_EQ(slot->bulletLive[7], 2);
    // Parked bullets are placed by the pattern but not moved, and are harmless and drawn faintly.
    const double alphaBefore = session.bosses.shapeAngles[0][0];
    RunFrameAt(*slot, 421);
    EXPECT_NEAR(session.bosses.shapeAngles[0][0] - alphaBefore, 300 * 1.1635525925925927e-05, 1e-12);
    EXPECT_NEAR(session.bosses.shapeAngles[0][2], 300 * 7.757017283950618e-06, 1e-12);
    EXPECT_EQ(session.bosses.shapeAngles[0][1], 0);
    // Point 0 (2, 1, 2), placed in the last sub-step after the 240 point steps of the four before it (beta = 0).
    const double a = 240 * 1.1635525925925927e-05;
    const double g = 240 * 7.757017283950618e-06;
    EXPECT_NEAR(slot->bulletX[0], 235 + 75 * (std::cos(a) * std::cos(g) * 2 - std::sin(a) * std::cos(g) * 1 - std::sin(g) * 2),
                1e-6);
    EXPECT_NEAR(slot->bulletY[0], 300 + 75 * (std::cos(a) * 1 + std::sin(a) * 2), 1e-6);
    EXPECT_EQ(slot->bulletLive[7], 2);
    RunThrough(*slot, 569);
    EXPECT_EQ(slot->bulletLive[7], 2);
    RunThrough(*slot, 570);
    EXPECT_EQ(slot->bulletLive[7], 1);
    // Once the hit points are gone, nothing is parked or released any more, but the shape still turns.
    slot->bulletLive[8] = 0;
    slot->phaseHp[0] = 0;
    const double alpha = session.bosses.shapeAngles[0][0];
    RunFrameAt(*slot, 720);
    EXPECT_EQ(slot->bulletLive[8], 0);
    EXPECT_GT(session.bosses.shapeAngles[0][0], alpha);
}

TEST(AttackPatterns9To16, ParkedBulletsStayStillAndOffTheEdgeAndAreNotCancelledAsSparks) {
    auto world = NewWorld();
    BossSlot& slot = world->bosses[0];
    FireBulletAt(slot, 0, -50, 300, 0, 3, 0, 5);
    slot.bulletLive[0] = 2;
    MoveBulletsAndCurves(slot);
    EXPECT_EQ(slot.bulletLive[0], 2);
    EXPECT_EQ(slot.bulletX[0], -50);
    CancelBossBullets(*world, 0);
    for (int i = 0; i < 500; i++) EXPECT_EQ(world->hitEffects.live[i], 0);
}

}  // namespace
