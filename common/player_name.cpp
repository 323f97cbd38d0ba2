// The player-name rule: decode strictly, trim, count, and refuse the characters that can hide or
// rearrange text.
#include "common/player_name.h"

#include <cstdio>
#include <vector>

namespace {

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF. false on any fault.
bool DecodeUtf8(const std::string& s, std::vector<char32_t>& out) {
    // Each pass decodes one code point: the lead byte gives the payload bits, the number of
    // continuation bytes and the smallest value that length may encode. On failure, out keeps
    // whatever was decoded before the fault.
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        int extra;
        char32_t c, min;
        if (b < 0x80) { c = b; extra = 0; min = 0; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; extra = 1; min = 0x80; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; extra = 2; min = 0x800; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; extra = 3; min = 0x10000; }
        else return false;
        // i is below s.size() here, so the subtraction cannot wrap; a sequence cut off by the end
        // of the string fails before the loop below reads past it.
        if (s.size() - i - 1 < static_cast<size_t>(extra)) return false;
        for (int k = 1; k <= extra; k++) {
            const unsigned char cont = static_cast<unsigned char>(s[i + k]);
            if ((cont & 0xC0) != 0x80) return false;
            c = (c << 6) | (cont & 0x3F);
        }
        // The bytes C0 80 decode to 0, below the two-byte minimum of 0x80, so this overlong form
        // of U+0000 is refused.
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out.push_back(c);
        i += 1 + extra;
    }
    return true;
}

bool IsSpace(char32_t c) {
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// What kind of refused character c is, or nullptr when it may stand in a name.
const char* RefusedKind(char32_t c) {
    if (c <= 0x1F || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029) return "a control character";
    if (c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069))
        return "a bidirectional control character";
    if (c == 0xAD || c == 0x180E || c == 0x200B || (c >= 0x2060 && c <= 0x2064) || c == 0xFEFF ||
        (c >= 0xE0000 && c <= 0xE007F))
        return "an invisible character";
    // This runs before the noncharacter test, so U+FFFFE and U+10FFFF are reported as private-use.
    if ((c >= 0xE000 && c <= 0xF8FF) || c >= 0xF0000) return "a private-use character";
    // The mask ignores the plane and the lowest bit: 0x1FFFF & 0xFFFE gives 0xFFFE, so one test
    // covers the last two code points of each plane.
    if ((c >= 0xFDD0 && c <= 0xFDEF) || (c & 0xFFFE) == 0xFFFE) return "a noncharacter";
    return nullptr;
}

// Does no checking of its own and relies on DecodeUtf8 having bounded c. U+00E9 becomes C3 A9:
// 0xE9 >> 6 is 3, and the low six bits are 0x29.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) out += static_cast<char>(c);
    else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

int CheckPlayerName(const std::string& raw, std::string& name, std::string& error) {
    // raw must not be the same string as name, or this would empty it before it is read.
    name.clear();
    // A name is short; a long field is refused before it is decoded.
    if (raw.size() > 1024) {
        error = "the name is longer than " + std::to_string(PLAYER_NAME_MAX_CHARACTERS) + " characters";
        return -1;
    }
    std::vector<char32_t> chars;
    if (!DecodeUtf8(raw, chars)) {
        error = "the name is not valid UTF-8";
        return -1;
    }
    // Trimming comes before the count and the refusals, so a tab or line break at either end is
    // dropped, while one between letters is refused as a control character.
    size_t begin = 0, end = chars.size();
    while (begin < end && IsSpace(chars[begin])) begin++;
    while (end > begin && IsSpace(chars[end - 1])) end--;
    if (begin == end) {
        error = "the name is empty";
        return -1;
    }
    if (end - begin > static_cast<size_t>(PLAYER_NAME_MAX_CHARACTERS)) {
        error = "the name is longer than " + std::to_string(PLAYER_NAME_MAX_CHARACTERS) + " characters";
        return -1;
    }
    // Accepted characters are appended as the loop goes, so a refusal leaves the part before it in
    // name; only a return of 0 makes name usable.
    for (size_t i = begin; i < end; i++) {
        if (const char* kind = RefusedKind(chars[i])) {
            char code[16];
            std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(chars[i]));
            error = std::string("the name holds ") + kind + " (" + code + ")";
            return -1;
        }
        AppendUtf8(name, chars[i]);
    }
    return 0;
}
