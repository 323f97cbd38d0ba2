// libFuzzer target for the "hiscore.dat" parser: never reads out of bounds, agrees with C's strtoll
// on each line's first 255 bytes (clamped to int), and reads back exactly what it writes.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "shell/hiscore_file.h"

namespace {

int Reference(const char* line, size_t length) {
    char buffer[HISCORE_LINE_BUFFER];
    if (length > HISCORE_LINE_BUFFER - 1) length = HISCORE_LINE_BUFFER - 1;
    std::memcpy(buffer, line, length);
    buffer[length] = 0;
    long long v = std::strtoll(buffer, nullptr, 10);
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    int values[HISCORE_LINES];
    HiscoreDefaults(values);
    const int lines = ParseHiscoreText(text, size, values);
    if (lines < 0 || lines > HISCORE_LINES) std::abort();

    int expected[HISCORE_LINES];
    HiscoreDefaults(expected);
    int line = 0;
    size_t start = 0;
    for (size_t i = 0; i <= size && line < HISCORE_LINES; i++) {
        if (i == size && i == start) break;     // no unterminated last line
        if (i == size || text[i] == '\n') {
            expected[line++] = Reference(text + start, i - start);
            start = i + 1;
        }
    }
    if (line != lines) std::abort();
    for (int i = 0; i < HISCORE_LINES; i++)
        if (values[i] != expected[i]) std::abort();

    char written[HISCORE_LINES * 13];
    const int length = FormatHiscoreText(values, written, sizeof written);
    if (length <= 0) std::abort();
    int back[HISCORE_LINES] = {};
    if (ParseHiscoreText(written, static_cast<size_t>(length), back) != HISCORE_LINES) std::abort();
    for (int i = 0; i < HISCORE_LINES; i++)
        if (back[i] != values[i]) std::abort();
    return 0;
}
