// The page side of the browser backend: the WebGL2 context on the page's 800x600 canvas, the
// keyboard by DirectInput scan code, time, frames paced by the browser's animation frames (the game
// pauses while its tab is hidden), the browser's full screen, screenshots, and the handle table.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <stb/stb_image_write.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstring>

#include "platform/web/web_internal.h"
#include "platform/web/web_page.h"

namespace webbk {

Screen screen;

bool ReadWholeFile(const std::string& fullPath, std::vector<unsigned char>* bytes) {
    FILE* f = std::fopen(fullPath.c_str(), "rb");
    if (!f) return false;
    bytes->clear();
    unsigned char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, f)) > 0) bytes->insert(bytes->end(), chunk, chunk + got);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

namespace {

// Waits for the browser's next animation frame (none come while the tab is hidden, so the game
// pauses there), counting the frames shown and the time the game worked on each.
EM_ASYNC_JS(void, WaitAnimationFrame, (), {
    const page = Module.wandfire;
    if (page.wokeAt) {
        page.workMs += performance.now() - page.wokeAt;
        page.workFrames++;
    }
    while (document.hidden) await new Promise(resolve => page.whenVisible.push(resolve));
    await new Promise(resolve => requestAnimationFrame(resolve));
    page.wokeAt = performance.now();
    page.frames++;
});

// The page's side of start-up: the visibility watch (sound paused with the game while the tab is
// hidden) and the frame counter.
EM_JS(void, StartPage, (), {
    const page = Module.wandfire || (Module.wandfire = {});
    page.frames = 0;
    page.whenVisible = [];
    page.workMs = 0;
    page.workFrames = 0;
    // Mean milliseconds of work per frame since the last call (game logic, drawing, GL calls).
    page.frameMs = () => {
        const mean = page.workFrames ? page.workMs / page.workFrames : 0;
        page.workMs = 0;
        page.workFrames = 0;
        return mean;
    };
    document.addEventListener('visibilitychange', () => {
        if (document.hidden) {
            if (page.audio && page.audio.state === 'running') page.audio.suspend();
            if (page.onHidden) page.onHidden();
            return;
        }
        if (page.audio && page.audioUnlocked) page.audio.resume();
        const waiting = page.whenVisible;
        page.whenVisible = [];
        for (const resolve of waiting) resolve();
    });
});

// A replay's state hash after a frame, as 16 hex digits, for the page's script:
// Module.wandfire.stateHashes[frame] (and the newest in Module.wandfire.lastStateHash).
EM_JS(void, KeepStateHash, (int frame, const char* hex), {
    const page = Module.wandfire || (Module.wandfire = {});
    const text = UTF8ToString(hex);
    (page.stateHashes || (page.stateHashes = {}))[frame] = text;
    page.lastStateHash = {frame: frame, hash: text};
});

// Tells the page the game has ended (it saves the scores and says so).
EM_JS(void, TellPageGameEnded, (), {
    const page = Module.wandfire;
    if (page && page.onExit) page.onExit();
});

EM_JS(void, RequestFullScreen, (int on), {
    const stage = document.getElementById('stage') || Module.canvas;
    if (on && !document.fullscreenElement && stage.requestFullscreen) {
        stage.requestFullscreen().catch(e => console.warn('wandfire: full screen refused (' + e.message + ')'));
    } else if (!on && document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
    }
});

struct KeyName {
    const char* code;   // KeyboardEvent.code
    unsigned char dik;
};

// KeyboardEvent.code to DirectInput keyboard scan code (the DIK_ values of a 106/101-key keyboard).
const KeyName kKeyMap[] = {
    {"Escape", 0x01}, {"Digit1", 0x02}, {"Digit2", 0x03}, {"Digit3", 0x04}, {"Digit4", 0x05},
    {"Digit5", 0x06}, {"Digit6", 0x07}, {"Digit7", 0x08}, {"Digit8", 0x09}, {"Digit9", 0x0A},
    {"Digit0", 0x0B}, {"Minus", 0x0C}, {"Equal", 0x0D}, {"Backspace", 0x0E}, {"Tab", 0x0F},
    {"KeyQ", 0x10}, {"KeyW", 0x11}, {"KeyE", 0x12}, {"KeyR", 0x13}, {"KeyT", 0x14},
    {"KeyY", 0x15}, {"KeyU", 0x16}, {"KeyI", 0x17}, {"KeyO", 0x18}, {"KeyP", 0x19},
    {"BracketLeft", 0x1A}, {"BracketRight", 0x1B}, {"Enter", 0x1C}, {"ControlLeft", 0x1D},
    {"KeyA", 0x1E}, {"KeyS", 0x1F}, {"KeyD", 0x20}, {"KeyF", 0x21}, {"KeyG", 0x22},
    {"KeyH", 0x23}, {"KeyJ", 0x24}, {"KeyK", 0x25}, {"KeyL", 0x26}, {"Semicolon", 0x27},
    {"Quote", 0x28}, {"Backquote", 0x29}, {"ShiftLeft", 0x2A}, {"Backslash", 0x2B},
    {"KeyZ", 0x2C}, {"KeyX", 0x2D}, {"KeyC", 0x2E}, {"KeyV", 0x2F}, {"KeyB", 0x30},
    {"KeyN", 0x31}, {"KeyM", 0x32}, {"Comma", 0x33}, {"Period", 0x34}, {"Slash", 0x35},
    {"ShiftRight", 0x36}, {"NumpadMultiply", 0x37}, {"AltLeft", 0x38}, {"Space", 0x39},
    {"CapsLock", 0x3A}, {"F1", 0x3B}, {"F2", 0x3C}, {"F3", 0x3D}, {"F4", 0x3E}, {"F5", 0x3F},
    {"F6", 0x40}, {"F7", 0x41}, {"F8", 0x42}, {"F9", 0x43}, {"F10", 0x44}, {"NumLock", 0x45},
    {"ScrollLock", 0x46}, {"Numpad7", 0x47}, {"Numpad8", 0x48}, {"Numpad9", 0x49},
    {"NumpadSubtract", 0x4A}, {"Numpad4", 0x4B}, {"Numpad5", 0x4C}, {"Numpad6", 0x4D},
    {"NumpadAdd", 0x4E}, {"Numpad1", 0x4F}, {"Numpad2", 0x50}, {"Numpad3", 0x51},
    {"Numpad0", 0x52}, {"NumpadDecimal", 0x53}, {"F11", 0x57}, {"F12", 0x58},
    {"NumpadEnter", 0x9C}, {"ControlRight", 0x9D}, {"NumpadDivide", 0xB5},
    {"PrintScreen", 0xB7}, {"AltRight", 0xB8}, {"Pause", 0xC5}, {"Home", 0xC7},
    {"ArrowUp", 0xC8}, {"PageUp", 0xC9}, {"ArrowLeft", 0xCB}, {"ArrowRight", 0xCD},
    {"End", 0xCF}, {"ArrowDown", 0xD0}, {"PageDown", 0xD1}, {"Insert", 0xD2}, {"Delete", 0xD3},
    {"MetaLeft", 0xDB}, {"MetaRight", 0xDC}, {"ContextMenu", 0xDD},
};

char keysDown[256];

int ScanCode(const char* code) {
    for (const KeyName& k : kKeyMap)
        if (std::strcmp(k.code, code) == 0) return k.dik;
    return 0;
}

EM_BOOL OnKey(int eventType, const EmscriptenKeyboardEvent* e, void*) {
    const int dik = ScanCode(e->code);
    if (!dik) return EM_FALSE;
    keysDown[dik] = eventType == EMSCRIPTEN_EVENT_KEYDOWN ? 1 : 0;
    // The game's keys do not scroll the page; the browser keeps its own shortcuts and F keys.
    const bool browserKey = e->ctrlKey || e->metaKey || e->altKey || (dik >= 0x3B && dik <= 0x44) ||
                            dik == 0x57 || dik == 0x58;
    return browserKey ? EM_FALSE : EM_TRUE;
}

// A key held while the page lost the focus would otherwise stay down for ever.
EM_BOOL OnFocusLost(int, const EmscriptenFocusEvent*, void*) {
    std::memset(keysDown, 0, sizeof keysDown);
    return EM_FALSE;
}

EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent*, void*) {
    std::memset(keysDown, 0, sizeof keysDown);
    return EM_FALSE;
}

// The renderer's own name, for the detail level: WebGL reports it only through its debug extension
// (else "" and the detail is high).
EM_JS(void, UnmaskedRenderer, (char* out, int size), {
    let name = "";
    try {
        const info = GLctx.getExtension('WEBGL_debug_renderer_info');
        if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL));
    } catch (e) {}
    stringToUTF8(name, out, size);
});

int CreateContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.antialias = EM_FALSE;
    attributes.premultipliedAlpha = EM_FALSE;
    attributes.preserveDrawingBuffer = EM_FALSE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context("#canvas", &attributes);
    if (context <= 0) {
        std::fprintf(stderr, "wandfire: this browser offers no WebGL2 (error %d)\n", static_cast<int>(context));
        return -1;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_canvas_element_size("#canvas", SCREEN_WIDTH, SCREEN_HEIGHT);
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 0;
}

}  // namespace

}  // namespace webbk

using namespace webbk;

// The page answers the start-up question: the game runs in the page, and the full-screen setting
// uses the browser's full screen.
int AskYesNo(const char*, const char*) { return 0; }

int PlatformInit(const PlatformConfig& config) {
    screen.quit = 0;
    // The browser's file system starts with a umask of 0777, which would leave every file the game
    // writes (hiscore.dat) unreadable to the next visit; 022 as on a desktop.
    umask(022);
    StartPage();
    if (CreateContext() != 0) return -1;
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnKey);
    emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, OnFocusLost);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, OnVisibility);
    screen.open = 1;
    char renderer[256];
    UnmaskedRenderer(renderer, sizeof renderer);
    glcore::InitCore("#version 300 es\nprecision highp float;\n", config.detail, renderer, config.dataDir);
    InitText();
    InitSound();
    if (!config.windowed) SetWindowMode(0);
    return 0;
}

void PlatformShutdown() {
    if (!screen.open) return;
    ShutdownSound();
    glcore::ShutdownCore();
    screen.open = 0;
    TellPageGameEnded();
}

int PlatformHasWindow() { return 1; }

namespace {
int windowModeSet = 1;   // the page starts the game in its window
}

void SetWindowMode(int windowed) {
    windowModeSet = windowed ? 1 : 0;
    RequestFullScreen(windowed ? 0 : 1);
}

int GetWindowMode() { return windowModeSet; }

// The page stops the game while its tab is hidden, so a lost focus needs no pause of its own.
int WindowFocusLost() { return 0; }

// Gamepads are not read in the browser yet: no button is ever down.
void GetPadState(char buttons[PAD_BUTTON_COUNT]) { std::memset(buttons, 0, PAD_BUTTON_COUNT); }

// The browser's console shows stderr; the page keeps its own status line.
void ShowErrorMessage(const char* textUtf8, const char* captionUtf8) {
    std::fprintf(stderr, "%s: %s\n", captionUtf8 ? captionUtf8 : "Wandfire", textUtf8 ? textUtf8 : "");
}

namespace {
void (*frameHook)() = nullptr;
}

void WebSetFrameHook(void (*hook)()) { frameHook = hook; }

void ShareReplayStateHash(int frame, uint64_t hash) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    KeepStateHash(frame, hex);
}

int ProcessMessages() {
    if (!screen.open) return -1;
    if (frameHook) frameHook();
    return screen.quit ? -1 : 0;
}

int ClearScreen() {
    if (!screen.open) return -1;
    glcore::BeginFrame();
    return 0;
}

void PresentScreen() {
    if (!screen.open) return;
    glcore::EndFrame();
    glcore::EndFrameCounters();
    WaitAnimationFrame();
}

int SaveScreenshot(const char* path) {
    if (!screen.open || !path) return -1;
    glcore::FlushBatch();
    std::vector<uint8_t> pixels(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;
    // GL rows run bottom-up: the last row first makes the PNG top-down.
    const int row = SCREEN_WIDTH * 4;
    if (!stbi_write_png(path, SCREEN_WIDTH, SCREEN_HEIGHT, 4, pixels.data() + (SCREEN_HEIGHT - 1) * row, -row)) {
        std::fprintf(stderr, "wandfire: cannot save screenshot %s\n", path);
        return -1;
    }
    return 0;
}

namespace {
// Notes when the start-up loading ends (asynchronous loading is switched off once everything the
// title needs is in): what the page fetched by then is what it needed before the title.
EM_JS(void, MarkLoadingDone, (), {
    const page = Module.wandfire;
    if (page && page.loadedAt === undefined) page.loadedAt = performance.now();
});
}  // namespace

void SetAsyncLoading(int on) {
    if (screen.asyncLoading && !on) MarkLoadingDone();
    screen.asyncLoading = on ? 1 : 0;
}

int AssetState(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_NONE);
    if (!slot) return ASSET_FAILED;
    return slot->kind == KIND_SOUND ? SoundAssetState(handle) : slot->state;
}

void GetKeyboardState(char keys[256]) { std::memcpy(keys, keysDown, 256); }

int GetTickMs() { return static_cast<int>(static_cast<long long>(emscripten_get_now())); }

void WaitMs(int ms) {
    if (ms > 0) emscripten_sleep(static_cast<unsigned>(ms));
}
