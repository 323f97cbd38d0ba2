// Lookups over the headless backend's recorded draw calls of the current frame: image draws by
// handle range, texts by position, and the number of texts.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"

// A text draw, plain or outlined.
inline bool IsShownText(int i) { return HeadlessDraw(i).op == DRAW_TEXT; }

// Indices of the non-text draws whose handle lies in [first, first + count).
inline std::vector<int> RecordedDrawsOf(int first, int count = 1) {
    std::vector<int> found;
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        if (d.op != DRAW_TEXT && d.handle >= first && d.handle < first + count) found.push_back(i);
    }
    return found;
}

// Index of the first text drawn at (x, y), or -1.
inline int RecordedTextAt(int x, int y) {
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        if (IsShownText(i) && d.x[0] == x && d.y[0] == y) return i;
    }
    return -1;
}

// The text drawn at (x, y), or "<none>".
inline std::string RecordedTextStringAt(int x, int y) {
    const int i = RecordedTextAt(x, y);
    return i < 0 ? std::string("<none>") : std::string(HeadlessDraw(i).text);
}

inline int RecordedTextCount() {
    int n = 0;
    for (int i = 0; i < HeadlessDrawCount(); i++) n += IsShownText(i);
    return n;
}
