// Start-up in its fixed order, the main loop of one displayed frame, and shutdown. The runner's
// options (key script, frame limit, dumps, screenshot, quick start) hook into the loop here.
#include "shell/game_shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "menus/menus.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "play/world.h"
#include "shell/asset_catalogue.h"
#include "shell/frame_pacing.h"
#include "shell/hiscore_file.h"
#include "shell/key_script.h"
#include "shell/load_with_retry.h"
#include "shell/render_benchmark.h"
#include "shell/scenes.h"
#include "shell/shell_state.h"
#include "shell/state_dump.h"

namespace {

// "フルスクリーンモードで起動しますか？" / "スクリーン設定"
const char START_QUESTION[] =
    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x82\x81\x5b\x83\x68\x82\xc5\x8b\x4e\x93"
    "\xae\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
const char START_CAPTION[] = "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x90\xdd\x92\xe8";

struct DumpWriter {
    FILE* file = nullptr;
    std::vector<int> frames;

    void Write(const GameWorld& world, int framesRun) {
        if (!file) return;
        std::string line = DumpGameState(world, framesRun, loadingFramesShown);
        std::fprintf(file, "%s\n", line.c_str());
        std::fflush(file);
    }
    int Wanted(int frame) const {
        for (int f : frames)
            if (f == frame) return 1;
        return 0;
    }
};

void UpdateKeyHoldTable(const char keys[256]) {
    for (int k = 0; k < 256; k++) KeyHoldTable[k] = keys[k] ? KeyHoldTable[k] + 1 : 0;
}

std::string FromStartDirectory(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

void StartUpPlay(GameWorld& world, const RunOptions& options) {
    Difficulty = options.quickDifficulty;
    Loadout = options.quickLoadout;
    practiceStage = options.quickPractice;
    BeginGame(world);
    Scene = SCENE_PLAY;
}

}  // namespace

int RunGame(const RunOptions& options) {
    const int hasWindow = PlatformHasWindow();
    KeyScript script;
    const int scripted = !options.scriptPath.empty();
    if (scripted) {
        std::string error;
        if (LoadKeyScript(options.scriptPath, script, error) != 0) {
            std::fprintf(stderr, "wandfire: %s\n", error.c_str());
            return 2;
        }
    }
    struct stat dataStat;
    if (stat(options.dataDir.c_str(), &dataStat) != 0 || !S_ISDIR(dataStat.st_mode)) {
        std::fprintf(stderr, "wandfire: the data directory '%s' does not exist\n", options.dataDir.c_str());
        return 2;
    }
    // Paths on the command line are relative to where the program was started, not to the data directory.
    const std::string dumpPath = FromStartDirectory(options.dumpPath);
    const std::string screenshotPath = FromStartDirectory(options.screenshotPath);
    if (chdir(options.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "wandfire: cannot enter the data directory '%s'\n", options.dataDir.c_str());
        return 2;
    }
    // Opened only once every option has been checked, so a bad option leaves no file behind.
    DumpWriter dump;
    dump.frames = options.dumpAt;
    if (!dumpPath.empty()) {
        dump.file = std::fopen(dumpPath.c_str(), "w");
        if (!dump.file) {
            std::fprintf(stderr, "wandfire: cannot write the dump file '%s'\n", options.dumpPath.c_str());
            return 2;
        }
    }

    // Start-up, in order.
    if (options.windowed >= 0) windowMode = options.windowed;
    else windowMode = hasWindow && AskYesNo(START_QUESTION, START_CAPTION) ? 0 : 1;
    ReadHiscoreFile();
    bgmVolume = 100;
    seVolume = 100;
    PlatformConfig config;
    config.windowed = windowMode;
    config.caption = "Wandfire";
    config.dataDir = ".";
    config.benchmark = options.benchmark;
    if (PlatformInit(config) != 0) {
        std::fprintf(stderr, "wandfire: the window and graphics could not be set up\n");
        if (dump.file) std::fclose(dump.file);
        return -1;
    }
    if (options.seedSet) {
        fixedSeedSet = 1;
        fixedSeed = options.seed;
        SeedRandom(options.seed);
    } else {
        SeedRandom(GetTickMs());
    }
    LoadLoadingScreenAssets();
    SetAsyncLoading(1);
    // The world is large (every slot holds its own bullet arrays): one zeroed allocation for the run.
    std::unique_ptr<GameWorld> worldOwner(new GameWorld());
    GameWorld& world = *worldOwner;
    InitGameWorld(world);
    FrameTiming timing{};
    RunAssetLoaders();
    SetAsyncLoading(0);
    int quit = 0;
    while (!LoadingScreenFrame()) {
        if (ProcessMessages() == -1) {
            quit = 1;
            break;
        }
        WaitOutLoadingFrame();
    }
    score = 0;
    Loadout = LOADOUT_SWORD;
    Difficulty = DIFFICULTY_EASY;
    ResetTitleMenu();
    exitRequested = 0;
    MusicTable[0] = titleMusic;
    Scene = SCENE_TITLE;
    if (options.quickStart) StartUpPlay(world, options);

    // The main loop: one displayed frame per pass.
    int framesRun = 0;
    RenderBenchmark bench;
    if (options.benchmark) StartRenderBenchmark(bench);
    const int endWithScript = !hasWindow || options.benchmark;
    while (!quit) {
        if (options.frames >= 0 && framesRun >= options.frames) break;
        if (endWithScript && options.frames < 0 && (!scripted || KeyScriptFinished(script))) break;
        if (ProcessMessages() == -1) break;
        if (ClearScreen() != 0) break;
        char keys[256];
        if (scripted) NextScriptedKeys(script, keys);
        else GetKeyboardState(keys);
        UpdateKeyHoldTable(keys);
        if (exitRequested) break;
        timing.frameMs[timing.sampleIndex] = GetTickMs();
        RunScene(world);
        DrawTextF(700, 580, 0xFFFFFF, DEFAULT_FONT, "FPS %4.1f", timing.fps);
        PresentScreen();
        framesRun++;
        if (options.benchmark) RecordBenchmarkFrame(bench);
        if (framesRun == options.screenshotAt && SaveScreenshot(screenshotPath.c_str()) != 0)
            std::fprintf(stderr, "wandfire: could not write the screenshot '%s'\n", screenshotPath.c_str());
        PaceFrame(timing);
        if (dump.Wanted(framesRun)) dump.Write(world, framesRun);
    }

    // Shutdown.
    FreeGameWorld(world);
    WriteHiscoreFile();
    dump.Write(world, framesRun);
    if (dump.file) std::fclose(dump.file);
    PlatformShutdown();
    if (options.benchmark) PrintRenderBenchmark(bench, stdout);
    return 0;
}
