// wandfire-board: the score board server. By default one process serves the API and the page and
// verifies submissions with --workers threads; --worker runs verifiers only, --workers 0 a front
// end only, so the parts can be spread over machines that share a PostgreSQL database.
#include <signal.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "http_api.h"
#include "store.h"
#include "verifier.h"
#include "worker.h"

namespace {

namespace fs = std::filesystem;

// Turns the command line into settings for the front end and the verifiers, brings the database up
// to date, then runs either or both in this process. Verifiers start first, so a failure there
// ends the program before it listens. After that one thread waits for SIGINT or SIGTERM and stops
// the HTTP server and the pool, while the main thread serves or, with --worker, sleeps until the
// pool's stop flag is set. Errors found after parsing give exit status 2.
std::string DefaultDb() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    // A relative XDG_DATA_HOME is ignored, as the result would depend on the folder the program is
    // started from. That folder is used only when HOME is missing or empty too.
    std::string base = data && *data == '/' ? data : home && *home ? std::string(home) + "/.local/share" : ".";
    return base + "/wandfire-board/board.db";
}

std::string ExecutableDir() {
    std::error_code ec;
    // Linux keeps a link to the running program here. Unlike argv[0], it does not depend on how
    // the program was called or on the current folder.
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string(".") : self.parent_path().string();
}

// The runner beside this program (an installed pair) or one folder up (the build tree: build/board/).
std::string DefaultRunner() {
    const std::string here = ExecutableDir();
    for (const std::string& candidate : {here + "/wandfire-headless", here + "/../wandfire-headless"})
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
    // A bare name without a slash, which main leaves as it is instead of making it a path in the
    // current folder.
    return "wandfire-headless";
}

// The game data beside the runner, as the build tree lays it out (build/data/).
std::string DefaultData(const std::string& runner) {
    const fs::path dir = fs::path(runner).parent_path();
    // A folder counts only if it holds "skyvane material", so an unrelated "data" folder beside
    // the runner is passed over. The empty result makes main ask for --data.
    for (const fs::path& candidate : {dir / "data", dir / "../share/games/wandfire"})
        if (fs::is_directory(candidate / "skyvane material")) return candidate.string();
    return {};
}

int Fail(const std::string& message) {
    std::fprintf(stderr, "wandfire-board: %s\n", message.c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"wandfire-board: a Wandfire score board that plays every submitted run before it ranks it"};
    board::ServerConfig server;
    board::WorkerConfig workers;
    std::string listen = "127.0.0.1:8080", db, runner, data, scratch, sandbox = "auto", gameVersion, name;
    bool workerOnly = false;
    int workerCount = 1, maxMinutes = 120;
    // A reference, so the limit options below write straight into the verifiers' settings.
    board::VerifyLimits& limits = workers.verifier.limits;
    app.add_option("--listen", listen, "address and port to serve on (port 0: any free port)");
    app.add_option("--db", db, "SQLite file, or a postgresql:// URL (default $XDG_DATA_HOME/wandfire-board/board.db)");
    app.add_flag("--worker", workerOnly, "verify submissions only: no HTTP");
    app.add_option("--workers", workerCount, "verifier threads in this process (0: a front end only)")->check(CLI::Range(0, 64));
    app.add_option("--worker-name", name, "a fixed name for this process's verifiers; its claims left by a crash are taken back at start");
    app.add_option("--runner", runner, "the wandfire-headless executable (default: beside this program)");
    app.add_option("--data", data, "folder holding the game's \"skyvane material/\" (default: the runner's data folder)");
    app.add_option("--scratch", scratch, "where verifications get their scratch folders (default: $TMPDIR or /tmp)");
    app.add_option("--sandbox", sandbox, "auto (bubblewrap when it works), bwrap (required) or none")
        ->check(CLI::IsMember({"auto", "bwrap", "none"}));
    app.add_option("--speed-floor", limits.speedFloor, "CPU limit: the runner must play at least this many times real time")
        ->check(CLI::Range(1.0, 1000.0));
    app.add_option("--cpu-base", limits.cpuBaseSeconds, "CPU seconds for the runner's start-up, on top")->check(CLI::Range(1, 3600));
    app.add_option("--memory-mb", limits.memoryMb, "address space of a verification")->check(CLI::Range(64, 65536));
    app.add_option("--claim-grace", workers.graceSeconds, "seconds a claim outlasts its wall-clock limit")->check(CLI::Range(0, 86400));
    app.add_option("--poll-ms", workers.pollMs, "how often an idle verifier looks at the queue")->check(CLI::Range(10, 60000));
    app.add_option("--rate-limit", server.rateLimit, "submissions per address per minute (0: no limit)")->check(CLI::Range(0, 1000000));
    app.add_option("--trust-proxy", server.trustedProxies, "a load balancer's address whose X-Forwarded-For is believed");
    app.add_option("--play", server.playDir, "the browser build (build-web), served under /play/");
    app.add_option("--game-version", gameVersion, "the game version to accept (default: the runner's)");
    app.add_option("--max-minutes", maxMinutes, "the longest run taken, in minutes of play")->check(CLI::Range(1, 1440));
    app.add_option("--threads", server.threads, "HTTP connections served at once")->check(CLI::Range(2, 1024));
    app.add_option("--db-connections", server.dbConnections, "database connections of the front end")->check(CLI::Range(1, 256));
    app.add_option("--cache-ms", server.cacheMs, "how long a board page is answered from memory (0: never)")->check(CLI::Range(0, 60000));
    // Returns from main by itself for --help or a bad option, so nothing below runs with settings
    // that were not checked.
    CLI11_PARSE(app, argc, argv);

    if (db.empty()) db = DefaultDb();
    // Past this line --worker implies at least one verifier, which the wait further down relies
    // on.
    if (workerOnly && workerCount == 0) return Fail("--worker with --workers 0 has nothing to do");
    // The last colon is the one before the port, so an IPv6 address in brackets keeps its own
    // colons. The brackets are then removed, as they belong to the notation and not to the
    // address.
    const size_t colon = listen.rfind(':');
    if (colon == std::string::npos) return Fail("--listen: expected HOST:PORT, e.g. 127.0.0.1:8080");
    server.host = listen.substr(0, colon);
    if (server.host.size() > 2 && server.host.front() == '[' && server.host.back() == ']')
        server.host = server.host.substr(1, server.host.size() - 2);
    try {
        server.port = std::stoi(listen.substr(colon + 1));
    } catch (...) {
        // stoi throws on an empty or non-numeric port and on one too large for an int. All of
        // these end in the range check below with its one message.
        server.port = -1;
    }
    if (server.port < 0 || server.port > 65535) return Fail("--listen: the port must be 0 to 65535");
    server.db = db;
    // At 3600 frames a minute the default of 120 minutes gives 432000.
    server.maxFrames = int64_t(maxMinutes) * 3600;
    if (!server.playDir.empty() && !fs::is_regular_file(fs::path(server.playDir) / "index.html"))
        return Fail("--play: no index.html in '" + server.playDir + "' (make web builds the browser game)");

    // The signals are taken by one thread, which stops everything in order.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    // Has to come before the first thread is started: threads inherit the mask, and one with the
    // signals unblocked would let them end the process at once. A signal that arrives during
    // set-up stays pending until the stopper waits for it.
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    // Writing to a connection that the client has closed then returns an error instead of ending
    // the process.
    signal(SIGPIPE, SIG_IGN);

    {
        // Done once, on a connection of its own, before the verifiers and the front end open
        // theirs, so they find the tables up to date.
        board::Db schema;
        if (board::OpenDb(db, schema) != 0) return Fail(schema.error);
        if (board::MigrateDb(schema) != 0) return Fail("cannot bring the database up to date: " + schema.error);
        board::CloseDb(schema);
    }

    const bool verifying = workerCount > 0;
    if (verifying) {
        if (runner.empty()) runner = DefaultRunner();
        // Made absolute so that the path still holds from another working folder.
        if (runner.find('/') != std::string::npos) runner = fs::absolute(runner).string();
        if (data.empty()) data = DefaultData(runner);
        if (data.empty()) return Fail("no game data beside the runner: give --data, the folder holding \"skyvane material/\"");
        std::string error;
        const std::string version = board::RunnerVersion(runner, error);
        if (version.empty()) return Fail(error);
        // The board would otherwise accept replays that this runner, being another version, is not
        // meant to play.
        if (!gameVersion.empty() && gameVersion != version)
            return Fail("--game-version " + gameVersion + " differs from the runner's version " + version);
        gameVersion = version;
        board::VerifierConfig& v = workers.verifier;
        v.runner = runner;
        v.material = data + "/skyvane material";
        // Optional: without the folder an empty string is passed on and the start goes ahead.
        v.locale = fs::is_directory(data + "/locale") ? data + "/locale" : "";
        if (scratch.empty()) scratch = fs::temp_directory_path().string();
        v.scratchRoot = scratch;
        v.sandbox = sandbox == "bwrap" ? board::Sandbox::BWRAP : sandbox == "none" ? board::Sandbox::NONE : board::Sandbox::AUTO;
        v.gameVersion = gameVersion;
        if (board::PrepareVerifier(v, error) != 0) return Fail(error);
        workers.db = db;
        workers.count = workerCount;
        workers.stableName = !name.empty();
        char host[256] = "host";
        // The last byte is left out and stays zero, so a name that fills the buffer is still
        // terminated. If the call fails, "host" remains.
        gethostname(host, sizeof host - 1);
        // The process number keeps verifiers of two processes on one machine apart. It changes
        // with each start, so stableName is set only for a name given by the user.
        workers.name = name.empty() ? std::string(host) + ":" + std::to_string(getpid()) : name;
        board::Log("verifying with " + v.runner + " (game version " + version + "), " + std::to_string(workerCount) +
                   " verifier(s), sandbox: " +
                   (v.sandbox == board::Sandbox::BWRAP ? "bubblewrap" : geteuid() == 0 ? "none (runs as nobody)" : "none") +
                   ", database " + board::HideSecret(db));
    }
    // The runner's version when this process verifies. A front end alone has only --game-version,
    // and without it accepts any version.
    server.gameVersion = gameVersion;

    // Used without verifiers as well, for its stop flag and wake-up. It is declared before the
    // stopper, which refers to it until joined.
    board::WorkerPool pool;
    if (verifying) {
        std::string error;
        // This is the last early return. Once the stopper exists, leaving main without joining it
        // would terminate the program.
        if (board::StartWorkers(pool, workers, error) != 0) return Fail(error);
    }
    std::thread stopper([&] {
        int which = 0;
        sigwait(&signals, &which);
        board::Log(std::string("stopping (") + (which == SIGINT ? "SIGINT" : "SIGTERM") + ")");
        board::StopServer();
        {
            // The flag is set under the mutex, so a thread that has just tested it and is about to
            // sleep cannot miss the notification.
            std::lock_guard<std::mutex> lock(pool.mutex);
            pool.stop = true;
        }
        pool.wake.notify_all();
    });
    int code = 0;
    if (workerOnly) {
        std::unique_lock<std::mutex> lock(pool.mutex);
        pool.wake.wait(lock, [&] { return pool.stop.load(); });
    } else {
        // Lets a submission start a verifier in this process at once instead of at its next look
        // at the queue.
        if (verifying) server.onSubmit = [&pool] { board::WakeWorkers(pool); };
        std::string error;
        if (board::RunServer(server, error) != 0) {
            code = Fail(error);
            // The stopper still waits for a signal, and join below would never return. The signal
            // is blocked in every thread, so it ends only that wait, and the exit status stays 2.
            kill(getpid(), SIGTERM);
        }
    }
    stopper.join();
    // The verifiers use pool, so they have to end before it goes out of scope.
    if (verifying) board::StopWorkers(pool);
    return code;
}
