// The window's icon, drawn here rather than loaded: a gold five-pointed star on a dark blue disc.
#include <cmath>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

constexpr int ICON_SIZE = 32;

// Whether (x, y) lies inside the star polygon (even-odd rule over its ten corners).
bool InStar(double x, double y, const double* px, const double* py, int n) {
    bool inside = false;
    for (int i = 0, j = n - 1; i < n; j = i++)
        if ((py[i] > y) != (py[j] > y) &&
            x < (px[j] - px[i]) * (y - py[i]) / (py[j] - py[i]) + px[i])
            inside = !inside;
    return inside;
}

}  // namespace

void SetWindowIcon(SDL_Window* window) {
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormat(0, ICON_SIZE, ICON_SIZE, 32, SDL_PIXELFORMAT_RGBA32);
    if (!icon) return;
    const double c = ICON_SIZE / 2.0;
    double px[10], py[10];
    for (int i = 0; i < 10; i++) {
        const double r = (i % 2 == 0) ? 13.0 : 5.5;
        const double a = -3.141592653589793 / 2 + i * 3.141592653589793 / 5;
        px[i] = c + r * std::cos(a);
        py[i] = c + 1.0 + r * std::sin(a);
    }
    Uint32* pixels = static_cast<Uint32*>(icon->pixels);
    for (int y = 0; y < ICON_SIZE; y++)
        for (int x = 0; x < ICON_SIZE; x++) {
            const double fx = x + 0.5, fy = y + 0.5;
            const double d = std::sqrt((fx - c) * (fx - c) + (fy - c) * (fy - c));
            Uint32 colour = SDL_MapRGBA(icon->format, 0, 0, 0, 0);
            if (InStar(fx, fy, px, py, 10)) colour = SDL_MapRGBA(icon->format, 0xFF, 0xD0, 0x40, 0xFF);
            else if (d < 15.5) colour = SDL_MapRGBA(icon->format, 0x10, 0x10, 0x50, 0xFF);
            pixels[y * (icon->pitch / 4) + x] = colour;
        }
    SDL_SetWindowIcon(window, icon);
    SDL_FreeSurface(icon);
}

}  // namespace sdlbk
