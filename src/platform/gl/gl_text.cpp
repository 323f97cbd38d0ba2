// Texts: each Shift-JIS text the backend turns into pixels once per font, kept as a texture in a
// least-recently-used cache keyed by font handle and text, and drawn as a tinted quad. An outlined
// text is one picture in its colours (keyed by them too), so its border costs one quad, not twelve.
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
    int outlined = 0;              // with its colours baked in: outline.color and outline.outline
    TextOutline outline{0, 0};
    GLuint texture = 0;
    int width = 0, height = 0;
    unsigned lastUse = 0;
};

struct TextState {
    TextEntry cache[TEXT_CACHE_SIZE];
    unsigned useClock = 0;
    char formatted[TEXT_BUFFER];
} text;

uint64_t HashText(int font, const char* s, const TextOutline* outline) {
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(font + 7);
    for (; *s; s++) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
    if (outline) h = (h ^ (static_cast<uint64_t>(outline->color) << 24 ^ outline->outline ^ 1ull << 62)) * 1099511628211ull;
    return h;
}

bool SameLook(const TextEntry& e, const TextOutline* outline) {
    if (!outline) return !e.outlined;
    return e.outlined && e.outline.color == outline->color && e.outline.outline == outline->outline;
}

void DropEntry(TextEntry& e) {
    DeleteTextureLater(e.texture);   // queued draws may still show it
    e = TextEntry();
}

// The cached texture of a text in a font, drawing it on a miss. A text evicted here may still be
// queued for drawing: it keeps its texture until the queue runs, and the new text gets its own.
const TextEntry* CachedText(int fontHandle, int backendFont, const char* sjis, const TextOutline* outline) {
    const uint64_t hash = HashText(fontHandle, sjis, outline);
    text.useClock++;
    TextEntry* oldest = &text.cache[0];
    for (TextEntry& e : text.cache) {
        if (e.font == fontHandle && e.hash == hash && SameLook(e, outline) && e.text == sjis) {
            e.lastUse = text.useClock;
            return &e;
        }
        if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    TextEntry& e = *oldest;
    DropEntry(e);
    glGenTextures(1, &e.texture);
    if (!RenderTextTexture(backendFont, sjis, e.texture, &e.width, &e.height, outline)) {
        glDeleteTextures(1, &e.texture);
        e = TextEntry();
        return nullptr;
    }
    e.font = fontHandle;
    e.hash = hash;
    e.text.assign(sjis);
    e.outlined = outline != nullptr;
    if (outline) e.outline = *outline;
    e.lastUse = text.useClock;
    return &e;
}

void DrawSjis(int x, int y, const char* sjis, uint32_t color, int fontHandle, const TextOutline* outline = nullptr) {
    CaptureDrawnText(sjis);
    if (!core.ready || !sjis || !sjis[0]) return;
    const int backendFont = BackendFont(fontHandle);
    if (backendFont < 0) return;
    uint8_t strength;
    int additive;
    CurrentBlend(&strength, &additive);
    if (strength == 0 && !BlendReplaces()) return;   // nothing would show
    const TextEntry* e = CachedText(fontHandle, backendFont, sjis, outline);
    if (!e) return;
    if (outline) {   // the picture has its margin round the text and its own colours
        x -= TEXT_OUTLINE_MARGIN;
        y -= TEXT_OUTLINE_MARGIN;
    }
    const float l = float(x), t = float(y), r = float(x + e->width), b = float(y + e->height);
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    // A plain text's texture is white: the colour comes from the vertex tint; the blend strength
    // always does.
    BatchQuad(e->texture, xs, ys, 0, 0, 1, 1, outline ? 0xFFFFFF : color & 0xFFFFFF, 1, 0);
}

}  // namespace

void ComposeOutlinedText(const RgbaImage& white, const TextOutline& outline, std::vector<uint8_t>& out) {
    const int m = TEXT_OUTLINE_MARGIN;
    const int w = white.width + 2 * m, h = white.height + 2 * m;
    out.assign(static_cast<size_t>(w) * h * 4, 0);
    // Coverage of the white text at (x, y) of its own picture, 0 outside it.
    auto coverage = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= white.width || y >= white.height) return 0.0f;
        return white.pixels[static_cast<size_t>(y) * white.pitch + x * 4 + 3] / 255.0f;
    };
    const float text[3] = {float((outline.color >> 16) & 0xFF), float((outline.color >> 8) & 0xFF),
                           float(outline.color & 0xFF)};
    const float border[3] = {float((outline.outline >> 16) & 0xFF), float((outline.outline >> 8) & 0xFF),
                             float(outline.outline & 0xFF)};
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) {
            // Copies of one colour laid over each other leave that colour; only what shows through
            // them multiplies.
            float through = 1.0f;
            for (const auto& d : TEXT_OUTLINE_OFFSETS) through *= 1.0f - coverage(x - m - d[0], y - m - d[1]);
            const float under = 1.0f - through;
            const float a = coverage(x - m, y - m);
            const float alpha = a + under * (1.0f - a);
            if (alpha <= 0.0f) continue;
            uint8_t* p = &out[(static_cast<size_t>(y) * w + x) * 4];
            for (int c = 0; c < 3; c++)
                p[c] = static_cast<uint8_t>((text[c] * a + border[c] * under * (1.0f - a)) / alpha + 0.5f);
            p[3] = static_cast<uint8_t>(alpha * 255.0f + 0.5f);
        }
}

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

void DrawTextOutlined(int x, int y, const char* textSjis, uint32_t color, uint32_t outlineColor, int font) {
    const TextOutline outline{color & 0xFFFFFF, outlineColor & 0xFFFFFF};
    DrawSjis(x, y, textSjis, color, font, &outline);
}

void DrawTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...) {
    if (!formatSjis) return;
    va_list args;
    va_start(args, formatSjis);
    std::vsnprintf(text.formatted, sizeof text.formatted, formatSjis, args);
    va_end(args);
    DrawSjis(x, y, text.formatted, color, font);
}
