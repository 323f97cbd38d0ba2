// The collision pass run after every world sub-step: weapons against enemies, bosses and bullets,
// enemies and their fire against the ship, and item pick-up; and the only ways weapons take hit points.
#pragma once

#include "play/world.h"

void RunCollisionPass(GameWorld& world);

// Fills the lowest free hit-spark entry (kind 0 hit, 1..8 cancelled bullet by colour); dropped when all are live.
void SpawnHitSpark(GameWorld& world, double x, double y, int kind);
void DamageEnemy(GameWorld& world, int enemy, int amount);
void DamageBoss(GameWorld& world, int boss, int amount);
void KillEnemy(GameWorld& world, int enemy);
// Cancels a live bullet, leaving a spark of its colour.
void CancelEnemyBullet(GameWorld& world, int enemy, int bullet);
void CancelBossBullet(GameWorld& world, int boss, int bullet);
