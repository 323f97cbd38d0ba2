// The attack step of a boss slot: runs the current phase's attack pattern on the slot's own arrays.
#include "bosses/attack_patterns.h"

#include "bosses/attack_helpers.h"

// Runs in every unfrozen sub-step for every slot whatever its state: a slot unused in this stage has
// no attack, a waiting boss has clock 0 at which no pattern fires, and a defeated boss (hit points
// below 1, clock stopped) only goes on steering what its pattern steers regardless of hit points.
// The patterns change neither the hit points, the clock nor any position, so reading them from the
// slot is the same as reading copies taken here.
void RunAttackPattern(BossSlot& slot) {
    if (slot.phase < 0 || slot.phase >= BOSS_PHASES) return;
    using Pattern = void (*)(BossSlot&);
    static const Pattern PATTERNS[17] = {
        nullptr,          AttackPattern1,  AttackPattern2,  AttackPattern3,  AttackPattern4,  AttackPattern5,
        AttackPattern6,   AttackPattern7,  AttackPattern8,  AttackPattern9,  AttackPattern10, AttackPattern11,
        AttackPattern12,  AttackPattern13, AttackPattern14, AttackPattern15, AttackPattern16,
    };
    const int attack = slot.phaseAttack[slot.phase];
    if (attack < 1 || attack > 16) return;
    const int chargeBefore = slot.attackContext.chargeRequest;
    PATTERNS[attack](slot);
    // A boss defeated at a clock where its pattern asks for the charge would ask again in every
    // sub-step with its clock stopped, replacing the defeat burst and sounding the charge every frame.
    if (BossHp(slot) < 1) slot.attackContext.chargeRequest = chargeBefore;
}
