// The outlined text's picture: the border the text would get from its copies at the twelve outline
// offsets, laid under it, as one image.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gl/gl_core.h"

namespace {

// A white picture of one covered pixel in the middle of a 3x3 ground (coverage 0-255).
std::vector<uint8_t> Dot(uint8_t coverage) {
    std::vector<uint8_t> p(3 * 3 * 4, 0);
    for (int i = 0; i < 9; i++) p[i * 4] = p[i * 4 + 1] = p[i * 4 + 2] = 255;
    p[4 * 4 + 3] = coverage;
    return p;
}

uint32_t Pixel(const std::vector<uint8_t>& out, int width, int x, int y) {
    const uint8_t* p = &out[(y * width + x) * 4];
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

// A solid dot: the text colour on it, the outline colour on exactly the twelve offsets, nothing else.
TEST(OutlinedText, TheBorderCoversTheTwelveOffsetsAndTheTextLiesOnTop) {
    const std::vector<uint8_t> dot = Dot(255);
    const glcore::RgbaImage white{dot.data(), 3, 3, 12};
    std::vector<uint8_t> out;
    glcore::ComposeOutlinedText(white, {0x3366FF, 0x000000}, out);
    const int size = 3 + 2 * glcore::TEXT_OUTLINE_MARGIN;
    ASSERT_EQ(out.size(), size_t(size * size * 4));
    const int centre = 1 + glcore::TEXT_OUTLINE_MARGIN;
    for (int y = 0; y < size; y++)
        for (int x = 0; x < size; x++) {
            bool border = false;
            for (const auto& d : glcore::TEXT_OUTLINE_OFFSETS) border |= x == centre + d[0] && y == centre + d[1];
            const uint32_t want = x == centre && y == centre ? 0x3366FFFFu : border ? 0x000000FFu : 0u;
            EXPECT_EQ(Pixel(out, size, x, y), want) << x << "," << y;
        }
}

// Half-covered: the text keeps its colour at half strength over the pixel; the border's own
// copies at a neighbour show at their coverage, as alpha blending of the separate copies would.
TEST(OutlinedText, PartCoverageBlendsAsTheCopiesWould) {
    const std::vector<uint8_t> dot = Dot(128);
    const glcore::RgbaImage white{dot.data(), 3, 3, 12};
    std::vector<uint8_t> out;
    glcore::ComposeOutlinedText(white, {0xFFFFFF, 0x000000}, out);
    const int size = 3 + 2 * glcore::TEXT_OUTLINE_MARGIN, centre = 1 + glcore::TEXT_OUTLINE_MARGIN;
    EXPECT_EQ(Pixel(out, size, centre, centre), 0xFFFFFF80u);
    EXPECT_EQ(Pixel(out, size, centre + 1, centre), 0x00000080u);
    EXPECT_EQ(Pixel(out, size, centre + 2, centre + 2), 0u);
}
