// The attack step of a boss slot: runs the current phase's attack pattern on the slot's own arrays.
#include "bosses/attack_patterns.h"

void RunAttackPattern(BossSlot& slot) {
    if (slot.phase < 0 || slot.phase >= BOSS_PHASES) return;
    using Pattern = void (*)(BossSlot&);
    static const Pattern PATTERNS[17] = {
        nullptr,          AttackPattern1,  AttackPattern2,  AttackPattern3,  AttackPattern4,  AttackPattern5,
        AttackPattern6,   AttackPattern7,  AttackPattern8,  AttackPattern9,  AttackPattern10, AttackPattern11,
        AttackPattern12,  AttackPattern13, AttackPattern14, AttackPattern15, AttackPattern16,
    };
    const int attack = slot.phaseAttack[slot.phase];
    if (attack >= 1 && attack <= 16) PATTERNS[attack](slot);
}
