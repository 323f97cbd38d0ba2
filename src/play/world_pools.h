// The world's shared pools and their operations, used by every actor: items dropped by drop code
// and their fall, and the hit sparks (hits and cancelled bullets).
#pragma once

#include "play/world.h"

// Drops the items of a four-digit hexadecimal drop code around (x, y).
void DropItems(GameWorld& world, double x, double y, int dropCode);
// Moves one live item for a sub-step (rise, gravity, leaving the field).
void MoveItem(Item& item, const Player& player);
// Frees an item record.
void RemoveItem(Item& item);

// Fills the lowest free hit-spark entry (kind 0 hit, 1..8 cancelled bullet by colour); dropped when all are live.
void SpawnHitSpark(GameWorld& world, double x, double y, int kind);
// Brackets one collision pass. Within it sparks are only ever added, so the search for a free entry
// resumes after the last one filled; outside it every search starts at entry 0.
void BeginHitSparkPass(HitEffectPool& pool);
void EndHitSparkPass(HitEffectPool& pool);
