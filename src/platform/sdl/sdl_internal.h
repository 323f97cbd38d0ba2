// Shared state of the SDL2/OpenGL backend: the window, its GL context and back buffer, input,
// asynchronous loading, sound and fonts. Drawing is the drawing core's (platform/gl/gl_core.h).
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/common/sjis_text.h"
#include "platform/gl/gl_core.h"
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
    int windowDirect = 0;      // the window's own buffers have depth and 8-bit colour
    int windowed = 1;
    int quit = 0;
    int focusLost = 0;         // the window lost the input focus since the game last asked
    int smoothScaling = 1;     // linear (1) or nearest (0) sampling when the picture is scaled
    int integerScale = 0;      // scale by whole multiples only
    SDL_Rect windowedRect = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH, SCREEN_HEIGHT};
                               // where the window was before it went full screen
    int audioOpen = 0;
    int benchmark = 0;         // frames unpaced: no vsync, waits return at once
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

// ---- Handles, sounds and fonts ------------------------------------------------------------------
// The handle table, textures, 2D drawing, models and texts are the drawing core's (platform/gl);
// a slot's sound and font indices point into this backend's own records.

using namespace glcore;

constexpr int SOUND_PLAYS = 3;   // plays of one sound that may overlap

// Converts any surface to RGBA32 (the input is freed); nullptr on failure.
SDL_Surface* ToRgba(SDL_Surface* surface);
// An RGBA32 surface as the drawing core sees decoded pixels.
glcore::RgbaImage SurfacePixels(const SDL_Surface* rgba);

// ---- Asynchronous loading -----------------------------------------------------------------------

enum JobKind { JOB_IMAGE, JOB_SOUND, JOB_MODEL };

struct ModelData;     // decoded model, see sdl_models.cpp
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
// Whether the job's i-th handle still belongs to it.
bool JobOwnsHandle(const LoadJob& job, size_t i);

// ---- Text, sound, models -------------------------------------------------------------------------

// The platform's default face (Japanese Gothic) and the font file fontconfig picks for a family.
constexpr const char* DEFAULT_FACE = "IPAGothic";
std::string FindFontFile(const char* family);
int InitText();
void ShutdownText();
// Shift-JIS to UTF-8, shared with the headless backend (platform/common/sjis_text.h).
using ::SjisToUtf8;

int InitSound();
void ShutdownSound();


}  // namespace sdlbk
