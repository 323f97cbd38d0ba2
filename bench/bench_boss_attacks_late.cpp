// Cost of one displayed frame (five sub-steps) of a boss running each of attack patterns 9 to 16 on
// DIFFICULT, with all 450 bullets and 30 curved lasers live, at a clock where the pattern is busiest.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "bosses/boss_slot.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"
#include "shell/game_world.h"

namespace {

struct BusyClock {
    int pattern, clock;
};

// The busiest moment of each pattern: both wall rows out (9), orbit and pull (10), the sprays (11,
// 12), curves with their first fans (13), the splinter burst (14), the beam widening while the snakes
// run (15), all seven pyramids tumbling (16).
const BusyClock BUSY[] = {{9, 570}, {10, 300}, {11, 300}, {12, 300}, {13, 124},
                          {14, 170}, {15, 340}, {16, 2300}};

void BM_BossAttackFrame(benchmark::State& state) {
    const BusyClock& busy = BUSY[state.range(0)];
    std::unique_ptr<BossSlot> slot(new BossSlot());
    std::unique_ptr<BossSlot> snapshot(new BossSlot());
    std::memset(static_cast<void*>(slot.get()), 0, sizeof(BossSlot));
    ResetGameState();
    session.play.Difficulty = 2;
    SeedRandom(1);
    const int hp[BOSS_PHASES] = {1000000};
    const int move[BOSS_PHASES] = {0};
    const int attack[BOSS_PHASES] = {busy.pattern};
    const int drop[BOSS_PHASES] = {0};
    const int bonus[BOSS_PHASES] = {100000};
    SetUpBoss(*slot, 0, 235, 300, 1.570796, 60, hp, 4, 0, move, attack, drop, 0, bonus);
    slot->state = 1;
    slot->targetX = 235;
    slot->targetY = 500;
    // Every entry live: still bullets across the field and slowly drifting curves.
    for (int k = 0; k < BOSS_BULLETS; k++) FireBulletAt(*slot, k, 20 + k % 430, 20 + k / 430 * 40, 0, 0, 0, 5);
    for (int c = 0; c < BOSS_CURVES; c++) {
        FireCurve(*slot, c, 50 + c * 12, 400, 0, 10, 150, 5);
        slot->curveVx[c] = 0.001;
    }
    auto frame = [&slot]() {
        for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) UpdateBossSlot(*slot);
        session.play.SubStep = 0;
    };
    // The pattern's own set-up frames (its shape, its snakes, its first curves), then its busy moment.
    for (int c : {65, 120}) {
        slot->clock = c;
        frame();
    }
    slot->clock = busy.clock;
    std::memcpy(snapshot.get(), slot.get(), sizeof(BossSlot));
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 100 == 0) {
            state.PauseTiming();
            std::memcpy(slot.get(), snapshot.get(), sizeof(BossSlot));
            state.ResumeTiming();
        }
        slot->clock = busy.clock;
        frame();
        benchmark::DoNotOptimize(slot->bulletX[0]);
    }
    state.SetLabel("pattern " + std::to_string(busy.pattern));
}
BENCHMARK(BM_BossAttackFrame)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
