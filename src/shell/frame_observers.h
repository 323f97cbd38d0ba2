// What watches the main loop's frames without steering them: the recorder of every game, the
// verifier of a replay being watched, the dump writer, the screenshot and the render benchmark.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "play/world.h"
#include "shell/input_source.h"
#include "shell/render_benchmark.h"
#include "shell/replay_session.h"
#include "shell/replay_theatre.h"
#include "shell/run_options.h"

// Every game's recording: started when a game begins, saved to the replay folder when it ends.
struct GameRecording {
    ReplayRecorder recorder;
    std::string dir;
    Replay last;            // the last game finished, for --record
    int haveLast = 0;
};

// --dump: a JSON line of the game state after the chosen frames and at the end.
struct DumpWriter {
    FILE* file = nullptr;
    std::string path;       // as given on the command line, for messages
    std::vector<int> frames;
    int withTexts = 0;
    int withHash = 0;
    int failed = 0;         // a line could not be written: said once, and no more lines
};

struct FrameObservers {
    GameRecording recording;
    int recordGames = 1;        // 0 for --no-miss, whose games are never recorded
    int verify = 0;             // --verify: check a replay's state hashes
    int desyncFrame = 0;        // the first frame at which the replay differed; 0 while it matches
    int claimRefused = 0;       // --verify: the header's final score or stage is not what the keys played to
    DumpWriter dump;
    std::string screenshotPath; // --screenshot, taken after each frame of screenshotAt
    std::vector<int> screenshotAt;
    const RunOptions* options = nullptr;  // names the screenshots when there are several
    int benchmark = 0;
    RenderBenchmark bench;
    int gamesBefore = 0;        // games begun before this frame's scene ran
    const Theatre* theatre = nullptr;   // the replay theatre, whose state the dump lines carry while it is open
};

// Sets the observers up from the options; paths already made absolute. Opens the dump file; returns
// -1 after a message on stderr when it cannot be written.
int OpenObservers(FrameObservers& observers, const RunOptions& options, const std::string& dumpPath,
                  const std::string& screenshotPath, const std::string& replayDir);
// Starts recording the game that start-up began (the quick start).
void RecordStartedGame(FrameObservers& observers);
// Before the scene runs: the frame's keys for the recording.
void BeforeScene(FrameObservers& observers);
// After the scene ran: the recording's state hash, the end of a recorded game and the start of the
// next, and the check of a replay's frame.
void AfterScene(FrameObservers& observers, const InputSource& input, const GameWorld& world);
// After the frame is drawn and before it is presented (the back buffer holds nothing certain after
// that): F12's screenshot and --screenshot.
void BeforePresent(FrameObservers& observers, int windowKeys, int framesRun);
// After the frame was presented: the benchmark's frame.
void AfterPresent(FrameObservers& observers);
// At the frame's very end: the dump. Returns -1 once the dump failed.
int AfterFrame(FrameObservers& observers, const GameWorld& world, int framesRun);
// At shutdown: a game still running is recorded up to here, the last dump line is written and the
// file closed (returns -1 when any of it could not be written).
int CloseObservers(FrameObservers& observers, const GameWorld& world, int framesRun);
// Closes the dump file as it is; -1 when any of it could not be written.
int CloseDumpFile(FrameObservers& observers);
// --record: the last game played into its file. Returns -1 after saying why on stderr.
int WriteRecordedGame(const FrameObservers& observers, const RunOptions& options, const std::string& recordPath);
