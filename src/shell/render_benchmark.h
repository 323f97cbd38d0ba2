// The render benchmark (--benchmark): the time, processor time and drawing work of every main-loop
// frame, reported at the end as medians, 99th percentiles and maxima, with the peak memory.
#pragma once

#include <cstdio>
#include <vector>

struct RenderBenchmark {
    std::vector<double> frameMs;     // wall time from one present to the next
    std::vector<double> cpuMs;       // processor time of the whole process (every thread) in that time
    std::vector<int> drawCalls;
    std::vector<int> uploads;
    double lastWallMs = 0, lastCpuMs = 0;
};

// Sets the clocks going just before the first measured frame.
void StartRenderBenchmark(RenderBenchmark& bench);
// Once per main-loop frame, after it was presented.
void RecordBenchmarkFrame(RenderBenchmark& bench);
// The report: frames, median and p99 frame time and processor time, draw calls and uploads per
// frame (median and max), peak resident memory.
void PrintRenderBenchmark(const RenderBenchmark& bench, FILE* out);
