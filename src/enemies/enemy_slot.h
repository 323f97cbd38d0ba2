// An ordinary enemy's slot (its record is in play/slot_records.h): reset, spawning from a timeline
// row, the per-sub-step update, drawing and the explosion.
#pragma once

#include "play/slot_records.h"

void ResetEnemySlot(EnemySlot& slot);
void SpawnEnemy(EnemySlot& slot, int spawnTime, double x, double y, double heading, int radius,
                int hpBase, int sheet, int moveKind, int shotPattern, int dropCode, int scoreValue);
void UpdateEnemySlot(EnemySlot& slot);
void DrawEnemySlot(const EnemySlot& slot);
void StartEnemyExplosion(EnemySlot& slot, int cell);
