// Renders each stage's 3D background alone, as the play scene draws it, at set moments of the stage's
// camera path, and writes one screenshot per moment; with --time it also reports what a background
// frame costs to draw. The moments are reached by running the background update from the stage's
// start, as a practice game of that stage would (no dialogue or boss holds).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "play/play_state.h"
#include "presentation/stage_background.h"
#include "shell/asset_catalogue.h"

namespace {

struct Moment {
    int stage, time;
    const char* what;
};

// Straight ahead after the fade-in, then each kind of camera move the stage makes.
constexpr Moment MOMENTS[] = {
    {1, 300, "street ahead"},       {1, 3090, "turning"},           {1, 3199, "turned 30 degrees"}, {1, 6500, "side view"},
    {1, 6600, "looking back"},      {2, 300, "sea ahead"},          {2, 2000, "sea ahead, later"},
    {2, 5099, "tilted 30 degrees"}, {3, 300, "corridor ahead"},     {3, 4399, "corridor, turned"},
    {3, 7000, "corridor rolling"},  {3, 9400, "hall"},
};

const char* const MODEL_FILES[4] = {"skyvane material/back_city.mqo", "skyvane material/back_sea.mqo",
                                    "skyvane material/back_basecorridor.mqo", "skyvane material/back_base.mqo"};

// Runs the background update from the start of `stage` up to StageTimer `time`.
void AdvanceTo(int stage, int time) {
    currentStage = stage;
    ResetBackground();
    for (StageTimer = 0; StageTimer <= time; StageTimer++) UpdateBackground();
    StageTimer = time;
}

double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Draws `frames` consecutive background frames of each stage from t = 300 and prints wall and CPU time per frame.
void TimeStages(int frames) {
    for (int stage = 1; stage <= 3; stage++) {
        AdvanceTo(stage, 300);
        const auto wall0 = std::chrono::steady_clock::now();
        const double cpu0 = CpuSeconds();
        for (int i = 0; i < frames; i++) {
            StageTimer++;
            UpdateBackground();
            ClearScreen();
            DrawBackground();
            PresentScreen();
        }
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
        const double cpu = CpuSeconds() - cpu0;
        std::printf("stage %d: %.2f ms wall, %.2f ms CPU per background frame (%d frames)\n", stage,
                    1000.0 * wall / frames, 1000.0 * cpu / frames, frames);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR [--time FRAMES] [--detail high|low]\n"
                             "  DATA_DIR holds \"skyvane material/\"; one PNG per moment goes to OUT_DIR\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[2];
    int timeFrames = 0;
    PlatformConfig config;
    config.dataDir = argv[1];
    config.detail = DETAIL_HIGH;
    for (int i = 3; i + 1 < argc; i += 2) {
        const std::string option = argv[i], value = argv[i + 1];
        if (option == "--time") timeFrames = std::atoi(value.c_str());
        else if (option == "--detail") config.detail = value == "low" ? DETAIL_LOW : DETAIL_HIGH;
    }
    if (PlatformInit(config) != 0) {
        std::fprintf(stderr, "background frames: no window to draw in\n");
        return 1;
    }
    SetAsyncLoading(0);
    for (int i = 0; i < 4; i++) {
        playScreenAssets.models[i] = LoadModel(MODEL_FILES[i]);
        if (playScreenAssets.models[i] < 0 || AssetState(playScreenAssets.models[i]) != ASSET_READY) {
            std::fprintf(stderr, "background frames: cannot load %s from %s\n", MODEL_FILES[i], argv[1]);
            PlatformShutdown();
            return 1;
        }
    }
    int failed = 0;
    for (const Moment& m : MOMENTS) {
        AdvanceTo(m.stage, m.time);
        ClearScreen();
        DrawBackground();
        const std::string path = outDir + "/stage" + std::to_string(m.stage) + "_t" + std::to_string(m.time) + ".png";
        if (SaveScreenshot(path.c_str()) != 0) failed = 1;
        else std::printf("%s: stage %d, t %d, %s\n", path.c_str(), m.stage, m.time, m.what);
        PresentScreen();
    }
    if (timeFrames > 0) TimeStages(timeFrames);
    PlatformShutdown();
    return failed;
}
