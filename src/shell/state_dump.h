// The game state as one line of JSON, for scripted tests of the headless runner.
#pragma once

#include <string>

#include "play/world.h"

// withTexts adds "texts": the texts drawn in the frame (UTF-8, drawing order), from the platform's
// drawn-text record.
std::string DumpGameState(const GameWorld& world, int framesRun, int loadingFrames, int withTexts = 0);
