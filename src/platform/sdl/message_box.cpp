// The start-up yes/no question and the error message: SDL's message box (the question's Shift-JIS
// text shown as UTF-8), or, where the system cannot show one (no zenity, no X core fonts), a small
// window of our own.
#include <SDL_ttf.h>

#include <cstring>
#include <string>
#include <vector>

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

// The text, one rendered line under the other (an empty line keeps its height).
SDL_Surface* RenderLines(TTF_Font* font, const char* text) {
    std::vector<SDL_Surface*> lines;
    int width = 1;
    const int skip = TTF_FontLineSkip(font);
    for (const char* start = text;;) {
        const char* end = std::strchr(start, '\n');
        std::string line(start, end ? end - start : std::strlen(start));
        SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{0, 0, 0, 255});
        if (s && s->w > width) width = s->w;
        lines.push_back(s);
        if (!end) break;
        start = end + 1;
    }
    const int height = skip * static_cast<int>(lines.size() - 1) + TTF_FontHeight(font);
    SDL_Surface* all = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    for (size_t i = 0; i < lines.size(); i++) {
        if (!lines[i]) continue;
        if (all) {
            SDL_Rect at{0, static_cast<int>(i) * skip, lines[i]->w, lines[i]->h};
            SDL_SetSurfaceBlendMode(lines[i], SDL_BLENDMODE_NONE);
            SDL_BlitSurface(lines[i], nullptr, all, &at);
        }
        SDL_FreeSurface(lines[i]);
    }
    return all;
}

bool Inside(const SDL_Rect& r, int x, int y) {
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// A small window of buttons under a text (line breaks start new lines). Enter presses the first
// button, a button's initial letter presses that button, Left, Right and Tab move the focus and
// Space presses the focused one; Escape or closing the window returns -1. Returns the button's
// index, or -1 at once when no window can be shown. face: the font family of the text.
int AnswerInOwnWindow(const char* text, const char* caption, const char* const* labels, int count, const char* face) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1;
    const char* driver = SDL_GetCurrentVideoDriver();
    int answer = -1;
    TTF_Font* font = nullptr;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    Label question, buttonLabels[3];
    if (count > 3) count = 3;
    const bool visible = driver && std::strcmp(driver, "offscreen") && std::strcmp(driver, "dummy");
    const bool ttf = visible && TTF_Init() == 0;
    std::string file = ttf ? sdlbk::FindFontFile(face) : std::string();
    if (!file.empty()) font = TTF_OpenFont(file.c_str(), 16);
    SDL_Surface* textSurface = nullptr;
    if (font) {
        textSurface = RenderLines(font, text);
    }
    const int textWidth = textSurface ? textSurface->w : 0, textHeight = textSurface ? textSurface->h : 0;
    const int width = textWidth + 60 > 360 ? textWidth + 60 : 360;
    const int buttonsY = textHeight + 40 > 78 ? textHeight + 40 : 78, height = buttonsY + 52;
    if (textSurface)
        window = SDL_CreateWindow(caption, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                  height, SDL_WINDOW_SHOWN);
    if (window) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (renderer) {
        question.texture = SDL_CreateTextureFromSurface(renderer, textSurface);
        question.w = textWidth;
        question.h = textHeight;
        SDL_Rect buttons[3];
        for (int b = 0; b < count; b++) {
            buttonLabels[b] = MakeLabel(renderer, font, labels[b]);
            buttons[b] = {width / 2 - count * 60 + 10 + b * 120, buttonsY, 100, 32};
        }
        int focus = 0, done = 0;
        while (!done) {
            SDL_Event e;
            while (SDL_PollEvent(&e)) {
                if (e.type == SDL_QUIT ||
                    (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_CLOSE)) {
                    done = 1;
                } else if (e.type == SDL_KEYDOWN) {
                    SDL_Keycode k = e.key.keysym.sym;
                    if (k == SDLK_RETURN || k == SDLK_KP_ENTER || k == SDLK_SPACE) {
                        answer = k == SDLK_SPACE ? focus : 0;
                        done = 1;
                    } else if (k == SDLK_ESCAPE) {
                        done = 1;
                    } else if (k == SDLK_LEFT || k == SDLK_RIGHT || k == SDLK_TAB) {
                        focus = (focus + (k == SDLK_LEFT ? count - 1 : 1)) % count;
                    } else {
                        for (int b = 0; b < count; b++)
                            if (k == (labels[b][0] | 0x20)) {   // letter keycodes are lower-case ASCII
                                answer = b;
                                done = 1;
                                break;
                            }
                    }
                } else if (e.type == SDL_MOUSEBUTTONUP && e.button.button == SDL_BUTTON_LEFT) {
                    for (int b = 0; b < count; b++)
                        if (Inside(buttons[b], e.button.x, e.button.y)) {
                            answer = b;
                            done = 1;
                        }
                }
            }
            SDL_SetRenderDrawColor(renderer, 0xF0, 0xF0, 0xF0, 255);
            SDL_RenderClear(renderer);
            DrawLabel(renderer, question, width / 2, 20 + textHeight / 2 > 38 ? 20 + textHeight / 2 : 38);
            for (int b = 0; b < count; b++) {
                SDL_SetRenderDrawColor(renderer, 0xFF, 0xFF, 0xFF, 255);
                SDL_RenderFillRect(renderer, &buttons[b]);
                if (b == focus) SDL_SetRenderDrawColor(renderer, 0x30, 0x60, 0xD0, 255);
                else SDL_SetRenderDrawColor(renderer, 0x80, 0x80, 0x80, 255);
                SDL_RenderDrawRect(renderer, &buttons[b]);
                DrawLabel(renderer, buttonLabels[b], buttons[b].x + 50, buttons[b].y + 16);
            }
            SDL_RenderPresent(renderer);
            SDL_Delay(16);
        }
    }
    if (question.texture) SDL_DestroyTexture(question.texture);
    for (Label& l : buttonLabels)
        if (l.texture) SDL_DestroyTexture(l.texture);
    if (textSurface) SDL_FreeSurface(textSurface);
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
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        static const char* const labels[] = {"Yes", "No"};
        return AnswerInOwnWindow(text, caption, labels, 2, sdlbk::DEFAULT_FACE) == 0 ? 1 : 0;
    }
    return pressed == 1 ? 1 : 0;
}

void ShowErrorMessage(const char* textUtf8, const char* captionUtf8) {
    // Without a desktop session there is no one to show it to (and trying only adds noise on stderr).
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) return;
    const SDL_MessageBoxButtonData button = {
        SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, 0, "OK"};
    const SDL_MessageBoxData box = {SDL_MESSAGEBOX_ERROR, nullptr, captionUtf8, textUtf8, 1, &button, nullptr};
    int pressed = -1;
    if (SDL_ShowMessageBox(&box, &pressed) != 0) {
        static const char* const labels[] = {"OK"};
        // The game's plain face draws underscores (common in paths) below its cell, where they are
        // cut off; the error is English text and paths, so a Latin face shows it whole.
        AnswerInOwnWindow(textUtf8, captionUtf8, labels, 1, "DejaVu Sans");
    }
}
