// The collision pass run after every world sub-step: weapons against enemies, bosses and bullets,
// enemies and their fire against the ship, and item pick-up.
#pragma once

#include "play/world.h"

void RunCollisionPass(GameWorld& world);
