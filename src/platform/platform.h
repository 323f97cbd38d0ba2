// The one interface through which the game reaches the screen, images, text, sound, keyboard,
// time, random numbers and 3D models. Two backends implement it, chosen at link time: SDL2/OpenGL
// (the game), the browser's WebGL2 one, and headless (tests and the scripted runner). Game code
// includes nothing else.
#pragma once

#include <cstdint>

// ---- Start-up and screen -------------------------------------------------------------------

constexpr int SCREEN_WIDTH = 800;
constexpr int SCREEN_HEIGHT = 600;

// How much the 3D background costs to draw. Low lights and colours the models per vertex (their
// textures folded into vertex colours) and leaves out their see-through layers; sprites, bullets
// and texts look the same at every level. Auto is low on a software rasteriser and high on a
// graphics card.
constexpr int DETAIL_AUTO = 0;
constexpr int DETAIL_HIGH = 1;
constexpr int DETAIL_LOW = 2;

struct PlatformConfig {
    int windowed = 1;               // 1 windowed, 0 full screen
    const char* caption = "Wandfire";
    const char* dataDir = ".";      // working directory holding "skyvane material/" and "hiscore.dat"
    // How the 800x600 picture fills a larger or smaller window: smooth (linear) or sharp (nearest)
    // sampling, and whole multiples only. A backend that cannot scale ignores both.
    int smoothScaling = 1;
    int integerScale = 0;
    // Gamepads: the part of the stick's travel around its centre that counts as centred (percent),
    // and an extra file of controller mappings (nullptr or "" for none). Ignored without pads.
    int padDeadZone = 30;
    const char* padMappingFile = nullptr;
    int benchmark = 0;              // 1: no vsync and no waits, so frames run as fast as they draw
    int detail = DETAIL_AUTO;       // DETAIL_AUTO, DETAIL_HIGH or DETAIL_LOW
};

// Asks the start-up yes/no question (Shift-JIS text and caption, question icon).
// Returns 1 for yes; 0 for no, a closed box, or no display to ask on.
int AskYesNo(const char* textSjis, const char* captionSjis);
// Shows an error the game cannot go on after (UTF-8 text, '\n' starts a new line; error icon, one
// OK button) and returns once it is dismissed; returns at once where nothing can be shown
// (headless, no display). The game also prints the error on stderr, so this is for the desktop user.
void ShowErrorMessage(const char* textUtf8, const char* captionUtf8);

// Opens the 800x600 window (or the headless stand-in) and the sound device. 0 on success, -1 on failure.
// A missing sound device is not a failure: the game runs silent and says so once on stderr.
int PlatformInit(const PlatformConfig& config);
void PlatformShutdown();
// 1 for the windowed backend, 0 for the headless one.
int PlatformHasWindow();

// Switches between windowed (1) and full screen (0). Graphic handles survive, but the game reloads
// its graphics afterwards anyway, as it would on a platform that discards them.
void SetWindowMode(int windowed);
// The mode the window is in now (1 windowed, 0 full screen); a backend without a window returns
// the mode last set.
int GetWindowMode();
// 1 once after the window lost the input focus (the player switched to another window), then 0
// until it is lost again. Always 0 for a backend that has no focus to lose.
int WindowFocusLost();

// Pumps window messages; returns -1 once the window was closed or the program must quit, else 0.
int ProcessMessages();
// Clears the back buffer to black; 0 on success.
int ClearScreen();
// Presents the back buffer, waiting for the vertical retrace.
void PresentScreen();
// Writes the back buffer (as drawn so far) to a PNG file; 0 on success. Call it before
// PresentScreen: once presented, the back buffer's content is not kept. Only the windowed backend can.
int SaveScreenshot(const char* path);

// The drawing work of the last presented frame, for the render benchmark: draw calls and uploads
// of vertex or texture data to the graphics driver. A backend that draws nothing reports zeros.
struct FrameDrawStats {
    int drawCalls = 0;
    int uploads = 0;
    int detail = DETAIL_HIGH;   // the detail level the frames are drawn at (DETAIL_HIGH or DETAIL_LOW)
};
FrameDrawStats LastFrameDrawStats();

// ---- Images --------------------------------------------------------------------------------

// Load states reported by AssetState.
constexpr int ASSET_READY = 0;
constexpr int ASSET_LOADING = 1;
constexpr int ASSET_FAILED = -1;

// Loads one image file (path relative to the data directory). Returns a graphic handle; with
// asynchronous loading on, the handle comes back at once and AssetState tells when it is ready.
// Returns -1 when the request cannot even be made (synchronous load that failed).
int LoadImage(const char* path);
// Loads an image cut into equal cells, row by row, into handles[0..count-1]. Returns 0, or -1.
int LoadImageSheet(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* handles);
void FreeImage(int handle);
// Size of an image or cell in pixels; 0 on success, -1 for a bad handle.
int GetImageSize(int handle, int* width, int* height);
// How an image is sampled where it is drawn larger than its pixels: 0 nearest, pixel-exact (the
// default), 1 smooth (linear), for pictures blown up many times over, which would otherwise show
// their pixels as blocks. Every cell of a sheet shares its file's setting; a handle still loading
// takes it once ready. Drawn smaller, an image is always sampled nearest.
void SetImageSmoothing(int handle, int smooth);

// ---- Asynchronous loading ------------------------------------------------------------------

void SetAsyncLoading(int on);
// ASSET_READY, ASSET_LOADING or ASSET_FAILED for any image, font, sound or model handle.
int AssetState(int handle);
// Number of asynchronous loads still pending.
int PendingLoadCount();
// Why the last load of a file failed (for the game's one message per file); "" when it did not.
const char* AssetLoadError(const char* path);

// ---- Drawing on the back buffer -------------------------------------------------------------

constexpr int BLEND_NONE = 0;
constexpr int BLEND_ALPHA = 1;
constexpr int BLEND_ADD = 2;

// Blend mode for the draws that follow; strength 0..255 (above 255 acts as 255).
void SetBlendMode(int mode, int strength);

// Image with its top-left corner at (x, y). transparent = 1 honours the alpha channel.
void DrawImage(int x, int y, int handle, int transparent);
// Image centred at (x, y), scaled and rotated (radians, clockwise on screen).
void DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent);
// Image stretched onto four corners: top-left, top-right, bottom-right, bottom-left.
void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                   int transparent);
// Box from (x1, y1) to (x2, y2); the right and bottom edges are exclusive. filled = 0 draws the outline.
void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, int filled);
void DrawCircle(int x, int y, int radius, uint32_t color, int filled);
void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness);

// ---- Text (Shift-JIS) ----------------------------------------------------------------------

// Font handle -1 (DEFAULT_FONT) is the platform's default font.
constexpr int DEFAULT_FONT = -1;
// Creates a font from a face name (Shift-JIS, e.g. the brush face) with a pixel size and stroke
// thickness. Returns a handle (asynchronous like images), or -2 when it cannot be made.
int CreateFont(const char* faceSjis, int size, int thickness);
void FreeFont(int handle);
void DrawText(int x, int y, const char* textSjis, uint32_t color, int font = DEFAULT_FONT);
void DrawTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...)
    __attribute__((format(printf, 5, 6)));
// A text laid on a border of outlineColor one to two pixels wide round every stroke, drawn as one
// picture; the text itself lies where DrawText would put it.
void DrawTextOutlined(int x, int y, const char* textSjis, uint32_t color, uint32_t outlineColor,
                      int font = DEFAULT_FONT);

// Drawn texts, for tests (--dump-texts): while capture is on, every text drawn since the last
// ClearScreen is kept, formatted, in drawing order (empty texts draw nothing and are left out).
void SetTextCapture(int on);
int CapturedTextCount();
// Text index of this frame in UTF-8; valid until the next call.
const char* CapturedText(int index);

// ---- Sound ---------------------------------------------------------------------------------

// Loads a WAV or MP3 file into a handle that can sound three times at once.
int LoadSound(const char* path);
void FreeSound(int handle);
constexpr int PLAY_ONCE = 0;
constexpr int PLAY_LOOP = 1;
// Plays from the start without waiting.
void PlaySound(int handle, int mode);
void StopSound(int handle);
int IsSoundPlaying(int handle);
// Plays from startMs milliseconds into the sound without waiting; a looped play wraps round to
// the start as usual, a single play that starts past its end does not sound. A backend that
// cannot start a sound part-way plays it from the start.
void PlaySoundFrom(int handle, int mode, int startMs);
// While held (1), PlaySound, PlaySoundFrom and StopSound ask nothing of the sound device and
// IsSoundPlaying answers as before: a stretch of game simulated faster than it is heard (a
// replay's seek) leaves no burst of effects behind. 0 lets requests through again.
void HoldSoundRequests(int on);
// Volume 0 (silent) to 255 (full).
void SetSoundVolume(int handle, int volume);

// ---- Keyboard, time, random ----------------------------------------------------------------

// Fills keys[256] with 1 for every key down, indexed by DirectInput keyboard scan code. A key
// pressed and released again since the last call counts as down for this one call.
void GetKeyboardState(char keys[256]);

constexpr int KEY_ESCAPE = 0x01;
constexpr int KEY_A = 0x1E;
constexpr int KEY_S = 0x1F;
constexpr int KEY_LSHIFT = 0x2A;
constexpr int KEY_Z = 0x2C;
constexpr int KEY_X = 0x2D;
constexpr int KEY_UP = 0xC8;
constexpr int KEY_LEFT = 0xCB;
constexpr int KEY_RIGHT = 0xCD;
constexpr int KEY_DOWN = 0xD0;
constexpr int KEY_RETURN = 0x1C;
constexpr int KEY_SPACE = 0x39;
constexpr int KEY_LALT = 0x38;
constexpr int KEY_RALT = 0xB8;
constexpr int KEY_NUMPAD_ENTER = 0x9C;
constexpr int KEY_F11 = 0x57;
constexpr int KEY_F12 = 0x58;

// Gamepad buttons by position (south is the lower face button whatever its label), then the left
// stick's four directions and the two triggers read as buttons.
enum PadButton {
    PAD_SOUTH, PAD_EAST, PAD_WEST, PAD_NORTH,
    PAD_BACK, PAD_GUIDE, PAD_START,
    PAD_LEFT_STICK, PAD_RIGHT_STICK, PAD_LEFT_SHOULDER, PAD_RIGHT_SHOULDER,
    PAD_DPAD_UP, PAD_DPAD_DOWN, PAD_DPAD_LEFT, PAD_DPAD_RIGHT,
    PAD_STICK_UP, PAD_STICK_DOWN, PAD_STICK_LEFT, PAD_STICK_RIGHT,
    PAD_LEFT_TRIGGER, PAD_RIGHT_TRIGGER,
    PAD_BUTTON_COUNT
};

// Fills buttons[PAD_BUTTON_COUNT] with 1 for every button down on any connected gamepad (pads come
// and go while the game runs); like keys, a press released since the last call counts once. All 0
// for a backend without gamepads.
void GetPadState(char buttons[PAD_BUTTON_COUNT]);

// Millisecond tick count, and a wait.
int GetTickMs();
void WaitMs(int ms);

// The seed a random generator starts with.
constexpr int START_RANDOM_SEED = 5489;
struct RandomState;
void SeedRandomState(RandomState& state, int seed);
// A random generator's whole state: a plain record the game keeps with the rest of its state, so a
// copy of it draws the same numbers again. Starts seeded with START_RANDOM_SEED.
struct RandomState {
    alignas(8) unsigned char bytes[5120];
    RandomState() { SeedRandomState(*this, START_RANDOM_SEED); }
};
// Integer drawn uniformly from 0 to n inclusive (0 for n <= 0); the same on every machine.
int DrawRandom(RandomState& state, int n);

// ---- 3D models -----------------------------------------------------------------------------

// Loads a Metasequoia text model; a handle, asynchronous like images.
int LoadModel(const char* path);
void FreeModel(int handle);
void SetModelPosition(int handle, double x, double y, double z);
void SetModelRotation(int handle, double rx, double ry, double rz);
void DrawModel(int handle);
// Camera at a position looking at a point, +y up.
void SetCamera(double x, double y, double z, double targetX, double targetY, double targetZ);
// Screen point onto which the camera's centre projects.
void SetCameraCenter(int x, int y);
// The default light as a point light.
void SetPointLight(double x, double y, double z, double range, double atten0, double atten1,
                   double atten2);

// ---- HTTP (the score board) ----------------------------------------------------------------

// A request runs on its own (a thread of the native backends, the browser's fetch in the browser):
// HttpStart returns at once, and the game looks at the handle once a frame and never waits. Only
// http:// and https:// addresses are fetched, redirects are not followed, and nothing is sent
// beyond the request's own address and form.

constexpr int HTTP_RUNNING = 1;
constexpr int HTTP_ANSWERED = 0;   // an answer came, whatever its HTTP status
constexpr int HTTP_FAILED = -1;    // no answer: no connection, time ran out, answer too large, cancelled

// One field of a multipart/form-data form.
struct HttpFormPart {
    const char* name;
    const char* fileName;      // nullptr: a plain field; else the field is a file of this name
    const char* data;
    int size;
};

struct HttpRequest {
    const char* url = nullptr;
    // With parts: a POST of a multipart/form-data form; without: a GET.
    const HttpFormPart* parts = nullptr;
    int partCount = 0;
    int connectTimeoutMs = 5000;     // to open the connection (the browser has only the total)
    int totalTimeoutMs = 20000;      // for the whole exchange
    int maxAnswerBytes = 1 << 20;    // a longer answer fails the request
};

// Starts a request; what it points to is copied, so it may go at once. Returns a handle; a request
// that cannot even start (an address that is not http:// or https://) gets one that has failed.
int HttpStart(const HttpRequest& request);
// HTTP_RUNNING, HTTP_ANSWERED or HTTP_FAILED (also for a handle that is not open).
int HttpState(int handle);
// The answer's HTTP status (200, 404...); 0 until answered.
int HttpAnswerStatus(int handle);
// The answer's body and its length; valid until HttpClose. "" until answered.
const char* HttpAnswerBody(int handle, int* size);
// The value of one header of the answer (name in any case), or "" when it has none.
const char* HttpAnswerHeader(int handle, const char* name);
// Why a request failed (UTF-8, one line); "" when it did not.
const char* HttpFailure(int handle);
// Forgets the handle; a request still running is cancelled. Closing the program with requests
// running does not wait for them beyond a moment.
void HttpClose(int handle);

// ---- Watching a replay (the browser page) -----------------------------------------------------

// The state hash of a replay's game after `frame` frames, handed to the page around the game: the
// browser backend keeps it for the page's script (so a test can compare it with the headless
// runner's); the desktop and headless backends have no page and ignore it.
void ShareReplayStateHash(int frame, uint64_t hash);
