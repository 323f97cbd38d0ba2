// The look every menu shares: the dark blue backdrop, the logo and silhouette, highlighted and
// plain entries, blended drawing, and cursor movement with the menus' auto-repeat.
#pragma once

#include <cstdint>

constexpr uint32_t MENU_BACKDROP = 0x000040;
constexpr uint32_t MENU_YELLOW = 0xFFFF00;
constexpr uint32_t MENU_GREY = 0xAAAAAA;
constexpr uint32_t MENU_WHITE = 0xFFFFFF;
constexpr uint32_t MENU_RED = 0xFF0000;
constexpr int MENU_DIM_ALPHA = 128;     // entries that are not highlighted
constexpr int MENU_SLIDE_FRAMES = 30;   // entries slide in from the right for this many frames

// "→", the cursor of the pause and continue menus.
extern const char MENU_ARROW[];

// Fills the screen with the dark blue backdrop.
void DrawMenuBackdrop();
// The logo at (500, 150) at half size and the silhouette at (150, 400), where the option menu and
// the music room keep them.
void DrawMenuLogoAndSilhouette();
// An image centred at (x, y), at the given alpha (255 draws unblended).
void DrawImageAlpha(int x, int y, double scale, int handle, int alpha);
// Text at the given alpha (255 draws unblended).
void DrawTextAlpha(int x, int y, const char* textSjis, uint32_t color, int font, int alpha);
// A menu entry: highlighted in yellow with the large menu font, otherwise grey in the small font
// at half opacity.
void DrawMenuEntry(int x, int y, const char* textSjis, int highlighted);
// Up and Down with auto-repeat over 0..count-1, wrapping at both ends.
int MoveMenuCursor(int cursor, int count);
