// Bullet colours by sheet column; the spark sheets of cancelled bullets use the same order (column c = spark kind c + 1).
// Enemy fire keeps clear of the hue band of the ship's own fire (gold, about 42 degrees, see
// PLAYER_FIRE_GOLD): its nearest colours are the red-orange of column 1 and the lime of column 2.
#pragma once
#include "assetgen.h"

namespace assetgen {
// The ship's fire: warm white cores in gold.
constexpr uint32_t PLAYER_FIRE_GOLD = 0xFFD060;
inline Rgb BulletColour(int column) {
    static const uint32_t k[8] = {0xFF2A3C, 0xFF4E22, 0xB4F028, 0x36E85A, 0x28D8FF, 0x3C64FF, 0xA54CFF, 0xFF4FC3};
    return Hex(k[column & 7]);
}
}  // namespace assetgen
