// The runner as a limited child process, and the verdict drawn from what it played.
#include "verifier.h"

#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

namespace board {

namespace {

namespace fs = std::filesystem;

// Serves as both user and group id. The scratch folder is handed to the same id that the runner
// later takes, so the two uses must stay equal.
constexpr uid_t NOBODY = 65534;
// Only the tail of the child's error output is kept, because the verdict is read from its last
// matching lines.
constexpr size_t STDERR_KEEP = 64 * 1024;

// When started is false, stderrText holds the failed pipe or fork call and the other fields keep
// their defaults. At most one of wallKilled and stopped is set, since RunChild leaves its loop at
// the first of them.
struct ChildRun {
    bool started = false;
    int status = 0;                     // as from waitpid
    bool wallKilled = false;
    bool stopped = false;
    double cpuSeconds = 0;
    double seconds = 0;
    std::string stderrText;
};

// What to run and under which limits. RunnerSide sets the CPU, memory and file limits on itself,
// while wallSeconds is kept by the parent in RunChild. argv[0] must be a path, because execve does
// not search PATH.
struct ChildSetup {
    std::vector<std::string> argv;
    std::vector<std::string> env;
    std::string cwd;
    bool dropToNobody = false;
    int cpuSeconds = 0;
    int wallSeconds = 0;
    int64_t memoryBytes = 0;
    int64_t fileBytes = 0;
};

// The pointers borrow the strings' own buffers, so the strings must outlive the result and stay
// unchanged. execve needs the closing null. RunChild calls this before the fork, since the child
// must not allocate memory.
std::vector<char*> CStrings(std::vector<std::string>& strings) {
    std::vector<char*> out;
    for (std::string& s : strings) out.push_back(s.data());
    out.push_back(nullptr);
    return out;
}

// Everything between fork and exec is a system call: the board has other threads.
[[noreturn]] void RunnerSide(const ChildSetup& setup, char* const* argv, char* const* env, pid_t guard) {
    // Leaves only descriptors 0 to 2, so the guard's pipe at 3 does not reach the runner. The loop
    // stands in where the kernel refuses close_range.
    if (close_range(3, ~0U, 0) != 0)
        for (int fd = 3; fd < 4096; fd++) close(fd);
    struct rlimit limit;
    // The soft limit brings SIGXCPU and the hard one, two seconds later, SIGKILL: with cpuSeconds
    // 41 they come at 41 and 43 seconds. VerifyReplay recognises both endings as too much CPU
    // time.
    limit.rlim_cur = static_cast<rlim_t>(setup.cpuSeconds);
    limit.rlim_max = static_cast<rlim_t>(setup.cpuSeconds + 2);
    setrlimit(RLIMIT_CPU, &limit);
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(setup.memoryBytes);
    setrlimit(RLIMIT_AS, &limit);
    limit.rlim_cur = limit.rlim_max = static_cast<rlim_t>(setup.fileBytes);
    // Writing a file past this size raises SIGXFSZ. Pipes are not counted, so error output still
    // gets through when the limit is 0, as RunnerVersion sets it.
    setrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = limit.rlim_max = 256;
    setrlimit(RLIMIT_NOFILE, &limit);
    // The order matters: groups first, then the group id, the user id last, because after setuid
    // the process has no right left to change its groups. A failure ends the child rather than run
    // the game as root.
    if (setup.dropToNobody && (setgroups(0, nullptr) != 0 || setgid(NOBODY) != 0 || setuid(NOBODY) != 0)) {
        static const char message[] = "cannot become nobody\n";
        (void)!write(2, message, sizeof message - 1);
        _exit(127);
    }
    // Set after the change of user, which clears it; a guard already gone is caught by the check.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != guard) _exit(127);
    // Lasts across execve, so a set-user-ID program started from here on gains no rights.
    prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0);
    if (chdir(setup.cwd.c_str()) != 0) _exit(127);
    execve(argv[0], argv, env);
    static const char message[] = "cannot start the runner\n";
    (void)!write(2, message, sizeof message - 1);
    // execve returns only when it failed. _exit skips the exit handlers and buffered output copied
    // from the board by fork.
    _exit(127);
}

// The guard: a process of the board's own between the board and the runner, leader of a process
// group that holds the runner and everything the sandbox starts. It watches the read end of a pipe
// that only the board holds open for writing; when the board dies, even by kill -9, the pipe hangs
// up and the guard kills the whole group. bubblewrap's --die-with-parent alone leaves a gap while
// the sandbox starts (its inner process sets its parent-death signal only after the outer one may
// already be gone), and a board killed in that gap left a runner playing on.
// When the runner ends, the guard ends the same way, so the board sees the runner's own status;
// the board's wait on the guard counts the CPU time of everything the guard waited for.
[[noreturn]] void GuardSide(const ChildSetup& setup, char* const* argv, char* const* env, int errFd, int lifeline) {
    // Makes the guard leader of a new session and process group whose id is its own pid. Both
    // kill(-pid) in RunChild and kill(0) below rely on that.
    setsid();
    const int devnull = open("/dev/null", O_RDWR);
    // errFd may itself be descriptor 3, so it is copied to 2 before 3 is overwritten by the
    // lifeline.
    if (devnull < 0 || dup2(devnull, 0) < 0 || dup2(devnull, 1) < 0 || dup2(errFd, 2) < 0 || dup2(lifeline, 3) < 0)
        _exit(127);
    // This also closes the guard's inherited copy of the lifeline's write end. If it stayed open
    // here, the pipe could not hang up when the board dies.
    if (close_range(4, ~0U, 0) != 0)
        for (int fd = 4; fd < 4096; fd++) close(fd);
    struct rlimit noCore = {0, 0};
    setrlimit(RLIMIT_CORE, &noCore);  // the runner's and the guard's own, when it ends the runner's way
    sigset_t none;
    sigemptyset(&none);
    // The signal mask of the forking thread is inherited through fork and exec. Clearing it lets
    // signals such as SIGXCPU reach the runner whatever the board's thread had blocked.
    sigprocmask(SIG_SETMASK, &none, nullptr);
    // Taken before the fork so that the runner's side can compare it with its parent's pid.
    const pid_t guard = getpid();
    const pid_t runner = fork();
    if (runner == 0) RunnerSide(setup, argv, env, guard);
    dup2(0, 2);  // only the runner's side holds the error pipe: the board reads it to its end
    if (runner < 0) _exit(127);
    // Each round waits up to 100 ms on the lifeline and then looks whether the runner has ended,
    // so either event is noticed within about that time.
    for (;;) {
        struct pollfd p = {3, POLLIN, 0};
        const int ready = poll(&p, 1, 100);
        int status = 0;
        if (waitpid(runner, &status, WNOHANG) == runner) {
            if (WIFSIGNALED(status)) {
                // Restoring the default action and signalling itself gives the guard the same wait
                // status as the runner. Should the signal not end the guard, the _exit below
                // reports 127.
                signal(WTERMSIG(status), SIG_DFL);
                kill(guard, WTERMSIG(status));
            }
            _exit(WIFEXITED(status) ? WEXITSTATUS(status) : 127);
        }
        // Signal target 0 means the guard's own group, the guard included, so the loop ends here
        // as well.
        if (ready > 0) kill(0, SIGKILL);  // the board never writes: this is its end
    }
}

// Starts the guard, gathers the error output and waits until the guard ends, the time runs out or
// stop becomes true. A null stop means the run cannot be interrupted. setup is taken by value
// because the argument pointers need writable strings that live as long as this call.
ChildRun RunChild(ChildSetup setup, const std::atomic<bool>* stop) {
    ChildRun run;
    std::vector<char*> argv = CStrings(setup.argv), env = CStrings(setup.env);
    int pipeFds[2], lifeline[2];
    // Close-on-exec keeps both pipes out of programs that other threads of the board may start
    // meanwhile.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        run.stderrText = std::string("pipe: ") + std::strerror(errno);
        return run;
    }
    if (pipe2(lifeline, O_CLOEXEC) != 0) {
        run.stderrText = std::string("pipe: ") + std::strerror(errno);
        close(pipeFds[0]);
        close(pipeFds[1]);
        return run;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) GuardSide(setup, argv.data(), env.data(), pipeFds[1], lifeline[0]);
    // The board must drop its own write end, or reading the error pipe would not come to an end
    // after the last writer is gone.
    close(pipeFds[1]);
    close(lifeline[0]);
    if (pid < 0) {
        close(pipeFds[0]);
        close(lifeline[1]);
        run.stderrText = std::string("fork: ") + std::strerror(errno);
        return run;
    }
    run.started = true;
    const auto deadline = start + std::chrono::seconds(setup.wallSeconds);
    // The group is killed first, then the guard by pid: if the guard has not reached setsid yet,
    // no group with that id exists and only the second call hits it.
    auto killAll = [&] {
        kill(-pid, SIGKILL);
        kill(pid, SIGKILL);
    };
    // open tells whether the error pipe may still give data. done tells that the guard has been
    // reaped, after which its pid must not be waited for again.
    bool open = true, done = false;
    struct rusage usage {};
    while (!done) {
        if (stop && stop->load()) {
            run.stopped = true;
            killAll();
            break;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            run.wallKilled = true;
            killAll();
            break;
        }
        // The 100 ms limit on poll keeps the stop flag and the deadline checked while the runner
        // is silent. Once the pipe has ended, poll would return at once, so the other branch
        // sleeps 10 ms instead of spinning.
        if (open) {
            struct pollfd p = {pipeFds[0], POLLIN, 0};
            if (poll(&p, 1, 100) > 0) {
                char chunk[4096];
                const ssize_t got = read(pipeFds[0], chunk, sizeof chunk);
                if (got > 0) {
                    run.stderrText.append(chunk, static_cast<size_t>(got));
                    // Drops the oldest text: 65,000 characters kept plus a chunk of 4,096 make
                    // 69,096, so the first 3,560 go and 65,536 remain.
                    if (run.stderrText.size() > STDERR_KEEP)
                        run.stderrText.erase(0, run.stderrText.size() - STDERR_KEEP);
                } else if (got == 0 || (errno != EINTR && errno != EAGAIN)) {
                    open = false;
                }
            }
        } else {
            usleep(10000);
        }
        const pid_t waited = wait4(pid, &run.status, WNOHANG, &usage);
        if (waited == pid) done = true;
    }
    // After a kill the guard still has to be reaped, otherwise it would stay a zombie and status
    // and usage would be unset.
    if (!done) wait4(pid, &run.status, 0, &usage);
    close(pipeFds[0]);
    // Closed only after the guard has been reaped, because to a living guard this close means the
    // board has died.
    close(lifeline[1]);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.cpuSeconds = usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
                     (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

// The last line of text that holds what, or "".
std::string LineWith(const std::string& text, const std::string& what) {
    // Searching from the end picks the newest match; the line is then widened to the newlines
    // around it, or to the ends of the text.
    const size_t at = text.rfind(what);
    if (at == std::string::npos) return {};
    size_t begin = at;
    while (begin > 0 && text[begin - 1] != '\n') begin--;
    const size_t end = text.find('\n', at);
    return text.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

// Text from the child, made fit to show: printable ASCII only, at most 200 characters.
std::string Tame(const std::string& text) {
    std::string out;
    // Works byte by byte, so a two-byte UTF-8 letter becomes two question marks, and newlines are
    // replaced too.
    for (char c : text) {
        if (out.size() >= 200) break;
        out += (c >= 0x20 && c < 0x7F) ? c : '?';
    }
    return out;
}

// Newlines at the end are skipped first: "a\nb\n\n" gives "b". Text that is empty or only newlines
// gives "".
std::string LastLine(const std::string& text) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n') end--;
    size_t begin = end;
    while (begin > 0 && text[begin - 1] != '\n') begin--;
    return text.substr(begin, end - begin);
}

// Removes the runner's message prefix, 10 characters long, only where it starts the line.
std::string Unprefixed(std::string line) {
    if (line.rfind("wandfire: ", 0) == 0) line.erase(0, 10);
    return line;
}

// For trouble that says nothing about the replay, such as a full disk or a runner that did not
// start. The reason goes to detail, not into the verdict.
VerifyResult Failed(const std::string& why) {
    VerifyResult r;
    r.outcome = Outcome::FAILED;
    r.detail = why;
    return r;
}

// For a judgement on the replay itself. The reason goes into the verdict, whose verified stays
// false and whose played values stay 0.
VerifyResult Rejected(const std::string& why) {
    VerifyResult r;
    r.outcome = Outcome::REJECTED;
    r.verdict.reason = why;
    return r;
}

// Runs a trivial program in a sandbox, since an installed bwrap can still be refused its
// namespaces by the system. Only a normal exit with code 0 counts as working.
bool WorkingBwrap(const std::string& bwrap) {
    ChildSetup setup;
    setup.argv = {bwrap, "--unshare-all", "--unshare-user", "--die-with-parent", "--ro-bind", "/usr", "/usr",
                 "--symlink", "usr/bin", "/bin", "--symlink", "usr/lib", "/lib", "--symlink", "usr/lib64", "/lib64",
                 "--", "/usr/bin/true"};
    setup.cwd = "/";
    setup.cpuSeconds = 10;
    setup.wallSeconds = 10;
    setup.memoryBytes = int64_t(1) << 30;
    setup.fileBytes = 1 << 20;
    const ChildRun run = RunChild(setup, nullptr);
    return run.started && WIFEXITED(run.status) && WEXITSTATUS(run.status) == 0;
}

// The read-only system folders a dynamically linked runner needs, as bubblewrap arguments.
void AddSystemFolders(std::vector<std::string>& args) {
    args.insert(args.end(), {"--ro-bind", "/usr", "/usr"});
    for (const char* top : {"/bin", "/sbin", "/lib", "/lib32", "/lib64"}) {
        std::error_code ec;
        // symlink_status looks at the link itself. Where /bin is a link to usr/bin, the sandbox
        // gets the same link into its bound /usr; a real folder is bound instead, and a missing
        // one is skipped.
        const fs::file_status st = fs::symlink_status(top, ec);
        if (ec || !fs::exists(st)) continue;
        if (fs::is_symlink(st)) args.insert(args.end(), {"--symlink", fs::read_symlink(top, ec).string(), top});
        else args.insert(args.end(), {"--ro-bind", top, top});
    }
    args.insert(args.end(), {"--ro-bind-try", "/etc/ld.so.cache", "/etc/ld.so.cache"});
}

// Returns the first executable match, or "" when there is none. Empty entries are skipped:
// "/a::/b" tries only /a and /b.
std::string FindInPath(const std::string& program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(start, end - start) + "/" + program;
        if (end > start && access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return {};
}

}  // namespace

// Allows the time to play the frames at speedFloor times 60 frames per second, rounded up. With
// base 10, floor 2 and 3,601 frames it is 10 + ceil(3601 / 120) = 41 seconds.
int CpuLimitSeconds(const VerifyLimits& limits, int64_t frames) {
    return limits.cpuBaseSeconds + static_cast<int>(std::ceil(frames / (60.0 * limits.speedFloor)));
}

// Twice the CPU limit leaves room for a runner that gets only half a processor. With a CPU limit
// of 41 and 30 extra seconds it is 112.
int WallLimitSeconds(const VerifyLimits& limits, int64_t frames) {
    return 2 * CpuLimitSeconds(limits, frames) + limits.wallExtraSeconds;
}

// Splits the wall limit into a fixed part and a part that grows with the frames, so a claim
// outlasts its verification by graceSeconds. With base 10, extra 30, floor 2 and grace 15, fixed
// is 67 and framesPerSecond 60; 3,601 frames then give about 127 seconds against a wall limit of
// 112. A change to either limit formula must be carried over here.
Lease LeaseFor(const VerifyLimits& limits, int graceSeconds) {
    // wall = 2 * (base + ceil(frames / (60 * floor))) + extra <= 2 * base + extra + 2 + frames / (30 * floor)
    Lease lease;
    lease.fixed = 2 * limits.cpuBaseSeconds + limits.wallExtraSeconds + 2 + graceSeconds;
    // Cutting off the fraction makes the divisor smaller and so the lease longer. The minimum of 1
    // keeps it from becoming 0.
    lease.framesPerSecond = std::max<int64_t>(1, static_cast<int64_t>(30 * limits.speedFloor));
    return lease;
}

// Rewrites the paths in c to absolute ones without links, and settles the sandbox mode. It must
// succeed before VerifyReplay uses c, because those paths become link targets and sandbox mounts
// and the runner starts in another folder. On failure c may already be partly changed.
int PrepareVerifier(VerifierConfig& c, std::string& error) {
    std::error_code ec;
    // Kept for the message, since FindInPath may replace the name with "".
    const std::string given = c.runner;
    if (c.runner.find('/') == std::string::npos) c.runner = FindInPath(c.runner);
    const fs::path runner = fs::canonical(c.runner, ec);
    if (ec || access(runner.c_str(), X_OK) != 0) {
        error = "the runner '" + given + "' is not an executable file (--runner)";
        return -1;
    }
    c.runner = runner.string();
    const fs::path material = fs::canonical(c.material, ec);
    if (ec || !fs::is_directory(material)) {
        error = "no game material at '" + c.material + "' (--data names the folder holding \"skyvane material/\")";
        return -1;
    }
    c.material = material.string();
    // The locale folder is optional: one that is missing or not a folder clears the setting
    // instead of failing.
    if (!c.locale.empty()) {
        const fs::path locale = fs::canonical(c.locale, ec);
        c.locale = ec || !fs::is_directory(locale) ? std::string() : locale.string();
    }
    fs::create_directories(c.scratchRoot, ec);
    const fs::path scratch = fs::canonical(c.scratchRoot, ec);
    if (ec || access(scratch.c_str(), W_OK) != 0) {
        error = "cannot write scratch folders into '" + c.scratchRoot + "' (--scratch)";
        return -1;
    }
    c.scratchRoot = scratch.string();
    // Scratch folders of a board that was killed mid-verification: their process is gone.
    for (const auto& entry : fs::directory_iterator(scratch, ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("wandfire-verify-", 0) != 0) continue;
        // The prefix has 16 characters and atol stops at the next hyphen, so
        // "wandfire-verify-1234-Ab12Cd" gives 1234. A name without a number there gives 0 and is
        // left alone below.
        const pid_t owner = static_cast<pid_t>(std::atol(name.c_str() + 16));
        std::ifstream cmdline("/proc/" + std::to_string(owner) + "/cmdline");
        std::string program;
        std::getline(cmdline, program, '\0');
        // A pid may have been reused, so its being alive is not enough: the folder stays only if
        // that process's program name contains the board's. With no such process the file cannot
        // be read, program stays empty and the folder goes. The board's own pid is spared.
        if (owner > 0 && owner != getpid() && program.find("wandfire-board") == std::string::npos) {
            std::error_code removeError;
            fs::remove_all(entry.path(), removeError);
        }
    }
    if (c.sandbox != Sandbox::NONE) {
        c.bwrap = FindInPath("bwrap");
        const bool works = !c.bwrap.empty() && WorkingBwrap(c.bwrap);
        if (!works && c.sandbox == Sandbox::BWRAP) {
            error = c.bwrap.empty() ? "--sandbox bwrap: bubblewrap (bwrap) is not installed"
                                    : "--sandbox bwrap: bubblewrap cannot make a sandbox here (user namespaces refused?)";
            return -1;
        }
        // Only an explicit request for bubblewrap fails without it; other settings fall back to no
        // sandbox. From here on the mode is either BWRAP or NONE, the two cases VerifyReplay tells
        // apart.
        c.sandbox = works ? Sandbox::BWRAP : Sandbox::NONE;
    }
    return 0;
}

// Returns what follows "wandfire " in the last line of output, so "wandfire 1.2" gives "1.2", or
// "" with error set.
std::string RunnerVersion(const std::string& runner, std::string& error) {
    std::error_code ec;
    const fs::path scratch = fs::temp_directory_path(ec);
    ChildSetup setup;
    setup.cwd = ec ? "/" : scratch.string();
    setup.cpuSeconds = 10;
    setup.wallSeconds = 20;
    setup.memoryBytes = int64_t(1) << 30;
    setup.fileBytes = 0;
    // The version goes to stdout, which the child's side sends nowhere: ask for it on stderr.
    setup.argv = {"/bin/sh", "-c", "exec \"$0\" --version 1>&2", runner};
    setup.env = {"PATH=/usr/local/bin:/usr/bin:/bin", "LANG=C.UTF-8"};
    const ChildRun run = RunChild(setup, nullptr);
    const std::string line = LastLine(run.stderrText);
    if (!run.started || !WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0 || line.rfind("wandfire ", 0) != 0) {
        error = "the runner '" + runner + "' did not tell its version (wandfire-headless --version)";
        return {};
    }
    return line.substr(9);
}

// Compares what was played with what the header claims. A state that cannot be read is FAILED and
// not REJECTED, because it says nothing about the replay.
VerifyResult JudgeFinalState(const std::string& dumpLine, const ReplayHeader& claims) {
    // With exceptions turned off, bad JSON gives a discarded value, which the is_object check
    // below catches.
    const nlohmann::json state = nlohmann::json::parse(dumpLine, nullptr, false);
    // The order is tied to v[0] to v[5] below: moving a name here means moving its index there.
    const char* fields[] = {"frame", "score", "currentStage", "difficulty", "loadout", "practiceStage"};
    int64_t v[6] = {};
    if (!state.is_object()) return Failed("the runner's final state is not a JSON object");
    for (int i = 0; i < 6; i++) {
        const auto it = state.find(fields[i]);
        if (it == state.end() || !it->is_number_integer())
            return Failed(std::string("the runner's final state has no ") + fields[i]);
        v[i] = it->get<int64_t>();
    }
    VerifyResult r;
    Verdict& d = r.verdict;
    // The played values are filled in before the comparison, so a rejected verdict carries them
    // too.
    d.frames = v[0];
    d.score = v[1];
    d.stage = static_cast<int>(v[2]);
    d.level = static_cast<int>(v[3]);
    d.loadout = static_cast<int>(v[4]);
    d.practice = static_cast<int>(v[5]);
    const struct {
        const char* claimedText;
        int64_t claimed;
        const char* playedText;
        int64_t played;
    } compared[] = {
        {"claimed level ", claims.level, ", played ", d.level},
        {"claimed loadout ", claims.loadout, ", played ", d.loadout},
        {"claimed practice stage ", claims.practice, ", played ", d.practice},
        {"claimed ", claims.frameCount, " frames, played ", d.frames},
        {"claimed score ", claims.claimedScore, ", played ", d.score},
        {"claimed stage ", claims.claimedStage, ", reached ", d.stage},
    };
    // Gathers all the differences rather than the first one, for example "claimed score 5000,
    // played 4200; claimed stage 6, reached 5".
    std::string differences;
    for (const auto& c : compared)
        if (c.claimed != c.played)
            differences += (differences.empty() ? "" : "; ") + std::string(c.claimedText) + std::to_string(c.claimed) +
                           c.playedText + std::to_string(c.played);
    if (!differences.empty()) {
        r.outcome = Outcome::REJECTED;
        d.reason = differences;
        return r;
    }
    r.outcome = Outcome::VERIFIED;
    d.verified = true;
    return r;
}

// Checks the version, lays out a scratch folder, runs the game on the replay with limits drawn
// from the claimed frame count, and turns the way it ended into an outcome. REJECTED blames the
// replay, FAILED the machinery around it.
VerifyResult VerifyReplay(const VerifierConfig& c, const std::string& bytes, const ReplayHeader& claims,
                          const std::atomic<bool>* stop) {
    // Decided before any folder or process is made. The version text comes from the submitted
    // file, hence Tame.
    if (claims.gameVersion != c.gameVersion)
        return Rejected("recorded by game version " + Tame(claims.gameVersion) + "; this board plays version " +
                        c.gameVersion);
    // mkdtemp replaces the X's in place. The pid in the name is what PrepareVerifier reads to find
    // folders left behind, so the two must change together.
    std::string pattern = c.scratchRoot + "/wandfire-verify-" + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(pattern.data())) return Failed("cannot make a scratch folder in " + c.scratchRoot);
    const std::string scratch = pattern;
    // Removes the folder on every return from here on, so dump.json has to be read before this
    // function ends.
    struct Cleanup {
        std::string path;
        ~Cleanup() {
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } cleanup{scratch};
    // Without a sandbox a board running as root gives up its rights in the child; a board under
    // another user has no right to switch.
    const bool dropToNobody = c.sandbox == Sandbox::NONE && geteuid() == 0;
    std::error_code ec;
    for (const char* dir : {"/data", "/home", "/config", "/cache", "/state", "/runtime", "/tmp", "/replays"})
        fs::create_directory(scratch + dir, ec);
    // A link saves copying the material. The sandbox binds the material at the same path, so the
    // link leads to it there as well.
    fs::create_directory_symlink(c.material, scratch + "/data/skyvane material", ec);
    if (!c.locale.empty()) fs::create_directory_symlink(c.locale, scratch + "/data/locale", ec);
    {
        // The enclosing block closes the stream, and so flushes it, before the runner opens the
        // file.
        std::ofstream out(scratch + "/replay.wfr", std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        if (!out) return Failed("cannot write into the scratch folder " + scratch);
    }
    if (dropToNobody) {
        // mkdtemp makes the folder accessible to its owner only, so the new user must own it.
        // lchown changes the links themselves, and the iterator does not follow them, so the
        // shared material keeps its owner.
        for (const auto& entry : fs::recursive_directory_iterator(scratch, ec))
            if (lchown(entry.path().c_str(), NOBODY, NOBODY) != 0) return Failed("cannot hand the scratch folder to nobody");
        if (lchown(scratch.c_str(), NOBODY, NOBODY) != 0) return Failed("cannot hand the scratch folder to nobody");
    }

    ChildSetup setup;
    // The same paths hold with and without the sandbox, because each folder is bound at its own
    // place.
    const std::vector<std::string> runnerArgs = {c.runner, "--data", scratch + "/data", "--replay", scratch + "/replay.wfr",
                                                 "--verify", "--dump", scratch + "/dump.json", "--replay-dir",
                                                 scratch + "/replays"};
    if (c.sandbox == Sandbox::BWRAP) {
        // No --new-session: the sandbox stays in the guard's process group, which the guard and the
        // board kill as a whole; the guard's own setsid already left any terminal behind, and the
        // child's descriptors are /dev/null and a pipe.
        setup.argv = {c.bwrap, "--unshare-all", "--unshare-user", "--uid", std::to_string(NOBODY), "--gid",
                     std::to_string(NOBODY), "--die-with-parent", "--cap-drop", "ALL"};
        AddSystemFolders(setup.argv);
        // bubblewrap applies mounts in order. The empty /tmp has to come before the binds, or it
        // would cover a runner, material or scratch folder that lies below /tmp.
        setup.argv.insert(setup.argv.end(), {"--proc", "/proc", "--dev", "/dev", "--tmpfs", "/tmp", "--ro-bind", c.runner,
                                           c.runner, "--ro-bind", c.material, c.material});
        if (!c.locale.empty()) setup.argv.insert(setup.argv.end(), {"--ro-bind", c.locale, c.locale});
        // The scratch folder is the one host folder bound writable, since the runner leaves its
        // final state there.
        setup.argv.insert(setup.argv.end(), {"--bind", scratch, scratch, "--chdir", scratch, "--"});
    }
    setup.argv.insert(setup.argv.end(), runnerArgs.begin(), runnerArgs.end());
    // The runner gets only these variables, so nothing from the board's own environment reaches
    // it, and its home and cache paths all lead into the scratch folder.
    setup.env = {"HOME=" + scratch + "/home",          "TMPDIR=" + scratch + "/tmp",
                "XDG_DATA_HOME=" + scratch + "/home", "XDG_CONFIG_HOME=" + scratch + "/config",
                "XDG_CACHE_HOME=" + scratch + "/cache", "XDG_STATE_HOME=" + scratch + "/state",
                "XDG_RUNTIME_DIR=" + scratch + "/runtime", "PATH=/usr/bin:/bin", "LANG=C.UTF-8"};
    setup.cwd = scratch;
    setup.dropToNobody = dropToNobody;
    setup.cpuSeconds = CpuLimitSeconds(c.limits, claims.frameCount);
    setup.wallSeconds = WallLimitSeconds(c.limits, claims.frameCount);
    // From mebibytes to bytes: 512 << 20 is 536,870,912.
    setup.memoryBytes = c.limits.memoryMb << 20;
    setup.fileBytes = c.limits.fileMb << 20;
    const ChildRun run = RunChild(setup, stop);

    VerifyResult result;
    // These cases come before the status is looked at: after a stop or a timeout the status shows
    // the board's own SIGKILL, which would otherwise be taken for a crash and rejected.
    if (!run.started) result = Failed("cannot start the runner: " + run.stderrText);
    else if (run.stopped) result = Failed("stopped");
    else if (run.wallKilled)
        result = Failed("no verdict within " + std::to_string(setup.wallSeconds) + " s of wall-clock time");
    else {
        // Through bubblewrap a child killed by a signal shows as exit 128 + the signal.
        int exitCode = WIFEXITED(run.status) ? WEXITSTATUS(run.status) : -1;
        int signal = WIFSIGNALED(run.status) ? WTERMSIG(run.status) : 0;
        // Codes 129 to 192 stand for signals 1 to 64: 137 becomes 9, SIGKILL. An exitCode of -1
        // then matches none of the exit-code cases below.
        if (c.sandbox == Sandbox::BWRAP && exitCode > 128 && exitCode < 128 + 65) {
            signal = exitCode - 128;
            exitCode = -1;
        }
        const std::string desync = LineWith(run.stderrText, "desync at frame ");
        // A SIGKILL counts as the CPU limit only when the measured time comes within a second of
        // it: with a limit of 41, from 40 seconds on.
        if (signal == SIGXCPU || (signal == SIGKILL && run.cpuSeconds >= setup.cpuSeconds - 1))
            result = Rejected("needed more than " + std::to_string(setup.cpuSeconds) + " s of CPU time (the limit for " +
                              std::to_string(claims.frameCount) + " frames)");
        else if (signal)
            result = Rejected(std::string("the runner crashed playing this replay (") + strsignal(signal) + ")");
        else if (exitCode == 0 || (exitCode == 1 && desync.empty() &&
                                   run.stderrText.find("the replay claims ") != std::string::npos)) {
            // The runner also refuses a header whose final score or stage the keys do not play to;
            // its final state is written all the same, and the board names the difference itself.
            std::ifstream in(scratch + "/dump.json");
            // The last line that is not empty is taken as the final state.
            std::string line, last;
            while (std::getline(in, line))
                if (!line.empty()) last = line;
            result = last.empty() ? Failed("the runner wrote no final state") : JudgeFinalState(last, claims);
            // If the board finds no difference but the runner still complained, the runner's
            // message decides, so an exit code other than 0 cannot end as VERIFIED.
            if (exitCode != 0 && result.outcome == Outcome::VERIFIED)
                result = Rejected(Tame(Unprefixed(LineWith(run.stderrText, "the replay claims "))));
        } else if (exitCode == 1 && !desync.empty()) {
            // Starts at the marker, which drops whatever the runner printed before it on that
            // line.
            result = Rejected(Tame(desync.substr(desync.find("desync at frame "))));
        } else if (exitCode == 2 && run.stderrText.find("replay.wfr: ") != std::string::npos) {
            const std::string line = LineWith(run.stderrText, "replay.wfr: ");
            // Skips the 12 characters of the marker and what precedes it, so the scratch path
            // stays out of the reason.
            result = Rejected("the game cannot read this replay: " + Tame(line.substr(line.find("replay.wfr: ") + 12)));
        } else {
            // Any other ending says nothing certain about the replay, so it is FAILED, with the
            // runner's last line as a hint.
            result = Failed("the runner ended with exit code " + std::to_string(exitCode) + ": " +
                            Tame(Unprefixed(LastLine(run.stderrText))));
        }
    }
    result.seconds = run.seconds;
    if (c.sandbox != Sandbox::BWRAP) result.cpuSeconds = run.cpuSeconds;
    return result;
}

}  // namespace board
