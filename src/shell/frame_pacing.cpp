// Holds each frame to at least 16 ms and averages the frame time over 120 frames for the figure.
#include "shell/frame_pacing.h"

#include "platform/platform.h"

void PaceFrame(FrameTiming& timing) {
    int& start = timing.frameMs[timing.sampleIndex];
    int wait = start + 16 - GetTickMs();
    if (wait > 0) WaitMs(wait);
    start = GetTickMs() - start;
    if (++timing.sampleIndex == 120) {
        timing.sampleIndex = 0;
        int sum = 0;
        for (int ms : timing.frameMs) sum += ms;
        timing.fps = 1000.0 / (sum / 120.0);
    }
}
