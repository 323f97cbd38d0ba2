// The drawing core both windowed backends share (SDL2 with desktop OpenGL 3.3, and the browser with
// WebGL2): the one handle table for images, fonts, sounds and models, textures, the 2D batcher, the
// frame queue that runs draws with hidden parts cut away, models with their range culling, shaders,
// the camera, the text cache and the detail level. It uses only what GL 3.3 and OpenGL ES 3.0 share.
// A backend keeps what is its own: the window or page, events, audio, storage, file decoding and
// turning text into pixels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_api.h"
#include "platform/platform.h"

struct MqoModel;

namespace glcore {

// ---- Start-up -----------------------------------------------------------------------------------

struct CoreState {
    int ready = 0;
    std::string shaderHeader;   // what every shader starts with: the #version line (and precision)
    GLuint whiteTexture = 0;    // 1x1 white, for boxes, circles and lines
    GLuint target = 0;          // the framebuffer this frame draws into
    int lowDetail = 0;          // the 3D background drawn the cheap way (see ResolveDetail)
    std::string dataDir = ".";
};
extern CoreState core;

// The detail level a config asks for, decided for the renderer the driver names: DETAIL_AUTO is
// low on a software rasteriser (llvmpipe, softpipe, SwiftShader) and high on anything else.
int ResolveDetail(int requested, const char* renderer);
// Sets the core up once the GL context is current: shaders (every shader starts with
// shaderHeader), the white texture, the batcher and the model renderer. dataDir is where relative
// paths point. 0 on success.
int InitCore(const char* shaderHeader, int detail, const char* renderer, const char* dataDir);
void ShutdownCore();

// The data directory joined to a relative path; absolute paths stay as they are.
std::string FullPath(const char* path);

// Compiles and links a program; attribute names are bound to locations 0, 1, 2, ... in order.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* const* attributes,
                    int attributeCount, const char* what);

// A frame begins (the back buffer is cleared to black, the texts drawn are recorded anew) and ends
// (every queued draw runs). The backend binds nothing: the core draws into core.target.
void BeginFrame();
void EndFrame();

// ---- Handle table ------------------------------------------------------------------------------

enum AssetKind { KIND_NONE, KIND_IMAGE, KIND_FONT, KIND_SOUND, KIND_MODEL };

struct AssetSlot {
    AssetKind kind = KIND_NONE;
    int state = ASSET_FAILED;
    uint32_t generation = 0;      // bumped on free, so a late asynchronous result is dropped
    // Image or sheet cell: a sub-rectangle of a shared texture, at texel (cellX, cellY).
    int texture = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    int cellX = 0, cellY = 0;
    // The part of the cell with any alpha at all (empty when trimX1 <= trimX0), whether every texel
    // in it is fully opaque, and whether the whole cell is.
    int trimX0 = 0, trimY0 = 0, trimX1 = 0, trimY1 = 0;
    int trimOpaque = 0;
    int allOpaque = 0;
    // The largest rectangle of fully opaque texels in the cell (empty when blockX1 <= blockX0):
    // drawn pixel for pixel, it hides whatever lies beneath it.
    int blockX0 = 0, blockY0 = 0, blockX1 = 0, blockY1 = 0;
    int smooth = 0;   // SetImageSmoothing: linear magnification for its texture
    int font = -1;    // the backend's own font index
    int sound = -1;   // the backend's own sound index
    int model = -1;   // index into the core's model table
};

// Returns a fresh slot's handle (state ASSET_LOADING); handle 0 is never given out, as the game
// uses 0 to mean "no picture".
int NewSlot(AssetKind kind);
// The slot of a live handle of the given kind (KIND_NONE: any kind), or nullptr.
AssetSlot* FindSlot(int handle, AssetKind kind);
// Marks the slot free (its resources must already be released).
void ReleaseSlot(int handle);
uint32_t SlotGeneration(int handle);
// Calls fn on every slot in use (for shutdown).
void ForEachSlot(void (*fn)(int handle, AssetSlot& slot));
// Remembers why a file (full path) failed to load, for AssetLoadError: the game names it once.
void ReportLoadError(const std::string& fullPath, const std::string& error);

// ---- Textures and images ---------------------------------------------------------------------

// Decoded RGBA pixels, rows `pitch` bytes apart.
struct RgbaImage {
    const uint8_t* pixels = nullptr;
    int width = 0, height = 0;
    int pitch = 0;
};

struct TextureRec {
    GLuint id = 0;
    int width = 0, height = 0;
    int refs = 0;
};
extern std::vector<TextureRec> textures;

// Loads pixels into an existing GL texture (nearest sampling, clamped).
void UploadTexture(GLuint id, const RgbaImage& image);
// Uploads pixels as a new texture with `refs` users; its index.
int CreateTexture(const RgbaImage& image, int refs);
void ReleaseTexture(int index);
// Linear (1) or nearest (0) sampling where the texture is drawn magnified.
void SetMagnification(int texture, int smooth);
// Every texel's alpha is 255.
bool ImageOpaque(const RgbaImage& image);
// Why an image of this size cannot be a texture here ("" when it can).
std::string TextureSizeError(int width, int height);
// Whether a sheet's geometry can be cut (else one line on stderr naming the file).
bool SheetGeometryOk(const char* path, int count, int across, int down, int cellWidth, int cellHeight);
// Why a decoded file is too small for its cells ("" when it holds them).
std::string SheetSizeError(int width, int height, int across, int down, int cellWidth, int cellHeight);
// Makes one texture of a decoded file and fills the image slots of its cells, row by row
// (cellWidth 0: the whole image in handles[0]). A handle of -1 is left out (freed meanwhile).
void FillImageSlots(const RgbaImage& image, const int* handles, int count, int across, int cellWidth,
                    int cellHeight);

// ---- 2D batcher ---------------------------------------------------------------------------------

struct BatchVertex {
    float x, y, u, v;
    uint8_t r, g, b, a;         // tint, and the blend strength in a
    uint8_t useAlpha, pad[3];   // 255: honour the texture's alpha; 0: draw it opaque
};

// Screen pixels from (x0, y0) to (x1, y1), right and bottom exclusive, y down.
struct ScreenRect {
    int x0, y0, x1, y1;
};

void InitBatcher();
void ShutdownBatcher();
// Appends triangles drawn with a GL texture under the current blend mode. opaque = 1 when they
// replace every pixel they cover outright (no blending, and texels opaque or their alpha ignored).
// 1 when they were queued.
int BatchTriangles(GLuint texture, const BatchVertex* vertices, int count, int opaque);
// Whether a coordinate is a whole pixel (and well within int range).
bool WholePixel(float v);
// Current blend as a vertex tint alpha (0..255) and whether it is additive.
void CurrentBlend(uint8_t* strength, int* additive);
// Whether the current blend leaves nothing of what lies under an opaque texel.
int BlendReplaces();

// A textured quad with corners in the order top-left, top-right, bottom-right, bottom-left.
// opaqueTexels = 1 when every texel it shows has alpha 255. 1 when it was queued.
int BatchQuad(GLuint texture, const float xs[4], const float ys[4], float u0, float v0, float u1,
              float v1, uint32_t color, int useAlpha, int opaqueTexels);

// For the frame queue: the batched vertices go to GL once per run of the queue; Begin2D sets the
// 2D program up again after a model draw; DrawBatchRange draws one stretch of them.
int BatchedVertexCount();
void UploadBatchedVertices();
void ClearBatchedVertices();
void Begin2D();
void DrawBatchRange(int first, int count, GLuint texture, int additive, int opaque);

// ---- Frame queue ---------------------------------------------------------------------------------
// Draws are recorded as the game makes them and run in the same order when the frame is presented,
// or earlier when something must touch GL first. Before they run, whatever a later opaque rectangle
// paints over is cut away with the scissor, and a draw left with nothing to show is skipped.

struct ModelDrawParams {
    int model = -1;             // index into the model table
    float modelMatrix[16];
    float viewProjection[16];
    float lightPosition[3];
    float lightRange;
    float attenuation[3];
    float distance;             // from the camera to the model's origin: the nearer draws first
};

// Whether the queue must run before another command fits.
bool QueueFull();
// The 2D triangles just batched (vertices first..first+count-1) join the queue.
void QueueTriangles(GLuint texture, int additive, int opaque, int first, int count,
                    const ScreenRect& bounds);
// Queues the clear of the back buffer to black (colour and depth) that starts a frame.
void QueueClear();
// Queues an opaque solid rectangle (run as a scissored clear).
void QueueFill(const ScreenRect& rect, uint32_t color);
// Records that the triangles batched last paint every pixel of rect over, whatever lay there.
void RecordCover(const ScreenRect& rect);
void QueueModelDraw(const ModelDrawParams& params);
// Runs every queued draw. Called before anything touches GL state, textures or models directly.
void FlushBatch();
// Runs every queued draw once the frame is complete (the next frame starts with BeginFrame).
void FlushFrame();
// Deletes a GL texture once no queued draw can need it any more.
void DeleteTextureLater(GLuint id);

// ---- Models -------------------------------------------------------------------------------------

void InitModels();
void ShutdownModels();
// Whether models can be drawn (their shaders built).
bool ModelRendererReady();
// Builds a model's vertex buffer and textures (textures[i]: material i's decoded picture, or
// nullptr); its index in the model table.
int BuildModel(const MqoModel& mqo, const std::vector<const RgbaImage*>& materialTextures);
// Runs queued model draws that follow one another: the opaque parts of all of them first, nearest
// part first, so the depth test spares the lighting of what lies behind; then their see-through
// parts in the order they were drawn. Parts out of view are skipped.
void RunModelDraws(const ModelDrawParams* const* draws, int count);

// ---- Text ------------------------------------------------------------------------------------------

// The backend's font for a font handle (DEFAULT_FONT: its default font); -1 when it has none ready.
int BackendFont(int fontHandle);
// An outlined text's colours (0xRRGGBB): the text and the border laid under it.
struct TextOutline {
    uint32_t color, outline;
};
// The border's shape: the text moved to each of these pixel offsets (the eight neighbours and two
// pixels out on each axis), so it is at least a pixel wide even beside thin anti-aliased strokes.
constexpr int TEXT_OUTLINE_MARGIN = 2;
constexpr int TEXT_OUTLINE_OFFSETS[12][2] = {{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1},
                                             {0, 1},   {1, 1},  {0, -2}, {-2, 0}, {2, 0}, {0, 2}};
// Draws a Shift-JIS text into the GL texture (which the backend uploads) and gives its size: in
// white on a transparent ground, or with an outline in its colours on a ground TEXT_OUTLINE_MARGIN
// pixels wider on every side. false when it cannot.
bool RenderTextTexture(int backendFont, const char* sjis, GLuint texture, int* width, int* height,
                       const TextOutline* outline);
// The outlined picture of a white text (RGBA rows, alpha the coverage): the outline colour at the
// offsets laid over each other, then the text over them, each as if drawn with alpha blending.
// out gets (width + 2 * TEXT_OUTLINE_MARGIN) x (height + 2 * TEXT_OUTLINE_MARGIN) RGBA pixels.
void ComposeOutlinedText(const RgbaImage& white, const TextOutline& outline, std::vector<uint8_t>& out);
// Whether a face name (UTF-8) is the brush face the game asks for by its Windows names.
bool IsBrushFace(const char* faceUtf8);
// Whether a stroke thickness draws bold: thin strokes (the game asks for 2 to 4) draw plain.
bool BoldStroke(int thickness);
// A ready font handle for the backend's font.
int NewFontHandle(int backendFont);
// Forgets the cached texts of a font handle (it is being freed).
void DropFontTexts(int fontHandle);
void FreeAllTextCache();

// ---- Drawing work of a frame (render benchmark) ---------------------------------------------------

struct DrawCounters {
    int drawCalls = 0;   // GL draw calls
    int uploads = 0;     // vertex buffer and texture uploads
};
extern DrawCounters drawCounters;   // since the last frame was presented
// Once a frame has been presented: keeps its counts for LastFrameDrawStats and starts anew.
void EndFrameCounters();

// ---- 2D corner geometry (top-left, top-right, bottom-right, bottom-left) ----------------------

// A w x h image centred at (x, y), scaled and turned clockwise on screen by angle (radians).
void RotatedCorners(int x, int y, int w, int h, double scale, double angle, float xs[4], float ys[4]);
// A line through the pixel centres of its ends, widened on both sides by half the thickness.
void LineCorners(int x1, int y1, int x2, int y2, int thickness, float xs[4], float ys[4]);
// The rectangles (l, t, r, b) that draw a box from (x1, y1) to (x2, y2), right and bottom
// exclusive: one when filled, its one-pixel edges inside it when not. Returns how many (0 to 4).
int BoxRects(int x1, int y1, int x2, int y2, int filled, float rects[4][4]);
// Segments of a circle of this radius.
int CircleSegments(int radius);

}  // namespace glcore
