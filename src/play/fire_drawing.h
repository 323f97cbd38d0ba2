// Drawing what enemies and bosses fire: bullets rotated along their angle, straight lasers as
// stretched quads or warning lines, curved lasers as 50 slice quads. Shared by both.
#pragma once

#include "play/slot_records.h"

constexpr int BULLET_TABLE_SIZE = 72;   // 64 bullet cells, then 8 big-bullet cells
constexpr int LASER_SLICES = 400;       // laser sheet cut in 20x6 slices, 8 across, 50 down

// Live bullets in index order; a parked bullet (live 2, bosses only) at alpha 128.
template <typename Slot>
void DrawBullets(const Slot& slot, const int* bulletTable);
// Beams under additive blend `strength` with cells of the laser sheet; warning lines in white.
template <typename Slot>
void DrawLasers(const Slot& slot, const int* laserCells, int strength);
// Live curved lasers under additive blend `strength` with the laser slice sheet.
template <typename Slot>
void DrawCurves(const Slot& slot, const int* laserSlices, int strength);
