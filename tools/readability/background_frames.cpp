// Renders each stage's 3D background alone, as the play scene draws it, at set moments of the stage's
// camera path, and writes one screenshot per moment; with --time it also reports what a background
// frame costs to draw. The moments are reached by running the background update from the stage's
// start, as a practice game of that stage would (no dialogue or boss holds).
// Over each background it also draws the texts the game shows over the play field, in groups of one
// colour, three times: the backdrop alone (the background, darkened where the scene darkens it),
// the texts drawn plainly (which tells which pixels are the glyphs) and the texts as the game draws
// them; texts.txt lists each group's files, colour and the boxes of its texts.
#include <chrono>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/platform.h"
#include "play/field_text.h"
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

// The brush face of the game's fonts ("HGP行書体").
const char BRUSH_FACE[] = "\x48\x47\x50\x8d\x73\x8f\x91\x91\xcc";

struct FieldText {
    int x, y;
    const char* text;
    int font;   // index into the fonts below, -1 for the default font
    int height;
};
struct TextGroup {
    const char* name;
    uint32_t color;
    int darkened;   // the pause and continue screens lay black at alpha 128 over the field first
    FieldText texts[5];
};

// Fonts: the stage texts' 40/3, the boss bonus 30/4, the boss gauge 20/2, the menus' large 40/3.
constexpr int FONT_SIZES[4][2] = {{40, 3}, {30, 4}, {20, 2}, {40, 3}};
int fonts[4];

// Each text at its place on screen, with a stand-in number where the game formats one.
const TextGroup GROUPS[] = {
    {"stage", 0xFF0000, 0,
     {{200, 40, "1UP!", 0, 48}, {140, 120, "Stage Clear!!", 0, 48}, {140, 180, "Bonus:  60000", 0, 48},
      {205, 350, "rest:2", 2, 26}, {185, 380, "bonus:12000", 2, 26}}},
    {"bonus", 0xFF0000, 0,
     {{100, 120, "No Subweapon Bonus!!", 1, 38}, {190, 180, "24000", 1, 38}, {30, 240, "Life Bonus(x2): 200000", 0, 48},
      {30, 300, "Bomb Bonus(x1):  40000", 0, 48}, {30, 420, "Total Score: 1234567", 0, 48}}},
    {"title", 0xFFFF00, 0, {{190, 290, "STAGE 1", -1, 20}}},
    {"bombname", 0x0000FF, 0, {{15, 540, "Crescent Slash", -1, 20}}},
    {"pause", 0xFFFFFF, 1,
     {{40, 30, "Pause", -1, 20}, {40, 60, "Resume", -1, 20}, {40, 90, "Retry", -1, 20},
      {40, 120, "Return to Title", -1, 20}, {20, 60, "->", -1, 20}}},
    {"continue", 0xFF0000, 1, {{40, 30, "Game Over", 3, 48}}},
};

// Draws a group's backdrop and, by mode, no texts (0), plain texts (1) or field texts (2).
void DrawGroup(const TextGroup& g, int mode) {
    ClearScreen();
    DrawBackground();
    if (g.darkened) {
        SetBlendMode(BLEND_ALPHA, 128);
        DrawBox(0, 0, 470, 600, 0x000000, 1);
        SetBlendMode(BLEND_NONE, 0);
    }
    for (const FieldText& t : g.texts) {
        if (!t.text || mode == 0) continue;
        const int font = t.font < 0 ? DEFAULT_FONT : fonts[t.font];
        if (mode == 1) DrawText(t.x, t.y, t.text, g.color, font);
        else DrawFieldText(t.x, t.y, t.text, g.color, font);
    }
}

// Writes the three pictures of every text group over the background as it stands.
int ShootTexts(const std::string& outDir, const std::string& frame, FILE* manifest) {
    static const char* const MODES[3] = {"backdrop", "plain", "drawn"};
    int failed = 0;
    for (const TextGroup& g : GROUPS) {
        std::string files[3];
        for (int mode = 0; mode < 3; mode++) {
            DrawGroup(g, mode);
            files[mode] = outDir + "/" + frame + "_" + g.name + "_" + MODES[mode] + ".png";
            if (SaveScreenshot(files[mode].c_str()) != 0) failed = 1;
            PresentScreen();
        }
        std::fprintf(manifest, "group %s %06X %s %s %s", g.name, g.color, files[0].c_str(), files[1].c_str(),
                     files[2].c_str());
        for (const FieldText& t : g.texts)
            if (t.text) std::fprintf(manifest, " %d,%d,%d", t.x, t.y, t.height);
        std::fprintf(manifest, "\n");
    }
    return failed;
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
        std::fprintf(stderr, "usage: %s DATA_DIR OUT_DIR [--texts] [--time FRAMES] [--detail high|low]\n"
                             "  DATA_DIR holds \"skyvane material/\"; one PNG per moment goes to OUT_DIR;\n"
                             "  --texts: also the field texts over each, in OUT_DIR/texts/ (which must exist)\n", argv[0]);
        return 2;
    }
    const std::string outDir = argv[2];
    int timeFrames = 0, textsWanted = 0;
    int detail = DETAIL_HIGH;
    for (int i = 3; i < argc; i++) {
        const std::string option = argv[i];
        if (option == "--texts") textsWanted = 1;
        else if (option == "--time" && i + 1 < argc) timeFrames = std::atoi(argv[++i]);
        else if (option == "--detail" && i + 1 < argc) detail = std::string(argv[++i]) == "low" ? DETAIL_LOW : DETAIL_HIGH;
    }
    PlatformConfig config;
    config.dataDir = argv[1];
    config.detail = detail;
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
    for (int i = 0; i < 4; i++) fonts[i] = CreateFont(BRUSH_FACE, FONT_SIZES[i][0], FONT_SIZES[i][1]);
    const std::string textDir = outDir + "/texts";
    FILE* manifest = textsWanted ? std::fopen((textDir + "/texts.txt").c_str(), "w") : nullptr;
    if (textsWanted && !manifest) {
        std::fprintf(stderr, "background frames: cannot write %s/texts.txt\n", textDir.c_str());
        PlatformShutdown();
        return 1;
    }
    int failed = 0;
    for (const Moment& m : MOMENTS) {
        AdvanceTo(m.stage, m.time);
        ClearScreen();
        DrawBackground();
        const std::string name = "stage" + std::to_string(m.stage) + "_t" + std::to_string(m.time);
        const std::string path = outDir + "/" + name + ".png";
        if (SaveScreenshot(path.c_str()) != 0) failed = 1;
        else std::printf("%s: stage %d, t %d, %s\n", path.c_str(), m.stage, m.time, m.what);
        PresentScreen();
        if (manifest && ShootTexts(textDir, name, manifest) != 0) failed = 1;
    }
    if (manifest) std::fclose(manifest);
    if (timeFrames > 0) TimeStages(timeFrames);
    PlatformShutdown();
    return failed;
}
