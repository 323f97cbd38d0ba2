// Steps of an enemy slot's update that live in their own files: the movement kinds, and the shot
// patterns run on the slot's own arrays.
#pragma once

#include "enemies/enemy_slot.h"

// Moves the body of an active slot by its movement kind; takes it off the field (state 0, x = y = 0)
// once it has left the bounds.
void MoveEnemy(EnemySlot& slot);
// One sub-step of the slot's bullets and curved lasers, whatever the slot's state.
void MoveEnemyBullets(EnemySlot& slot);
// One sub-step of the slot's shot pattern (1 to 16; any other value fires nothing).
void RunShotPattern(EnemySlot& slot);
