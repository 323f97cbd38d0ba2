// The start-up loading screen: a tilted magic circle turning on white, the title picture shaking
// in and settling, "Now Loading..." while files load, a fade in and a fade out.
#include <cmath>
#include <cstdio>

#include "platform/platform.h"
#include "play/field_text.h"
#include "shell/asset_catalogue.h"
#include "shell/load_with_retry.h"
#include "play/game_session.h"
#include "play/trig.h"

int loadingFramesShown = 0;
int loadingFramesRetrying = 0;

namespace {

int frame = 0;             // n: frames of the loading screen so far, held in 90..120 while loading
double angle = 0.0;        // t: the magic circle's turn
char missingText[200];     // "Missing: <file>" while a file keeps failing, else empty

void FullScreenBox(int alpha) {
    SetBlendMode(BLEND_ALPHA, alpha);
    DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0x000000, 1);
    SetBlendMode(BLEND_NONE, 0);
}

}  // namespace

void SetLoadingScreenMissing(const char* nameSjis) {
    if (!nameSjis) missingText[0] = 0;
    else std::snprintf(missingText, sizeof missingText, "Missing: %s", nameSjis);
}

void ResetLoadingScreen() {
    frame = 0;
    angle = 0.0;
    missingText[0] = 0;
}

int LoadingScreenFrame() {
    ClearScreen();
    frame += 1;
    loadingFramesShown += 1;
    DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0xFFFFFF, 1);

    // A 600x600 square turning about the screen centre, seen tilted by 45 degrees.
    angle += 0.023271051851851854;   // 3.141592 / 135
    const double sa = Sin(0.785398), ca = Cos(0.785398);
    const double s = Sin(angle), c = Cos(angle);
    const double f = 300 * (-s * sa - c * sa * ca);
    const double g = 300 * (sa * s * ca - c * sa);
    DrawImageQuad(static_cast<int>(400 - (f + g)), static_cast<int>(300 + 300 * ca * (s - c)),
                  static_cast<int>(400 + (f - g)), static_cast<int>(300 + 300 * ca * (c + s)),
                  static_cast<int>(400 + (f + g)), static_cast<int>(300 + 300 * ca * (c - s)),
                  static_cast<int>(400 + (g - f)), static_cast<int>(300 - 300 * ca * (c + s)),
                  loadingAssets.magicCircle, 1);

    if (frame >= 60 && frame < 90) {
        const int ry = RandInt(20);
        const int rx = RandInt(20);
        DrawImageRotated(390 + rx, 290 + ry, 1.0, 0.0, loadingAssets.titlePicture, 1);
    } else if (frame >= 90) {
        DrawImageRotated(390, 290, 1.0, 0.0, loadingAssets.titlePicture, 1);
    }

    // A file being retried counts as loading, so the screen stays up (and says which file) meanwhile.
    const int loading = PendingLoadCount() > 0 || missingText[0] != 0;
    if (missingText[0]) loadingFramesRetrying += 1;
    if (loading) DrawFieldText(600, 570, "Now Loading...", 0x0000FF, DEFAULT_FONT);
    if (missingText[0]) DrawFieldText(10, 570, missingText, 0xFF0000, DEFAULT_FONT);
    if (frame > 120 && loading) {
        frame = 90;
        PresentScreen();
        return 0;
    }
    if (frame < 30) FullScreenBox((30 - frame) * 255 / 30);
    if (frame > 200) FullScreenBox((frame - 200) * 255 / 30);
    if (frame > 230) return 1;
    PresentScreen();
    return 0;
}
