// Start-up in its fixed order, the main loop of one displayed frame, and shutdown. The runner's
// options (key script, frame limit, dumps, screenshot, quick start) hook into the loop here.
#include "shell/game_shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/world.h"
#include "player/player.h"
#include "shell/asset_catalogue.h"
#include "shell/data_location.h"
#include "shell/exit_guard.h"
#include "shell/frame_pacing.h"
#include "shell/game_settings.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/key_script.h"
#include "shell/load_with_retry.h"
#include "shell/player_input.h"
#include "shell/replay_format.h"
#include "shell/replay_session.h"
#include "shell/replay_theatre.h"
#include "shell/replay_store.h"
#include "shell/render_benchmark.h"
#include "shell/scenes.h"
#include "shell/state_dump.h"
#include "play/text_catalogue.h"
#include "play/language.h"
#include "shell/user_paths.h"

namespace {

// "フルスクリーンモードで起動しますか？" / "スクリーン設定"
const char START_QUESTION[] =
    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x82\x81\x5b\x83\x68\x82\xc5\x8b\x4e\x93"
    "\xae\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
const char START_CAPTION[] = "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x90\xdd\x92\xe8";

struct DumpWriter {
    FILE* file = nullptr;
    std::string path;               // as given on the command line, for messages
    std::vector<int> frames;
    int withTexts = 0;
    int failed = 0;                 // a line could not be written: said once, and no more lines

    // extra: a JSON member added to the line ("" for none).
    void Write(const GameWorld& world, int framesRun, const std::string& extra = "") {
        if (!file || failed) return;
        std::string line = DumpGameState(world, framesRun, loadingFramesShown, withTexts);
        if (!extra.empty() && line.size() > 1 && line.back() == '}') line.insert(line.size() - 1, "," + extra);
        if (std::fprintf(file, "%s\n", line.c_str()) < 0 || std::fflush(file) != 0) Fail();
    }
    // Closes the file; 0, or -1 when any of it could not be written.
    int Close() {
        if (file && std::fclose(file) != 0 && !failed) Fail();
        file = nullptr;
        return failed ? -1 : 0;
    }
    void Fail() {
        if (!failed)
            std::fprintf(stderr, "wandfire: cannot write the dump file '%s' (%s)\n", path.c_str(), std::strerror(errno));
        failed = 1;
    }
    int Wanted(int frame) const {
        for (int f : frames)
            if (f == frame) return 1;
        return 0;
    }
};

std::string FromStartDirectory(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Tab (KEY_TAB) fast-forwards a replay the runner plays straight: one frame in four is shown.
constexpr int FAST_FORWARD_FRAMES = 4;

// Every game's recording: started when a game begins, saved to the replay folder when it ends.
struct GameRecording {
    ReplayRecorder recorder;
    std::string dir;
    Replay last;            // the last game finished, for --record
    int haveLast = 0;

    void End(const GameWorld& world) {
        if (!recorder.active) return;
        FinishRecording(recorder, world);
        last = recorder.replay;
        haveLast = 1;
        std::string error;
        if (SaveReplayToDir(dir, recorder.replay, error).empty())
            std::fprintf(stderr, "wandfire: the replay of this game was not saved: %s\n", error.c_str());
    }
};

// The controller mapping file: the one the settings name, else "gamecontrollerdb.txt" in the
// config folder when it is there.
std::string PadMappingFile(const GameSettings& settings) {
    if (!settings.padMappings.empty()) return settings.padMappings;
    const std::string dir = UserConfigDir();
    struct stat info;
    if (dir.empty() || stat((dir + "/gamecontrollerdb.txt").c_str(), &info) != 0) return {};
    return dir + "/gamecontrollerdb.txt";
}

void StartUpPlay(GameWorld& world, const RunOptions& options) {
    session.play.Difficulty = options.quickDifficulty;
    session.play.Loadout = options.quickLoadout;
    session.play.practiceStage = options.quickPractice;
    BeginGame(world);
    session.play.Scene = SCENE_PLAY;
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
    GameSettings settings;
    if (LoadGameSettings(options.configPath, settings) != 0) return 2;
    const std::string padMappings = FromStartDirectory(PadMappingFile(settings));
    Replay playbackReplay;
    const int playingBack = !options.replayPath.empty();
    if (playingBack) {
        std::string error;
        if (LoadReplayFile(options.replayPath, playbackReplay, error) != 0) {
            std::fprintf(stderr, "wandfire: %s\n", error.c_str());
            return 2;
        }
    }
    // No game data anywhere: say so at once, where it was looked for, instead of waiting forever.
    const DataLocation data = FindGameData(options.dataDir);
    if (!data.found) {
        std::fprintf(stderr, "wandfire: %s\n", NoDataMessage(data).c_str());
        ShowErrorMessage(NoDataBoxText(data).c_str(), "Wandfire");
        return 2;
    }
    // Paths on the command line are relative to where the program was started, not to the data directory.
    const std::string dumpPath = FromStartDirectory(options.dumpPath);
    const std::string screenshotPath = FromStartDirectory(options.screenshotPath);
    const std::string recordPath = FromStartDirectory(options.recordPath);
    if (!recordPath.empty() && access(DirectoryOf(recordPath).c_str(), W_OK) != 0) {
        std::fprintf(stderr, "wandfire: --record: cannot write into the folder of '%s'\n",
                     options.recordPath.c_str());
        return 2;
    }
    GameRecording recording;
    recording.dir = options.replayDir.empty() ? DefaultReplayDir() : FromStartDirectory(options.replayDir);
    if (chdir(data.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "wandfire: cannot enter the data directory '%s'\n", data.dataDir.c_str());
        return 2;
    }
    SetHiscorePath(data.hiscorePath);
    // Opened only once every option has been checked, so a bad option leaves no file behind.
    DumpWriter dump;
    dump.path = options.dumpPath;
    dump.frames = options.dumpAt;
    dump.withTexts = options.dumpTexts;
    if (!dumpPath.empty()) {
        dump.file = std::fopen(dumpPath.c_str(), "w");
        if (!dump.file) {
            std::fprintf(stderr, "wandfire: cannot write the dump file '%s'\n", options.dumpPath.c_str());
            return 2;
        }
    }

    // The language first (--lang, then the settings file, then the locale): the start-up question
    // is already asked in it.
    SetUpLanguage(ChooseLanguageFromEnvironment(options.language.c_str(),
                                               settings.language.empty() ? nullptr : settings.language.c_str()));
    SetTextCapture(options.dumpTexts);

    // Start-up, in order.
    if (options.windowed >= 0) session.settings.windowMode = options.windowed;
    else if (settings.startWindowed >= 0) session.settings.windowMode = settings.startWindowed;
    else session.settings.windowMode = hasWindow && AskYesNo(Tr(START_QUESTION), Tr(START_CAPTION)) ? 0 : 1;
    RemoveStaleHiscoreTemporaries();
    ReadHiscoreFile();
    // From here on the scores are known: an exit() from a library (a lost display) still saves them.
    GuardUnexpectedExit();
    session.settings.bgmVolume = 100;
    session.settings.seVolume = 100;
    PlatformConfig config;
    config.windowed = session.settings.windowMode;
    config.caption = "Wandfire";
    config.dataDir = ".";
    config.smoothScaling = settings.smoothScaling;
    config.integerScale = settings.integerScale;
    config.padDeadZone = settings.padDeadZone;
    config.padMappingFile = padMappings.c_str();
    config.benchmark = options.benchmark;
    if (PlatformInit(config) != 0) {
        std::fprintf(stderr, "wandfire: the window and graphics could not be set up\n");
        EndExitGuard();
        dump.Close();
        return -1;
    }
    if (options.seedSet) {
        session.shell.fixedSeedSet = 1;
        session.shell.fixedSeed = options.seed;
        SeedRandom(options.seed);
    } else {
        SeedRandom(GetTickMs());
    }
    // --frames N also bounds the loading screen, so a scripted run ends even when a file never loads.
    SetLoadingFrameLimit(options.frames);
    LoadLoadingScreenAssets();
    SetAsyncLoading(1);
    GameWorld& world = session.world;
    InitGameWorld(world);
    FrameTiming timing{};
    RunAssetLoaders();
    SetAsyncLoading(0);
    int quit = LoadingRanOut();
    while (!quit && !LoadingScreenFrame()) {
        if (ProcessMessages() == -1 || LoadingRanOut()) {
            quit = 1;
            break;
        }
        WaitOutLoadingFrame();
    }
    const int loadingUnfinished = LoadingRanOut();
    if (loadingUnfinished)
        std::fprintf(stderr, "wandfire: gave up loading after --frames %d frames waiting for a file; never loaded: %s\n",
                     options.frames, NeverLoadedDescription().c_str());
    session.play.score = 0;
    session.play.Loadout = LOADOUT_SWORD;
    session.play.Difficulty = DIFFICULTY_EASY;
    ResetTitleMenu();
    session.settings.exitRequested = 0;
    MusicTable[0] = titleMusic;
    session.play.Scene = SCENE_TITLE;
    session.settings.shipNeverHit = options.noMiss;
    ReplayCursor playback;
    // In the window a replay opens in the theatre; the headless runner and the benchmark play it straight.
    Theatre theatre;
    theatre.verify = options.verify;
    const int theatreOnFile = playingBack && hasWindow && !options.benchmark;
    if (playingBack && playbackReplay.gameVersion != WANDFIRE_VERSION)
        std::fprintf(stderr, "wandfire: this replay was recorded by version %s; it may not play back exactly\n",
                     playbackReplay.gameVersion.c_str());
    if (theatreOnFile) {
        OpenTheatreOnReplay(theatre, playbackReplay);
    } else if (playingBack) {
        BeginReplayGame(world, playbackReplay, playback);
    } else if (options.quickStart) {
        StartUpPlay(world, options);
        if (!options.noMiss) StartRecording(recording.recorder);   // a game nothing hits is no replay
    }
    int playbackRunning = playingBack && !theatreOnFile;
    int playbackOwesScores = playbackRunning;     // the real high scores are still to be put back
    int exitCode = 0;

    // The main loop: one displayed frame per pass.
    int framesRun = 0;
    int realEscapeHeld = 0;
    int theatreKeyHeld = 0;
    PlayerInput input;
    RenderBenchmark bench;
    if (options.benchmark) StartRenderBenchmark(bench);
    // The headless runner and the benchmark stop when their keys run out.
    const int endWithKeys = !hasWindow || options.benchmark;
    while (!quit) {
        if (options.frames >= 0 && framesRun >= options.frames) break;
        if (endWithKeys && options.frames < 0 &&
            (playingBack ? !playbackRunning : !scripted || KeyScriptFinished(script)))
            break;
        if (ProcessMessages() == -1) break;
        if (ClearScreen() != 0) break;
        char keyboard[256], keys[256], pad[PAD_BUTTON_COUNT] = {};
        GetKeyboardState(keyboard);
        int fastForward = 0;
        if (playbackRunning && hasWindow) {
            // The player's own keys only steer the playback: Tab fast-forwards, Escape leaves it.
            if (keyboard[KEY_ESCAPE] && !realEscapeHeld) {
                EndReplayGame(1);
                playbackRunning = playbackOwesScores = 0;
            }
            realEscapeHeld = keyboard[KEY_ESCAPE];
            fastForward = keyboard[KEY_TAB] != 0;
        }
        if (playbackRunning) {
            NextReplayKeys(playback, keys);
        } else {
            if (scripted) NextScriptedKeys(script, keys);
            else ReadBoundKeys(settings.bindings, keyboard, keys, pad);
        }
        // The replay theatre: R (or the pad's Back) on the title's main menu opens it; while it is
        // open it runs the frame with the player's keys, and the game's scene waits.
        char theatreKeys[256];
        ComposeTheatreKeys(scripted ? keys : keyboard, keys, pad[PAD_BACK], theatreKeys);
        if (theatre.mode == THEATRE_CLOSED && !playbackRunning && theatreKeys[KEY_R] && !theatreKeyHeld &&
            TitleOffersTheatre())
            OpenTheatreList(theatre, recording.dir);
        theatreKeyHeld = theatreKeys[KEY_R];
        const int inTheatre = theatre.mode != THEATRE_CLOSED;
        if (!playbackRunning) {
            const int focusLost = scripted ? script.focusLost : WindowFocusLost();
            if (inTheatre) PauseTheatreOnFocusLoss(theatre, focusLost);
            else PauseOnFocusLoss(input, focusLost, keys);
        }
        if (!inTheatre) TakeFrameKeys(keys);
        const int windowKeys = TakeWindowKeys(input, keyboard);
        if (windowKeys & WINDOW_KEY_FULL_SCREEN) ToggleFullScreen();
        if (session.settings.exitRequested) break;
        const int gamesBefore = session.shell.gamesBegun;
        timing.frameMs[timing.sampleIndex] = GetTickMs();
        if (inTheatre) {
            TheatreFrame(theatre, theatreKeys);
            if (theatre.desyncFrame) {
                std::fprintf(stderr, "wandfire: desync at frame %d\n", theatre.desyncFrame);
                exitCode = 1;
                quit = 1;
            }
        } else {
            RecordFrameKeys(recording.recorder);
            RunScene(world);
            RecordFrameState(recording.recorder, world);
            if (recording.recorder.active && (session.shell.gamesBegun != gamesBefore || !InGameScene(session.play.Scene))) recording.End(world);
            if (session.shell.gamesBegun != gamesBefore && !playbackRunning && !options.noMiss) StartRecording(recording.recorder);
            if (playbackRunning) {
                const int desync = options.verify ? CheckReplayFrame(playback, world) : 0;
                if (desync) {
                    std::fprintf(stderr, "wandfire: desync at frame %d\n", desync);
                    exitCode = 1;
                    quit = 1;
                }
                // The window goes on at the title; the headless runner stops here (scores put back after the dump).
                if (ReplayFinished(playback)) {
                    playbackRunning = 0;
                    if (hasWindow) {
                        EndReplayGame(1);
                        playbackOwesScores = 0;
                    }
                }
            }
        }
        DrawTextF(700, 580, 0xFFFFFF, DEFAULT_FONT, "FPS %4.1f", timing.fps);
        framesRun++;
        // Fast-forward shows one frame in four and waits only for that one.
        const int shown = !fastForward || framesRun % FAST_FORWARD_FRAMES == 0;
        // Screenshots read the finished frame before it is presented (after that the window's back
        // buffer holds nothing certain).
        if (windowKeys & WINDOW_KEY_SCREENSHOT) SaveScreenshotToFolder();
        if (framesRun == options.screenshotAt && SaveScreenshot(screenshotPath.c_str()) != 0)
            std::fprintf(stderr, "wandfire: could not write the screenshot '%s'\n", screenshotPath.c_str());
        if (shown) PresentScreen();
        if (options.benchmark) RecordBenchmarkFrame(bench);
        if (shown) PaceFrame(timing);
        if (dump.Wanted(framesRun)) dump.Write(world, framesRun, TheatreDumpMember(theatre));
        if (dump.failed) break;
    }

    // Shutdown. A game still running when the program ends is recorded up to here.
    EndExitGuard();
    recording.End(world);
    dump.Write(world, framesRun, TheatreDumpMember(theatre));
    const int dumpWritten = dump.Close() == 0;
    // A replay being watched gives the player's session back before the scores are saved.
    CloseTheatre(theatre);
    // A replay's scores were never earned: "hiscore.dat" keeps what it had.
    if (playbackOwesScores) EndReplayGame(0);
    const int hiscoreSaved = WriteHiscoreFile() == 0;
    PlatformShutdown();
    if (options.benchmark) PrintRenderBenchmark(bench, stdout);
    if (!recordPath.empty()) {
        std::string error;
        if (!recording.haveLast) {
            std::fprintf(stderr, "wandfire: --record: no game was played, so '%s' was not written\n",
                         options.recordPath.c_str());
            return 1;
        }
        if (WriteReplayFile(recordPath, recording.last, error) != 0) {
            std::fprintf(stderr, "wandfire: %s\n", error.c_str());
            return 1;
        }
    }
    if (loadingUnfinished) return EXIT_LOADING_UNFINISHED;
    if (!dumpWritten) return EXIT_DUMP_NOT_WRITTEN;
    if (exitCode != 0) return exitCode;
    // The game itself ends as usual (the failure was said on stderr); the runner's caller must see it.
    if (!hiscoreSaved && !hasWindow) return EXIT_HISCORE_NOT_SAVED;
    return 0;
}
