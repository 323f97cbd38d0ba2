// Frame pacing and the frames-per-second figure.
#pragma once

struct FrameTiming {
    int frameMs[120];
    int sampleIndex;
    double fps;
};

// Waits out the rest of 16 ms since the frame's start tick, and updates the figure every 120 frames.
void PaceFrame(FrameTiming& timing);
