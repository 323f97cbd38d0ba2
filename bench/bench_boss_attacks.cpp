// Cost of one displayed frame (five sub-steps of the boss update) of a boss running each of attack
// patterns 1 to 8 on DIFFICULT with every bullet and curved laser live, in a frame where it fires.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "bosses/attack_helpers.h"
#include "bosses/boss_slot.h"
#include "play/fire_helpers.h"
#include "shell/game_world.h"
#include "play/game_session.h"

namespace {

// Per pattern, a clock at which it fires on top of its per-sub-step steering: the last bullet of a
// ring wave (1), the last curve of a cycle (2), a pair (3), a pulled bullet (4), a rain volley (5),
// a slanting bullet (6), the tenth homing curve with nine steering (7), a bomb while all twenty land (8).
const int BUSY_CLOCK[9] = {0, 162, 212, 612, 462, 132, 127, 930, 170};

struct AttackBench {
    std::unique_ptr<BossSlot> slot{new BossSlot()};
    std::unique_ptr<BossSlot> start{new BossSlot()};
    int clock = 0;
};

void SetUp(AttackBench& bench, int pattern) {
    BossSlot& slot = *bench.slot;
    std::memset(static_cast<void*>(&slot), 0, sizeof slot);
    ResetGameState();
    session.play.Difficulty = 2;
    SeedRandom(3);
    const int hp[BOSS_PHASES] = {1000000}, none[BOSS_PHASES] = {}, attack[BOSS_PHASES] = {pattern};
    const int bonus[BOSS_PHASES] = {100000};
    SetUpBoss(slot, 0, 235, 200, 1.570796, 60, hp, 3, 0, none, attack, none, 0, bonus);
    slot.state = 1;
    slot.targetX = 250;
    slot.targetY = 520;
    // Let the pattern lay out what it keeps (Bezier records, homing curves) up to its busy clock.
    for (slot.clock = 0; slot.clock < BUSY_CLOCK[pattern]; slot.clock++)
        for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) RunAttackPattern(slot);
    // Then every entry live: slow bullets spread over the field, curves across its middle.
    for (int k = 0; k < BOSS_BULLETS; k++) {
        if (slot.bulletLive[k] == 1) continue;
        FireBulletAt(slot, k, 30 + (k * 37) % 410, 30 + (k * 53) % 540, k * 0.1, 0.01, 40, 5);
    }
    for (int i = 0; i < BOSS_CURVES; i++) {
        if (slot.curveLive[i] == 1) continue;
        FireCurve(slot, i, 30 + 14 * i, 300, 1.570796, 10, 150, 5);
        slot.curveVy[i] = 0.01;
    }
    // Pattern 8's bombs all below the floor line, so that every one lands in the frame.
    if (pattern == 8)
        for (int k = 0; k < 20; k++) slot.bulletY[k] = 590;
    bench.clock = BUSY_CLOCK[pattern];
    std::memcpy(bench.start.get(), &slot, sizeof slot);
}

void BM_BossAttackFrame1To8(benchmark::State& state) {
    const int pattern = static_cast<int>(state.range(0));
    AttackBench bench;
    SetUp(bench, pattern);
    BossSlot& slot = *bench.slot;
    int frames = 0;
    for (auto _ : state) {
        // Start again from the full arrays now and then, before the field empties.
        if (++frames % 50 == 0) {
            state.PauseTiming();
            std::memcpy(&slot, bench.start.get(), sizeof slot);
            state.ResumeTiming();
        }
        slot.clock = bench.clock;
        slot.phaseScore[0] = 100000;
        for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) UpdateBossSlot(slot);
        benchmark::DoNotOptimize(slot.bulletX[0]);
    }
    session.play.SubStep = 0;
    state.SetLabel("pattern " + std::to_string(pattern));
}
BENCHMARK(BM_BossAttackFrame1To8)->DenseRange(1, 8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
