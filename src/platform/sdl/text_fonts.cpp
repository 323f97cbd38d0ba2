// Fonts found through fontconfig and opened with SDL_ttf; Shift-JIS texts converted to UTF-8,
// rendered once and kept in a small least-recently-used cache of textures keyed by font and text.
#include <fontconfig/fontconfig.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

constexpr int DEFAULT_FONT_SIZE = 16;
constexpr int TEXT_CACHE_SIZE = 128;
constexpr size_t TEXT_BUFFER = 2048;

// The brush face the game asks for by its Windows name, and what stands in for it here.
const char* const kBrushFaces[] = {"HGP行書体", "HG行書体", "HGS行書体"};
const char* const kBrushReplacement = "AoyagiKouzanFontT";

struct TextEntry {
    int font = DEFAULT_FONT - 1;   // no font: the entry is empty
    uint64_t hash = 0;
    std::string text;              // UTF-8
    GLuint texture = 0;
    int width = 0, height = 0;
    unsigned lastUse = 0;
};

struct TextState {
    TTF_Font* defaultFont = nullptr;
    TextEntry cache[TEXT_CACHE_SIZE];
    unsigned useClock = 0;
    char utf8[TEXT_BUFFER];
    char formatted[TEXT_BUFFER];
} text;


// Thin strokes (the game asks for 2 to 4) render plain; heavy ones bold.
int StyleForThickness(int thickness) { return thickness >= 7 ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL; }

std::string AnyFontFile();

TTF_Font* OpenFont(const char* family, int size, int thickness) {
    std::string file = FindFontFile(family);
    if (file.empty()) {
        std::fprintf(stderr, "wandfire: no font found for \"%s\"\n", family);
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    if (!font) {
        std::fprintf(stderr, "wandfire: cannot open font %s (%s)\n", file.c_str(), TTF_GetError());
        // Any other font fontconfig knows draws the texts rather than none.
        const std::string other = AnyFontFile();
        if (other.empty() || other == file || !(font = TTF_OpenFont(other.c_str(), size))) return nullptr;
        std::fprintf(stderr, "wandfire: using %s for \"%s\" instead\n", other.c_str(), family);
    }
    TTF_SetFontStyle(font, StyleForThickness(thickness));
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
}

uint64_t HashText(int font, const char* s) {
    uint64_t h = 1469598103934665603ull ^ static_cast<uint64_t>(font + 7);
    for (; *s; s++) h = (h ^ static_cast<unsigned char>(*s)) * 1099511628211ull;
    return h;
}

void DropEntry(TextEntry& e) {
    DeleteTextureLater(e.texture);   // queued draws may still show it
    e.texture = 0;
    e.font = DEFAULT_FONT - 1;
    e.text.clear();
}

// The cached texture of a text in a font, rendering it on a miss.
const TextEntry* CachedText(int fontHandle, TTF_Font* font, const char* utf8) {
    const uint64_t hash = HashText(fontHandle, utf8);
    text.useClock++;
    TextEntry* oldest = &text.cache[0];
    for (TextEntry& e : text.cache) {
        if (e.font == fontHandle && e.hash == hash && e.text == utf8) {
            e.lastUse = text.useClock;
            return &e;
        }
        if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    // A line break starts a new line under the first, as the game's platform did; wrapping at
    // width 0 breaks at line breaks only.
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* rendered = std::strchr(utf8, '\n')
                                ? TTF_RenderUTF8_Blended_Wrapped(font, utf8, white, 0)
                                : TTF_RenderUTF8_Blended(font, utf8, white);
    if (!rendered) return nullptr;
    SDL_Surface* rgba = ToRgba(rendered);
    if (!rgba) return nullptr;
    // The evicted text may still be queued for drawing: it keeps its texture until the queue runs,
    // and the new text gets a texture of its own.
    TextEntry& e = *oldest;
    DeleteTextureLater(e.texture);
    glGenTextures(1, &e.texture);
    UploadTexture(e.texture, rgba);
    e.font = fontHandle;
    e.hash = hash;
    e.text.assign(utf8);
    e.width = rgba->w;
    e.height = rgba->h;
    e.lastUse = text.useClock;
    SDL_FreeSurface(rgba);
    return &e;
}

void DrawUtf8(int x, int y, const char* sjis, uint32_t color, int fontHandle) {
    TTF_Font* font = text.defaultFont;
    if (fontHandle != DEFAULT_FONT) {
        AssetSlot* slot = FindSlot(fontHandle, KIND_FONT);
        if (!slot || slot->state != ASSET_READY) return;
        font = slot->font;
    }
    if (!font || !sjis || !sjis[0]) return;
    SjisToUtf8(sjis, text.utf8, sizeof text.utf8);
    // The texture is white: the colour and the blend strength come from the vertex tint.
    const TextEntry* e = CachedText(fontHandle, font, text.utf8);
    if (!e) return;
    const float l = float(x), t = float(y), r = float(x + e->width), b = float(y + e->height);
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    BatchQuad(e->texture, xs, ys, 0, 0, 1, 1, color & 0xFFFFFF, 1, 0);
}

std::string AnyFontFile() {
    // Any outline font fontconfig lists, the same one every time (the first by file name).
    std::string first;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    for (int i = 0; fonts && i < fonts->nfont; i++) {
        FcChar8* path = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &path) != FcResultMatch || !path) continue;
        const std::string file = reinterpret_cast<const char*>(path);
        if (first.empty() || file < first) first = file;
    }
    if (fonts) FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return first;
}

}  // namespace

std::string FindFontFile(const char* family) {
    std::string file;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ja"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcChar8* path = nullptr;
    if (match && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch && path)
        file = reinterpret_cast<const char*>(path);
    if (match) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return file.empty() ? AnyFontFile() : file;
}

int InitText() {
    if (TTF_Init() != 0) {
        std::fprintf(stderr, "wandfire: cannot start font rendering (%s)\n", TTF_GetError());
        return -1;
    }
    FcInit();
    // Without a single font no text can be drawn, nor can any font of the game load: said at once.
    if (AnyFontFile().empty()) {
        std::fprintf(stderr, "wandfire: no usable font: fontconfig offers none (install fonts-ipafont-gothic, or "
                             "any TrueType or OpenType font)\n");
        TTF_Quit();
        return -1;
    }
    text.defaultFont = OpenFont(DEFAULT_FACE, DEFAULT_FONT_SIZE, 0);
    if (text.defaultFont) return 0;
    TTF_Quit();
    return -1;
}

void FreeAllTextCache() {
    for (TextEntry& e : text.cache) DropEntry(e);
}

void CloseSlotFont(int handle, AssetSlot& slot) {
    if (slot.kind != KIND_FONT || !slot.font) return;
    TTF_CloseFont(slot.font);
    slot.font = nullptr;
}

void ShutdownText() {
    FreeAllTextCache();
    ForEachSlot(CloseSlotFont);
    if (text.defaultFont) TTF_CloseFont(text.defaultFont);
    text.defaultFont = nullptr;
    TTF_Quit();
}

}  // namespace sdlbk

using namespace sdlbk;

int CreateFont(const char* faceSjis, int size, int thickness) {
    if (!screen.window || !faceSjis || size <= 0) return -2;
    char face[256];
    SjisToUtf8(faceSjis, face, sizeof face);
    const char* family = face;
    for (const char* brush : kBrushFaces)
        if (std::strcmp(face, brush) == 0) family = kBrushReplacement;
    TTF_Font* font = OpenFont(family, size, thickness);
    if (!font) return -2;
    int handle = NewSlot(KIND_FONT);
    AssetSlot* slot = FindSlot(handle, KIND_FONT);
    slot->font = font;
    slot->fontHeight = TTF_FontHeight(font);
    slot->state = ASSET_READY;
    return handle;
}

void FreeFont(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_FONT);
    if (!slot) return;
    for (TextEntry& e : text.cache)
        if (e.font == handle) DropEntry(e);
    if (slot->font) TTF_CloseFont(slot->font);
    ReleaseSlot(handle);
}

void DrawText(int x, int y, const char* textSjis, uint32_t color, int font) {
    CaptureDrawnText(textSjis);
    DrawUtf8(x, y, textSjis, color, font);
}

void DrawTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...) {
    if (!formatSjis) return;
    va_list args;
    va_start(args, formatSjis);
    std::vsnprintf(text.formatted, sizeof text.formatted, formatSjis, args);
    va_end(args);
    CaptureDrawnText(text.formatted);
    DrawUtf8(x, y, text.formatted, color, font);
}
