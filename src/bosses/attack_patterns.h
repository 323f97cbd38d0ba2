// The sixteen boss attack patterns, each one sub-step of one phase's attack on the slot's own arrays.
#pragma once

#include "bosses/boss_slot.h"

void AttackPattern1(BossSlot& slot);
void AttackPattern2(BossSlot& slot);
void AttackPattern3(BossSlot& slot);
void AttackPattern4(BossSlot& slot);
void AttackPattern5(BossSlot& slot);
void AttackPattern6(BossSlot& slot);
void AttackPattern7(BossSlot& slot);
void AttackPattern8(BossSlot& slot);
void AttackPattern9(BossSlot& slot);
void AttackPattern10(BossSlot& slot);
void AttackPattern11(BossSlot& slot);
void AttackPattern12(BossSlot& slot);
void AttackPattern13(BossSlot& slot);
void AttackPattern14(BossSlot& slot);
void AttackPattern15(BossSlot& slot);
void AttackPattern16(BossSlot& slot);
