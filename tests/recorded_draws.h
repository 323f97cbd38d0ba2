// Lookups over the headless backend's recorded draw calls of the current frame: image draws by
// handle range, texts by position, and the number of texts.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/headless/headless_control.h"
#include "play/field_text.h"

// Whether text draw i is part of a field text's outline: the same text drawn again within the next
// dozen draws, up to two pixels away, in a colour whose outline is this draw's colour.
inline bool IsOutlineCopy(int i) {
    const DrawCall& d = HeadlessDraw(i);
    if (d.op != DRAW_TEXT) return false;
    for (int j = i + 1; j < HeadlessDrawCount() && j <= i + 12; j++) {
        const DrawCall& t = HeadlessDraw(j);
        if (t.op == DRAW_TEXT && std::strcmp(t.text, d.text) == 0 && std::abs(t.x[0] - d.x[0]) <= 2 &&
            std::abs(t.y[0] - d.y[0]) <= 2 && t.color != d.color && FieldTextOutline(t.color) == d.color)
            return true;
    }
    return false;
}

// A text draw that shows a text (not one of its outline copies).
inline bool IsShownText(int i) { return HeadlessDraw(i).op == DRAW_TEXT && !IsOutlineCopy(i); }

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
