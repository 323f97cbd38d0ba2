// Cost of the enemy update: 100 slots each holding 300 live bullets and 15 live curved lasers, and
// five world sub-steps with every enemy of stage 3 on the field and firing on DIFFICULT.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "enemies/enemy_slot.h"
#include "enemies/stage_timelines.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"
#include "player/player.h"
#include "shell/game_world.h"

namespace {

void BM_BusyEnemySlots(benchmark::State& state) {
    std::unique_ptr<EnemySlot[]> slots(new EnemySlot[ENEMY_SLOTS]);
    ResetGameState();
    session.play.Difficulty = 2;
    for (int s = 0; s < ENEMY_SLOTS; s++) {
        EnemySlot& slot = slots[s];
        ResetEnemySlot(slot);
        SpawnEnemy(slot, -1, 235, 100, HALF_PI, 20, 100, 0, 0, 0, 1, 100);
        // Bullets and curves that stay on the field: still bullets, curves circling slowly.
        for (int k = 0; k < ENEMY_BULLETS; k++) FireBulletAt(slot, k, 10 + k, 10 + s * 5, 0, 0, 0, 5);
        for (int c = 0; c < ENEMY_CURVES; c++) {
            FireCurve(slot, c, 50 + c * 20, 50 + s * 5, 0, 10, 150, 5);
            slot.curveVx[c] = 0.001;
        }
    }
    for (auto _ : state) {
        for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++)
            for (int s = 0; s < ENEMY_SLOTS; s++) UpdateEnemySlot(slots[s]);
        benchmark::DoNotOptimize(slots[0].bulletX[0]);
    }
    session.play.SubStep = 0;
}
BENCHMARK(BM_BusyEnemySlots)->Unit(benchmark::kMicrosecond);

// The whole of stage 3 brought on at once and run until every pattern has fired; each iteration is
// one displayed frame of world updates. The world is set back to that moment every 100 frames.
void BM_StageThreeWorldFrame(benchmark::State& state) {
    std::unique_ptr<GameWorld> world(new GameWorld());
    std::unique_ptr<GameWorld> snapshot(new GameWorld());
    ResetGameState();
    BuildGameWorld(*world);
    session.play.Difficulty = 2;
    session.play.currentStage = 3;
    session.play.practiceStage = 3;
    ResetPlayer(world->player, 0);
    SetUpStageEnemies(*world);
    for (EnemySlot& slot : world->enemies)
        if (slot.spawnTime >= 0) slot.spawnTime = 0;
    auto frame = [&world]() {
        for (session.play.SubStep = 0; session.play.SubStep <= LAST_SUB_STEP; session.play.SubStep++) UpdateWorld(*world);
        session.play.SubStep = 0;
        session.play.StageTimer += 1;
    };
    for (int f = 0; f < 110; f++) frame();
    std::memcpy(snapshot.get(), world.get(), sizeof(GameWorld));
    const int savedTimer = session.play.StageTimer;
    int frames = 0;
    for (auto _ : state) {
        if (++frames % 100 == 0) {
            state.PauseTiming();
            std::memcpy(world.get(), snapshot.get(), sizeof(GameWorld));
            session.play.StageTimer = savedTimer;
            state.ResumeTiming();
        }
        frame();
        benchmark::DoNotOptimize(world->enemies[0].bulletX[0]);
    }
}
BENCHMARK(BM_StageThreeWorldFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
