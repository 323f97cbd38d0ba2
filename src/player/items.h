// Items: dropping them by drop code, their motion, attraction and pick-up.
#pragma once

#include "play/world.h"

// Drops the items of a four-digit hexadecimal drop code around (x, y).
void DropItems(GameWorld& world, double x, double y, int dropCode);
// Moves one live item for a sub-step (rise, gravity, leaving the field).
void MoveItem(Item& item, const Player& player);
// Step 11 of the collision pass: items fly to a near ship (or to any ship while a bomb runs) and
// are collected close to it, with their effect on the ship and the score.
void UpdateItemPickup(GameWorld& world);
