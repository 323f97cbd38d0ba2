// The start-up yes/no question as an SDL message box, with the Shift-JIS text shown as UTF-8.
#include "platform/sdl/sdl_internal.h"

int AskYesNo(const char* textSjis, const char* captionSjis) {
    char text[1024], caption[256];
    sdlbk::SjisToUtf8(textSjis, text, sizeof text);
    sdlbk::SjisToUtf8(captionSjis, caption, sizeof caption);
    const SDL_MessageBoxButtonData buttons[] = {
        {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, 1, "Yes"},
        {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "No"},
    };
    // SDL has no question icon; the information style is the nearest.
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_INFORMATION, nullptr, caption, text, 2, buttons,
                                    nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return 0;
    return pressed == 1 ? 1 : 0;
}
