// The parts of a boss slot's display below DrawBossSlot: the running effect, the phase-bonus
// result and gauge texts, and the hit-point ring. All read the slot and write nothing.
#pragma once

#include <cstdint>

#include "bosses/boss_slot.h"

constexpr uint32_t BOSS_TEXT_COLOR = 0xFF0000;  // every boss text is red
constexpr int BOSS_KINDS = 5;                   // body sheets: mid-boss 1, stage 1 boss, mid-boss 2, stage 2 and 3 bosses

// The defeat explosion, the charge rings or the phase-change burst, with the bonus result of the
// phase just won under the defeat and phase-change effects.
void DrawBossEffect(const BossSlot& slot);
// The phase-bonus result: what a phase paid, by the multiplier it ended with and its bonus left.
void DrawPhaseBonusResult(int multiplier, int bonusLeft);
// The ring of the current phase's hit points, the phases still to come and the bonus to be won.
void DrawBossGauge(const BossSlot& slot);
// Segments of the 400-segment ring shown for the current phase's hit points (0 to 400).
int BossGaugeSegments(const BossSlot& slot);
// The gauge's bonus line under the ring.
void DrawGaugeBonusLine(int x, int y, int multiplier, int bonusLeft);
