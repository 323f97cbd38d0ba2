// One play frame: five world sub-steps with their collision passes, the stage flow and the drawing,
// timed over a stretch of stage 1 at the hardest level.
#include <benchmark/benchmark.h>

#include <memory>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/scenes.h"

namespace {

void PlayFrame(GameWorld& world, int frame) {
    for (int& k : session.KeyHoldTable) k = 0;
    session.KeyHoldTable[KEY_Z] = frame + 1;
    session.KeyHoldTable[(frame / 90) % 2 ? KEY_LEFT : KEY_RIGHT] = 1 + frame % 90;
    ClearScreen();
    RunScene(world);
    PresentScreen();
}

void BM_PlayFrame(benchmark::State& state) {
    PlatformConfig config;
    PlatformInit(config);
    std::unique_ptr<GameWorld> world(new GameWorld());
    BuildGameWorld(*world);
    session.play.practiceStage = 1;
    session.play.Difficulty = DIFFICULTY_DIFFICULT;
    session.play.Loadout = static_cast<int>(state.range(0));
    SeedRandom(1);
    StartGame(*world);
    session.play.Scene = SCENE_PLAY;
    int frame = 0;
    // Into the first dense waves before timing.
    for (; frame < 1200; frame++) PlayFrame(*world, frame);
    for (auto _ : state) {
        PlayFrame(*world, frame++);
        if (session.play.Scene != SCENE_PLAY) session.play.Scene = SCENE_PLAY;
    }
}

}  // namespace

BENCHMARK(BM_PlayFrame)->Arg(0)->Arg(1)->Iterations(1500)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
