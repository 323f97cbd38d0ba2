// The game state as one line of JSON, for scripted tests of the headless runner.
#pragma once

#include <string>

#include "play/world.h"

// withTexts adds "texts": the texts drawn in the frame (UTF-8, drawing order), from the platform's
// drawn-text record. withHash adds "stateHash": HashGameState as 16 lowercase hex digits, as the
// browser page shows it to its script.
std::string DumpGameState(const GameWorld& world, int framesRun, int loadingFrames, int withTexts = 0,
                          int withHash = 0);
