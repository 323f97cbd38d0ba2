// The game's own trigonometry against the C library's, on angles spread as the game's are (whole
// turns of bullets, aims across the field): what exact rounding costs per call. The angles are far
// more than the trigonometry remembers, so each call computes its answer; the Repeated cases ask the
// same few angles (512 sines and cosines, 4 tangents) over and over, as play does, and so measure
// the remembered answers.
#include <benchmark/benchmark.h>

#include <cmath>

#include "play/trig.h"

namespace {

constexpr int COUNT = 1 << 16;
constexpr int REPEATED = 512;

struct Angles {
    double a[COUNT], y[COUNT], x[COUNT];
    Angles() {
        for (int i = 0; i < COUNT; i++) {
            a[i] = (i - COUNT / 2) * 0.00613;       // about -12.6 to 12.6 radians
            y[i] = ((i * 37) % 600) - 300.0 + 0.25;  // offsets across the field
            x[i] = ((i * 91) % 470) - 235.0 + 0.5;
        }
    }
};
const Angles ANGLES;

template <typename F>
void Run(benchmark::State& state, F f, int count = COUNT) {
    for (auto _ : state) {
        double sum = 0;
        for (int i = 0; i < count; i++) sum += f(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * count);
}

void BM_Sin(benchmark::State& s) { Run(s, [](int i) { return Sin(ANGLES.a[i]); }); }
void BM_StdSin(benchmark::State& s) { Run(s, [](int i) { return std::sin(ANGLES.a[i]); }); }
void BM_SinCos(benchmark::State& s) {
    Run(s, [](int i) {
        const SinCosPair t = SinCos(ANGLES.a[i]);
        return t.sin + t.cos;
    });
}
void BM_StdSinAndCos(benchmark::State& s) { Run(s, [](int i) { return std::sin(ANGLES.a[i]) + std::cos(ANGLES.a[i]); }); }
void BM_Tan(benchmark::State& s) { Run(s, [](int i) { return Tan(ANGLES.a[i]); }); }
void BM_StdTan(benchmark::State& s) { Run(s, [](int i) { return std::tan(ANGLES.a[i]); }); }
void BM_SinCosRepeated(benchmark::State& s) {
    Run(
        s,
        [](int i) {
            const SinCosPair t = SinCos(ANGLES.a[i * 97 % COUNT]);
            return t.sin + t.cos;
        },
        REPEATED);
}
void BM_TanRepeated(benchmark::State& s) { Run(s, [](int i) { return Tan(ANGLES.a[i * 97 % COUNT]); }, 4); }
void BM_Atan2(benchmark::State& s) { Run(s, [](int i) { return Atan2(ANGLES.y[i], ANGLES.x[i]); }); }
void BM_StdAtan2(benchmark::State& s) { Run(s, [](int i) { return std::atan2(ANGLES.y[i], ANGLES.x[i]); }); }

}  // namespace

BENCHMARK(BM_Sin);
BENCHMARK(BM_StdSin);
BENCHMARK(BM_SinCos);
BENCHMARK(BM_StdSinAndCos);
BENCHMARK(BM_Tan);
BENCHMARK(BM_StdTan);
BENCHMARK(BM_SinCosRepeated);
BENCHMARK(BM_TanRepeated);
BENCHMARK(BM_Atan2);
BENCHMARK(BM_StdAtan2);
BENCHMARK_MAIN();
