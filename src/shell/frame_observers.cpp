// The recorder, the verifier, the dump writer, the screenshot and the benchmark around each frame.
#include "shell/frame_observers.h"

#include <cerrno>
#include <cstring>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/asset_catalogue.h"
#include "shell/replay_check.h"
#include "shell/replay_store.h"
#include "shell/state_dump.h"

namespace {

// Does nothing without an active recording, so CloseObservers can call it whether or not a game is
// still running.
void EndRecording(GameRecording& r, const GameWorld& world) {
    if (!r.recorder.active) return;
    FinishRecording(r.recorder, world);
    // The copy is kept before saving, so --record can still write the game when the replay folder
    // cannot be written.
    r.last = r.recorder.replay;
    r.haveLast = 1;
    std::string error;
    if (SaveReplayToDir(r.dir, r.recorder.replay, error).empty())
        std::fprintf(stderr, "wandfire: the replay of this game was not saved: %s\n", error.c_str());
}

// The message reads errno, so call this straight after the failed write or close, before another
// call can change it.
void FailDump(DumpWriter& dump) {
    if (!dump.failed)
        std::fprintf(stderr, "wandfire: cannot write the dump file '%s' (%s)\n", dump.path.c_str(), std::strerror(errno));
    dump.failed = 1;
}

// Without --dump the file is null and nothing is written. After a failure the remaining lines are
// dropped, so the file does not go on past a gap.
void WriteDumpLine(const FrameObservers& observers, DumpWriter& dump, const GameWorld& world, int framesRun) {
    if (!dump.file || dump.failed) return;
    std::string line = DumpGameState(world, framesRun, loadingFramesShown, dump.withTexts, dump.withHash);
    const std::string theatre = observers.theatre ? TheatreDumpMember(*observers.theatre) : std::string();
    // The theatre's member goes in just before the closing brace: {"a":1} becomes {"a":1,member},
    // so each line stays one JSON object.
    if (!theatre.empty() && line.size() > 1 && line.back() == '}') line.insert(line.size() - 1, "," + theatre);
    // Flushing each line makes a full disk show at the frame that hit it, and hands finished lines
    // to the system even if the process dies later.
    if (std::fprintf(dump.file, "%s\n", line.c_str()) < 0 || std::fflush(dump.file) != 0) FailDump(dump);
}

int DumpWanted(const DumpWriter& dump, int frame) {
    for (int f : dump.frames)
        if (f == frame) return 1;
    return 0;
}

}  // namespace

int OpenObservers(FrameObservers& observers, const RunOptions& options, const std::string& dumpPath,
                  const std::string& screenshotPath, const std::string& replayDir) {
    observers.recording.dir = replayDir;
    // Both the quick start and later games pass through RecordStartedGame, which tests this flag.
    observers.recordGames = !options.noMiss;    // a game nothing hits is no replay
    observers.verify = options.verify;
    observers.screenshotPath = screenshotPath;
    observers.screenshotAt = options.screenshotAt;
    // Only the address is kept, so the options must outlive the observers; BeforePresent reads
    // them.
    observers.options = &options;
    observers.benchmark = options.benchmark;
    DumpWriter& dump = observers.dump;
    // Messages show the path as the player typed it, while the file is opened through the absolute
    // dumpPath.
    dump.path = options.dumpPath;
    dump.frames = options.dumpAt;
    dump.withTexts = options.dumpTexts;
    dump.withHash = options.dumpHash;
    if (dumpPath.empty()) return 0;
    dump.file = std::fopen(dumpPath.c_str(), "w");
    if (dump.file) return 0;
    std::fprintf(stderr, "wandfire: cannot write the dump file '%s'\n", options.dumpPath.c_str());
    return -1;
}

void RecordStartedGame(FrameObservers& observers) {
    if (observers.recordGames) StartRecording(observers.recording.recorder);
}

// The count of games must be taken before the scene runs, since AfterScene finds a new game by
// comparing against it.
void BeforeScene(FrameObservers& observers) {
    observers.gamesBefore = session.shell.gamesBegun;
    RecordFrameKeys(observers.recording.recorder);
}

// The order matters: this frame's state goes to the running recording, then that recording is
// ended, and only then may the next one start. Started earlier, the new recording would be ended
// in the same frame.
void AfterScene(FrameObservers& observers, const InputSource& input, const GameWorld& world) {
    GameRecording& r = observers.recording;
    RecordFrameState(r.recorder, world);
    const int newGame = session.shell.gamesBegun != observers.gamesBefore;
    // A restart can go from one game to the next without leaving the play scenes, so the scene
    // alone is not enough. If gamesBegun goes from 3 to 4 during the frame, the old recording ends
    // here.
    if (r.recorder.active && (newGame || !InGameScene(session.play.Scene))) EndRecording(r, world);
    if (newGame && !input.watching) RecordStartedGame(observers);
    // A desync already found stops further checks, so the first differing frame is the one kept
    // and reported.
    if (!input.watching || !observers.verify || observers.desyncFrame) return;
    // A nonzero result is the frame number; RunFrame sees it at the start of the next frame and
    // ends the loop.
    observers.desyncFrame = CheckReplayFrame(input.cursor, world);
    if (observers.desyncFrame) {
        std::fprintf(stderr, "wandfire: desync at frame %d\n", observers.desyncFrame);
    } else if (ReplayFinished(input.cursor)) {
        // The header's final score and stage must be those the keys play to.
        const std::string claim = ReplayClaimMismatch(input.replay, session.play.score, session.play.currentStage);
        if (!claim.empty()) {
            std::fprintf(stderr, "wandfire: %s\n", claim.c_str());
            observers.claimRefused = 1;
        }
    }
}

void BeforePresent(FrameObservers& observers, int windowKeys, int framesRun) {
    if (windowKeys & WINDOW_KEY_SCREENSHOT) SaveScreenshotToFolder();
    // framesRun already counts the frame just drawn, so 1 means the first frame.
    for (int at : observers.screenshotAt) {
        if (at != framesRun) continue;
        const std::string path = ScreenshotPathAt(*observers.options, observers.screenshotPath, framesRun);
        if (SaveScreenshot(path.c_str()) != 0)
            std::fprintf(stderr, "wandfire: could not write the screenshot '%s'\n", path.c_str());
    }
}

void AfterPresent(FrameObservers& observers) {
    if (observers.benchmark) RecordBenchmarkFrame(observers.bench);
}

int AfterFrame(FrameObservers& observers, const GameWorld& world, int framesRun) {
    // A frame listed twice still gives one line, as DumpWanted only answers yes or no.
    if (DumpWanted(observers.dump, framesRun)) WriteDumpLine(observers, observers.dump, world, framesRun);
    return observers.dump.failed ? -1 : 0;
}

// The closing line is written whether or not its frame was asked for. With frame 100 listed and a
// run that ends after 100 frames, the file therefore holds two lines for frame 100.
int CloseObservers(FrameObservers& observers, const GameWorld& world, int framesRun) {
    EndRecording(observers.recording, world);
    WriteDumpLine(observers, observers.dump, world, framesRun);
    return CloseDumpFile(observers);
}

int CloseDumpFile(FrameObservers& observers) {
    DumpWriter& dump = observers.dump;
    // fclose comes before the test of failed, so the file is closed even after an earlier error.
    // Clearing the pointer below lets a second call pass without closing twice.
    if (dump.file && std::fclose(dump.file) != 0 && !dump.failed) FailDump(dump);
    dump.file = nullptr;
    return dump.failed ? -1 : 0;
}

// Call it after CloseObservers, which ends a game still in progress and so fills recording.last.
int WriteRecordedGame(const FrameObservers& observers, const RunOptions& options, const std::string& recordPath) {
    if (!observers.recording.haveLast) {
        std::fprintf(stderr, "wandfire: --record: no game was played, so '%s' was not written\n",
                     options.recordPath.c_str());
        return -1;
    }
    std::string error;
    if (WriteReplayFile(recordPath, observers.recording.last, error) == 0) return 0;
    std::fprintf(stderr, "wandfire: %s\n", error.c_str());
    return -1;
}
