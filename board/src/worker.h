// The verifiers: threads that claim pending runs from the queue, play them (verifier.h) and write
// the verdict. They run inside the server (--workers N) or alone (--worker), on any number of
// machines sharing one PostgreSQL database.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "verifier.h"

namespace board {

struct WorkerConfig {
    std::string db;                     // the --db target
    std::string name;                   // worker ids are name#0, name#1, ...
    bool stableName = false;            // name was given: claims left by an earlier process of that name are taken back
    int count = 1;
    VerifierConfig verifier;
    int graceSeconds = 30;              // how long a claim outlasts its wall-clock limit
    int pollMs = 1000;                  // how often an idle verifier looks at the queue
    int maxAttempts = 3;                // a run that fails this often for the machine's reasons is rejected
    int retryDelaySeconds = 30;         // a failed run waits this long before it is claimed again
};

struct WorkerPool {
    WorkerConfig config;
    std::vector<std::thread> threads;
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable wake;
    unsigned long wakeups = 0;
};

// Starts config.count verifier threads.
int StartWorkers(WorkerPool& pool, const WorkerConfig& config, std::string& error);
// A run was just submitted: idle verifiers look at once instead of at their next poll.
void WakeWorkers(WorkerPool& pool);
// Stops the verifiers: a verification in progress is killed and its run given back to the queue.
void StopWorkers(WorkerPool& pool);

// One line on stderr with the time in front; safe from any thread.
void Log(const std::string& line);

}  // namespace board
