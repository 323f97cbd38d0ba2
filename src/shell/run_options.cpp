// Parsing and checking the command line; a bad option is reported in one line before anything runs.
#include "shell/run_options.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <sstream>

namespace {

// Splits on commas and appends each number to out, which is not cleared first, so after a failure
// it may hold the numbers read before the bad part. An empty part makes stoi throw, so "1,,2"
// fails, while a comma at the very end yields no further part and "100," passes. Empty text
// returns 0.
int ParseIntList(const std::string& text, std::vector<int>& out) {
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ',')) {
        try {
            size_t used = 0;
            int value = std::stoi(part, &used);
            // stoi stops at the first character that is not a digit: for "12x" it returns 12 with
            // used = 2, and only the comparison with the length 3 rejects the part.
            if (used != part.size()) return 0;
            out.push_back(value);
        } catch (...) {
            // Catches both text that is no number and a number too large for int.
            return 0;
        }
    }
    return !out.empty();
}

// Returns 2, the code for a bad option, so that a check can report and leave in a single return
// statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "wandfire: %s\n", message.c_str());
    return 2;
}

// What the command line says beyond the options' own fields, checked once it is parsed.
struct ParsedFlags {
    // Raw text of the two list options, kept until CheckOptions can split it and name the option
    // in its message.
    std::string dumpAt, quickStart;
    int seed = 0;
    bool seedGiven = false, windowed = false, fullscreen = false, dumpTexts = false, verify = false;
    bool noMiss = false, benchmark = false;
};

// Checks the options together and fills what the flags say. Returns 0, or 2 after the message.
int CheckOptions(const ParsedFlags& f, int hasWindow, RunOptions& options) {
    // Any int is a valid seed, 0 included, so a separate flag records that one was given.
    if (f.seedGiven) {
        options.seedSet = 1;
        options.seed = f.seed;
    }
    if (f.verify && options.replayPath.empty()) return Fail("--verify needs --replay FILE");
    options.verify = f.verify;
    // With neither flag given, options.windowed keeps its -1, which means ask. The parser refuses
    // both flags together, so the order of these two tests does not matter.
    if (f.windowed) options.windowed = 1;
    options.benchmark = f.benchmark ? 1 : 0;
    if (f.fullscreen) options.windowed = 0;
    options.noMiss = f.noMiss ? 1 : 0;
    if (f.noMiss && (!options.replayPath.empty() || !options.recordPath.empty()))
        return Fail("--no-miss is a testing aid: its games are never recorded or played back");
    if (!f.dumpAt.empty()) {
        if (!ParseIntList(f.dumpAt, options.dumpAt)) return Fail("--dump-at: expected frame numbers such as 100,200");
        // ParseIntList accepts a minus sign, so "100,-5" gets this far and is refused here by its
        // frame number.
        for (int frame : options.dumpAt)
            if (frame < 0) return Fail("--dump-at: frame " + std::to_string(frame) + " is negative; frames count from 0");
        if (options.dumpPath.empty()) return Fail("--dump-at needs --dump FILE");
    }
    if (f.dumpTexts) {
        if (options.dumpPath.empty()) return Fail("--dump-texts needs --dump FILE");
        options.dumpTexts = 1;
    }
    // frames is below 0 only when --frames was not given; a script or a replay has an end of its
    // own and serves instead.
    if (options.benchmark && options.frames < 0 && options.scriptPath.empty() && options.replayPath.empty())
        return Fail("--benchmark needs --frames N, --script FILE or --replay FILE to know when to stop");
    if (!f.quickStart.empty()) {
        std::vector<int> v;
        // The size test stands before the indexing, so "1,0" is refused without reading v[2].
        // "2,1,3" passes and gives difficulty 2, loadout 1 and practice 3.
        if (!ParseIntList(f.quickStart, v) || v.size() != 3 || v[0] < 0 || v[0] > 2 || v[1] < 0 || v[1] > 1 ||
            v[2] < 0 || v[2] > 3)
            return Fail("--quick-start: expected LEVEL,LOADOUT,PRACTICE with level 0-2, loadout 0-1, practice 0-3");
        options.quickStart = 1;
        options.quickDifficulty = v[0];
        options.quickLoadout = v[1];
        options.quickPractice = v[2];
    }
    if (!options.screenshotPath.empty() || options.screenshotAt >= 0) {
        if (!hasWindow) return Fail("--screenshot: the headless runner draws nothing to save");
        if (options.screenshotPath.empty() || options.screenshotAt < 0)
            return Fail("--screenshot and --screenshot-at go together");
    }
    return 0;
}

}  // namespace

// The parser writes straight into options and f through the references bound here, so options may
// be partly filled when the result is not 0. Rules between two options that simply exclude each
// other are left to the parser; those that depend on values or on a missing partner are checked
// afterwards in CheckOptions.
int ParseRunOptions(int argc, char** argv, int hasWindow, RunOptions& options) {
    CLI::App app{"Wandfire, a vertical bullet-curtain shoot-'em-up"};
    ParsedFlags f;
    app.add_option("--data", options.dataDir, "folder holding \"skyvane material/\" and hiscore.dat (default: the working directory, the build tree, the installed data)");
    app.add_option("--script", options.scriptPath, "key script: lines of 'N KEYS' (KEYS: - or UP+Z+..., FOCUSOUT)");
    app.add_option("--config", options.configPath, "settings file to read instead of wandfire.ini in the config folder");
    // The range refuses negative numbers, so the default -1 (no limit) can't be typed by the user.
    app.add_option("--frames", options.frames, "run this many main-loop frames, then shut down")
        ->check(CLI::Range(0, 1000000000));
    // The option's handle is kept because the value alone can't tell "--seed 0" from no seed; its
    // count is read after parsing.
    auto* seedOption = app.add_option("--seed", f.seed, "fixed random seed");
    app.add_option("--dump", options.dumpPath, "append a JSON line of the game state to this file");
    app.add_option("--dump-at", f.dumpAt, "main-loop frames after which to dump, e.g. 100,200");
    app.add_option("--quick-start", f.quickStart, "start a game at once: level 0-2, loadout 0-1, practice 0-3");
    app.add_option("--screenshot", options.screenshotPath, "write the screen to this PNG file");
    app.add_option("--screenshot-at", options.screenshotAt, "main-loop frame after which to take the screenshot")
        ->check(CLI::Range(0, 1000000000));
    auto* windowedFlag = app.add_flag("--windowed", f.windowed, "start in a window without asking");
    auto* fullscreenFlag = app.add_flag("--fullscreen", f.fullscreen, "start full screen without asking");
    windowedFlag->excludes(fullscreenFlag);
    app.add_option("--lang", options.language, "language of the texts: ja or en (default: the locale)")
        ->check(CLI::IsMember({"ja", "en"}));
    app.add_flag("--dump-texts", f.dumpTexts, "add the texts drawn in the frame (UTF-8) to each dump line");
    auto* replayOption = app.add_option("--replay", options.replayPath, "play this replay from its game's start");
    app.add_flag("--verify", f.verify, "with --replay: exit 1 at the first frame that differs from the recording");
    auto* recordOption =
        app.add_option("--record", options.recordPath, "write the replay of the last game played to this file");
    app.add_option("--replay-dir", options.replayDir, "folder for every game's replay (default: user data folder)");
    // get_option throws for a name that is not registered, so these lookups must come after the
    // add_option calls for both names.
    auto* scriptOption = app.get_option("--script");
    auto* quickOption = app.get_option("--quick-start");
    // A replay brings its own game and input, so recording, a key script and a quick start are
    // each refused beside it as a parse error.
    replayOption->excludes(recordOption)->excludes(scriptOption)->excludes(quickOption);
    // With a window the flag is not registered at all: the parser rejects it as unknown and
    // f.noMiss stays false.
    if (!hasWindow)   // a testing aid of the headless runner; the game has no such option
        app.add_flag("--no-miss", f.noMiss,
                     "testing aid: nothing hits the ship, so random play reaches the bosses and the ending");
    app.add_flag("--benchmark", f.benchmark,
                 "run the frames unpaced and print their time, CPU, draw calls and peak memory at the end");
    try {
        // CallForHelp is itself a kind of ParseError, so its handler must come first; otherwise a
        // request for help would be reported as a bad option and return 2 instead of 1.
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::printf("%s", app.help().c_str());
        return 1;
    } catch (const CLI::ParseError& e) {
        return Fail(e.what());
    }
    // Only valid after parse, which does the counting.
    f.seedGiven = seedOption->count() > 0;
    return CheckOptions(f, hasWindow, options);
}
