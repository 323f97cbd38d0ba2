// Items: dropping them by drop code, their motion, attraction and pick-up.
#pragma once

#include "play/world.h"

// Moves one live item for a sub-step (rise, gravity, attraction towards the ship).
void MoveItem(Item& item, const Player& player);
