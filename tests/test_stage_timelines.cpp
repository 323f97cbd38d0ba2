// The three stage timelines: row counts, the kind table (rows, move kinds and drop codes per kind
// and stage), spot rows from the wave lists, and what SetUpStageEnemies writes into the slots.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "enemies/stage_timelines.h"
#include "play/game_session.h"
#include "enemy_fixtures.h"

namespace {

// Checks the stage timelines twice: as the raw rows that StageRows returns, and as the enemy and
// boss slots that SetUpStageEnemies fills from them. The raw rows are compared with a table of
// expected uses, one entry per kind and stage, whose sets say which values occur but not how
// often. Set-up takes the stage from the global session, so the tests write currentStage before
// calling it.
struct KindUse {
    char kind;
    int stage;
    int rows;
    std::set<int> moveKinds;
    std::set<int> dropCodes;
};

// The kind table: rows per stage, and the move kinds and drop codes each kind uses.
const KindUse KIND_USES[] = {
    {'A', 1, 7, {1, 5}, {2, 17}},          {'B', 1, 7, {1, 5}, {1}},
    {'C', 1, 13, {2, 3, 4}, {1, 2, 17, 32}}, {'D', 1, 20, {1, 3, 4}, {2, 3, 17, 18}},
    {'E', 1, 4, {1}, {17, 32}},            {'E', 2, 3, {6}, {17}},
    {'F', 1, 7, {3, 4}, {2, 32}},          {'G', 1, 8, {1}, {2}},
    {'H', 1, 8, {2}, {32}},                {'I', 2, 20, {1, 4}, {2, 17, 32}},
    {'J', 2, 9, {1, 2}, {17, 18}},         {'K', 2, 27, {1, 5}, {17, 32}},
    {'L', 2, 2, {3}, {18}},                {'M', 2, 7, {1, 5}, {32}},
    {'N', 2, 6, {6}, {17}},                {'O', 3, 11, {1, 2, 3}, {2, 18}},
    {'P', 3, 25, {2}, {48}},               {'Q', 3, 6, {1, 2, 6}, {18}},
    {'R', 3, 13, {1, 2}, {18}},            {'S', 3, 3, {1}, {19}},
    {'T', 3, 2, {1}, {19}},                {'U', 3, 9, {1}, {33}},
};

TEST(StageTimelines, RowCountsAndSpawnRanges) {
    // Index 0 is a filler for the stage number. The row counts in the kind table add up to the
    // same totals, 74, 74 and 69, so a row of a kind missing from that table would upset one of
    // the two tests.
    const int counts[4] = {0, 74, 74, 69};
    const int first[4] = {0, 360, 400, 360};
    const int last[4] = {0, 6800, 8800, 8500};
    for (int stage = 1; stage <= 3; stage++) {
        int n = 0;
        const TimelineRow* rows = StageRows(stage, &n);
        EXPECT_EQ(n, counts[stage]) << "stage " << stage;
        // The minimum starts above any spawn time and the maximum at 0, so the first row replaces
        // both.
        int lo = 1 << 30, hi = 0;
        for (int i = 0; i < n; i++) {
            lo = std::min(lo, rows[i].spawnTime);
            hi = std::max(hi, rows[i].spawnTime);
        }
        EXPECT_EQ(lo, first[stage]);
        EXPECT_EQ(hi, last[stage]);
    }
    // Starts at -1 so that the 0 below proves StageRows wrote the count for a stage that does not
    // exist.
    int n = -1;
    EXPECT_EQ(StageRows(4, &n), nullptr);
    EXPECT_EQ(n, 0);
}

TEST(StageTimelines, EveryKindAppearsAsTheKindTableSays) {
    for (const KindUse& use : KIND_USES) {
        int n = 0;
        const TimelineRow* rows = StageRows(use.stage, &n);
        int count = 0;
        std::set<int> moves, drops;
        for (int i = 0; i < n; i++) {
            if (rows[i].kind != use.kind) continue;
            count++;
            moves.insert(rows[i].moveKind);
            drops.insert(rows[i].dropCode);
        }
        SCOPED_TRACE(std::string("kind ") + use.kind + " stage " + std::to_string(use.stage));
        EXPECT_EQ(count, use.rows);
        // Whole sets are compared, so a value that is missing from the rows fails just like one
        // that is not in the table.
        EXPECT_EQ(moves, use.moveKinds);
        EXPECT_EQ(drops, use.dropCodes);
    }
}

TEST(StageTimelines, SetUpWritesRowsBossesAndLevelHitPoints) {
    ResetGlobals(2);
    auto world = NewWorld();
    for (EnemySlot& slot : world->enemies) ResetEnemySlot(slot);
    for (BossSlot& slot : world->bosses) ResetBossSlot(slot);
    // Stage 1 has 74 rows, so slot 99 gets none. A bullet left there shows that set-up also clears
    // the slots it does not fill.
    world->enemies[99].bulletLive[5] = 1;
    session.play.currentStage = 1;
    SetUpStageEnemies(*world);
    EXPECT_EQ(world->enemies[99].bulletLive[5], 0);      // everything in flight is wiped
    // A spawn time of -1 marks a slot without an enemy.
    EXPECT_EQ(world->enemies[99].spawnTime, -1);
    // Row 1 of stage 1: (390, 150, B, moveKind 5, drop 1), 70 hit points + 100 on DIFFICULT.
    const EnemySlot& b = world->enemies[1];
    // Row number and slot number agree here: the row at index 1 lands in slot 1.
    EXPECT_EQ(b.spawnTime, 390);
    EXPECT_EQ(b.x, 150);
    EXPECT_EQ(b.y, -5);
    EXPECT_DOUBLE_EQ(b.heading, 90 * PI / 180);
    EXPECT_EQ(b.hp, 170);
    EXPECT_EQ(b.sheet, 0);
    EXPECT_EQ(b.moveKind, 5);
    EXPECT_EQ(b.shotPattern, 0);
    EXPECT_EQ(b.dropCode, 1);
    EXPECT_EQ(b.scoreValue, 70);
    // The C at 3600 scores only 20.
    int found = 0;
    // This row is looked up by its spawn time, not by its index; the count makes sure exactly one
    // slot matched, since a loop without a match would check nothing.
    for (const EnemySlot& e : world->enemies) {
        if (e.spawnTime != 3600) continue;
        found++;
        EXPECT_EQ(e.scoreValue, 20);
        EXPECT_EQ(e.hp, 280);
        EXPECT_DOUBLE_EQ(e.heading, 195 * PI / 180);
    }
    EXPECT_EQ(found, 1);
    // Eight H at frame 6800.
    EXPECT_EQ(std::count_if(world->enemies, world->enemies + ENEMY_SLOTS,
                            [](const EnemySlot& e) { return e.spawnTime == 6800; }), 8);
    // Mid-boss and stage boss; the third slot unused.
    EXPECT_EQ(world->bosses[0].state, 0);
    EXPECT_EQ(world->bosses[0].spawnTime, 4350);
    EXPECT_EQ(world->bosses[0].maxHp, 3000);        // boss phases do not grow with the level
    EXPECT_EQ(world->bosses[1].spawnTime, 7200);
    EXPECT_EQ(world->bosses[1].radius, 60);
    EXPECT_EQ(world->bosses[1].phase, 2);
    EXPECT_EQ(world->bosses[1].phaseAttack[2], 3);
    EXPECT_EQ(world->bosses[1].maxHp, 4000);
    // A boss slot in use starts in state 0 with a spawn time, while an unused one has -1 in both.
    EXPECT_EQ(world->bosses[2].state, -1);
    EXPECT_EQ(world->bosses[2].spawnTime, -1);
}

TEST(StageTimelines, StageThreeOverridesAndBosses) {
    ResetGlobals(0);
    auto world = NewWorld();
    session.play.currentStage = 3;
    SetUpStageEnemies(*world);
    int smallQ = 0, richO = 0;
    for (const EnemySlot& e : world->enemies) {
        // The rows with special values are picked out by shot pattern together with the value that
        // sets them apart, and then counted, so losing one of them or giving the value to a
        // further row fails.
        if (e.shotPattern == 11 && e.radius == 20) {
            smallQ++;
            EXPECT_EQ(e.spawnTime, 5300);
        }
        if (e.shotPattern == 9 && e.scoreValue == 300) {
            richO++;
            EXPECT_EQ(e.dropCode, 18);
        }
    }
    EXPECT_EQ(smallQ, 1);
    EXPECT_EQ(richO, 2);
    EXPECT_EQ(std::count_if(world->enemies, world->enemies + ENEMY_SLOTS,
                            [](const EnemySlot& e) { return e.spawnTime == 6350 || e.spawnTime == 6450; }), 2);
    // Two mid-bosses at 8800, the shielded last boss at 9500 with radius 50.
    EXPECT_EQ(world->bosses[0].spawnTime, 8800);
    EXPECT_EQ(world->bosses[1].spawnTime, 8800);
    EXPECT_EQ(world->bosses[0].x, 100);
    EXPECT_EQ(world->bosses[1].x, 370);
    EXPECT_EQ(world->bosses[2].spawnTime, 9500);
    EXPECT_EQ(world->bosses[2].radius, 50);
    EXPECT_EQ(world->bosses[2].bombShield, 1);
    EXPECT_EQ(world->bosses[2].bossKind, 4);
    EXPECT_EQ(world->bosses[2].phaseHp[3], 8000);
    EXPECT_EQ(world->bosses[2].phaseScore[0], 60000);
    // The shield belongs to the last boss alone; a sum of 0 covers both mid-bosses.
    EXPECT_EQ(world->bosses[0].bombShield + world->bosses[1].bombShield, 0);
}

}  // namespace
