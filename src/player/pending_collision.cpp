// PENDING: temporary stand-ins until the collision pass and items land.
#include "player/collision.h"
#include "player/items.h"
void MoveItem(Item&, const Player&) {}
void RunCollisionPass(GameWorld&) {}
void SpawnHitSpark(GameWorld&, double, double, int) {}
void DamageEnemy(GameWorld&, int, int) {}
void DamageBoss(GameWorld&, int, int) {}
void KillEnemy(GameWorld&, int) {}
void CancelEnemyBullet(GameWorld&, int, int) {}
void CancelBossBullet(GameWorld&, int, int) {}
void DropItems(GameWorld&, double, double, int) {}
