// Bullet colours by sheet column; the spark sheets of cancelled bullets use the same order (column c = spark kind c + 1).
#pragma once
#include "assetgen.h"

namespace assetgen {
inline Rgb BulletColour(int column) {
    static const uint32_t k[8] = {0xFF2A3C, 0xFF8A1E, 0xFFD820, 0x36E85A, 0x28D8FF, 0x3C64FF, 0xA54CFF, 0xFF4FC3};
    return Hex(k[column & 7]);
}
}  // namespace assetgen
