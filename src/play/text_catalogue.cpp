// Reading a GNU .mo catalogue (magic, string count, two tables of length/offset pairs) into a
// sorted index over the file's own bytes, and the look-up behind every translated text.
#include "play/text_catalogue.h"

#include <strings.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "play/language.h"
#include "play/regular_file.h"

const char ENGLISH_CATALOGUE_PATH[] = "locale/en/LC_MESSAGES/wandfire.mo";

namespace {

constexpr uint32_t MO_MAGIC = 0x950412de;

struct Entry {
    const char* original;
    const char* translation;
};

struct Catalogue {
    std::vector<char> bytes;        // the whole file, every string NUL-terminated inside it
    std::vector<Entry> entries;     // sorted by original, bytewise
    int unsafe = 0;                 // translations left out: their printf arguments differ from the original's
};

Catalogue catalogue;

bool Before(const Entry& a, const Entry& b) { return std::strcmp(a.original, b.original) < 0; }

int Fail(char* error, size_t errorSize, const char* path, const char* why) {
    std::snprintf(error, errorSize, "%s: %s", path, why);
    return -1;
}

struct MoReader {
    const std::vector<char>& bytes;
    bool swapped;

    uint32_t Word(size_t at) const {
        uint32_t w;
        std::memcpy(&w, bytes.data() + at, 4);
        return swapped ? __builtin_bswap32(w) : w;
    }
    // String i of the table at tableOffset, or nullptr when it lies outside the file or is not
    // NUL-terminated where its length says.
    const char* String(uint32_t tableOffset, uint32_t i) const {
        const uint64_t slot = tableOffset + 8ull * i;
        if (slot + 8 > bytes.size()) return nullptr;
        const uint64_t length = Word(slot), offset = Word(slot + 4);
        if (offset + length + 1 > bytes.size() || bytes[offset + length] != 0) return nullptr;
        return bytes.data() + offset;
    }
};

// The argument kinds a printf format takes, one letter each ('*' for a width or precision given as
// an argument), so two formats can be compared; false for anything the game never writes in a
// format: %n, %m, positional arguments, an unknown or unfinished conversion.
bool FormatArguments(const char* text, std::string& kinds) {
    kinds.clear();
    for (const char* p = text; *p; p++) {
        if (*p != '%') continue;
        p++;
        if (*p == '%') continue;
        while (*p && std::strchr("-+ #0'", *p)) p++;
        for (int part = 0; part < 2; part++) {   // width, then precision after '.'
            if (part == 1) {
                if (*p != '.') break;
                p++;
            }
            if (*p == '*') {
                kinds += '*';
                p++;
            } else {
                while (*p >= '0' && *p <= '9') p++;
                if (*p == '$') return false;
            }
        }
        std::string length;
        while (*p && std::strchr("hlLqjzt", *p)) length += *p++;
        if (!*p) return false;
        char kind;
        if (std::strchr("di", *p)) kind = 'i';
        else if (std::strchr("ouxX", *p)) kind = 'u';
        else if (std::strchr("eEfFgGaA", *p)) kind = 'f';
        else if (*p == 'c') kind = 'c';
        else if (*p == 's') kind = 's';
        else if (*p == 'p') kind = 'p';
        else return false;
        kinds += length + kind;
    }
    return true;
}

// A translation may stand in for its original only when it takes the very same arguments: the
// game passes both to printf.
bool SameArguments(const char* original, const char* translation) {
    std::string a, b;
    return FormatArguments(original, a) && FormatArguments(translation, b) && a == b;
}

// The header (the translation of "") must declare Shift-JIS, or the originals would not match.
int HeaderIsShiftJis(const char* header) {
    const char* charset = std::strstr(header, "charset=");
    if (!charset) return 0;
    charset += 8;
    for (const char* name : {"CP932", "SHIFT_JIS", "SHIFT-JIS", "SJIS"})
        if (strncasecmp(charset, name, std::strlen(name)) == 0) return 1;
    return 0;
}

}  // namespace

int LoadCatalogue(const char* path, char* error, size_t errorSize) {
    UnloadCatalogue();
    Catalogue loaded;
    std::string bytes, why;
    if (ReadRegularFile(path, CATALOGUE_MAX_BYTES, bytes, why) != 0) return Fail(error, errorSize, path, why.c_str());
    loaded.bytes.assign(bytes.begin(), bytes.end());
    if (loaded.bytes.size() < 28) return Fail(error, errorSize, path, "too short for a message catalogue");
    uint32_t magic;
    std::memcpy(&magic, loaded.bytes.data(), 4);
    if (magic != MO_MAGIC && magic != __builtin_bswap32(MO_MAGIC))
        return Fail(error, errorSize, path, "not a GNU message catalogue (.mo)");
    MoReader mo{loaded.bytes, magic != MO_MAGIC};
    const uint32_t count = mo.Word(8), originals = mo.Word(12), translations = mo.Word(16);
    if (count > loaded.bytes.size() / 16) return Fail(error, errorSize, path, "damaged (string count)");
    const char* header = "";
    for (uint32_t i = 0; i < count; i++) {
        const char* original = mo.String(originals, i);
        const char* translation = mo.String(translations, i);
        if (!original || !translation) return Fail(error, errorSize, path, "damaged (string table)");
        if (original[0] == 0) header = translation;
        else if (!SameArguments(original, translation)) loaded.unsafe++;
        else loaded.entries.push_back({original, translation});
    }
    if (!HeaderIsShiftJis(header)) return Fail(error, errorSize, path, "not written in Shift-JIS (CP932)");
    std::sort(loaded.entries.begin(), loaded.entries.end(), Before);
    catalogue = std::move(loaded);   // the entries point into the moved buffer, which keeps its storage
    return 0;
}

void UnloadCatalogue() {
    catalogue.entries.clear();
    catalogue.bytes.clear();
    catalogue.unsafe = 0;
}

int CatalogueSize() { return static_cast<int>(catalogue.entries.size()); }

int CatalogueUnsafeCount() { return catalogue.unsafe; }

const char* FindTranslation(const char* originalSjis) {
    if (!originalSjis || !originalSjis[0]) return nullptr;
    const Entry key{originalSjis, nullptr};
    auto it = std::lower_bound(catalogue.entries.begin(), catalogue.entries.end(), key, Before);
    if (it == catalogue.entries.end() || std::strcmp(it->original, originalSjis) != 0) return nullptr;
    return it->translation[0] ? it->translation : nullptr;
}

const char* Tr(const char* textSjis) {
    if (gameLanguage != LANGUAGE_ENGLISH) return textSjis;
    const char* translation = FindTranslation(textSjis);
    return translation ? translation : textSjis;
}

void SetUpLanguage(int language, const char* cataloguePath) {
    gameLanguage = language;
    if (language != LANGUAGE_ENGLISH) return;
    char error[512];
    if (LoadCatalogue(cataloguePath, error, sizeof error) != 0)
        std::fprintf(stderr, "wandfire: no English texts (%s); the Japanese texts are shown\n", error);
    else if (CatalogueUnsafeCount() > 0)
        std::fprintf(stderr,
                     "wandfire: %d English texts of %s are not used: they do not take the values of the Japanese "
                     "texts they stand for (the Japanese texts are shown)\n",
                     CatalogueUnsafeCount(), cataloguePath);
}
