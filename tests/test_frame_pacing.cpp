// Frame pacing on the headless clock: a 16 ms floor and the figure updated every 120 frames.
#include <gtest/gtest.h>

#include "platform/platform.h"
#include "shell/frame_pacing.h"

TEST(FramePacing, FigureReadsZeroForTheFirst120FramesThenTheAverage) {
    FrameTiming timing{};
    for (int frame = 1; frame <= 240; frame++) {
        int start = GetTickMs();
        timing.frameMs[timing.sampleIndex] = start;
        if (frame % 2 == 0) WaitMs(20);  // every other frame overruns the 16 ms
        PaceFrame(timing);
        EXPECT_EQ(GetTickMs() - start, frame % 2 == 0 ? 20 : 16) << frame;
        if (frame < 120) {
            EXPECT_EQ(timing.fps, 0.0) << frame;
        }
    }
    EXPECT_DOUBLE_EQ(timing.fps, 1000.0 / 18.0);
    EXPECT_EQ(timing.sampleIndex, 0);
}
