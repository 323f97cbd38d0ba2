// The look every menu shares: backdrop, logo and silhouette, entries, blended drawing, cursor.
#include "menus/menu_common.h"

#include "menus/menu_assets.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "play/game_session.h"

// "→"
const char MENU_ARROW[] = "\x81\xa8";

void DrawMenuBackdrop() { DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, MENU_BACKDROP, 1); }

void DrawMenuLogoAndSilhouette() {
    DrawImageRotated(500, 150, 0.5, 0.0, menuAssets.titleLogo, 1);
    DrawImageRotated(150, 400, 1.0, 0.0, menuAssets.silhouette, 1);
}

void DrawImageAlpha(int x, int y, double scale, int handle, int alpha) {
    if (alpha >= 255) {
        DrawImageRotated(x, y, scale, 0.0, handle, 1);
        return;
    }
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawImageRotated(x, y, scale, 0.0, handle, 1);
    // Blending is global drawing state, so it goes back to none here; otherwise whatever is drawn
    // next would inherit this alpha.
    SetBlendMode(BLEND_NONE, 0);
}

void DrawTextAlpha(int x, int y, const char* textSjis, uint32_t color, int font, int alpha) {
    if (alpha >= 255) {
        DrawText(x, y, textSjis, color, font);
        return;
    }
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawText(x, y, textSjis, color, font);
    SetBlendMode(BLEND_NONE, 0);
}

void DrawMenuEntry(int x, int y, const char* textSjis, int highlighted) {
    if (highlighted) DrawText(x, y, textSjis, MENU_YELLOW, menuAssets.fontLarge);
    else DrawTextAlpha(x, y, textSjis, MENU_GREY, menuAssets.fontSmall, MENU_DIM_ALPHA);
}

// The two keys are tested one after the other, so Up and Down arriving in the same frame cancel
// out. With count 7, Up from 0 gives 6 and Down from 6 gives 0. The count must be at least 1: with
// 0, Up from entry 0 would give -1.
int MoveMenuCursor(int cursor, int count) {
    if (KeyRepeated(KEY_UP)) cursor = cursor == 0 ? count - 1 : cursor - 1;
    if (KeyRepeated(KEY_DOWN)) cursor = cursor == count - 1 ? 0 : cursor + 1;
    return cursor;
}
