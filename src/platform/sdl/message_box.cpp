// The start-up yes/no question: SDL's message box with the Shift-JIS text shown as UTF-8, or,
// where the system cannot show one (no zenity, no X core fonts), a small window of our own.
#include <SDL_ttf.h>

#include <cstring>
#include <string>

#include "platform/sdl/sdl_internal.h"

namespace {

struct Label {
    SDL_Texture* texture = nullptr;
    int w = 0, h = 0;
};

Label MakeLabel(SDL_Renderer* renderer, TTF_Font* font, const char* utf8) {
    Label label;
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8, SDL_Color{0, 0, 0, 255});
    if (!s) return label;
    label.texture = SDL_CreateTextureFromSurface(renderer, s);
    label.w = s->w;
    label.h = s->h;
    SDL_FreeSurface(s);
    return label;
}

void DrawLabel(SDL_Renderer* renderer, const Label& label, int cx, int cy) {
    if (!label.texture) return;
    SDL_Rect r{cx - label.w / 2, cy - label.h / 2, label.w, label.h};
    SDL_RenderCopy(renderer, label.texture, nullptr, &r);
}

bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Yes / Enter answer yes; No / Escape / closing the window answer no; Left, Right and Tab move
// the focus between the two buttons, Space presses the focused one.
int AskInOwnWindow(const char* text, const char* caption) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return 0;
    const char* driver = SDL_GetCurrentVideoDriver();
    int answer = 0;
    TTF_Font* font = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Label question, yes, no;
    const bool visible = driver && std::strcmp(driver, "offscreen") && std::strcmp(driver, "dummy");
    const bool ttf = visible && TTF_Init() == 0;
    std::string file = ttf ? sdlbk::FindFontFile(sdlbk::DEFAULT_FACE) : std::string();
    if (!file.empty()) font = TTF_OpenFont(file.c_str(), 16);
    int textWidth = 0, textHeight = 0;
    if (font) TTF_SizeUTF8(font, text, &textWidth, &textHeight);
    const int width = textWidth + 60 > 360 ? textWidth + 60 : 360, height = 130;
    if (font)
        window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_SHOWN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        question = MakeLabel(renderer, font, text);
        yes = MakeLabel(renderer, font, "Yes");
        no = MakeLabel(renderer, font, "No");
        const SDL_Rect buttons[2] = {{width / 2 - 110, 78, 100, 32}, {width / 2 + 10, 78, 100, 32}};
        int focus = 0, done = 0;
        while (!done) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                    answer = 0;
                    done = 1;
                } else if (e.type == SDL_KEYDOWN) {
                    SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_y || k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) {
                        answer = (k == SDLK_y) ? 1 : (k == SDLK_SPACE ? focus == 0 : 1);
                        done = 1;
                    } else if (k == SDLK_n || k == SDLK_ESCAPE) {
                        answer = 0;
                        done = 1;
                    } else if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_TAB) {
                        focus = 1 - focus;
                    }
                } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
                    for (int b = 0; b < 2; b++)
                        if (Inside(buttons[b], e.button.x, e.button.y)) {
                            answer = b == 0;
                            done = 1;
                        }
                }
            }
            SDL_SetRenderDrawColor(renderer, 0xF0, 0xF0, 0xF0, 255);
            SDL_RenderClear(renderer);
            DrawLabel(renderer, question, width / 2, 38);
            for (int b = 0; b < 2; b++) {
                SDL_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 255);
                SDL_RenderFillRect(renderer, &buttons[b]);
                if (b == focus) SDL_SetRenderDrawColor(renderer, 0x30, 0x60, 0xD0, 255);
                else SDL_SetRenderDrawColor(renderer, 0x80, 0x80, 0x80, 255);
                SDL_RenderDrawRect(renderer, &buttons[b]);
            }
            DrawLabel(renderer, yes, buttons[0].x + 50, buttons[0].y + 16);
            DrawLabel(renderer, no, buttons[1].x + 50, buttons[1].y + 16);
            SDL_RenderPresent(renderer);
            SDL_Delay(16);
        }
    }
    for (Label* l : {&question, &yes, &no})
        if (l->texture) SDL_DestroyTexture(l->texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    if (font) TTF_CloseFont(font);
    if (ttf) TTF_Quit();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return answer;
}

}  // namespace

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
    if (SDL_ShowMessageBox(&box, &pressed) != 0) return AskInOwnWindow(text, caption);
    return pressed == 1 ? 1 : 0;
}
