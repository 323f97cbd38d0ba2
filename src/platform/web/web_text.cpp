// Text drawn by the browser: the bundled font files (IPAGothic, the brush face) become web fonts,
// each Shift-JIS text is decoded and drawn with the canvas's fillText into a WebGL texture, and
// kept in a small least-recently-used cache keyed by font and text.
#include <emscripten.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "platform/web/web_internal.h"

namespace webbk {

namespace {

constexpr int DEFAULT_FONT_SIZE = 16;
constexpr int TEXT_CACHE_SIZE = 128;
constexpr size_t TEXT_BUFFER = 2048;

// The brush face the game asks for by its Windows name (UTF-8), and what stands in for it here.
const char* const kBrushFaces[] = {"HGP行書体", "HG行書体", "HGS行書体"};

struct TextEntry {
    int font = DEFAULT_FONT - 1;   // no font: the entry is empty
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

// Loads the font files of the packed data as web fonts, and makes the default font (index 0).
EM_ASYNC_JS(int, LoadWebFonts, (int defaultSize), {
    const page = Module.wandfire;
    page.textCanvas = document.createElement('canvas');
    page.textContext = page.textCanvas.getContext('2d');
    page.fonts = [];
    const files = [['WandfireGothic', '/fonts/ipag.ttf'], ['WandfireBrush', '/fonts/AoyagiKouzanT.ttf']];
    let failed = 0;
    for (const file of files) {
        const family = file[0], path = file[1];
        try {
            const face = new FontFace(family, FS.readFile(path));
            document.fonts.add(await face.load());
        } catch (e) {
            console.error('wandfire: cannot load the font ' + path + ' (' + e + ')');
            failed = 1;
        }
    }
    page.makeFont = (family, size, bold) => {
        const context = page.textContext;
        context.font = (bold ? "bold " : "") + size + 'px ' + family;
        const m = context.measureText('\u3042Mg');
        const ascent = Math.ceil(m.fontBoundingBoxAscent || size * 0.88);
        const descent = Math.ceil(m.fontBoundingBoxDescent || size * 0.12);
        page.fonts.push({css: context.font, ascent: ascent, height: ascent + descent});
        return page.fonts.length - 1;
    };
    page.makeFont('WandfireGothic', defaultSize, false);
    return failed ? -1 : 0;
});

EM_JS(int, MakeWebFont, (int brush, const char* face, int size, int bold), {
    const family = brush ? 'WandfireBrush' : JSON.stringify(UTF8ToString(face)) + ', WandfireGothic';
    return Module.wandfire.makeFont(family, size, bold);
});

EM_JS(int, FontHeight, (int font), { return Module.wandfire.fonts[font].height; });

// Draws a Shift-JIS text in white into the GL texture; a line break starts a new line under the first.
EM_JS(void, RenderText, (GLuint texture, int font, const char* sjis, int length, int* width, int* height), {
    const page = Module.wandfire;
    const f = page.fonts[font];
    page.sjis = page.sjis || new TextDecoder('shift_jis');
    const lines = page.sjis.decode(HEAPU8.subarray(sjis, sjis + length)).split('\n');
    const canvas = page.textCanvas;
    const context = page.textContext;
    context.font = f.css;
    let w = 1;
    for (const line of lines) w = Math.max(w, Math.ceil(context.measureText(line).width));
    canvas.width = w;
    canvas.height = f.height * lines.length;
    context.font = f.css;
    context.fillStyle = '#fff';
    context.textBaseline = 'alphabetic';
    lines.forEach((line, i) => context.fillText(line, 0, i * f.height + f.ascent));
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
});

EM_JS(void, DecodeSjis, (const char* sjis, char* out, int outSize), {
    const page = Module.wandfire;
    page.sjis = page.sjis || new TextDecoder('shift_jis');
    stringToUTF8(page.sjis.decode(HEAPU8.subarray(sjis, sjis + HEAPU8.subarray(sjis).indexOf(0))), out, outSize);
});

void DropEntry(TextEntry& e) {
    if (e.texture) {
        FlushBatch();   // quads batched this frame may still show it
        glDeleteTextures(1, &e.texture);
    }
    e = TextEntry();
}

// The cached texture of a text in a font, drawing it on a miss.
const TextEntry* CachedText(int fontHandle, int webFont, const char* sjis) {
    text.useClock++;
    TextEntry* oldest = &text.cache[0];
    for (TextEntry& e : text.cache) {
        if (e.font == fontHandle && e.text == sjis) {
            e.lastUse = text.useClock;
            return &e;
        }
        if (e.lastUse < oldest->lastUse) oldest = &e;
    }
    TextEntry& e = *oldest;
    DropEntry(e);
    glGenTextures(1, &e.texture);
    RenderText(e.texture, webFont, sjis, static_cast<int>(std::strlen(sjis)), &e.width, &e.height);
    SetTextureSampling();
    e.font = fontHandle;
    e.text.assign(sjis);
    e.lastUse = text.useClock;
    return &e;
}

void DrawSjis(int x, int y, const char* sjis, uint32_t color, int fontHandle) {
    int webFont = 0;
    if (fontHandle != DEFAULT_FONT) {
        AssetSlot* slot = FindSlot(fontHandle, KIND_FONT);
        if (!slot || slot->state != ASSET_READY) return;
        webFont = slot->font;
    }
    if (!screen.open || !sjis || !sjis[0] || BlendInvisible()) return;
    const TextEntry* e = CachedText(fontHandle, webFont, sjis);
    const float l = float(x), t = float(y), r = float(x + e->width), b = float(y + e->height);
    const float xs[4] = {l, r, r, l};
    const float ys[4] = {t, t, b, b};
    // The texture is white: the colour and the blend strength come from the vertex tint.
    BatchQuad(e->texture, xs, ys, 0, 0, 1, 1, color & 0xFFFFFF, 1, 0);
}

}  // namespace

void SjisToUtf8(const char* sjis, char* out, size_t outSize) {
    if (outSize == 0) return;
    out[0] = 0;
    if (sjis) DecodeSjis(sjis, out, static_cast<int>(outSize));
}

int InitText() {
    if (LoadWebFonts(DEFAULT_FONT_SIZE) != 0) return -1;
    return 0;
}

}  // namespace webbk

using namespace webbk;

int CreateFont(const char* faceSjis, int size, int thickness) {
    if (!screen.open || !faceSjis || size <= 0) return -2;
    char face[256];
    SjisToUtf8(faceSjis, face, sizeof face);
    int brush = 0;
    for (const char* name : kBrushFaces) brush |= std::strcmp(face, name) == 0;
    // Thin strokes (the game asks for 2 to 4) draw plain; heavy ones bold.
    const int webFont = MakeWebFont(brush, face, size, thickness >= 7);
    const int handle = NewSlot(KIND_FONT);
    AssetSlot* slot = FindSlot(handle, KIND_FONT);
    slot->font = webFont;
    slot->height = FontHeight(webFont);
    slot->state = ASSET_READY;
    return handle;
}

void FreeFont(int handle) {
    if (!FindSlot(handle, KIND_FONT)) return;
    for (TextEntry& e : text.cache)
        if (e.font == handle) DropEntry(e);
    ReleaseSlot(handle);
}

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
