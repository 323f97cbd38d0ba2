// Text drawn by the browser: the bundled font files (IPAGothic, the brush face) become web fonts,
// and each Shift-JIS text the drawing core's cache asks for is decoded and drawn with the canvas's
// fillText into a WebGL texture.
#include <emscripten.h>

#include <cstring>

#include "platform/web/web_internal.h"

namespace webbk {

namespace {

constexpr int DEFAULT_FONT_SIZE = 16;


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


// Draws a Shift-JIS text in white into the GL texture; a line break starts a new line under the first.
// An outlined text (color and outline 0xRRGGBB; color -1: plain white) gets a margin of 2 pixels
// on every side and the border drawn first: the text at the core's twelve outline offsets.
EM_JS(void, RenderText, (GLuint texture, int font, const char* sjis, int length, int* width, int* height,
                         int color, int outline), {
    const page = Module.wandfire;
    const f = page.fonts[font];
    page.sjis = page.sjis || new TextDecoder('shift_jis');
    const lines = page.sjis.decode(HEAPU8.subarray(sjis, sjis + length)).split('\n');
    const canvas = page.textCanvas;
    const context = page.textContext;
    context.font = f.css;
    let w = 1;
    for (const line of lines) w = Math.max(w, Math.ceil(context.measureText(line).width));
    const margin = color < 0 ? 0 : 2;
    canvas.width = w + 2 * margin;
    canvas.height = f.height * lines.length + 2 * margin;
    context.font = f.css;
    context.textBaseline = 'alphabetic';
    const css = function (rgb) { return '#' + (0x1000000 + (rgb & 0xFFFFFF)).toString(16).substring(1); };
    const fill = function (dx, dy) {
        for (let i = 0; i < lines.length; i++) context.fillText(lines[i], margin + dx, margin + i * f.height + f.ascent + dy);
    };
    if (color >= 0) {
        const offsets = [-1, -1, 0, -1, 1, -1, -1, 0, 1, 0, -1, 1, 0, 1, 1, 1, 0, -2, -2, 0, 2, 0, 0, 2];
        context.fillStyle = css(outline);
        for (let k = 0; k < offsets.length; k += 2) fill(offsets[k], offsets[k + 1]);
    }
    context.fillStyle = color < 0 ? '#fff' : css(color);
    fill(0, 0);
    GLctx.bindTexture(GLctx.TEXTURE_2D, GL.textures[texture]);
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    GLctx.texImage2D(GLctx.TEXTURE_2D, 0, GLctx.RGBA, GLctx.RGBA, GLctx.UNSIGNED_BYTE, canvas);
    GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_MIN_FILTER, GLctx.NEAREST);
    GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_MAG_FILTER, GLctx.NEAREST);
    GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_WRAP_S, GLctx.CLAMP_TO_EDGE);
    GLctx.texParameteri(GLctx.TEXTURE_2D, GLctx.TEXTURE_WRAP_T, GLctx.CLAMP_TO_EDGE);
    HEAP32[width >> 2] = canvas.width;
    HEAP32[height >> 2] = canvas.height;
});

EM_JS(void, DecodeSjis, (const char* sjis, char* out, int outSize), {
    const page = Module.wandfire;
    page.sjis = page.sjis || new TextDecoder('shift_jis');
    stringToUTF8(page.sjis.decode(HEAPU8.subarray(sjis, sjis + HEAPU8.subarray(sjis).indexOf(0))), out, outSize);
});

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

namespace glcore {

int BackendFont(int fontHandle) {
    if (fontHandle == DEFAULT_FONT) return 0;   // the page's first font
    AssetSlot* slot = FindSlot(fontHandle, KIND_FONT);
    return slot && slot->state == ASSET_READY ? slot->font : -1;
}

bool RenderTextTexture(int backendFont, const char* sjis, GLuint texture, int* width, int* height,
                       const TextOutline* outline) {
    static_assert(TEXT_OUTLINE_MARGIN == 2, "the page draws the outline with a margin of 2");
    webbk::RenderText(texture, backendFont, sjis, static_cast<int>(std::strlen(sjis)), width, height,
                      outline ? static_cast<int>(outline->color) : -1, outline ? static_cast<int>(outline->outline) : 0);
    drawCounters.uploads++;
    return true;
}

}  // namespace glcore

using namespace webbk;

int CreateFont(const char* faceSjis, int size, int thickness) {
    if (!screen.open || !faceSjis || size <= 0) return -2;
    char face[256];
    SjisToUtf8(faceSjis, face, sizeof face);
    return glcore::NewFontHandle(MakeWebFont(glcore::IsBrushFace(face), face, size, glcore::BoldStroke(thickness)));
}

void FreeFont(int handle) {
    if (!FindSlot(handle, KIND_FONT)) return;
    glcore::DropFontTexts(handle);
    ReleaseSlot(handle);
}
