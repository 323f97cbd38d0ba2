// The replay theatre's seek in a 30-minute replay, headless: the replay is made on the spot (a
// DIFFICULT game whose ship nothing hits, shooting and sweeping the field; when a game ends the same
// keys start the next from the title), then watched once to its end so that every 10 s snapshot
// exists, as after watching it through or fast-forwarding it. Each repetition seeks to another
// frame spread over the whole replay; the median of 20 is the figure. A second benchmark seeks 60 s
// ahead into frames never played yet (no snapshot there to start from).
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/replay_session.h"
#include "shell/replay_theatre.h"
#include "shell/scenes.h"

namespace {

constexpr int THIRTY_MINUTES = 30 * 60 * 60;

// The keys of frame f: Z held with a short release every second (so the title's menus move on to a
// new game), sweeping left and right, slowing down now and then.
void KeysOfFrame(int f, char keys[256]) {
    for (int k = 0; k < 256; k++) keys[k] = 0;
    keys[KEY_Z] = f % 60 < 50;
    keys[(f / 90) % 2 ? KEY_LEFT : KEY_RIGHT] = 1;
    keys[KEY_UP] = (f / 240) % 3 == 0;
    keys[KEY_LSHIFT] = (f / 300) % 4 == 0;
}

std::shared_ptr<Replay> MakeLongReplay() {
    ResetGameState();
    session.settings.shipNeverHit = 1;
    session.play.Difficulty = DIFFICULTY_DIFFICULT;
    session.play.Loadout = LOADOUT_SWORD;
    session.play.practiceStage = 0;
    session.shell.fixedSeedSet = 1;
    session.shell.fixedSeed = 20261215;
    BeginGame(session.world);
    session.play.Scene = SCENE_PLAY;
    ReplayRecorder recorder;
    StartRecording(recorder);
    for (int f = 0; f < THIRTY_MINUTES; f++) {
        char keys[256];
        KeysOfFrame(f, keys);
        TakeFrameKeys(keys);
        RecordFrameKeys(recorder);
        RunScene(session.world, 0);
        RecordFrameState(recorder, session.world);
    }
    FinishRecording(recorder, session.world);
    return std::make_shared<Replay>(recorder.replay);
}

struct Watched {
    std::shared_ptr<Replay> replay;
    Theatre theatre;
};

Watched& LongReplayWatched(int indexed) {
    static std::unique_ptr<Watched> w;
    static int wasIndexed = -1;
    if (!w) {
        PlatformConfig config;
        PlatformInit(config);
        w.reset(new Watched());
        w->replay = MakeLongReplay();
    }
    if (wasIndexed != indexed) {
        CloseTheatre(w->theatre);
        // The replay's game in the session the recording had: nothing hits the ship.
        ResetGameState();
        session.settings.shipNeverHit = 1;
        OpenTheatreOnReplay(w->theatre, *w->replay);
        if (indexed) SeekTheatre(w->theatre, w->replay->frameCount);
        wasIndexed = indexed;
    }
    return *w;
}

void BM_SeekAnywhere(benchmark::State& state) {
    Watched& w = LongReplayWatched(1);
    static std::mt19937 pick(24);
    std::uniform_int_distribution<int> frame(0, w.replay->frameCount);
    for (auto _ : state) {
        state.PauseTiming();
        const int target = frame(pick);
        state.ResumeTiming();
        SeekTheatre(w.theatre, target);
        benchmark::DoNotOptimize(session.play.StageTimer);
    }
    state.counters["snapshots"] = static_cast<double>(w.theatre.snapshots.size());
    size_t bytes = 0;
    for (const TheatreSnapshot& s : w.theatre.snapshots) bytes += PackedBytes(s.packed);
    state.counters["snapshotMB"] = bytes / 1e6;
}

// 60 s ahead of the furthest frame played so far: every frame simulated, snapshots taken on the way.
void BM_SeekAheadUnplayed(benchmark::State& state) {
    Watched& w = LongReplayWatched(0);
    for (auto _ : state) {
        SeekTheatre(w.theatre, w.theatre.playback.frame + THEATRE_SEEK_LONG);
        benchmark::DoNotOptimize(session.play.StageTimer);
    }
}

}  // namespace

BENCHMARK(BM_SeekAnywhere)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SeekAheadUnplayed)->Iterations(1)->Repetitions(20)->ReportAggregatesOnly(true)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
