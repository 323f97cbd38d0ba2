// Measures what each frame costs to run and draw; the clocks here never reach the game's logic.
#include "shell/render_benchmark.h"

#include <sys/resource.h>
#include <time.h>

#include <algorithm>

#include "platform/platform.h"

namespace {

// Samples two clocks and the drawing counters once per frame and summarises them at the end.
// StartRenderBenchmark takes the first readings, and RecordBenchmarkFrame stores the difference
// from the last readings before replacing them, so it must come after the start call. The four
// vectors grow together, one entry per frame, and PrintRenderBenchmark works from them without
// changing them.
double ClockMs(clockid_t clock) {
    timespec t;
    clock_gettime(clock, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

// The value below which the given share of the samples lie (nearest rank).
template <typename T>
T Percentile(std::vector<T> values, double share) {
    // The vector is passed by value, so sorting leaves the recorded frame order alone. No samples
    // gives zero.
    if (values.empty()) return T();
    std::sort(values.begin(), values.end());
    // Adding just under 1 before truncating rounds up: 5 samples at 0.5 give 2.5, then 3.499999,
    // so rank 3 and index 2.
    size_t rank = static_cast<size_t>(share * values.size() + 0.999999);
    rank = std::clamp<size_t>(rank, 1, values.size());
    return values[rank - 1];
}

template <typename T>
T Maximum(const std::vector<T>& values) {
    return values.empty() ? T() : *std::max_element(values.begin(), values.end());
}

}  // namespace

void StartRenderBenchmark(RenderBenchmark& bench) {
    // Room for 65536 frames up front keeps vector growth out of the measured times until then.
    bench.frameMs.reserve(1 << 16);
    bench.cpuMs.reserve(1 << 16);
    bench.drawCalls.reserve(1 << 16);
    bench.uploads.reserve(1 << 16);
    bench.lastWallMs = ClockMs(CLOCK_MONOTONIC);
    bench.lastCpuMs = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
}

void RecordBenchmarkFrame(RenderBenchmark& bench) {
    const double wall = ClockMs(CLOCK_MONOTONIC), cpu = ClockMs(CLOCK_PROCESS_CPUTIME_ID);
    bench.frameMs.push_back(wall - bench.lastWallMs);
    bench.cpuMs.push_back(cpu - bench.lastCpuMs);
    bench.lastWallMs = wall;
    bench.lastCpuMs = cpu;
    const FrameDrawStats stats = LastFrameDrawStats();
    bench.drawCalls.push_back(stats.drawCalls);
    bench.uploads.push_back(stats.uploads);
}

void PrintRenderBenchmark(const RenderBenchmark& bench, FILE* out) {
    rusage usage{};
    // On Linux ru_maxrss is in kilobytes, hence the division by 1024 for megabytes.
    getrusage(RUSAGE_SELF, &usage);
    std::fprintf(out,
                 "benchmark: frames %zu | frame ms median %.2f p99 %.2f | cpu ms median %.2f p99 %.2f"
                 " | draw calls median %d max %d | uploads median %d max %d | peak memory %.1f MB | detail %s\n",
                 bench.frameMs.size(), Percentile(bench.frameMs, 0.5), Percentile(bench.frameMs, 0.99),
                 Percentile(bench.cpuMs, 0.5), Percentile(bench.cpuMs, 0.99),
                 Percentile(bench.drawCalls, 0.5), Maximum(bench.drawCalls),
                 Percentile(bench.uploads, 0.5), Maximum(bench.uploads), usage.ru_maxrss / 1024.0,
                 LastFrameDrawStats().detail == DETAIL_LOW ? "low" : "high");
}
