// The per-frame dispatch on Scene.
#pragma once

#include "play/world.h"

void RunScene(GameWorld& world);
// Starts a game with the current Difficulty, Loadout and practiceStage, as the title menu does.
void BeginGame(GameWorld& world);
