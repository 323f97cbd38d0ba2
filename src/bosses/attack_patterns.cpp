// The attack step of a boss slot: runs the current phase's attack pattern on the slot's own arrays.
#include "bosses/boss_slot.h"

void RunAttackPattern(BossSlot& slot) {
    if (slot.phase < 0 || slot.phase >= BOSS_PHASES) return;
    switch (slot.phaseAttack[slot.phase]) {
        // The sixteen attack patterns plug in here by number; until they do, no phase fires anything.
        default: break;
    }
}
