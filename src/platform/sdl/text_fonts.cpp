// Fonts found through fontconfig and opened with SDL_ttf; Shift-JIS texts converted to UTF-8 and
// rendered for the drawing core's text cache.
#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <cstring>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

constexpr int DEFAULT_FONT_SIZE = 16;
constexpr size_t TEXT_BUFFER = 2048;

// What stands in for the brush face the game asks for by its Windows name.
const char* const kBrushReplacement = "AoyagiKouzanFontT";

// Open fonts by index: 0 is the default font, the others belong to font handles (nullptr: free).
std::vector<TTF_Font*> fonts;

struct TextState {
    char utf8[TEXT_BUFFER];
    std::vector<uint8_t> outlined;   // an outlined text's picture, kept for its capacity
} text;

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
    TTF_SetFontStyle(font, glcore::BoldStroke(thickness) ? TTF_STYLE_BOLD : TTF_STYLE_NORMAL);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    return font;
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
    return file;
}

int InitText() {
    fonts.assign(1, nullptr);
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
    fonts[0] = OpenFont(DEFAULT_FACE, DEFAULT_FONT_SIZE, 0);
    if (fonts[0]) return 0;
    TTF_Quit();
    return -1;
}

void ShutdownText() {
    glcore::FreeAllTextCache();
    for (TTF_Font*& font : fonts)
        if (font) TTF_CloseFont(font);
    fonts.clear();
    TTF_Quit();
}

}  // namespace sdlbk

namespace glcore {

int BackendFont(int fontHandle) {
    if (fontHandle == DEFAULT_FONT) return !sdlbk::fonts.empty() && sdlbk::fonts[0] ? 0 : -1;
    AssetSlot* slot = FindSlot(fontHandle, KIND_FONT);
    return slot && slot->state == ASSET_READY ? slot->font : -1;
}

bool RenderTextTexture(int backendFont, const char* sjis, GLuint texture, int* width, int* height,
                       const TextOutline* outline) {
    using namespace sdlbk;
    if (backendFont < 0 || backendFont >= static_cast<int>(fonts.size()) || !fonts[backendFont]) return false;
    SjisToUtf8(sjis, text.utf8, sizeof text.utf8);
    // A line break starts a new line under the first, as the game's platform did; wrapping at
    // width 0 breaks at line breaks only.
    const SDL_Color white{255, 255, 255, 255};
    TTF_Font* font = fonts[backendFont];
    SDL_Surface* rendered = std::strchr(text.utf8, '\n')
                                ? TTF_RenderUTF8_Blended_Wrapped(font, text.utf8, white, 0)
                                : TTF_RenderUTF8_Blended(font, text.utf8, white);
    SDL_Surface* rgba = ToRgba(rendered);
    if (!rgba) return false;
    glcore::RgbaImage picture = SurfacePixels(rgba);
    if (outline) {
        ComposeOutlinedText(picture, *outline, text.outlined);
        picture.width += 2 * TEXT_OUTLINE_MARGIN;
        picture.height += 2 * TEXT_OUTLINE_MARGIN;
        picture.pitch = picture.width * 4;
        picture.pixels = text.outlined.data();
    }
    UploadTexture(texture, picture);
    *width = picture.width;
    *height = picture.height;
    SDL_FreeSurface(rgba);
    return true;
}

}  // namespace glcore

using namespace sdlbk;

int CreateFont(const char* faceSjis, int size, int thickness) {
    if (!screen.window || !faceSjis || size <= 0) return -2;
    char face[256];
    SjisToUtf8(faceSjis, face, sizeof face);
    TTF_Font* font = OpenFont(glcore::IsBrushFace(face) ? kBrushReplacement : face, size, thickness);
    if (!font) return -2;
    size_t index = 1;
    while (index < fonts.size() && fonts[index]) index++;
    if (index == fonts.size()) fonts.push_back(nullptr);
    fonts[index] = font;
    return glcore::NewFontHandle(static_cast<int>(index));
}

void FreeFont(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_FONT);
    if (!slot) return;
    glcore::DropFontTexts(handle);
    if (slot->font > 0 && slot->font < static_cast<int>(fonts.size()) && fonts[slot->font]) {
        TTF_CloseFont(fonts[slot->font]);
        fonts[slot->font] = nullptr;
    }
    ReleaseSlot(handle);
}
