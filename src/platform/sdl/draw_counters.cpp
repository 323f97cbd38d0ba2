// Counts of the GL work each frame makes, kept for the render benchmark.
#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

DrawCounters drawCounters;

namespace {
DrawCounters lastFrame;
}

void EndFrameCounters() {
    lastFrame = drawCounters;
    drawCounters = DrawCounters();
}

}  // namespace sdlbk

FrameDrawStats LastFrameDrawStats() {
    FrameDrawStats stats;
    stats.drawCalls = sdlbk::lastFrame.drawCalls;
    stats.uploads = sdlbk::lastFrame.uploads;
    return stats;
}
