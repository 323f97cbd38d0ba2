// The game state as one line of JSON, for scripted tests of the headless runner.
#pragma once

#include <string>

#include "play/world.h"

std::string DumpGameState(const GameWorld& world, int framesRun, int loadingFrames);
