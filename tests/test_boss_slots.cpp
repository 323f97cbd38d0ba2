// Boss slots: entry on the exact spawn time, the glide and the two movement kinds, the StageTimer
// hold, the bonus countdown and multiplier rules, dialogue freezes, effect sounds, and phase ends.
#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixtures.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "shell/asset_catalogue.h"
#include "play/game_session.h"
#include "test_support.h"

namespace {

// The tables are indexed by phase and phases count down, so entry 2 is the first to be fought and
// entry 0 the last.
const int HP[BOSS_PHASES] = {6000, 4000, 4000};
const int MOVE[BOSS_PHASES] = {1, 2, 1};
const int ATTACK[BOSS_PHASES] = {4, 2, 3};
const int DROP[BOSS_PHASES] = {271, 15, 15};
const int BONUS[BOSS_PHASES] = {20000, 20000, 20000};

// The stage 1 boss: three phases, entering at `spawnTime` from (235, -5) heading down.
void SetUpStageOneBoss(BossSlot& slot, int spawnTime, const int* move = MOVE) {
    // A heading of 1.570796 points down because y grows downwards. Tests that need a certain
    // movement pass their own table; the default starts with kind 1.
    SetUpBoss(slot, spawnTime, 235, -5, 1.570796, 60, HP, 1, 2, move, ATTACK, DROP, 0, BONUS);
}

// Set-up clears the live flags but leaves other bullet fields and the multiplier alone. A waiting
// slot has state 0, a cleared one -1.
TEST(BossSlots, SetUpStoresTheRowAndWaits) {
    ResetGlobals();
    auto slot = NewBossSlot();
    slot->multiplier = 1;
    slot->bulletRadius[3] = 7;
    slot->bulletLive[3] = 1;
    SetUpStageOneBoss(*slot, 100);
    EXPECT_EQ(slot->state, 0);
    EXPECT_EQ(slot->phase, 2);
    EXPECT_EQ(slot->maxHp, 4000);
    EXPECT_EQ(slot->multiplier, 1);     // set only on entry
    EXPECT_EQ(slot->bulletLive[3], 0);
    EXPECT_EQ(slot->bulletRadius[3], 7);
    ClearBossSlot(*slot);
    EXPECT_EQ(slot->state, -1);
    EXPECT_EQ(slot->spawnTime, -1);
    EXPECT_EQ(slot->phaseAttack[2], 0);
}

// Splits the entry frame into sub-steps by hand, because entering takes sub-step 0 and the glide
// and the timer hold start in the one after it.
TEST(BossSlots, EntersOnTheExactTimeGlidesInAndHoldsTheStageTimer) {
    ResetGlobals();
    auto slot = NewBossSlot();
    SetUpStageOneBoss(*slot, 100);
    session.play.StageTimer = 99;
    // Also moves the timer on to 100, the spawn time.
    RunBossFrames(*slot, 1);
    EXPECT_EQ(slot->state, 0);
    // Frame 100: enters in sub-step 0, glides in sub-steps 1 to 4 and holds the timer at 102.
    session.play.SubStep = 0;
    UpdateBossSlot(*slot);
    EXPECT_EQ(slot->state, 1);
    EXPECT_EQ(slot->multiplier, 2);
    EXPECT_EQ(session.play.StageTimer, 100);
    // UpdateBossSlot does not advance the sub-step or the timer, so the loop and the addition
    // below stand in for the frame step.
    for (session.play.SubStep = 1; session.play.SubStep <= 4; session.play.SubStep++) UpdateBossSlot(*slot);
    EXPECT_EQ(session.play.StageTimer, 102);
    session.play.StageTimer += 1;
    for (int f = 1; f < 60; f++) {
        RunBossFrames(*slot, 1);
        ASSERT_EQ(session.play.StageTimer, 103);     // held at 102 during the frame, +1 after it
    }
    EXPECT_EQ(slot->clock, 60);
    // The glide has had 4 sub-steps in the entry frame and 59 x 5 after it, 299 in all at 0.5
    // each, which puts y at 144.5.
    EXPECT_NEAR(slot->y, -5 + 299 * 0.5, 1e-5);
    // The glide is over: the boss rests.
    double y = slot->y;
    RunBossFrames(*slot, 10);
    EXPECT_NEAR(slot->y, y, 1e-9);
}

// Entry tests for equality with the spawn time, so a timer that starts one past it never brings
// the boss in.
TEST(BossSlots, ATimePassedNeverEnters) {
    ResetGlobals();
    auto slot = NewBossSlot();
    SetUpStageOneBoss(*slot, 100);
    session.play.StageTimer = 101;
    RunBossFrames(*slot, 20);
    EXPECT_EQ(slot->state, 0);
}

// The bonus loses 1 per sub-step. The entry frame counts 4, as sub-step 0 is spent on entering, so
// 19946 is left after ten more frames.
TEST(BossSlots, BonusFallsFivePerFrameAndStopsAtZero) {
    ResetGlobals();
    auto slot = NewBossSlot();
    SetUpStageOneBoss(*slot, 0);
    RunBossFrames(*slot, 11);       // 4 sub-steps in the entry frame, then 10 frames
    EXPECT_EQ(slot->phaseScore[2], 20000 - 4 - 50);
    // 3 is less than a frame's fall of 5, so without the stop at zero the bonus would end at -2.
    slot->phaseScore[2] = 3;
    RunBossFrames(*slot, 1);
    EXPECT_EQ(slot->phaseScore[2], 0);
}

struct MultiplierCase {
    const char* events;     // per frame: 's' sub-weapon, 'b' bomb, 'l' life lost, '-' nothing
    int multiplier;
};

// The multiplier starts at 2 and never rises within a phase: a sub-weapon brings it down to 1, a
// bomb or a lost life to 0. "bs" and "ls" show that a later sub-weapon does not lift 0 back to 1.
TEST(BossSlots, MultiplierRules) {
    const MultiplierCase cases[] = {{"--", 2}, {"s-", 1}, {"ss", 1}, {"b-", 0}, {"l-", 0}, {"bs", 0}, {"sb", 0}, {"ls", 0}};
    for (const MultiplierCase& c : cases) {
        ResetGlobals();
        auto slot = NewBossSlot();
        SetUpStageOneBoss(*slot, 0);
        // The entry frame sets the multiplier to 2, so it has to be over before the events begin.
        RunBossFrames(*slot, 1);
        for (const char* e = c.events; *e; e++) {
            // Steps the frame by hand, since the flags must change between sub-steps.
            for (session.play.SubStep = 0; session.play.SubStep <= 4; session.play.SubStep++) {
                // Event flags hold only in the sub-step in which the event happens.
                session.play.subWeaponDeployedFlag = *e == 's' && session.play.SubStep == 2;
                session.play.bombStartedFlag = *e == 'b' && session.play.SubStep == 2;
                session.play.lifeLostFlag = *e == 'l' && session.play.SubStep == 2;
                UpdateBossSlot(*slot);
            }
            session.play.StageTimer += 1;
        }
        EXPECT_EQ(slot->multiplier, c.multiplier) << c.events;
    }
}

// While frozen, the timer runs on and the bonus stands still, but the clock and the glide
// continue. On the first sub-step after the dialogue the clock jumps to 60 and the hold takes
// effect again.
TEST(BossSlots, DialogueFreezesBonusAndHoldButNotGlideAndRestartsTheClock) {
    ResetGlobals();
    auto slot = NewBossSlot();
    SetUpStageOneBoss(*slot, 0);
    RunBossFrames(*slot, 1);
    session.play.freezeFlag = 1;
    // Far from the held value of 2, so a hold still at work during the dialogue would show at
    // once.
    session.play.StageTimer = 500;
    int bonus = slot->phaseScore[2];
    double y = slot->y;
    RunBossFrames(*slot, 10);
    EXPECT_EQ(session.play.StageTimer, 510);
    EXPECT_EQ(slot->phaseScore[2], bonus);
    // 1 from the entry frame and 10 from the frozen ones.
    EXPECT_EQ(slot->clock, 11);
    EXPECT_NEAR(slot->y, y + 50 * 0.5, 1e-5);
    session.play.freezeFlag = 0;
    // A previous flag of 1 with a current one of 0 marks the sub-step in which the dialogue has
    // just ended.
    session.play.freezeFlagPrev = 1;
    session.play.SubStep = 0;
    UpdateBossSlot(*slot);
    EXPECT_EQ(slot->clock, 60);
    // The hold is the spawn time plus 2, here 0 + 2.
    EXPECT_EQ(session.play.StageTimer, 2);
}

// With y growing downwards, headings from 0 to a quarter turn point right and down, so a boss in
// the upper left quarter is sent back towards the middle. The other three cases turn this round.
TEST(BossSlots, WanderTurnsAwayFromTheBossesQuarter) {
    struct Case {
        double x, y, lo, hi;
    };
    const Case cases[] = {{100, 100, 0, HALF_PI}, {300, 100, HALF_PI, PI}, {300, 300, PI, 3 * HALF_PI},
                          {100, 300, 3 * HALF_PI, 2 * PI}};
    // A fixed seed makes the random headings repeat from run to run; 20 trials per quarter sample
    // the range.
    SeedRandom(3);
    for (const Case& c : cases) {
        for (int trial = 0; trial < 20; trial++) {
            ResetGlobals();
            auto slot = NewBossSlot();
            SetUpStageOneBoss(*slot, 0);
            RunBossFrames(*slot, 1);
            slot->x = c.x;
            slot->y = c.y;
            slot->clock = 300;          // (300 - 60) mod 240 = 0: a new heading
            RunBossFrames(*slot, 1);
            EXPECT_GE(slot->heading, c.lo - 1e-5);
            EXPECT_LE(slot->heading, c.hi + 1e-5);
            EXPECT_NEAR(slot->x, c.x, 1e-9);      // resting
            // It drifts 0.8 per sub-step in the last 39 frames of the cycle.
            slot->clock = 300 + 201;
            // One frame is five sub-steps on one heading, so the distance is 4. It is measured
            // from the case's position because the boss rested until now.
            RunBossFrames(*slot, 1);
            EXPECT_NEAR(std::hypot(slot->x - c.x, slot->y - c.y), 5 * 0.8, 1e-9);
        }
    }
}

// Compares doubles exactly, so the boss must be set onto the centre, not just come near it. The
// entry heading falls slightly short of a right angle and shifts x by a tiny amount on the way.
TEST(BossSlots, GoesToTheCentreExactly) {
    ResetGlobals();
    auto slot = NewBossSlot();
    const int toCentre[BOSS_PHASES] = {2, 2, 2};
    SetUpStageOneBoss(*slot, 0, toCentre);
    RunBossFrames(*slot, 200);
    EXPECT_EQ(slot->x, 235);
    EXPECT_EQ(slot->y, 300);
}

// Unlike a defeat, leaving the field sets the position to zero, starts no effect and pays nothing.
TEST(BossSlots, ABossLeavingTheFieldIsLostWithoutPayout) {
    ResetGlobals();
    auto slot = NewBossSlot();
    SetUpStageOneBoss(*slot, 0);
    slot->y = 610;      // glides down and out
    RunBossFrames(*slot, 10);
    EXPECT_EQ(slot->state, 0);
    EXPECT_EQ(slot->x, 0);
    EXPECT_EQ(slot->y, 0);
    EXPECT_EQ(slot->effectKind, 0);
    EXPECT_EQ(session.play.score, 0);
}

// Ends one phase and then the last one. Both pay bonus times multiplier; the first goes on to the
// next phase, while the last sets state 0 and keeps the position.
TEST(BossSlots, PhaseEndsPayTheBonusAndTheLastOneDefeatsTheBoss) {
    ResetGlobals();
    auto world = NewWorld();
    for (BossSlot& b : world->bosses) ResetBossSlot(b);
    BossSlot& slot = world->bosses[1];
    SetUpStageOneBoss(slot, 0);
    RunBossFrames(slot, 100);
    slot.multiplier = 1;
    slot.phaseScore[2] = 1234;
    // Sprite 13 should leave a spark of kind 13 mod 8 + 1 = 6 where the bullet was.
    FireBulletAt(slot, 0, 100, 200, 0, 0, 13, 5);
    FireBulletAt(slot, 1, 120, 210, 0, 0, 3, 5);
    slot.bulletLive[1] = 2;         // parked: no spark
    slot.laserState[4] = LASER_BEAM;
    slot.curveLive[6] = 1;
    EndBossPhase(*world, 1);
    EXPECT_EQ(session.play.score, 1234);
    EXPECT_EQ(slot.phase, 1);
    // The multiplier that was paid out is saved before the new phase resets it to 2; the result
    // text needs the saved one.
    EXPECT_EQ(slot.lastMultiplier, 1);
    EXPECT_EQ(slot.multiplier, 2);
    EXPECT_EQ(slot.clock, 0);
    EXPECT_EQ(slot.maxHp, 4000);
    EXPECT_EQ(slot.effectKind, 3);
    // The variant is one of the eight explosion cells.
    EXPECT_GE(slot.effectVariant, 0);
    EXPECT_LE(slot.effectVariant, 7);
    EXPECT_EQ(slot.state, 1);
    // The phase end clears bullets, lasers and curves together, parked bullets included.
    EXPECT_EQ(slot.bulletLive[0] + slot.bulletLive[1] + slot.laserState[4] + slot.curveLive[6], 0);
    int sparks = 0;
    for (int i = 0; i < HIT_SPARKS; i++) {
        if (world->hitEffects.live[i] != 1) continue;
        sparks++;
        EXPECT_EQ(world->hitEffects.x[i], 100);
        EXPECT_EQ(world->hitEffects.kind[i], 13 % 8 + 1);
    }
    EXPECT_EQ(sparks, 1);
    // The last phase: defeat where it stands.
    slot.phase = 0;
    slot.phaseScore[0] = 500;
    const double x = slot.x, y = slot.y;
    EndBossPhase(*world, 1);
    // The second payout is 500 x 2, as the new phase had its multiplier reset to 2.
    EXPECT_EQ(session.play.score, 1234 + 1000);
    EXPECT_EQ(slot.state, 0);
    EXPECT_EQ(slot.effectKind, 1);
    EXPECT_EQ(slot.x, x);
    EXPECT_EQ(slot.y, y);
    // No longer held: the stage timer runs on.
    session.play.StageTimer = 40;
    // A hold would have pulled the timer back to 2.
    RunBossFrames(slot, 1);
    EXPECT_EQ(session.play.StageTimer, 41);
}

TEST(BossSlots, EffectSoundsAndLengths) {
    std::string dir = MakeTempDir();
    WriteTextFile(dir + "/destroy.wav", "x");
    WriteTextFile(dir + "/tamesound.wav", "x");
    PlatformConfig config;
    ASSERT_EQ(PlatformInit(config), 0);
    bossAssets.destroySound = LoadSound((dir + "/destroy.wav").c_str());
    bossAssets.chargeSound = LoadSound((dir + "/tamesound.wav").c_str());
    ResetGlobals();
    auto slot = NewBossSlot();
    // Effects run even in a slot without a boss, so no movement or timer hold mixes in here.
    slot->state = -1;
    // Defeat: fifteen explosions 4 frames apart and one more as the effect ends, 151 frames long.
    int before = HeadlessSoundPlayCount(bossAssets.destroySound);
    StartBossEffect(*slot, 1, 4);
    // After 151 frames the effect still counts as running; the next frame clears it and plays the
    // last sound.
    RunBossFrames(*slot, 151);
    EXPECT_EQ(slot->effectKind, 1);
    RunBossFrames(*slot, 1);
    EXPECT_EQ(slot->effectKind, 0);
    EXPECT_EQ(HeadlessSoundPlayCount(bossAssets.destroySound) - before, 16);
    // Charge: asked for by the attack pattern, follows the boss, one sound.
    int charge = HeadlessSoundPlayCount(bossAssets.chargeSound);
    // The request is used up by the frame that starts the effect, so it cannot start a second one.
    slot->attackContext.chargeRequest = 1;
    slot->x = 50;
    RunBossFrames(*slot, 1);
    EXPECT_EQ(slot->attackContext.chargeRequest, 0);
    EXPECT_EQ(slot->effectKind, 2);
    slot->x = 80;
    RunBossFrames(*slot, 1);
    // The charge takes the boss's position anew each frame, so the move from 50 to 80 carries
    // over.
    EXPECT_EQ(slot->effectX, 80);
    RunBossFrames(*slot, 100);
    EXPECT_EQ(slot->effectKind, 0);
    EXPECT_EQ(HeadlessSoundPlayCount(bossAssets.chargeSound) - charge, 1);
}

}  // namespace
