// One displayed frame (five sub-steps) of UpdatePlayer for a ship at full stretch: every main-shot
// slot live and firing, all ten deployments up with their knives or upper lasers, and a bomb running.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "shell/game_world.h"

namespace {

// Sword: all 450 blades, 10 deployments with 500 homing knives, the crescent sweeping.
// Laser: all 7 beams, 10 upper lasers, the Luna blaster's beam.
void FillBusyPlayer(Player& p, int loadout) {
    session.play.currentStage = 1;
    ResetPlayer(p, loadout);
    p.invulnTimer = 0;
    p.mPower = 100;
    p.fireCounter = 4;
    for (int s = 0; s < SHOT_STREAMS; s++) {
        for (int k = 0; k < SHOTS_PER_STREAM; k++) {
            p.shotLive[s][k] = 1;
            p.shotX[s][k] = 40 + (s * 50 + k) % 390;
            p.shotY[s][k] = 580 - k * 10;
            p.shotAngle[s][k] = -HALF_PI + (s - 4) * 0.05;
        }
    }
    for (int d = 0; d < DEPLOYMENTS; d++) {
        p.deployActive[d] = 1;
        p.deployTimer[d] = 100 + d;
        p.deployX[d] = 60 + d * 35;
        p.deployY[d] = 450;
        for (int k = 0; k < SUB_SHOTS; k++) {
            p.subLive[d][k] = 1;
            p.subX[d][k] = p.deployX[d] + (k % 7) * 3;
            p.subY[d][k] = 560 - k * 11;
        }
    }
    p.bombActive = 1;
    p.bombTimer = loadout == LOADOUT_SWORD ? 240 : 300;
    p.bombWidth = loadout == LOADOUT_SWORD ? 400 : 500;
    p.bombX = p.x;
    p.bombY = p.y;
    p.bombAngle = std::atan2(300 - p.y, 235 - p.x);
}

void BM_UpdatePlayerBusyFrame(benchmark::State& state) {
    PlatformConfig config;
    PlatformInit(config);
    int loadout = static_cast<int>(state.range(0));
    std::unique_ptr<Player> templ(new Player());
    std::unique_ptr<Player> player(new Player());
    FillBusyPlayer(*templ, loadout);
    ResetGameState();
    session.KeyHoldTable[KEY_Z] = 10;
    session.KeyHoldTable[KEY_LEFT] = 10;
    session.play.Scene = SCENE_PLAY;
    for (auto _ : state) {
        state.PauseTiming();
        *player = *templ;  // every blade and knife back on the field
        ClearScreen();
        state.ResumeTiming();
        for (session.play.SubStep = 0; session.play.SubStep < SUB_STEPS; session.play.SubStep++) {
            UpdatePlayer(*player);
            ResetHomingTargets(*player);
            OfferHomingTarget(*player, 200, 150);
            OfferHomingTarget(*player, 330, 120);
        }
        benchmark::DoNotOptimize(player->shotY[0][0]);
    }
}

}  // namespace

BENCHMARK(BM_UpdatePlayerBusyFrame)->Arg(LOADOUT_SWORD)->Arg(LOADOUT_LASER)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
