// Texts: each Shift-JIS text the backend turns into pixels once per font, kept as a texture in a
// least-recently-used cache keyed by font handle and text, and drawn as a tinted quad.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/common/text_capture.h"
#include "platform/gl/gl_core.h"

namespace glcore {

namespace {

constexpr int TEXT_CACHE_SIZE = 128;
constexpr size_t TEXT_BUFFER = 2048;

struct TextEntry {
    int font = DEFAULT_FONT - 1;   // no font: the entry is empty
    uint64_t hash = 0;
    std::string text;              // Shift-JIS, as the game passed it
    GLuint texture = 0;
    int width = 0, height = 0;
    unsigned lastUse = 0;
};

struct TextState {
    TextEntry cache[TEXT_CACHE_SIZE];
    unsigned useClock = 0;
    char formatted[TEXT_BUFFER];
} text;

uint64_t HashText(int font, const char* s) {
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(font + 7);
    for (; *s; s++) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
    return h;
}

void DropEntry(TextEntry& e) {
    DeleteTextureLater(e.texture);   // queued draws may still show it
    e = TextEntry();
}

// The cached texture of a text in a font, drawing it on a miss. A text evicted here may still be
// queued for drawing: it keeps its texture until the queue runs, and the new text gets its own.
const TextEntry* CachedText(int fontHandle, int backendFont, const char* sjis) {
    const uint64_t hash = HashText(fontHandle, sjis);
    text.useClock++;
    TextEntry* oldest = &text.cache[0];
    for (TextEntry& e : text.cache) {
        if (e.font == fontHandle && e.hash == hash && e.text == sjis) {
            e.lastUse = text.useClock;
            return &e;
        }
        if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    TextEntry& e = *oldest;
    DropEntry(e);
    glGenTextures(1, &e.texture);
    if (!RenderTextTexture(backendFont, sjis, e.texture, &e.width, &e.height)) {
        glDeleteTextures(1, &e.texture);
        e = TextEntry();
        return nullptr;
    }
    e.font = fontHandle;
    e.hash = hash;
    e.text.assign(sjis);
    e.lastUse = text.useClock;
    return &e;
}

void DrawSjis(int x, int y, const char* sjis, uint32_t color, int fontHandle) {
    CaptureDrawnText(sjis);
    if (!core.ready || !sjis || !sjis[0]) return;
    const int backendFont = BackendFont(fontHandle);
    if (backendFont < 0) return;
    uint8_t strength;
    int additive;
    CurrentBlend(&strength, &additive);
    if (strength == 0 && !BlendReplaces()) return;   // nothing would show
    const TextEntry* e = CachedText(fontHandle, backendFont, sjis);
    if (!e) return;
    const float l = float(x), t = float(y), r = float(x + e->width), b = float(y + e->height);
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    // The texture is white: the colour and the blend strength come from the vertex tint.
    BatchQuad(e->texture, xs, ys, 0, 0, 1, 1, color & 0xFFFFFF, 1, 0);
}

}  // namespace

bool IsBrushFace(const char* faceUtf8) {
    for (const char* brush : {"HGP行書体", "HG行書体", "HGS行書体"})
        if (std::strcmp(faceUtf8, brush) == 0) return true;
    return false;
}

bool BoldStroke(int thickness) { return thickness >= 7; }

int NewFontHandle(int backendFont) {
    const int handle = NewSlot(KIND_FONT);
    AssetSlot* slot = FindSlot(handle, KIND_FONT);
    slot->font = backendFont;
    slot->state = ASSET_READY;
    return handle;
}

void DropFontTexts(int fontHandle) {
    for (TextEntry& e : text.cache)
        if (e.font == fontHandle) DropEntry(e);
}

void FreeAllTextCache() {
    for (TextEntry& e : text.cache) DropEntry(e);
}

}  // namespace glcore

using namespace glcore;

void DrawText(int x, int y, const char* textSjis, uint32_t color, int font) {
    DrawSjis(x, y, textSjis, color, font);
}

void DrawTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...) {
    if (!formatSjis) return;
    va_list args;
    va_start(args, formatSjis);
    std::vsnprintf(text.formatted, sizeof text.formatted, formatSjis, args);
    va_end(args);
    DrawSjis(x, y, text.formatted, color, font);
}
