// PENDING: temporary stand-ins until the boss slots land.
#include "play/world.h"
// Resetting marks a boss slot with a spawn time of -1 and leaves its state alone, clearing sets
// both to -1, and the other boss calls do nothing.
void ResetBossSlot(BossSlot& slot) { slot.spawnTime = -1; }
void ClearBossSlot(BossSlot& slot) { slot.spawnTime = -1; slot.state = -1; }
void SetUpBoss(BossSlot&, int, double, double, double, int, const int*, int, int, const int*, const int*, const int*, int, const int*) {}
void UpdateBossSlot(BossSlot&) {}
void StartBossEffect(BossSlot&, int, int) {}
void EndBossPhase(GameWorld&, int) {}
void CancelBossBullets(GameWorld&, int) {}
void RunAttackPattern(BossSlot&) {}
void DrawBossSlot(const BossSlot&) {}
