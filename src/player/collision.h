// The collision pass run after every world sub-step: weapons against enemies, bosses and bullets,
// enemies and their fire against the ship, and item pick-up; and the only ways weapons take hit points.
#pragma once

#include "play/world_pools.h"

void RunCollisionPass(GameWorld& world);

void DamageEnemy(GameWorld& world, int enemy, int amount);
void DamageBoss(GameWorld& world, int boss, int amount);
void KillEnemy(GameWorld& world, int enemy);
// Cancels a live bullet, leaving a spark of its colour.
void CancelEnemyBullet(GameWorld& world, int enemy, int bullet);
void CancelBossBullet(GameWorld& world, int boss, int bullet);

// The steps of the pass, in the order RunCollisionPass takes them (each callable on its own).
void ShipHitsFromEnemy(GameWorld& world, int enemy);   // step 2, one enemy slot against the ship
void MainShotsAgainstEnemies(GameWorld& world);         // step 3
void SubWeaponsAgainstEnemies(GameWorld& world);        // step 4: knives or upper lasers
void BombAgainstEnemies(GameWorld& world);              // step 5, while a bomb runs
void ShipHitsFromBoss(GameWorld& world, int boss);     // step 6, one boss slot against the ship
void MainShotsAgainstBosses(GameWorld& world);          // step 7
void SubWeaponsAgainstBosses(GameWorld& world);         // step 8
void BombAgainstBosses(GameWorld& world);               // step 9, while a bomb runs
void ClearBulletsAroundDeployments(GameWorld& world);   // step 10

// A boss with a bomb shield takes nothing from the ship's weapons while a bomb runs.
int BombShieldHolds(const GameWorld& world, const BossSlot& boss);

// Knock-back heading for a ship touched by a beam or curve point with heading `angle` through
// (fromX, fromY): at right angles to the axis, away from it.
double LaserKnockBack(double angle, double fromX, double fromY, double shipX, double shipY);
