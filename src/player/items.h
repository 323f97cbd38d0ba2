// Items near the ship: attraction and pick-up (the item pool's operations are in play/world_pools.h).
#pragma once

#include "play/world_pools.h"

// Step 11 of the collision pass: items fly to a near ship (or to any ship while a bomb runs) and
// are collected close to it, with their effect on the ship and the score.
void UpdateItemPickup(GameWorld& world);
