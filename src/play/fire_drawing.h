// Drawing what enemies and bosses fire: bullets rotated along their angle, straight lasers as
// stretched quads or warning lines, curved lasers as 50 slice quads. Shared by both.
#pragma once

#include "play/slot_records.h"

// Live bullets in index order; a parked bullet (live 2, bosses only) at alpha 128.
template <typename Slot>
void DrawBullets(const Slot& slot, const int* bulletTable);
// Beams under additive blend `strength` with cells of the laser sheet; warning lines in white.
template <typename Slot>
void DrawLasers(const Slot& slot, const int* laserCells, int strength);
// Live curved lasers under additive blend `strength` with the laser slice sheet.
template <typename Slot>
void DrawCurves(const Slot& slot, const int* laserSlices, int strength);
