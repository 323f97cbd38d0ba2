// Fixed storage for one frame's drawn texts (no allocation per frame); UTF-8 only when read.
#include "platform/common/text_capture.h"

#include <cstring>

#include "platform/common/sjis_text.h"
#include "platform/platform.h"

namespace {

constexpr int MAX_TEXTS = 256;
constexpr int TEXT_BYTES = 32768;

struct TextRecord {
    int on = 0;
    int count = 0;
    int used = 0;
    int start[MAX_TEXTS];
    char bytes[TEXT_BYTES];     // the texts, Shift-JIS, each NUL-terminated
    char utf8[4096];            // the last text read back
};

TextRecord record;

}  // namespace

void CaptureDrawnText(const char* textSjis) {
    if (!record.on || !textSjis || !textSjis[0] || record.count == MAX_TEXTS) return;
    const int length = static_cast<int>(std::strlen(textSjis));
    if (record.used + length + 1 > TEXT_BYTES) return;
    record.start[record.count++] = record.used;
    std::memcpy(record.bytes + record.used, textSjis, length + 1);
    record.used += length + 1;
}

void ClearCapturedTexts() {
    record.count = 0;
    record.used = 0;
}

void SetTextCapture(int on) {
    record.on = on;
    ClearCapturedTexts();
}

int CapturedTextCount() { return record.count; }

const char* CapturedText(int index) {
    if (index < 0 || index >= record.count) return "";
    SjisToUtf8(record.bytes + record.start[index], record.utf8, sizeof record.utf8);
    return record.utf8;
}
