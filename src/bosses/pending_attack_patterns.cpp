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
