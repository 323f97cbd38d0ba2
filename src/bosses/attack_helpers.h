// What every boss attack pattern shares: the phase's hit points and clock as the pattern sees them,
// degrees, the aim at the player, cycle timing, and the program-wide Bezier span of pattern 2.
#pragma once

#include <cmath>

#include "bosses/boss_slot.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "play/play_state.h"
#include "play/trig.h"

// The patterns work directly on the slot. Nothing a pattern does changes the slot's hit points,
// clock, position or the player's position it was given, so reading them from the slot during a
// pattern gives the same values as the copies taken when the attack step began.
inline int BossHp(const BossSlot& slot) { return slot.phaseHp[slot.phase]; }

// n degrees in radians, with the game's pi.
inline double Deg(double n) { return n * PI / 180; }

// Direction from the boss to the player, computed afresh where it is used.
inline double Aim(const BossSlot& slot) { return Atan2(slot.targetY - slot.y, slot.targetX - slot.x); }

// Direction from the player through the boss, away from the player.
inline double AwayFromPlayer(const BossSlot& slot) {
    return Atan2(slot.y - slot.targetY, slot.x - slot.targetX);
}

// Frames into a cycle of `period` frames that starts at clock `start`, or -1 before the start.
// A test on it holds for a whole displayed frame, so a set-up step keyed on it is redone in each of
// the frame's five sub-steps on the same entries and the last sub-step's set-up remains; increment
// steps apply once per sub-step.
inline int CyclePhase(int clock, int start, int period) { return clock >= start ? (clock - start) % period : -1; }

// The same for the cycles whose firing tests ask for a clock strictly above `start`.
inline int CyclePhaseAfter(int clock, int start, int period) {
    return clock > start ? (clock - start) % period : -1;
}

// Entry n (below `count`) due at this phase of a cycle in which entries leave every `step` frames, or -1.
inline int EntryDue(int phase, int step, int count) {
    return phase >= 0 && phase % step == 0 && phase / step < count ? phase / step : -1;
}

// Asks the slot's effect step for the charge effect (consumed in the same sub-step).
inline void RequestCharge(BossSlot& slot) { slot.attackContext.chargeRequest = 1; }

// The patterns' memory of earlier bosses in the run (pattern 2's curve span, pattern 16's shape
// angles) is the session's BossMemory (play/game_session.h).
