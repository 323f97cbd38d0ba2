// Key scripts for the headless runner and for driving the game in tests: "N KEYS" per line.
#include "shell/key_script.h"

#include <cstdio>
#include <cstring>
#include <sstream>

#include "platform/platform.h"
#include "play/regular_file.h"

namespace {

// Parses script text into runs of frames that share a set of keys, then plays them back one frame
// per call. In a run's mask, bit i stands for KEY_NAMES[i], and the next bit up marks the focus
// loss. ParseKeyScript resets the script, cursor included, and stores runs of at least one frame,
// which NextScriptedKeys relies on. LoadKeyScript reads the file first and puts its path before a
// parse error.
struct KeyName {
    const char* name;
    int scanCode;
};

const KeyName KEY_NAMES[] = {
    {"UP", KEY_UP}, {"DOWN", KEY_DOWN}, {"LEFT", KEY_LEFT}, {"RIGHT", KEY_RIGHT}, {"SHIFT", KEY_LSHIFT},
    {"Z", KEY_Z},   {"X", KEY_X},       {"A", KEY_A},       {"S", KEY_S},         {"ESC", KEY_ESCAPE},
    // The replay theatre's own keys.
    {"R", 0x13},    {"H", 0x23},        {"SPACE", KEY_SPACE}, {"TAB", 0x0F},
};
constexpr int KEY_NAME_COUNT = sizeof KEY_NAMES / sizeof KEY_NAMES[0];
// Not a key: the window loses the focus, as when the player switches to another window.
const char FOCUS_OUT_NAME[] = "FOCUSOUT";
// The 14 names take bits 0 to 13, so this is bit 14; names and this bit must together fit in an
// unsigned.
constexpr unsigned FOCUS_OUT_BIT = 1u << KEY_NAME_COUNT;

// The text must not be empty, since front and back are read; ParseKeyScript checks that first.
// "UP+Z" sets bits 0 and 5, giving 33.
int ParseKeys(const std::string& text, unsigned& keys) {
    keys = 0;
    if (text == "-") return 1;
    // getline yields no empty piece after a final '+', so "Z+" would otherwise pass.
    if (text.front() == '+' || text.back() == '+') return 0;
    std::stringstream in(text);
    std::string name;
    while (std::getline(in, name, '+')) {
        if (name.empty()) return 0;
        int found = name == FOCUS_OUT_NAME;
        if (found) keys |= FOCUS_OUT_BIT;
        for (int i = 0; i < KEY_NAME_COUNT; i++)
            if (name == KEY_NAMES[i].name) {
                keys |= 1u << i;
                found = 1;
            }
        if (!found) return 0;
    }
    return 1;
}

// A bad line is quoted at most this far, escaped, so a huge or binary line gives a short message
// that cannot steer the terminal.
constexpr size_t EXCERPT_LENGTH = 40;

}  // namespace

int ParseKeyScript(const std::string& text, KeyScript& script, std::string& error) {
    script = KeyScript{};
    std::stringstream in(text);
    std::string line;
    int lineNumber = 0;
    while (std::getline(in, line)) {
        lineNumber++;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::stringstream fields(line);
        std::string count, keys, extra;
        fields >> count >> keys;
        unsigned mask = 0;
        long frames = -1;
        try {
            size_t used = 0;
            frames = std::stol(count, &used);
            // stol stops at the first character it cannot use: "12x" uses 2 of 3 characters and is
            // refused.
            if (used != count.size()) frames = -1;
        } catch (...) {
            frames = -1;
        }
        if (frames < 0 || frames > 100000000 || keys.empty() || (fields >> extra) || !ParseKeys(keys, mask)) {
            error = "line " + std::to_string(lineNumber) + ": expected 'N KEYS' (KEYS: - or names from "
                    "UP DOWN LEFT RIGHT SHIFT Z X A S ESC R H SPACE TAB FOCUSOUT joined by +), got '" + TerminalExcerpt(line, EXCERPT_LENGTH) + "'";
            return -1;
        }
        // Dropped after validation. Stored, it would still play one frame, because the cursor is
        // advanced before it is compared with the count.
        if (frames == 0) continue;
        script.segments.push_back({static_cast<int>(frames), mask});
        script.totalFrames += frames;
    }
    return 0;
}

int LoadKeyScript(const std::string& path, KeyScript& script, std::string& error) {
    std::string text, why;
    if (ReadRegularFile(path, KEY_SCRIPT_MAX_BYTES, text, why) != 0) {
        error = "cannot read the key script '" + path + "': " + why;
        return -1;
    }
    if (ParseKeyScript(text, script, error) != 0) {
        error = path + ": " + error;
        return -1;
    }
    return 0;
}

void NextScriptedKeys(KeyScript& script, char keys[256]) {
    std::memset(keys, 0, 256);
    // Cleared before the early return, so a focus loss does not persist once the script has ended.
    script.focusLost = 0;
    if (script.segment >= script.segments.size()) return;
    const KeyScriptSegment& seg = script.segments[script.segment];
    script.focusLost = (seg.keys & FOCUS_OUT_BIT) && script.frameInSegment == 0;
    for (int i = 0; i < KEY_NAME_COUNT; i++)
        if (seg.keys & (1u << i)) keys[KEY_NAMES[i].scanCode] = 1;
    // A run of 3 is handed out at positions 0, 1 and 2, and the third call moves on. The script
    // therefore counts as finished right after its last frame is taken.
    if (++script.frameInSegment >= seg.frames) {
        script.segment++;
        script.frameInSegment = 0;
    }
}

int KeyScriptFinished(const KeyScript& script) { return script.segment >= script.segments.size(); }
