// Command-line options shared by the game and the headless runner.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
    std::string dataDir = ".";
    std::string scriptPath;
    int frames = -1;                // -1: no limit
    int seedSet = 0;
    int seed = 0;
    std::string dumpPath;
    std::vector<int> dumpAt;
    int quickStart = 0;
    int quickDifficulty = 0, quickLoadout = 0, quickPractice = 0;
    std::string screenshotPath;
    int screenshotAt = -1;
    int windowed = -1;              // -1: ask; 1 --windowed; 0 --fullscreen
    int benchmark = 0;              // --benchmark: unpaced frames and a report of their cost
};

// Parses argv. Returns 0 to go on, 1 when help was printed (exit 0), 2 after printing a one-line
// error naming the problem (exit 2).
int ParseRunOptions(int argc, char** argv, int hasWindow, RunOptions& options);
