// The claim, play and verdict loop of one verifier thread.
#include "worker.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "store.h"

namespace board {

namespace {

// Each thread keeps its own database connection, claims one run at a time, plays it, and then
// either stores a verdict or gives the claim back. The threads share the pool and the log lock.
// The pool's mutex guards the wake-up counter and the setting of the stop flag, so that a thread
// about to sleep cannot miss a signal. Starting takes back old claims before the first thread
// runs, and stopping returns once every thread has been joined.
std::mutex logMutex;

int64_t Now() { return static_cast<int64_t>(std::time(nullptr)); }

// Waits up to ms, or until woken or stopped.
void Idle(WorkerPool& pool, int ms) {
    std::unique_lock<std::mutex> lock(pool.mutex);
    const unsigned long seen = pool.wakeups;
    // A spurious wake-up leaves the count unchanged, so the wait goes on; only a stop, a later
    // WakeWorkers call or the timeout ends it.
    pool.wake.wait_for(lock, std::chrono::milliseconds(ms), [&] { return pool.stop.load() || pool.wakeups != seen; });
}

void Verify(WorkerPool& pool, Db& db, const std::string& id, const Claim& claim) {
    const WorkerConfig& c = pool.config;
    const std::string run = "run " + std::to_string(claim.id);
    VerifyResult result;
    // The attempt count includes the present claim. With maxAttempts at 3, the fourth claim is
    // rejected here without being played, so a run that keeps failing cannot circle in the queue.
    if (claim.attempts > c.maxAttempts) {
        result.outcome = Outcome::REJECTED;
        result.verdict.reason = "could not be verified in " + std::to_string(c.maxAttempts) + " attempts";
    } else {
        Log(run + ": verifying for " + id + " (" + std::to_string(claim.header.frameCount) + " frames; limits " +
            std::to_string(CpuLimitSeconds(c.verifier.limits, claim.header.frameCount)) + " s CPU, " +
            std::to_string(WallLimitSeconds(c.verifier.limits, claim.header.frameCount)) + " s wall clock)");
        result = VerifyReplay(c.verifier, claim.replay, claim.header, &pool.stop);
    }
    char took[64];
    if (result.cpuSeconds >= 0) std::snprintf(took, sizeof took, " (%.1f s, %.1f s CPU)", result.seconds, result.cpuSeconds);
    else std::snprintf(took, sizeof took, " (%.1f s)", result.seconds);
    if (result.outcome == Outcome::FAILED) {
        Log(run + ": not verified, back to the queue: " + result.detail);
        // A run interrupted by a stop gets retry time 0, so another worker may claim it at once;
        // one that failed otherwise waits retryDelaySeconds.
        if (ReleaseRun(db, claim.id, id, pool.stop ? 0 : Now() + c.retryDelaySeconds) != 0)
            Log(run + ": cannot give the claim back (" + db.error + "); it runs out by itself");
        return;
    }
    // The store takes the verdict only from the claim's present holder, so a verifier that lost
    // its claim gets 0 and changes nothing.
    const int written = FinishRun(db, claim.id, id, result.verdict, Now());
    if (written < 0) Log(run + ": the verdict could not be stored (" + db.error + "); the claim runs out and it is played again");
    else if (written == 0) Log(run + ": the claim ran out before the verdict; this verdict is dropped");
    else if (result.outcome == Outcome::VERIFIED)
        Log(run + ": verified, score " + std::to_string(result.verdict.score) + ", stage " +
            std::to_string(result.verdict.stage) + took);
    else Log(run + ": rejected: " + result.verdict.reason + took);
}

void WorkerLoop(WorkerPool& pool, int index) {
    const WorkerConfig& c = pool.config;
    const std::string id = c.name + "#" + std::to_string(index);
    const Lease lease = LeaseFor(c.verifier.limits, c.graceSeconds);
    Db db;
    while (!pool.stop) {
        // With neither handle set the connection counts as closed. The loop relies on this to
        // reconnect after a failed open, or after the CloseDb that follows a queue error.
        if (!db.lite && !db.pg && OpenDb(c.db, db) != 0) {
            Log(id + ": " + db.error + "; trying again in 5 s");
            Idle(pool, 5000);
            continue;
        }
        Claim claim;
        const int claimed = ClaimRun(db, id, Now(), lease, claim);
        if (claimed < 0) {
            Log(id + ": cannot read the queue: " + db.error);
            CloseDb(db);
            Idle(pool, 2000);
            continue;
        }
        if (claimed == 0) {
            Idle(pool, c.pollMs);
            continue;
        }
        // There is no pause after a run, so a backlog is worked through without waiting for the
        // poll interval.
        Verify(pool, db, id, claim);
    }
    CloseDb(db);
}

}  // namespace

void Log(const std::string& line) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    struct tm utc;
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &utc);
    std::lock_guard<std::mutex> lock(logMutex);
    std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
    std::fflush(stderr);
}

int StartWorkers(WorkerPool& pool, const WorkerConfig& config, std::string& error) {
    pool.config = config;
    pool.stop = false;
    // This must come before the threads start: they claim under the same name, and a later release
    // would take away their live claims.
    if (config.stableName) {
        Db db;
        const int released = OpenDb(config.db, db) == 0 ? ReleaseClaimsOf(db, config.name) : -1;
        if (released < 0) {
            error = "cannot take back the claims of " + config.name + ": " + db.error;
            return -1;
        }
        if (released > 0) Log(config.name + ": took back " + std::to_string(released) + " claim(s) of an earlier run");
        CloseDb(db);
    }
    for (int i = 0; i < config.count; i++) pool.threads.emplace_back(WorkerLoop, std::ref(pool), i);
    return 0;
}

void WakeWorkers(WorkerPool& pool) {
    {
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.wakeups++;
    }
    pool.wake.notify_all();
}

void StopWorkers(WorkerPool& pool) {
    {
        // Setting the flag under the mutex keeps it from falling between a sleeper's check and its
        // wait, where the notification would be lost.
        std::lock_guard<std::mutex> lock(pool.mutex);
        pool.stop = true;
    }
    pool.wake.notify_all();
    for (std::thread& t : pool.threads) t.join();
    pool.threads.clear();
}

}  // namespace board
