// The headless backend: no window and no audio device. Loads check that each file exists and can
// be read (PNG sizes come from the file header), time advances only by waits, and every draw call
// of the current frame is recorded for tests to inspect.
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "platform/common/text_capture.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"

namespace {

// Stands in for the platform with plain bookkeeping: loads become entries in an asset table, draw
// calls become records in a fixed-size list, and sounds become counters. A handle is an index into
// hl.assets, and freeing only marks the entry, so handles are not reused. PlatformInit must come
// before drawing, since it sizes the list. ClearScreen then starts a frame's list, the draw calls
// and PresentScreen append to it, and the Headless functions let a test read it or steer keys and
// loads.
enum AssetKind { KIND_IMAGE, KIND_FONT, KIND_SOUND, KIND_MODEL };

// The table is shared by all kinds; a font keeps its size in width and its thickness in height.
struct Asset {
    AssetKind kind;
    std::string path;
    int width = 0, height = 0;
    int state = ASSET_READY;
    int freed = 0;
    int playing = 0;
    int playCount = 0;
    int startMs = 0;
    int volume = 255;
};

struct Headless {
    std::string dataDir = ".";
    std::vector<Asset> assets;
    std::vector<DrawCall> draws;
    // Runs on past the size of draws when the list is full, so it is not a bound for indexing;
    // HeadlessDrawCount clamps it.
    int drawCount = 0;
    int presents = 0;
    int blendMode = BLEND_NONE;
    int blendStrength = 255;
    int asyncLoading = 0;
    int holdLoads = 0;
    int tick = 0;
    // Set by NewAsset when an asynchronous load fails, cleared by the next WaitMs, which then
    // really sleeps.
    int failedSinceWait = 0;
    bool soundsHeld = false;
    int windowed = 1;
    char keys[256] = {};
} hl;

std::string FullPath(const char* path) {
    // Absolute paths bypass the data directory.
    if (path[0] == '/' || hl.dataDir.empty()) return path;
    return hl.dataDir + "/" + path;
}

// Reads the width and height from a PNG header; 0 when the file is missing or not a PNG.
int ReadPngSize(const std::string& path, int* width, int* height) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    // These 24 bytes reach just past the size: the 8-byte signature, 8 bytes of chunk length and
    // type, then width and height as big-endian 32-bit numbers. Bytes 00 00 02 80 give 640.
    unsigned char header[24];
    size_t got = std::fread(header, 1, sizeof header, f);
    std::fclose(f);
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (got != sizeof header || std::memcmp(header, signature, 8) != 0) return 0;
    *width = (header[16] << 24) | (header[17] << 16) | (header[18] << 8) | header[19];
    *height = (header[20] << 24) | (header[21] << 16) | (header[22] << 8) | header[23];
    return 1;
}

// Tests only that the file opens; its contents are not looked at.
int Readable(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    std::fclose(f);
    return 1;
}

int NewAsset(AssetKind kind, const char* path, int ok, int width, int height) {
    Asset a;
    a.kind = kind;
    a.path = path ? path : "";
    a.width = width;
    a.height = height;
    if (!ok) a.state = ASSET_FAILED;
    // Failure goes before holding: a load that fails while loads are held is reported as failed at
    // once and does not stay pending.
    if (!ok && hl.asyncLoading) hl.failedSinceWait = 1;
    else if (hl.asyncLoading && hl.holdLoads) a.state = ASSET_LOADING;
    // A failed synchronous load leaves no entry and returns -1. An asynchronous one gets a real
    // handle whose state tells of the failure.
    if (!ok && !hl.asyncLoading) return -1;
    hl.assets.push_back(a);
    return static_cast<int>(hl.assets.size()) - 1;
}

Asset* Find(int handle) {
    if (handle < 0 || handle >= static_cast<int>(hl.assets.size())) return nullptr;
    // The pointer holds only until the next NewAsset, whose push_back may move the table.
    Asset* a = &hl.assets[handle];
    return a->freed ? nullptr : a;
}

DrawCall* Record(DrawOp op, int handle) {
    // With the list full the call is still counted but not stored; callers must accept null and
    // skip filling it in.
    if (hl.drawCount >= static_cast<int>(hl.draws.size())) {
        hl.drawCount++;
        return nullptr;
    }
    DrawCall* d = &hl.draws[hl.drawCount++];
    // The record may still hold a call from an earlier frame, so fields the caller does not set
    // must read as zero.
    std::memset(d, 0, sizeof *d);
    d->op = op;
    d->handle = handle;
    d->blendMode = hl.blendMode;
    d->blendStrength = hl.blendStrength;
    // Calls without a scale of their own then read as full size rather than zero.
    d->scale = 1.0;
    return d;
}

DrawCall* RecordText(int x, int y, const char* text, uint32_t color, int font) {
    // Done before recording, so the text is captured even when the draw list is full.
    CaptureDrawnText(text);
    DrawCall* d = Record(DRAW_TEXT, font);
    if (!d) return nullptr;
    d->x[0] = x;
    d->y[0] = y;
    d->color = color;
    size_t n = std::strlen(text);
    // Keeps at most 95 bytes of the 96, counted in bytes rather than characters, to leave room for
    // the terminator.
    if (n > sizeof d->text - 1) n = sizeof d->text - 1;
    std::memcpy(d->text, text, n);
    d->text[n] = 0;
    return d;
}

}  // namespace

// ---- Start-up and screen ----

int AskYesNo(const char*, const char*) { return 0; }

void ShowErrorMessage(const char*, const char*) {}

// Set by SIGINT or SIGTERM: the runner then leaves its loop and shuts down normally, as the game
// does when its window is closed (the high-score file and the final dump are still written).
static volatile std::sig_atomic_t quitSignalled = 0;

// Only sets the flag, as little else is allowed inside a signal handler; ProcessMessages turns it
// into -1.
static void OnQuitSignal(int) { quitSignalled = 1; }

int PlatformInit(const PlatformConfig& config) {
    hl.dataDir = config.dataDir ? config.dataDir : ".";
    hl.windowed = config.windowed ? 1 : 0;
    std::signal(SIGINT, OnQuitSignal);
    std::signal(SIGTERM, OnQuitSignal);
    // Room for 65536 calls, sized once; Record does not grow it.
    hl.draws.resize(1 << 16);
    hl.assets.reserve(4096);
    // Handle 0 is never given out: the game uses 0 to mean "no picture" (empty portrait slots).
    if (hl.assets.empty()) {
        Asset none;
        none.kind = KIND_IMAGE;
        // Marked freed so that Find refuses handle 0 although the entry exists.
        none.freed = 1;
        hl.assets.push_back(none);
    }
    return 0;
}

void PlatformShutdown() {}
int PlatformHasWindow() { return 0; }
void SetWindowMode(int windowed) { hl.windowed = windowed ? 1 : 0; }
int GetWindowMode() { return hl.windowed; }
// No window, so no focus to lose: the key script's FOCUSOUT stands in for it.
int WindowFocusLost() { return 0; }
int ProcessMessages() { return quitSignalled ? -1 : 0; }

int ClearScreen() {
    // The records stay in place and are overwritten as the new frame draws.
    hl.drawCount = 0;
    ClearCapturedTexts();
    return 0;
}

void PresentScreen() {
    hl.presents++;
    // A present takes its place among the draw calls and counts as one, which lets a test see what
    // was drawn before and after it.
    Record(DRAW_PRESENT, -1);
}

int SaveScreenshot(const char*) { return -1; }
// No page to show the replay's state hashes to.
void ShareReplayStateHash(int, uint64_t) {}
FrameDrawStats LastFrameDrawStats() { return FrameDrawStats(); }

// ---- Images ----

int LoadImage(const char* path) {
    int w = 0, h = 0;
    int ok = ReadPngSize(FullPath(path), &w, &h);
    return NewAsset(KIND_IMAGE, path, ok, w, h);
}

int LoadImageSheet(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* handles) {
    int w = 0, h = 0;
    // A sheet 4 across with cells 64 wide needs an image at least 256 wide. An unreadable file
    // fails before its size is looked at.
    int ok = ReadPngSize(FullPath(path), &w, &h) && across * cellWidth <= w && down * cellHeight <= h &&
             count <= across * down;
    if (!ok && !hl.asyncLoading) {
        // Every handle is set, so the caller is not left with stale ones.
        for (int i = 0; i < count; i++) handles[i] = -1;
        return -1;
    }
    // Each cell is an asset of its own with the sheet's path and the cell's size. When an
    // asynchronous load fails, each cell gets a failed handle and the call still returns 0;
    // AssetState tells the outcome.
    for (int i = 0; i < count; i++) handles[i] = NewAsset(KIND_IMAGE, path, ok, cellWidth, cellHeight);
    return 0;
}

void FreeImage(int handle) {
    if (Asset* a = Find(handle)) a->freed = 1;
}

void SetImageSmoothing(int, int) {}   // nothing is drawn here

int GetImageSize(int handle, int* width, int* height) {
    Asset* a = Find(handle);
    // The kind is checked because a font's width and height are not a picture size.
    if (!a || a->kind != KIND_IMAGE || a->state != ASSET_READY) return -1;
    *width = a->width;
    *height = a->height;
    return 0;
}

// ---- Asynchronous loading ----

void SetAsyncLoading(int on) { hl.asyncLoading = on; }

int AssetState(int handle) {
    Asset* a = Find(handle);
    // A freed or unknown handle reads as failed, not as loading, so a caller polling it does not
    // wait forever.
    return a ? a->state : ASSET_FAILED;
}

// Freed assets are left out, so a load given up while held does not keep the count above zero.
int PendingLoadCount() {
    int n = 0;
    for (const Asset& a : hl.assets)
        if (!a.freed && a.state == ASSET_LOADING) n++;
    return n;
}

const char* AssetLoadError(const char* path) {
    if (!path) return "";
    std::string full = FullPath(path);
    int w = 0, h = 0;
    // Looks at the file afresh instead of recalling the load, and tests for a missing file first
    // so that it is not called a bad PNG. The ending is compared with case, so other names need
    // only be readable.
    if (!Readable(full)) return "missing or unreadable";
    if (full.size() > 4 && full.compare(full.size() - 4, 4, ".png") == 0 && !ReadPngSize(full, &w, &h))
        return "not a PNG image";
    return "";
}

// ---- Drawing ----

void SetBlendMode(int mode, int strength) {
    hl.blendMode = mode;
    // Clamped to 0..255, so 300 is recorded as 255; later calls carry the mode and strength until
    // they are set again.
    hl.blendStrength = strength < 0 ? 0 : (strength > 255 ? 255 : strength);
}

void DrawImage(int x, int y, int handle, int transparent) {
    if (DrawCall* d = Record(DRAW_IMAGE, handle)) {
        d->x[0] = x;
        d->y[0] = y;
        d->transparent = transparent;
    }
}

void DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent) {
    if (DrawCall* d = Record(DRAW_IMAGE_ROTATED, handle)) {
        d->x[0] = x;
        d->y[0] = y;
        d->scale = scale;
        d->angle = angle;
        d->transparent = transparent;
    }
}

void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                   int transparent) {
    if (DrawCall* d = Record(DRAW_IMAGE_QUAD, handle)) {
        const int xs[4] = {x1, x2, x3, x4}, ys[4] = {y1, y2, y3, y4};
        std::memcpy(d->x, xs, sizeof xs);
        std::memcpy(d->y, ys, sizeof ys);
        d->transparent = transparent;
    }
}

void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, int filled) {
    if (DrawCall* d = Record(DRAW_BOX, -1)) {
        d->x[0] = x1;
        d->y[0] = y1;
        d->x[1] = x2;
        d->y[1] = y2;
        d->color = color;
        d->size = filled;
    }
}

void DrawCircle(int x, int y, int radius, uint32_t color, int filled) {
    if (DrawCall* d = Record(DRAW_CIRCLE, -1)) {
        d->x[0] = x;
        d->y[0] = y;
        d->size = radius;
        d->color = color;
        // The radius takes the size field, so the filled flag goes here; DrawBox keeps its flag in
        // size.
        d->transparent = filled;
    }
}

void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    if (DrawCall* d = Record(DRAW_LINE, -1)) {
        d->x[0] = x1;
        d->y[0] = y1;
        d->x[1] = x2;
        d->y[1] = y2;
        d->color = color;
        d->size = thickness;
    }
}

// ---- Text ----

int CreateFont(const char* faceSjis, int size, int thickness) {
    // No file is checked, so this does not fail; the face name is kept as the path. While
    // asynchronous loads are held, a font is pending like the rest.
    return NewAsset(KIND_FONT, faceSjis, 1, size, thickness);
}

void FreeFont(int handle) {
    if (Asset* a = Find(handle)) a->freed = 1;
}

void DrawText(int x, int y, const char* textSjis, uint32_t color, int font) {
    RecordText(x, y, textSjis, color, font);
}

void DrawTextOutlined(int x, int y, const char* textSjis, uint32_t color, uint32_t outlineColor, int font) {
    // Null when the list is full; the text was captured all the same.
    if (DrawCall* d = RecordText(x, y, textSjis, color, font)) {
        d->outlined = 1;
        d->outlineColor = outlineColor;
    }
}

void DrawTextF(int x, int y, uint32_t color, int font, const char* formatSjis, ...) {
    // Formatted text is cut at 511 bytes; the capture gets all of that, the draw record only its
    // first 95.
    char buffer[512];
    va_list args;
    va_start(args, formatSjis);
    std::vsnprintf(buffer, sizeof buffer, formatSjis, args);
    va_end(args);
    RecordText(x, y, buffer, color, font);
}

// ---- Sound ----

int LoadSound(const char* path) { return NewAsset(KIND_SOUND, path, Readable(FullPath(path)), 0, 0); }

void FreeSound(int handle) {
    if (Asset* a = Find(handle)) a->freed = 1;
}

void PlaySoundFrom(int handle, int mode, int startMs) {
    Asset* a = Find(handle);
    // Requests made while sounds are held are dropped, not queued, and leave the play count
    // unchanged.
    if (hl.soundsHeld || !a || a->kind != KIND_SOUND || a->state != ASSET_READY) return;
    a->playCount++;
    a->startMs = startMs < 0 ? 0 : startMs;
    // Without a device a single play ends at once; a looped one plays until stopped.
    a->playing = mode == PLAY_LOOP;
}

void PlaySound(int handle, int mode) { PlaySoundFrom(handle, mode, 0); }

void StopSound(int handle) {
    // A stop is dropped too, so a loop begun before the hold goes on playing.
    if (hl.soundsHeld) return;
    if (Asset* a = Find(handle)) a->playing = 0;
}

void HoldSoundRequests(int on) { hl.soundsHeld = on != 0; }

int IsSoundPlaying(int handle) {
    Asset* a = Find(handle);
    return a && a->playing;
}

void SetSoundVolume(int handle, int volume) {
    // Works while sounds are held, unlike playing and stopping.
    if (Asset* a = Find(handle)) a->volume = volume < 0 ? 0 : (volume > 255 ? 255 : volume);
}

// ---- Keyboard, time ----

void GetKeyboardState(char keys[256]) { std::memcpy(keys, hl.keys, 256); }
void GetPadState(char buttons[PAD_BUTTON_COUNT]) { std::memset(buttons, 0, PAD_BUTTON_COUNT); }

// Two reads with no wait between them give the same time, which keeps runs repeatable.
int GetTickMs() { return hl.tick; }

void WaitMs(int ms) {
    // Returns before the failure flag is cleared, so a zero wait does not use up the real sleep
    // that is due.
    if (ms <= 0) return;
    hl.tick += ms;
    // A wait after an asynchronous load failed is real, so a runner left retrying a missing file at
    // start-up does not keep a processor busy.
    if (hl.failedSinceWait) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    hl.failedSinceWait = 0;
}

// ---- 3D ----

int LoadModel(const char* path) { return NewAsset(KIND_MODEL, path, Readable(FullPath(path)), 0, 0); }

void FreeModel(int handle) {
    if (Asset* a = Find(handle)) a->freed = 1;
}

void SetModelPosition(int, double, double, double) {}
void SetModelRotation(int, double, double, double) {}

// Only the handle is recorded; position, rotation, camera and light are ignored by the empty
// setters around it.
void DrawModel(int handle) { Record(DRAW_MODEL, handle); }

void SetCamera(double, double, double, double, double, double) {}
void SetCameraCenter(int, int) {}
void SetPointLight(double, double, double, double, double, double, double) {}

// ---- Test hooks ----

int HeadlessDrawCount() {
    // After 70000 calls in a frame this gives 65536, the number that can be read.
    return hl.drawCount < static_cast<int>(hl.draws.size()) ? hl.drawCount
                                                             : static_cast<int>(hl.draws.size());
}

// The index must be below HeadlessDrawCount. The reference is to a reused record, so copy it to
// keep it past ClearScreen.
const DrawCall& HeadlessDraw(int index) { return hl.draws[index]; }
int HeadlessPresentCount() { return hl.presents; }

// Replaces all 256 keys, so those not set in the new array are released.
void HeadlessSetKeys(const char keys[256]) { std::memcpy(hl.keys, keys, 256); }
void HeadlessReleaseAllKeys() { std::memset(hl.keys, 0, 256); }

void HeadlessHoldLoads(int on) {
    // Switching on affects only loads started afterwards and needs asynchronous loading to be on
    // as well.
    hl.holdLoads = on;
    if (on) return;
    for (Asset& a : hl.assets)
        if (a.state == ASSET_LOADING) a.state = ASSET_READY;
}

const char* HeadlessImagePath(int handle) {
    Asset* a = Find(handle);
    // The text belongs to the asset; copy it if it must outlast the next load, which may move the
    // table.
    return a && a->kind == KIND_IMAGE ? a->path.c_str() : "";
}

int HeadlessSoundPlayCount(int handle) {
    Asset* a = Find(handle);
    // Freeing the sound loses its count, so read it before FreeSound.
    return a && a->kind == KIND_SOUND ? a->playCount : -1;
}

int HeadlessSoundStartMs(int handle) {
    Asset* a = Find(handle);
    // Reads 0 for a sound not yet played, and for one started with a negative position.
    return a && a->kind == KIND_SOUND ? a->startMs : -1;
}

int HeadlessSoundVolume(int handle) {
    Asset* a = Find(handle);
    // Gives the clamped volume, or 255 if none was set.
    return a && a->kind == KIND_SOUND ? a->volume : -1;
}
