// A boss's slot (its record is in play/slot_records.h): reset and stage set-up, the per-sub-step
// update, the phase end, the effects and the drawing.
#pragma once

#include "play/slot_records.h"

struct GameWorld;

void ResetBossSlot(BossSlot& slot);
void ClearBossSlot(BossSlot& slot);
void SetUpBoss(BossSlot& slot, int spawnTime, double x, double y, double heading, int radius,
               const int phaseHp[BOSS_PHASES], int bossKind, int firstPhase,
               const int phaseMove[BOSS_PHASES], const int phaseAttack[BOSS_PHASES],
               const int phaseDrop[BOSS_PHASES], int bombShield, const int phaseScore[BOSS_PHASES]);
void UpdateBossSlot(BossSlot& slot);
void StartBossEffect(BossSlot& slot, int kind, int variant);
void EndBossPhase(GameWorld& world, int bossIndex);
void CancelBossBullets(GameWorld& world, int bossIndex);
// Seam for the attack patterns; runs one sub-step of the current phase's pattern.
void RunAttackPattern(BossSlot& slot);
// Once per displayed frame.
void DrawBossSlot(const BossSlot& slot);
