// 3D stage backgrounds: a city, the sea, then a base corridor giving way to its hall, each one model
// drawn in several copies along the depth axis that scroll toward a camera looking at the play field.
#include "presentation/stage_background.h"

#include <cmath>
#include <cstdint>

#include "platform/platform.h"
#include "play/game_session.h"
#include "presentation/play_screen.h"
#include "presentation/play_screen_assets.h"
#include "presentation/stage_texts.h"
#include "play/trig.h"

namespace {

constexpr int MODEL_CITY = 0;
constexpr int MODEL_SEA = 1;
constexpr int MODEL_CORRIDOR = 2;
constexpr int MODEL_HALL = 3;

// The look-at point and projection centre: the middle of the 470 x 600 play field.
constexpr double LOOK_X = 235.0;
constexpr double LOOK_Y = 300.0;
constexpr double LOOK_Z = 0.0;

constexpr double SLOW_TURN = 0.0026179933333333335;    // 0.15 degrees a frame
constexpr double FAST_TURN = 0.01570796;               // 0.9 degrees a frame
constexpr double CORRIDOR_ROLL_STEP = 0.00392699;

constexpr uint32_t SKY = 0x00CCCC;
constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t BLACK = 0x000000;

// Stage 3: the corridor runs until this StageTimer value, the hall from it on.
constexpr int HALL_TIME = 9100;

void PlaceCamera(double x, double y, double z) { session.presentation.backgroundCamera = {x, y, z}; }

void CameraOnSwingCircle(double radius, double height) {
    const double s = session.presentation.backgroundState.swingAngle;
    PlaceCamera(LOOK_X + radius * Sin(s), height, -radius * Cos(s));
}

void CameraOnTiltCircle() {
    const double t = session.presentation.backgroundState.tiltAngle;
    PlaceCamera(LOOK_X, LOOK_Y + 200.0 * Sin(t), -200.0 * Cos(t));
}

void Scroll(int step, int limit) {
    session.presentation.backgroundState.scrollOffset += step;
    if (session.presentation.backgroundState.scrollOffset > limit) session.presentation.backgroundState.scrollOffset = 0;
}

// A stretch of StageTimer (inclusive) during which the camera turns on the swing circle of radius 200.
struct SwingWindow {
    int from, to;
    double step;
};

// Thirty degrees to one side and back mid-stage, then two full turns after the boss.
constexpr SwingWindow CITY_SWINGS[4] = {
    {3000, 3199, -SLOW_TURN}, {4100, 4299, SLOW_TURN}, {6400, 6600, FAST_TURN}, {7250, 7450, FAST_TURN}};
constexpr SwingWindow BASE_SWINGS[3] = {{4200, 4399, SLOW_TURN}, {5300, 5699, -SLOW_TURN}, {6800, 6999, SLOW_TURN}};

template <int N>
void RunSwings(const SwingWindow (&windows)[N], int t) {
    for (const SwingWindow& w : windows) {
        if (t < w.from || t > w.to) continue;
        session.presentation.backgroundState.swingAngle += w.step;
        CameraOnSwingCircle(200.0, 300.0);
    }
}

void UpdateCity(int t) {
    Scroll(30, 1500);
    RunSwings(CITY_SWINGS, t);
}

void UpdateSea(int t) {
    Scroll(25, 2000);
    if (t >= 4900 && t <= 5099) {
        session.presentation.backgroundState.tiltAngle += SLOW_TURN;
        CameraOnTiltCircle();
    }
    if (t >= 9350 && t <= 9549) {
        session.presentation.backgroundState.tiltAngle -= SLOW_TURN;
        CameraOnTiltCircle();
    }
}

void UpdateBase(int t) {
    int step = 0;
    if (t < 8700) step = 50;
    else if (t < HALL_TIME) step = 80;
    Scroll(step, 3000);
    RunSwings(BASE_SWINGS, t);
    if (t >= 6900) session.presentation.backgroundState.corridorRoll += CORRIDOR_ROLL_STEP;
    // The last boss holds StageTimer above HALL_TIME, so the camera circles the hall for the whole fight.
    if (t > HALL_TIME) {
        session.presentation.backgroundState.swingAngle += SLOW_TURN;
        CameraOnSwingCircle(400.0, 350.0);
    }
}

void Fill(uint32_t color) { DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, color, 1); }

// A fill in alpha blend; strength worked out in floating point and truncated.
void Fade(uint32_t color, double strength) {
    SetBlendMode(BLEND_ALPHA, static_cast<int>(strength));
    Fill(color);
    SetBlendMode(BLEND_NONE, 0);
}

void FadeInFromBlack(int t) {
    if (t >= 0 && t <= 59) Fade(BLACK, (60 - t) * 255 / 60.0);
}

int AddCopy(BackgroundCopy* copies, int n, int model, double x, double y, double z) {
    copies[n] = {model, x, y, z};
    return n + 1;
}

}  // namespace

void ResetBackground() {
    session.presentation.backgroundState = {0, 0.0, 0.0, 0.0};
    session.play.currentTrack = -1;
    PlaceCamera(LOOK_X, LOOK_Y, -200.0);
}

void SetUpBackgroundView() {
    const BackgroundCamera& c = session.presentation.backgroundCamera;
    SetModelRotation(playScreenAssets.models[MODEL_CORRIDOR], 0.0, 0.0, session.presentation.backgroundState.corridorRoll);
    SetCamera(c.x, c.y, c.z, LOOK_X, LOOK_Y, LOOK_Z);
    SetPointLight(LOOK_X, LOOK_Y, LOOK_Z, 2000.0, 1.7, 0.0006, 0.0);
    SetCameraCenter(static_cast<int>(LOOK_X), static_cast<int>(LOOK_Y));
}

void UpdateBackground() {
    const int t = session.play.StageTimer;
    switch (session.play.currentStage) {
    case 1: UpdateCity(t); break;
    case 2: UpdateSea(t); break;
    case 3: UpdateBase(t); break;
    default: break;
    }
}

int BackgroundCopies(BackgroundCopy copies[MAX_BACKGROUND_COPIES]) {
    const int scroll = session.presentation.backgroundState.scrollOffset;
    int n = 0;
    switch (session.play.currentStage) {
    case 1: {
        static const int DEPTHS[5] = {-1000, -2500, 500, 2000, 3500};
        for (int z : DEPTHS) n = AddCopy(copies, n, MODEL_CITY, 235.0, 0.0, z - scroll);
        break;
    }
    case 2: {
        static const int COLUMNS[3] = {2235, -1765, 235};
        static const int DEPTHS[5] = {5000, 3000, 1000, -1000, -3000};
        for (int x : COLUMNS)
            for (int z : DEPTHS) n = AddCopy(copies, n, MODEL_SEA, x, 100.0, z - scroll);
        break;
    }
    case 3:
        if (session.play.StageTimer < HALL_TIME) {
            static const int DEPTHS[5] = {7000, 4000, 1000, -2000, -5000};
            for (int z : DEPTHS) n = AddCopy(copies, n, MODEL_CORRIDOR, 235.0, 300.0, z - scroll);
        } else {
            n = AddCopy(copies, n, MODEL_HALL, 235.0, 300.0, 0.0);
        }
        break;
    default: break;
    }
    return n;
}

void DrawBackground() {
    const int t = session.play.StageTimer;
    const int stage = session.play.currentStage;
    if (stage < 1 || stage > 3) return;
    SetUpBackgroundView();
    // The sky behind the city and the sea; the corridor is lit white; the hall has no fill.
    if (stage != 3) Fill(SKY);
    else if (t < HALL_TIME) Fill(WHITE);
    BackgroundCopy copies[MAX_BACKGROUND_COPIES];
    const int count = BackgroundCopies(copies);
    for (int i = 0; i < count; i++) {
        const int handle = playScreenAssets.models[copies[i].model];
        SetModelPosition(handle, copies[i].x, copies[i].y, copies[i].z);
        DrawModel(handle);
    }
    FadeInFromBlack(t);
    if (stage == 1 && t > 7700) Fade(BLACK, (t - 7700) * 255 / 60.0);
    if (stage == 2 && t > 9700) Fade(BLACK, (t - 9700) * 255 / 60.0);
    // The white flash that hides the change from the corridor to the hall peaks at HALL_TIME.
    if (stage == 3 && t >= 8900 && t < HALL_TIME) Fade(WHITE, (t - 8900) * 255 / 200.0);
    if (stage == 3 && t >= HALL_TIME && t < 9300) Fade(WHITE, (9300 - t) * 255 / 200.0);
}
