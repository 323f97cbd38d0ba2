// Outlined texts over the play field: the platform lays the text on a border in the outline colour
// (the text moved to its eight neighbouring pixels and two pixels out on each axis) and draws both as
// one picture.
#include "play/field_text.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "platform/platform.h"

namespace {

char formatted[1024];

// Relative luminance of an sRGB colour (0 black, 1 white).
double Luminance(uint32_t color) {
    auto linear = [](uint32_t c) {
        const double v = (c & 0xFF) / 255.0;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(color >> 16) + 0.7152 * linear(color >> 8) + 0.0722 * linear(color);
}

}  // namespace

uint32_t FieldTextOutline(uint32_t color) {
    const double l = Luminance(color);
    // Contrast with black is (l + 0.05) / 0.05, with white 1.05 / (l + 0.05).
    return (l + 0.05) / 0.05 >= 1.05 / (l + 0.05) ? FIELD_TEXT_DARK_OUTLINE : FIELD_TEXT_LIGHT_OUTLINE;
}

void DrawFieldText(int x, int y, const char* textSjis, uint32_t color, int font) {
    if (!textSjis || !textSjis[0]) return;
    DrawTextOutlined(x, y, textSjis, color, FieldTextOutline(color), font);
}

void DrawFieldTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...) {
    if (!formatSjis) return;
    va_list args;
    va_start(args, formatSjis);
    std::vsnprintf(formatted, sizeof formatted, formatSjis, args);
    va_end(args);
    DrawFieldText(x, y, formatted, color, font);
}
