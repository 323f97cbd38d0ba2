// Plays a submitted replay on the game's headless runner, in a child process that may be hostile:
//   - a scratch folder of its own is its working directory, HOME, TMPDIR and every XDG folder; the
//     runner's data folder there links to the game's material and holds a scratch hiscore.dat; the
//     folder is removed afterwards, and those of a board killed mid-verification at the next start;
//   - with bubblewrap (the default when installed) the child sees /usr, the runner and the material
//     read-only, the scratch folder writable and nothing else, and has no network, no other
//     processes and no capabilities; without it, a board started as root runs the child as nobody;
//   - resource limits: CPU time in proportion to the replay's frame count, address space, file size,
//     open files and no core file; a wall-clock limit kills the child's whole process group;
//   - a guard process between board and child kills the child's whole process group when the board
//     dies, even by kill -9 as the sandbox starts, so a board killed mid-verification leaves no runner
//     behind.
// The verdict takes score, stage, level, loadout, practice stage and frames from the runner's final
// state dump, never from the file, and rejects a file whose claims differ from what was played.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "replay_header.h"
#include "store.h"

namespace board {

struct VerifyLimits {
    double speedFloor = 10;             // the slowest the runner may be, in multiples of real time
    int cpuBaseSeconds = 10;            // CPU time for start-up and loading, on top
    int wallExtraSeconds = 10;          // wall clock: twice the CPU limit and this much more
    int64_t memoryMb = 512;             // address space (the runner needs about 25 MB)
    int64_t fileMb = 16;                // the largest file the child may write
};
int CpuLimitSeconds(const VerifyLimits& limits, int64_t frames);
int WallLimitSeconds(const VerifyLimits& limits, int64_t frames);
// A claim's lease for these limits: always longer than the wall-clock limit of the same replay.
Lease LeaseFor(const VerifyLimits& limits, int graceSeconds);

enum class Sandbox { AUTO, BWRAP, NONE };

struct VerifierConfig {
    std::string runner;                 // the wandfire-headless executable (absolute)
    std::string material;               // the "skyvane material" folder (absolute)
    std::string locale;                 // the message catalogue folder beside it ("" when none)
    std::string scratchRoot;            // where scratch folders are made and removed
    std::string gameVersion;            // the runner's version, which replays must carry
    Sandbox sandbox = Sandbox::AUTO;
    std::string bwrap;                  // bubblewrap's path, when it is used
    VerifyLimits limits;
};

// Fills in what AUTO means on this machine, checks the folders and removes the scratch folders of
// boards that are no longer running; 0, or -1 with the reason.
int PrepareVerifier(VerifierConfig& config, std::string& error);

// What a verification came to.
enum class Outcome {
    VERIFIED,
    REJECTED,       // the replay's fault: the verdict stands
    FAILED,         // this machine's fault (runner missing, scratch not writable, timed out by the wall
                    // clock, stopped): the run goes back to the queue
};
struct VerifyResult {
    Outcome outcome = Outcome::FAILED;
    Verdict verdict;
    std::string detail;                 // FAILED: why, for the log
    double seconds = 0;                 // wall-clock time of the runner
    double cpuSeconds = -1;             // its CPU time; -1 when not known (a bubblewrap sandbox's
                                        // process namespace keeps it from the board)
};

// Plays bytes (a replay whose header is claims). stop, when set during the run, kills the child.
VerifyResult VerifyReplay(const VerifierConfig& config, const std::string& bytes, const ReplayHeader& claims,
                          const std::atomic<bool>* stop = nullptr);

// Compares the played final state (a JSON line of the runner's dump) with the file's claims.
VerifyResult JudgeFinalState(const std::string& dumpLine, const ReplayHeader& claims);

// The version the runner prints with --version ("wandfire 1.0" gives "1.0"); "" and error on failure.
std::string RunnerVersion(const std::string& runner, std::string& error);

}  // namespace board
