// Start-up in its fixed order, the main loop of one displayed frame, and shutdown. A frame takes its
// keys from the input source (keyboard and pads, key script or replay), runs the scene and shows it;
// the frame observers (recorder, verifier, dump, screenshot, benchmark) watch it; what the run ends
// with becomes the exit status in one place.
#include "shell/game_shell.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>

#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/language.h"
#include "play/text_catalogue.h"
#include "shell/asset_catalogue.h"
#include "shell/board_client.h"
#include "shell/board_submit.h"
#include "shell/data_location.h"
#include "shell/exit_guard.h"
#include "shell/frame_observers.h"
#include "shell/frame_pacing.h"
#include "shell/game_settings.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/input_source.h"
#include "shell/load_with_retry.h"
#include "shell/replay_store.h"
#include "shell/replay_theatre.h"
#include "shell/scenes.h"
#include "shell/state_hash.h"
#include "shell/user_paths.h"

namespace {

// "フルスクリーンモードで起動しますか？" / "スクリーン設定"
const char START_QUESTION[] =
    "\x83\x74\x83\x8b\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x83\x82\x81\x5b\x83\x68\x82\xc5\x8b\x4e\x93"
    "\xae\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
const char START_CAPTION[] = "\x83\x58\x83\x4e\x83\x8a\x81\x5b\x83\x93\x90\xdd\x92\xe8";

// Fast-forward shows one frame in four and waits only for that one.
constexpr int FAST_FORWARD_FRAMES = 4;

std::string FromStartDirectory(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[4096];
    return getcwd(cwd, sizeof cwd) ? std::string(cwd) + "/" + path : path;
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// The controller mapping file: the one the settings name, else "gamecontrollerdb.txt" in the
// config folder when it is there.
std::string PadMappingFile(const GameSettings& settings) {
    if (!settings.padMappings.empty()) return settings.padMappings;
    const std::string dir = UserConfigDir();
    struct stat info;
    if (dir.empty() || stat((dir + "/gamecontrollerdb.txt").c_str(), &info) != 0) return {};
    return dir + "/gamecontrollerdb.txt";
}

// What the run ends with; ExitStatus turns it into the process's exit status.
struct RunOutcome {
    int badCommandLine = 0;     // an option named something unusable
    int platformFailed = 0;     // the window and graphics could not be set up
    int loadingUnfinished = 0;  // --frames N ran out while a file kept failing to load
    int recordFailed = 0;       // --record could not be written
    int dumpFailed = 0;         // the --dump file could not be written completely
    int desync = 0;             // --verify: the replay played differently from its recording
    int hiscoreNotSaved = 0;
};

// The one place that decides the exit status; when several apply, the first here wins.
int ExitStatus(const RunOutcome& o, int hasWindow) {
    if (o.badCommandLine) return 2;
    if (o.platformFailed) return -1;
    if (o.recordFailed) return 1;
    if (o.loadingUnfinished) return EXIT_LOADING_UNFINISHED;
    if (o.dumpFailed) return EXIT_DUMP_NOT_WRITTEN;
    if (o.desync) return 1;
    // The game itself ends as usual (the failure was said on stderr); the runner's caller must see it.
    if (o.hiscoreNotSaved && !hasWindow) return EXIT_HISCORE_NOT_SAVED;
    return 0;
}

// Everything the run takes from its options and files before the window opens.
struct RunSetup {
    RunSetup(const RunOptions& runOptions, int window) : options(runOptions), hasWindow(window) {}
    const RunOptions& options;
    int hasWindow;
    GameSettings settings;
    std::string padMappings;
    std::string recordPath;     // paths on the command line are relative to where the program was started
    InputSource input;
    FrameObservers observers;
    Theatre theatre;
    int theatreKeyHeld = 0;     // R (or the pad's Back) was down in the last frame
    FrameTiming timing{};
    int framesRun = 0;
    // The score board the replay list sends to: none unless the settings or --board and --name name
    // one. Its sends are followed once a frame in every scene and never waited on.
    BoardAccount boardAccount;
    std::unique_ptr<BoardSends> boardSends{new BoardSends()};
    int lastSharedFrame = -1;   // the replay frame whose state hash was last shown to the page
};

// Reads and checks every file and folder the options name, enters the data folder and opens the
// dump file (only once every option was checked, so a bad option leaves no file behind). Returns
// -1 after saying what is wrong.
int PrepareRun(RunSetup& run) {
    const RunOptions& options = run.options;
    if (OpenInputSource(run.input, options.scriptPath, "") != 0) return -1;
    if (LoadGameSettings(options.configPath, run.settings) != 0) return -1;
    run.input.bindings = run.settings.bindings;
    run.padMappings = FromStartDirectory(PadMappingFile(run.settings));
    if (std::string error; ChooseBoardAccount(options, run.settings, run.boardAccount, error) != 0) {
        std::fprintf(stderr, "wandfire: %s\n", error.c_str());
        return -1;
    }
    if (OpenInputSource(run.input, "", options.replayPath) != 0) return -1;
    // No game data anywhere: say so at once, where it was looked for, instead of waiting forever.
    const DataLocation data = FindGameData(options.dataDir);
    if (!data.found) {
        std::fprintf(stderr, "wandfire: %s\n", NoDataMessage(data).c_str());
        ShowErrorMessage(NoDataBoxText(data).c_str(), "Wandfire");
        return -1;
    }
    const std::string dumpPath = FromStartDirectory(options.dumpPath);
    const std::string screenshotPath = FromStartDirectory(options.screenshotPath);
    run.recordPath = FromStartDirectory(options.recordPath);
    if (!run.recordPath.empty() && access(DirectoryOf(run.recordPath).c_str(), W_OK) != 0) {
        std::fprintf(stderr, "wandfire: --record: cannot write into the folder of '%s'\n", options.recordPath.c_str());
        return -1;
    }
    const std::string replayDir = options.replayDir.empty() ? DefaultReplayDir() : FromStartDirectory(options.replayDir);
    if (chdir(data.dataDir.c_str()) != 0) {
        std::fprintf(stderr, "wandfire: cannot enter the data directory '%s'\n", data.dataDir.c_str());
        return -1;
    }
    SetHiscorePath(data.hiscorePath);
    return OpenObservers(run.observers, options, dumpPath, screenshotPath, replayDir);
}

// Start-up steps 1 to 5: the language (the start-up question is already asked in it), the window
// mode, the high scores, the volumes, and the platform. Returns -1 when the platform cannot be set up.
int StartPlatform(RunSetup& run) {
    const RunOptions& options = run.options;
    const GameSettings& settings = run.settings;
    SetUpLanguage(ChooseLanguageFromEnvironment(options.language.c_str(),
                                               settings.language.empty() ? nullptr : settings.language.c_str()),
                  FindEnglishCatalogue(".").c_str());
    SetTextCapture(options.dumpTexts);
    ProgramSettings& program = session.settings;
    if (options.windowed >= 0) program.windowMode = options.windowed;
    else if (settings.startWindowed >= 0) program.windowMode = settings.startWindowed;
    else program.windowMode = run.hasWindow && AskYesNo(Tr(START_QUESTION), Tr(START_CAPTION)) ? 0 : 1;
    RemoveStaleHiscoreTemporaries();
    ReadHiscoreFile();
    // From here on the scores are known: an exit() from a library (a lost display) still saves them.
    GuardUnexpectedExit();
    program.bgmVolume = 100;
    program.seVolume = 100;
    PlatformConfig config;
    config.windowed = program.windowMode;
    config.caption = "Wandfire";
    config.dataDir = ".";
    config.smoothScaling = settings.smoothScaling;
    config.integerScale = settings.integerScale;
    config.padDeadZone = settings.padDeadZone;
    config.padMappingFile = run.padMappings.c_str();
    config.benchmark = options.benchmark;
    config.detail = options.detail >= 0 ? options.detail : settings.detail;
    if (PlatformInit(config) == 0) return 0;
    std::fprintf(stderr, "wandfire: the window and graphics could not be set up\n");
    return -1;
}

// Start-up steps 6 to 15: the seed, every asset behind the loading screen, the world, and the title.
// Returns 1 when the run ends already: the window was closed while loading, or --frames ran out
// while a file kept failing to load (outcome.loadingUnfinished).
int LoadAndEnterTitle(RunSetup& run, RunOutcome& outcome) {
    const RunOptions& options = run.options;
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
    InitGameWorld(session.world);
    RunAssetLoaders();
    SetAsyncLoading(0);
    int quit = LoadingRanOut();
    while (!quit && !LoadingScreenFrame()) {
        quit = ProcessMessages() == -1 || LoadingRanOut();
        if (!quit) WaitOutLoadingFrame();
    }
    outcome.loadingUnfinished = LoadingRanOut();
    if (outcome.loadingUnfinished)
        std::fprintf(stderr, "wandfire: gave up loading after --frames %d frames waiting for a file; never loaded: %s\n",
                     options.frames, NeverLoadedDescription().c_str());
    PlayState& play = session.play;
    play.score = 0;
    play.Loadout = LOADOUT_SWORD;
    play.Difficulty = DIFFICULTY_EASY;
    ResetTitleMenu();
    session.settings.exitRequested = 0;
    MusicTable[0] = titleMusic;
    play.Scene = SCENE_TITLE;
    session.settings.shipNeverHit = options.noMiss;
    return quit;
}

// The game the options start with: the replay to watch, or the quick start's game.
void StartFirstGame(RunSetup& run) {
    const RunOptions& options = run.options;
    run.observers.theatre = &run.theatre;
    run.theatre.verify = options.verify;
    // In the window a replay opens in the theatre; the headless runner and the benchmark play it straight.
    if (run.input.kind == INPUT_REPLAY && run.hasWindow && !options.benchmark) {
        if (run.input.replay.gameVersion != WANDFIRE_VERSION)
            std::fprintf(stderr, "wandfire: this replay was recorded by version %s; it may not play back exactly\n",
                         run.input.replay.gameVersion.c_str());
        OpenTheatreOnReplay(run.theatre, run.input.replay);
    } else if (run.input.kind == INPUT_REPLAY) {
        StartWatching(run.input);
    } else if (options.quickStart) {
        session.play.Difficulty = options.quickDifficulty;
        session.play.Loadout = options.quickLoadout;
        session.play.practiceStage = options.quickPractice;
        BeginGame(session.world);
        session.play.Scene = SCENE_PLAY;
        RecordStartedGame(run.observers);
    }
}

// One displayed frame of the main loop. Returns 0 to go on, 1 when the loop ends.
int RunFrame(RunSetup& run) {
    const RunOptions& options = run.options;
    if (options.frames >= 0 && run.framesRun >= options.frames) return 1;
    // The headless runner and the benchmark stop when their keys run out.
    const int endWithKeys = !run.hasWindow || options.benchmark;
    if (endWithKeys && options.frames < 0 && InputFinished(run.input)) return 1;
    if (run.observers.desyncFrame) return 1;
    if (ProcessMessages() == -1 || ClearScreen() != 0) return 1;
    Theatre& theatre = run.theatre;
    const FrameInput input = TakeFrameInput(run.input, run.hasWindow, theatre.mode == THEATRE_WATCHING);
    if (input.windowKeys & WINDOW_KEY_FULL_SCREEN) ToggleFullScreen();
    if (session.settings.exitRequested) return 1;
    // The replay theatre: R (or the pad's Back) on the title's main menu opens it; while it is open it
    // runs the frame with the player's keys, and the game's scene waits.
    const int theatreKey = input.theatreKeys[KEY_R];
    if (theatre.mode == THEATRE_CLOSED && !run.input.watching && theatreKey && !run.theatreKeyHeld && TitleOffersTheatre())
        OpenTheatreList(theatre, run.observers.recording.dir);
    run.theatreKeyHeld = theatreKey;
    run.timing.frameMs[run.timing.sampleIndex] = GetTickMs();
    if (theatre.mode != THEATRE_CLOSED) {
        // The list's S of the last frame goes to the board, and the rows show what the board says.
        FollowTheatreSends(theatre, *run.boardSends, run.boardAccount, BoardClockMs());
        PauseTheatreOnFocusLoss(theatre, input.focusLost);
        TheatreFrame(theatre, input.theatreKeys);
        run.observers.desyncFrame = theatre.desyncFrame;
        if (theatre.desyncFrame) std::fprintf(stderr, "wandfire: desync at frame %d\n", theatre.desyncFrame);
    } else {
        BeforeScene(run.observers);
        RunScene(session.world);
        AfterScene(run.observers, run.input, session.world);
        AfterSceneInput(run.input, run.hasWindow);
    }
    DrawTextF(700, 580, 0xFFFFFF, DEFAULT_FONT, "FPS %4.1f", run.timing.fps);
    run.framesRun++;
    const int shown = !input.fastForward || run.framesRun % FAST_FORWARD_FRAMES == 0;
    BeforePresent(run.observers, input.windowKeys, run.framesRun);
    if (shown) PresentScreen();
    AfterPresent(run.observers);
    if (shown) PaceFrame(run.timing);
    PollBoardSends(*run.boardSends, BoardClockMs());
    // The page around the browser game shows a replay's progress to its script (a test compares
    // it with the headless runner's dump); at the replay's own check interval, so it costs little.
    // In the replay theatre it goes by the replay's own frame, whatever the speed.
    if (theatre.mode == THEATRE_WATCHING) {
        const int frame = theatre.playback.frame;
        if (frame != run.lastSharedFrame && frame % REPLAY_HASH_INTERVAL == 0)
            ShareReplayStateHash(frame, HashGameState(session.world));
        run.lastSharedFrame = frame;
    } else if (run.input.watching && run.framesRun % REPLAY_HASH_INTERVAL == 0) {
        ShareReplayStateHash(run.framesRun, HashGameState(session.world));
    }
    return AfterFrame(run.observers, session.world, run.framesRun) != 0;
}

// Shutdown: the recording and the dump closed, the player's scores saved (never a watched replay's:
// its session is still the one in play for the final dump), the platform shut down, --record written.
void ShutDown(RunSetup& run, RunOutcome& outcome) {
    // A send still under way is let go of (the board keeps what it has stored).
    CancelBoardSends(*run.boardSends);
    EndExitGuard();
    outcome.dumpFailed = CloseObservers(run.observers, session.world, run.framesRun) != 0;
    // A replay being watched in the theatre gives the player's session back.
    CloseTheatre(run.theatre);
    outcome.hiscoreNotSaved = WriteHiscoreFile(PlayerScores()) != 0;
    PlatformShutdown();
    if (run.options.benchmark) PrintRenderBenchmark(run.observers.bench, stdout);
    outcome.desync = run.observers.desyncFrame != 0 || run.observers.claimRefused;
    if (!run.recordPath.empty()) outcome.recordFailed = WriteRecordedGame(run.observers, run.options, run.recordPath) != 0;
}

}  // namespace

int RunGame(const RunOptions& options) {
    RunSetup run(options, PlatformHasWindow());
    RunOutcome outcome;
    if (PrepareRun(run) != 0) {
        outcome.badCommandLine = 1;
        return ExitStatus(outcome, run.hasWindow);
    }
    if (StartPlatform(run) != 0) {
        EndExitGuard();
        CloseDumpFile(run.observers);
        outcome.platformFailed = 1;
        return ExitStatus(outcome, run.hasWindow);
    }
    const int quit = LoadAndEnterTitle(run, outcome);
    StartFirstGame(run);
    if (options.benchmark) StartRenderBenchmark(run.observers.bench);
    while (!quit && !RunFrame(run)) {
    }
    ShutDown(run, outcome);
    return ExitStatus(outcome, run.hasWindow);
}
