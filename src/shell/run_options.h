// Command-line options shared by the game and the headless runner.
#pragma once

#include <string>
#include <vector>

struct RunOptions {
    std::string dataDir;            // --data; "" looks in the usual places (shell/data_location.h)
    std::string scriptPath;
    int frames = -1;                // -1: no limit
    int seedSet = 0;
    int seed = 0;
    std::string dumpPath;
    std::vector<int> dumpAt;
    int quickStart = 0;
    int quickDifficulty = 0, quickLoadout = 0, quickPractice = 0;
    std::string screenshotPath;
    std::vector<int> screenshotAt;  // --screenshot-at: frames after which to save the screen
    int windowed = -1;              // -1: ask; 1 --windowed; 0 --fullscreen
    std::string language;           // --lang: "ja", "en", or "" to follow the settings and the locale
    int dumpTexts = 0;              // --dump-texts: dump lines carry the texts drawn in their frame
    int dumpHash = 0;               // --dump-hash: dump lines carry the game's state hash
    std::string replayPath;         // play this replay back
    int verify = 0;                 // check the replay's state hashes; a desync ends the run with 1
    std::string recordPath;         // also write the last game played to this file
    std::string replayDir;          // where every game's replay is kept ("" = the user's data folder)
    std::string configPath;         // --config: the settings file instead of the one in the config folder
    int noMiss = 0;                 // headless runner only: --no-miss, nothing hits the ship (testing aid)
    int benchmark = 0;              // --benchmark: unpaced frames and a report of their cost
    int detail = -1;                // --detail: DETAIL_AUTO, DETAIL_HIGH or DETAIL_LOW; -1 follows the settings
    std::string submitPath;         // --submit: send this replay to the score board, wait for the verdict, exit
    std::string boardUrl;           // --board: the board to send to instead of the settings' one (--submit
                                    // and the replay list)
    std::string boardName;          // --name: the player name to send under instead of the settings' one
    int submitWaitSeconds = 600;    // --wait: how long --submit waits for the verdict
};

// Parses argv. Returns 0 to go on, 1 when help or the version was printed (exit 0), 2 after
// printing a one-line error naming the problem (exit 2).
int ParseRunOptions(int argc, char** argv, int hasWindow, RunOptions& options);

// The file a screenshot after `frame` goes to: the --screenshot path itself when one frame was asked
// for, else that path with "-FRAME" before its extension (shot.png -> shot-1200.png).
std::string ScreenshotPathAt(const RunOptions& options, const std::string& path, int frame);
