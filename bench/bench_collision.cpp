// The collision pass at its densest: every enemy and boss alive with every bullet, laser and curved
// laser live, the ship's shots and deployments out, for each loadout with and without a bomb.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstring>
#include <memory>

#include "platform/platform.h"
#include "play/game_session.h"
#include "play/world.h"
#include "player/collision.h"

namespace {

// Fills a slot's fire over the field; curved lasers and straight lasers run down the screen away
// from the ship's column so the pass does every test without ending on a hit.
template <typename Slot, int BULLETS, int LASERS, int CURVES>
void FillSlot(Slot& s, int index, double x, double y, int radius) {
    s.state = 1;
    s.x = x;
    s.y = y;
    s.radius = radius;
    for (int i = 0; i < BULLETS; i++) {
        s.bulletLive[i] = 1;
        s.bulletX[i] = std::fmod(index * 37.0 + i * 13.0, 470.0);
        s.bulletY[i] = std::fmod(index * 53.0 + i * 7.0, 600.0);
        s.bulletRadius[i] = 3 + i % 6;
        s.bulletSprite[i] = i % 72;
    }
    for (int i = 0; i < LASERS; i++) {
        s.laserState[i] = LASER_BEAM;
        s.laserX[i] = 20 + i * 3;
        s.laserY[i] = 0;
        s.laserAngle[i] = HALF_PI;
        s.laserWidth[i] = 10;
        s.laserLength[i] = 600;
    }
    for (int c = 0; c < CURVES; c++) {
        s.curveLive[c] = 1;
        s.curveWidth[c] = 12;
        for (int k = 0; k < CURVE_POINTS; k++) {
            s.curveX[c][k] = 450 - c;
            s.curveY[c][k] = k * 12.0;
            s.curveAngle[c][k] = HALF_PI;
        }
    }
}

void FillWorld(GameWorld& world, int loadout, int bomb) {
    std::memset(static_cast<void*>(&world), 0, sizeof world);
    Player& p = world.player;
    p.x = 235;
    p.y = 500;
    p.present = 1;
    p.hitRadius = 4;
    p.lives = 3;
    p.deathTimer = -1;
    p.loadout = loadout;
    p.mPower = 100;
    for (int i = 0; i < ENEMY_SLOTS; i++)
        FillSlot<EnemySlot, ENEMY_BULLETS, ENEMY_LASERS, ENEMY_CURVES>(world.enemies[i], i, 20 + (i % 10) * 45,
                                                                        30 + (i / 10) * 25, 20);
    for (EnemySlot& e : world.enemies) e.hp = 1000000;
    for (int b = 0; b < BOSS_SLOTS; b++) {
        BossSlot& boss = world.bosses[b];
        FillSlot<BossSlot, BOSS_BULLETS, BOSS_LASERS, BOSS_CURVES>(boss, 100 + b, 100 + b * 130, 120, 50);
        boss.phase = 3;
        boss.phaseHp[3] = 1000000;
        boss.clock = 100;
    }
    // Every stream and knife slot out, every deployment active.
    for (int s = 0; s < SHOT_STREAMS; s++)
        for (int k = 0; k < SHOTS_PER_STREAM; k++) {
            p.shotLive[s][k] = loadout == LOADOUT_SWORD || k == 0;
            p.shotX[s][k] = 40 + s * 45;
            p.shotY[s][k] = 600 - k * 12;
            p.shotAngle[s][k] = -1.570796;
        }
    for (int d = 0; d < DEPLOYMENTS; d++) {
        p.deployActive[d] = 1;
        p.deployX[d] = 30 + d * 45;
        p.deployY[d] = 580;
        p.deployTimer[d] = 100;
        for (int k = 0; k < SUB_SHOTS; k++) {
            p.subLive[d][k] = loadout == LOADOUT_SWORD || k == 0;
            p.subX[d][k] = loadout == LOADOUT_SWORD ? 10 + k * 9 : p.deployX[d];
            p.subY[d][k] = loadout == LOADOUT_SWORD ? 300 + d * 20 : p.deployY[d];
        }
    }
    if (bomb) {
        p.bombActive = 1;
        p.bombTimer = loadout == LOADOUT_SWORD ? 200 : 300;
        p.invulnTimer = p.bombTimer;
        p.bombX = 235;
        p.bombY = 500;
        p.bombAngle = std::atan2(-200.0, 0.0);
        p.bombWidth = loadout == LOADOUT_SWORD ? 400 : 500;
    }
    for (int i = 0; i < ITEM_COUNT; i++)
        world.items.items[i] = Item{static_cast<double>(i % 470), static_cast<double>(i * 2), 1, i % 4, 0, 0};
    session.play.freezeFlag = 0;
}

// One pass over the prepared world; the world is rebuilt (untimed) before each pass because the
// pass cancels bullets and kills enemies.
void RunPass(benchmark::State& state, int loadout, int bomb) {
    std::unique_ptr<GameWorld> fresh(new GameWorld());
    std::unique_ptr<GameWorld> world(new GameWorld());
    FillWorld(*fresh, loadout, bomb);
    for (auto _ : state) {
        state.PauseTiming();
        std::memcpy(static_cast<void*>(world.get()), fresh.get(), sizeof(GameWorld));
        session.play.score = 0;
        state.ResumeTiming();
        RunCollisionPass(*world);
        benchmark::DoNotOptimize(world->hitEffects.live[0]);
    }
}

void BM_PassSwordWithCrescent(benchmark::State& state) { RunPass(state, LOADOUT_SWORD, 1); }
void BM_PassLaserWithLunaBlaster(benchmark::State& state) { RunPass(state, LOADOUT_LASER, 1); }
void BM_PassSwordUnderFire(benchmark::State& state) { RunPass(state, LOADOUT_SWORD, 0); }
void BM_PassLaserUnderFire(benchmark::State& state) { RunPass(state, LOADOUT_LASER, 0); }

}  // namespace

BENCHMARK(BM_PassSwordWithCrescent)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassLaserWithLunaBlaster)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassSwordUnderFire)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassLaserUnderFire)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
