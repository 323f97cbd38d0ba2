// Shared state of the SDL2/OpenGL backend: the window and GL objects, the one handle table for
// images, fonts, sounds and models, the GL texture table, the 2D batcher and the frame queue.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/sjis_text.h"
#include "platform/common/text_capture.h"
#include "platform/platform.h"

namespace sdlbk {

// ---- Window and frame ------------------------------------------------------------------------

struct Screen {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int glslVersion = 330;     // 330 for a 3.3 core context, 130 for the compatibility fallback
    GLuint frameBuffer = 0;    // the 800x600 back buffer, for a window of any other size
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    GLuint target = 0;         // where this frame draws: 0 (the window's own back buffer, when it
                               // can be and is exactly 800x600) or frameBuffer
    int windowDirect = 0;      // the window's own buffers have depth and 8-bit colour
    GLuint whiteTexture = 0;   // 1x1 white, for boxes, circles and lines
    int windowed = 1;
    int quit = 0;
    int focusLost = 0;         // the window lost the input focus since the game last asked
    int smoothScaling = 1;     // linear (1) or nearest (0) sampling when the picture is scaled
    int integerScale = 0;      // scale by whole multiples only
    SDL_Rect windowedRect = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH, SCREEN_HEIGHT};
                               // where the window was before it went full screen
    int audioOpen = 0;
    int benchmark = 0;         // frames unpaced: no vsync, waits return at once
    std::string dataDir = ".";
};
extern Screen screen;

// Input between two snapshots: a key press (so a key released again still counts once), and the
// gamepads, which come and go while the game runs (gamepad.cpp).
void NoteKeyPress(SDL_Scancode key);
void InitPads(const PlatformConfig& config);
void HandlePadEvent(const SDL_Event& event);
void ShutdownPads();

// Moves and sizes the window directly when no window manager runs to do it (X11 only; nothing
// otherwise), so that full screen covers the screen there too.
void PlaceWindowWithoutWindowManager(SDL_Window* window, const SDL_Rect& rect);

// Gives the window the game's icon.
void SetWindowIcon(SDL_Window* window);

// The data directory joined to a relative path; absolute paths stay as they are.
std::string FullPath(const char* path);

// Compiles and links a program; attribute names are bound to locations 0, 1, 2, ... in order.
GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* const* attributes,
                    int attributeCount, const char* what);

// ---- Handle table ------------------------------------------------------------------------------

enum AssetKind { KIND_NONE, KIND_IMAGE, KIND_FONT, KIND_SOUND, KIND_MODEL };

constexpr int SOUND_PLAYS = 3;   // plays of one sound that may overlap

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
    int smooth = 0;               // SetImageSmoothing: linear magnification for its texture
    // Font.
    TTF_Font* font = nullptr;
    int fontHeight = 0;
    // Sound: a decoded chunk, or a streamed MP3 while the stream mixer is on.
    Mix_Chunk* chunk = nullptr;
    struct StreamSound* stream = nullptr;
    int channels[SOUND_PLAYS] = {-1, -1, -1};
    int nextPlay = 0;
    int volume = 255;
    // Model.
    int model = -1;
};

// Returns a fresh slot's handle (state ASSET_LOADING).
int NewSlot(AssetKind kind);
// The slot of a live handle of the given kind, or nullptr.
AssetSlot* FindSlot(int handle, AssetKind kind);
// Marks the slot free (its resources must already be released).
void ReleaseSlot(int handle);
uint32_t SlotGeneration(int handle);
// Calls fn on every slot in use (for shutdown).
void ForEachSlot(void (*fn)(int handle, AssetSlot& slot));

// ---- Textures -----------------------------------------------------------------------------------

struct TextureRec {
    GLuint id = 0;
    int width = 0, height = 0;
    int refs = 0;
};
extern std::vector<TextureRec> textures;

// Loads an RGBA32 surface into an existing GL texture (nearest sampling, clamped).
void UploadTexture(GLuint id, SDL_Surface* rgba);
// Uploads an RGBA32 surface as a new texture with `refs` users; its index, or -1.
int CreateTexture(SDL_Surface* rgba, int refs);
void ReleaseTexture(int index);
// Converts any surface to RGBA32 (the input is freed); nullptr on failure.
SDL_Surface* ToRgba(SDL_Surface* surface);

// ---- Asynchronous loading -----------------------------------------------------------------------

enum JobKind { JOB_IMAGE, JOB_SOUND, JOB_MODEL };

struct ModelData;     // decoded model, see models_3d.cpp
struct StreamSound;   // streamed MP3, see music_stream.h

struct LoadJob {
    JobKind kind = JOB_IMAGE;
    std::string path;                 // full path
    std::vector<int> handles;
    std::vector<uint32_t> generations;
    // Image sheet geometry (a single image has count 1 and cell size 0).
    int count = 1, across = 1, down = 1, cellWidth = 0, cellHeight = 0;
    // Results, filled by the decoder.
    int ok = 0;
    std::string error;
    SDL_Surface* surface = nullptr;
    Mix_Chunk* chunk = nullptr;
    StreamSound* stream = nullptr;
    ModelData* model = nullptr;
};

// Queues the job (asynchronous loading on) or runs it at once. Takes ownership.
void SubmitJob(LoadJob* job);
// Requests one file into a new handle; -1 when a synchronous load failed.
int LoadOneFile(AssetKind kind, JobKind jobKind, const char* path);
// Finishes, on the main thread, every job the worker has decoded.
void PollLoads();
int AsyncLoadingOn();
void StopLoader();

// Decoders (any thread) and finishers (main thread), one pair per kind.
void DecodeImageJob(LoadJob& job);
void FinishImageJob(LoadJob& job);
void DecodeSoundJob(LoadJob& job);
void FinishSoundJob(LoadJob& job);
void DecodeModelJob(LoadJob& job);
void FinishModelJob(LoadJob& job);
// Prints a failed load once per file.
void ReportLoadError(const std::string& path, const std::string& error);
// Whether the job's i-th handle still belongs to it.
bool JobOwnsHandle(const LoadJob& job, size_t i);

// ---- 2D batcher -----------------------------------------------------------------------------------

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
// Number of GL draw calls made since the last ClearScreen (for checks).
int DrawCallCount();
void ResetDrawCallCount();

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
// Runs every queued draw once the frame is complete (the next frame starts with ClearScreen).
void FlushFrame();
// Deletes a GL texture once no queued draw can need it any more.
void DeleteTextureLater(GLuint id);
// Runs queued model draws that follow one another (models_3d.cpp): the opaque parts of all of
// them first, nearest part first, so the depth test spares the lighting of what lies behind;
// then their see-through parts in the order they were drawn. Parts out of view are skipped.
void RunModelDraws(const ModelDrawParams* const* draws, int count);

// ---- Drawing work of a frame (render benchmark) ---------------------------------------------------

struct DrawCounters {
    int drawCalls = 0;   // GL draw calls
    int uploads = 0;     // vertex buffer and texture uploads
};
extern DrawCounters drawCounters;   // since the last frame was presented
// Once a frame has been presented: keeps its counts for LastFrameDrawStats and starts anew.
void EndFrameCounters();

// ---- Text, sound, models -------------------------------------------------------------------------

// The platform's default face (Japanese Gothic) and the font file fontconfig picks for a family.
constexpr const char* DEFAULT_FACE = "IPAGothic";
std::string FindFontFile(const char* family);
int InitText();
void ShutdownText();
void FreeAllTextCache();
// Shift-JIS to UTF-8, shared with the headless backend (platform/common/sjis_text.h).
using ::SjisToUtf8;

int InitSound();
void ShutdownSound();

void InitModels();
void ShutdownModels();

}  // namespace sdlbk
