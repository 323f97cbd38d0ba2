// Greedy word wrap: each row takes as many whole words as fit.
#include "play/word_wrap.h"

#include <cstring>

int IsAsciiText(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; p++)
        if (*p >= 0x80) return 0;
    return 1;
}

int WrapAtSpaces(const char* text, int rowBytes, char* const* rows, int rowCount) {
    const int length = static_cast<int>(std::strlen(text));
    int pos = 0;
    for (int r = 0; r < rowCount; r++) {
        rows[r][0] = 0;
        while (pos < length && text[pos] == ' ') pos++;
        if (pos >= length) continue;
        int end = pos + rowBytes;
        if (end >= length) {
            end = length;
        } else if (text[end] != ' ') {
            int space = end - 1;
            while (space > pos && text[space] != ' ') space--;
            if (space > pos) end = space;   // else the word is longer than a row: split it
        }
        int kept = end;
        while (kept > pos && text[kept - 1] == ' ') kept--;
        std::memcpy(rows[r], text + pos, kept - pos);
        rows[r][kept - pos] = 0;
        pos = end;
    }
    while (pos < length && text[pos] == ' ') pos++;
    return pos >= length;
}
