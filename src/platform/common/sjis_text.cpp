// Shift-JIS (code page 932, as the game's texts are written) to UTF-8 for SDL_ttf, the message
// box and the drawn-text record, through glibc's iconv. Main thread only.
#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/common/sjis_text.h"

namespace {
iconv_t converter = reinterpret_cast<iconv_t>(-1);
bool converterTried = false;

bool OpenConverter() {
    if (!converterTried) {
        converterTried = true;
        converter = iconv_open("UTF-8", "CP932");
        if (converter == reinterpret_cast<iconv_t>(-1)) converter = iconv_open("UTF-8", "SHIFT_JIS");
        if (converter == reinterpret_cast<iconv_t>(-1))
            std::fprintf(stderr, "wandfire: no Shift-JIS converter; Japanese text shows as '?'\n");
    }
    return converter != reinterpret_cast<iconv_t>(-1);
}
}  // namespace

void SjisToUtf8(const char* sjis, char* out, size_t outSize) {
    if (outSize == 0) return;
    if (!sjis) {
        out[0] = 0;
        return;
    }
    char* op = out;
    size_t outLeft = outSize - 1;
    size_t inLeft = std::strlen(sjis);
    char* ip = const_cast<char*>(sjis);
    if (!OpenConverter()) {
        for (; inLeft > 0 && outLeft > 0; inLeft--, outLeft--, ip++)
            *op++ = (static_cast<unsigned char>(*ip) < 0x80) ? *ip : '?';
        *op = 0;
        return;
    }
    iconv(converter, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        if (iconv(converter, &ip, &inLeft, &op, &outLeft) != static_cast<size_t>(-1)) break;
        if (errno == E2BIG || outLeft == 0) break;   // out of room: the text is cut short
        // A byte that is not Shift-JIS (or a cut-off lead byte) shows as '?'.
        *op++ = '?';
        outLeft--;
        ip++;
        inLeft--;
    }
    *op = 0;
}
