// PENDING: temporary stand-ins until the enemy slots, timelines and dialogue scenes land.
#include "play/world.h"
void ResetEnemySlot(EnemySlot& slot) { slot.spawnTime = -1; }
void SpawnEnemy(EnemySlot&, int, double, double, double, int, int, int, int, int, int, int) {}
void UpdateEnemySlot(EnemySlot&) {}
void DrawEnemySlot(const EnemySlot&) {}
void StartEnemyExplosion(EnemySlot&, int) {}
void SetUpStageEnemies(GameWorld& world) { for (EnemySlot& s : world.enemies) s.spawnTime = -1; for (BossSlot& b : world.bosses) { b.state = -1; b.spawnTime = -1; } }
