// Shared state of the browser backend (WebAssembly, WebGL2, Web Audio, the page's canvas): the
// handle table for images, fonts, sounds and models, the GL textures, and the 2D batcher.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace webbk {

struct Screen {
    int open = 0;
    int quit = 0;
    GLuint whiteTexture = 0;   // 1x1 white, for boxes, circles and lines
    std::string dataDir = ".";
    int asyncLoading = 0;
};
extern Screen screen;

// The data directory joined to a relative path; absolute paths stay as they are.
std::string FullPath(const char* path);

// Compiles and links a GLSL ES 3.00 program; attribute names are bound to locations 0, 1, 2, ...
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* const* attributes,
                    int attributeCount, const char* what);

// ---- Handle table ------------------------------------------------------------------------------

enum AssetKind { KIND_NONE, KIND_IMAGE, KIND_FONT, KIND_SOUND, KIND_MODEL };

struct AssetSlot {
    AssetKind kind = KIND_NONE;
    int state = ASSET_FAILED;
    // Image or sheet cell: a sub-rectangle of a shared texture.
    int texture = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    int opaque = 0;          // every texel of the cell has alpha 255
    // Font: its index in the page's font list.
    int font = -1;
    // Sound: its index in the page's sound list (the Web Audio side keeps the buffer and plays).
    int sound = -1;
    // Model.
    int model = -1;
};

// Returns a fresh slot's handle (state ASSET_LOADING); handle 0 is never given out.
int NewSlot(AssetKind kind);
// The slot of a live handle of the given kind (KIND_NONE: any kind), or nullptr.
AssetSlot* FindSlot(int handle, AssetKind kind);
void ReleaseSlot(int handle);
// Remembers why a file failed to load, for AssetLoadError (the game names the file, once).
void ReportLoadError(const std::string& fullPath, const std::string& error);
// Reads a whole file of the data; false when it cannot be read.
bool ReadWholeFile(const std::string& fullPath, std::vector<unsigned char>* bytes);

// ---- Textures -----------------------------------------------------------------------------------

struct TextureRec {
    GLuint id = 0;
    int width = 0, height = 0;
    int refs = 0;
};
extern std::vector<TextureRec> textures;

// Uploads RGBA pixels as a new texture with `refs` users (nearest sampling, clamped); its index.
int CreateTexture(const unsigned char* rgba, int width, int height, int refs);
void ReleaseTexture(int index);
void SetTextureSampling();
// Decodes a PNG or JPEG file to RGBA; false with a reason.
bool DecodeImageFile(const std::string& fullPath, std::vector<unsigned char>* rgba, int* width,
                     int* height, std::string* error);

// ---- 2D batcher -----------------------------------------------------------------------------------

void InitBatcher();
// Draws whatever is batched (before a model draw, a texture change of GL state, or presenting).
void FlushBatch();
// A textured quad with corners top-left, top-right, bottom-right, bottom-left. useAlpha = 1
// honours the texture's alpha; opaqueTexels = 1 when every texel it shows has alpha 255.
void BatchQuad(GLuint texture, const float xs[4], const float ys[4], float u0, float v0, float u1,
               float v1, uint32_t color, int useAlpha, int opaqueTexels);
// Untextured triangles in one colour under the current blend mode (circles).
void BatchSolidTriangles(const float* xy, int vertexCount, uint32_t color);
// Whether the current blend would draw nothing at all.
bool BlendInvisible();
// The 2D program and GL state again after a model draw.
void Begin2D();

// ---- Text, sound, models -------------------------------------------------------------------------

int InitText();
// Shift-JIS to UTF-8 into out (always terminated), through the browser's decoder.
void SjisToUtf8(const char* sjis, char* out, size_t outSize);

int InitSound();
void ShutdownSound();
// A sound's load state: decoding finishes in the browser's own time.
int SoundAssetState(int handle);

void InitModels();

}  // namespace webbk
