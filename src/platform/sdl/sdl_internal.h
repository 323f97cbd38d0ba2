// Shared state of the SDL2/OpenGL backend: the window and GL objects, the one handle table for
// images, fonts, sounds and models, the GL texture table and the 2D batcher's interface.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <epoxy/gl.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace sdlbk {

// ---- Window and frame ------------------------------------------------------------------------

struct Screen {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    int glslVersion = 330;     // 330 for a 3.3 core context, 130 for the compatibility fallback
    GLuint frameBuffer = 0;    // the 800x600 back buffer every draw goes to
    GLuint colorBuffer = 0;
    GLuint depthBuffer = 0;
    GLuint whiteTexture = 0;   // 1x1 white, for boxes, circles and lines
    int windowed = 1;
    int quit = 0;
    int audioOpen = 0;
    std::string dataDir = ".";
};
extern Screen screen;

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
    // Image or sheet cell: a sub-rectangle of a shared texture.
    int texture = -1;
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    int width = 0, height = 0;
    // Font.
    TTF_Font* font = nullptr;
    int fontHeight = 0;
    // Sound.
    Mix_Chunk* chunk = nullptr;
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

struct ModelData;   // decoded model, see models_3d.cpp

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

void InitBatcher();
void ShutdownBatcher();
// Appends triangles drawn with a GL texture under the current blend mode.
void BatchTriangles(GLuint texture, const BatchVertex* vertices, int count);
// Draws whatever is pending. Called before anything else touches GL state.
void FlushBatch();
// Current blend as a vertex tint alpha (0..255) and whether it is additive.
void CurrentBlend(uint8_t* strength, int* additive);
// Number of GL draw calls made since the last ClearScreen (for checks).
int DrawCallCount();
void ResetDrawCallCount();

// A textured quad with corners in the order top-left, top-right, bottom-right, bottom-left.
void BatchQuad(GLuint texture, const float xs[4], const float ys[4], float u0, float v0, float u1,
               float v1, uint32_t color, int useAlpha);

// ---- Text, sound, models -------------------------------------------------------------------------

// The platform's default face (Japanese Gothic) and the font file fontconfig picks for a family.
constexpr const char* DEFAULT_FACE = "IPAGothic";
std::string FindFontFile(const char* family);
int InitText();
void ShutdownText();
void FreeAllTextCache();
// Shift-JIS to UTF-8 into out (always terminated); invalid bytes become '?'.
void SjisToUtf8(const char* sjis, char* out, size_t outSize);

int InitSound();
void ShutdownSound();

void InitModels();
void ShutdownModels();

}  // namespace sdlbk
