// PENDING: temporary stand-ins until the boss attack patterns land.
#include "bosses/attack_patterns.h"
void AttackPattern1(BossSlot&) {}
void AttackPattern2(BossSlot&) {}
void AttackPattern3(BossSlot&) {}
void AttackPattern4(BossSlot&) {}
void AttackPattern5(BossSlot&) {}
void AttackPattern6(BossSlot&) {}
void AttackPattern7(BossSlot&) {}
void AttackPattern8(BossSlot&) {}
void AttackPattern9(BossSlot&) {}
void AttackPattern10(BossSlot&) {}
void AttackPattern11(BossSlot&) {}
void AttackPattern12(BossSlot&) {}
void AttackPattern13(BossSlot&) {}
void AttackPattern14(BossSlot&) {}
void AttackPattern15(BossSlot&) {}
void AttackPattern16(BossSlot&) {}
