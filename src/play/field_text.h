// Texts drawn over the moving play field (boss gauge and bonus lines, stage title and tallies, 1UP,
// the bomb's name, pause and continue): each is laid on an outline 1 to 2 pixels wide so that it
// reads over any scenery, fire or effect. The text itself is drawn exactly as it would be alone: same
// string, position, colour and font. The outline is black, or white for a text colour too dark to
// stand out from black (pure blue), whichever gives the text more contrast.
#pragma once

#include <cstdint>

constexpr uint32_t FIELD_TEXT_DARK_OUTLINE = 0x000000;
constexpr uint32_t FIELD_TEXT_LIGHT_OUTLINE = 0xFFFFFF;

// The outline colour for a text colour (0xRRGGBB).
uint32_t FieldTextOutline(uint32_t color);

void DrawFieldText(int x, int y, const char* textSjis, uint32_t color, int font);
void DrawFieldTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...)
    __attribute__((format(printf, 5, 6)));
