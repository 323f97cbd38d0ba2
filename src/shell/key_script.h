// Scripted keys: for each main-loop frame, exactly which keys are down.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

struct KeyScriptSegment {
    int frames;
    unsigned keys;      // bit set of KeyScriptKey
};

struct KeyScript {
    std::vector<KeyScriptSegment> segments;
    long long totalFrames = 0;     // a long script of huge counts must not overflow
    // Cursor for the frame-by-frame walk.
    size_t segment = 0;
    int frameInSegment = 0;
    // Set by NextScriptedKeys: 1 when the window loses the focus in this frame (FOCUSOUT, at the
    // first frame of its line).
    int focusLost = 0;
};

// A key script is a few kilobytes to a few megabytes; a larger file is not one.
constexpr size_t KEY_SCRIPT_MAX_BYTES = 64u << 20;

// Reads a script file (a regular file of at most KEY_SCRIPT_MAX_BYTES). Returns 0, or fills error with a one-line message (with the line number).
int LoadKeyScript(const std::string& path, KeyScript& script, std::string& error);
// Parses script text; same results as LoadKeyScript.
int ParseKeyScript(const std::string& text, KeyScript& script, std::string& error);
// Keys of the next main-loop frame into keys[256] by scan code; none once the script has ended.
void NextScriptedKeys(KeyScript& script, char keys[256]);
int KeyScriptFinished(const KeyScript& script);
