// The window, the GL context and the 800x600 back buffer (the window's own when the window is
// exactly that size, else an offscreen framebuffer presented letterboxed into the window), message
// pumping, clearing, presenting and screenshots.
#include <SDL_image.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/sdl/png_file.h"
#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

Screen screen;

namespace {

// Tries a 3.3 core context first, then a 3.0 compatibility one.
int CreateContext() {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    screen.context = SDL_GL_CreateContext(screen.window);
    if (screen.context) {
        screen.glslVersion = 330;
        return 0;
    }
    std::string coreError = SDL_GetError();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    screen.context = SDL_GL_CreateContext(screen.window);
    if (screen.context && epoxy_gl_version() >= 30) {
        screen.glslVersion = 130;
        return 0;
    }
    std::fprintf(stderr, "wandfire: cannot create an OpenGL 3.3 or 3.0 context (%s)\n",
                 coreError.c_str());
    if (screen.context) SDL_GL_DeleteContext(screen.context);
    screen.context = nullptr;
    return -1;
}

// The offscreen back buffer, made when a frame first needs it (a window of another size than
// 800x600, or one that cannot be drawn into directly); an 800x600 window never holds its memory.
int EnsureBackBuffer() {
    if (screen.frameBuffer) return 0;
    static int failed = 0;
    if (failed) return -1;
    glGenTextures(1, &screen.colorBuffer);
    glBindTexture(GL_TEXTURE_2D, screen.colorBuffer);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, SCREEN_WIDTH, SCREEN_HEIGHT, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glGenRenderbuffers(1, &screen.depthBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, screen.depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, SCREEN_WIDTH, SCREEN_HEIGHT);
    glGenFramebuffers(1, &screen.frameBuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, screen.frameBuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, screen.colorBuffer,
                           0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER,
                              screen.depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "wandfire: cannot create the 800x600 back buffer\n");
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &screen.frameBuffer);
        glDeleteTextures(1, &screen.colorBuffer);
        glDeleteRenderbuffers(1, &screen.depthBuffer);
        screen.frameBuffer = screen.colorBuffer = screen.depthBuffer = 0;
        failed = 1;
        return -1;
    }
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return 0;
}

// Puts the window where the mode wants it: over the whole desktop, or back at its windowed size
// and place.
void PlaceWindow(int windowed) {
    SDL_Rect place = screen.windowedRect;
    SDL_Rect desktop;
    if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(screen.window), &desktop) == 0) {
        if (!windowed) place = desktop;
        if (place.x == SDL_WINDOWPOS_CENTERED) place.x = desktop.x + (desktop.w - place.w) / 2;
        if (place.y == SDL_WINDOWPOS_CENTERED) place.y = desktop.y + (desktop.h - place.h) / 2;
    }
    if (windowed) {
        SDL_SetWindowSize(screen.window, place.w, place.h);
        SDL_SetWindowPosition(screen.window, place.x, place.y);
    }
    PlaceWindowWithoutWindowManager(screen.window, place);
}

// Says why there is no display: nothing names one, or the one named does not answer (with SDL's
// own words when it has any).
void ReportNoDisplay(const char* sdlError) {
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) {
        std::fprintf(stderr, "wandfire: no display to open a window on (DISPLAY is not set)\n");
        return;
    }
    std::string named;
    if (x11 && *x11) named += std::string("DISPLAY=") + x11;
    if (wayland && *wayland) named += std::string(named.empty() ? "" : ", ") + "WAYLAND_DISPLAY=" + wayland;
    std::fprintf(stderr, "wandfire: cannot reach the display (%s is set, but no display server answers there%s%s)\n",
                 named.c_str(), sdlError && *sdlError ? ": " : "", sdlError ? sdlError : "");
}

void CloseWindow() {
    if (screen.frameBuffer) glDeleteFramebuffers(1, &screen.frameBuffer);
    if (screen.colorBuffer) glDeleteTextures(1, &screen.colorBuffer);
    if (screen.depthBuffer) glDeleteRenderbuffers(1, &screen.depthBuffer);
    screen.frameBuffer = screen.colorBuffer = screen.depthBuffer = 0;
    if (screen.context) SDL_GL_DeleteContext(screen.context);
    if (screen.window) SDL_DestroyWindow(screen.window);
    screen.context = nullptr;
    screen.window = nullptr;
}

}  // namespace
}  // namespace sdlbk

using namespace sdlbk;

int PlatformInit(const PlatformConfig& config) {
    screen.windowed = config.windowed ? 1 : 0;
    screen.windowedRect = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH, SCREEN_HEIGHT};
    screen.smoothScaling = config.smoothScaling ? 1 : 0;
    screen.integerScale = config.integerScale ? 1 : 0;
    screen.focusLost = 0;
    screen.quit = 0;
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER | SDL_INIT_EVENTS) != 0) {
        // Without a video driver that works, the display is the usual reason.
        ReportNoDisplay(SDL_GetError());
        return -1;
    }
    // SDL falls back to its invisible "offscreen" driver when there is no display; a game nobody
    // can see is a failure unless that driver was asked for by name.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* requested = SDL_getenv("SDL_VIDEODRIVER");
    if (driver && (!SDL_strcmp(driver, "offscreen") || !SDL_strcmp(driver, "dummy")) &&
        !(requested && !SDL_strcasecmp(requested, driver))) {
        ReportNoDisplay(nullptr);
        SDL_Quit();
        return -1;
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // A depth buffer in the window lets an 800x600 window be drawn into directly; without one
    // (a display that offers none) every frame goes through the offscreen back buffer.
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | (screen.windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    for (int depth : {24, 0}) {
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, depth);
        screen.window = SDL_CreateWindow(config.caption ? config.caption : "Wandfire",
                                         SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, SCREEN_WIDTH,
                                         SCREEN_HEIGHT, flags);
        if (screen.window) break;
    }
    if (!screen.window) {
        std::fprintf(stderr, "wandfire: cannot open a window (%s)\n", SDL_GetError());
        SDL_Quit();
        return -1;
    }
    SetWindowIcon(screen.window);
    SDL_SetWindowMinimumSize(screen.window, SCREEN_WIDTH / 4, SCREEN_HEIGHT / 4);
    if (!screen.windowed) PlaceWindow(0);
    if (CreateContext() != 0) {
        CloseWindow();
        SDL_Quit();
        return -1;
    }
    SDL_GL_MakeCurrent(screen.window, screen.context);
    // Drawing straight into the window needs its buffers to hold what the offscreen one does:
    // depth, and eight bits of each colour (not so on a display of fewer colours).
    int depthBits = 0, red = 0, green = 0, blue = 0;
    screen.windowDirect = SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &depthBits) == 0 && depthBits >= 16 &&
                          SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &red) == 0 && red == 8 &&
                          SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &green) == 0 && green == 8 &&
                          SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &blue) == 0 && blue == 8;
    SDL_ShowCursor(screen.windowed ? SDL_ENABLE : SDL_DISABLE);   // no pointer over a full-screen game
    screen.benchmark = config.benchmark ? 1 : 0;
    // vsync where the driver offers it; without it PaceFrame still paces. The benchmark wants neither.
    SDL_GL_SetSwapInterval(screen.benchmark ? 0 : 1);
    // A window that can never be drawn into directly needs the offscreen buffer from the start.
    if (!screen.windowDirect && EnsureBackBuffer() != 0) {
        CloseWindow();
        SDL_Quit();
        return -1;
    }
    const std::string header = "#version " + std::to_string(screen.glslVersion) +
                               (screen.glslVersion >= 330 ? " core\n" : "\n");
    glcore::InitCore(header.c_str(), config.detail, reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                     config.dataDir);
    glcore::core.target = screen.frameBuffer;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    if (InitText() != 0) {
        glcore::ShutdownCore();
        CloseWindow();
        IMG_Quit();
        SDL_Quit();
        return -1;
    }
    InitSound();
    InitPads(config);
    return 0;
}

void PlatformShutdown() {
    if (!screen.window) return;
    glcore::FlushBatch();   // nothing left queued that needs a texture about to go
    StopLoader();
    ShutdownPads();
    ShutdownSound();
    ShutdownText();
    glcore::ShutdownCore();
    CloseWindow();
    IMG_Quit();
    SDL_Quit();
}

int PlatformHasWindow() { return 1; }

void SetWindowMode(int windowed) {
    if (!screen.window) return;
    windowed = windowed ? 1 : 0;
    if (windowed == screen.windowed) return;
    if (!windowed) {   // the player's own window size and place come back afterwards
        SDL_GetWindowPosition(screen.window, &screen.windowedRect.x, &screen.windowedRect.y);
        SDL_GetWindowSize(screen.window, &screen.windowedRect.w, &screen.windowedRect.h);
    }
    if (SDL_SetWindowFullscreen(screen.window, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        std::fprintf(stderr, "wandfire: cannot switch the window mode (%s)\n", SDL_GetError());
        return;
    }
    PlaceWindow(windowed);
    SDL_ShowCursor(windowed ? SDL_ENABLE : SDL_DISABLE);
    screen.windowed = windowed;
}

int ProcessMessages() {
    if (!screen.window) return -1;
    PollLoads();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_QUIT) screen.quit = 1;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_CLOSE)
            screen.quit = 1;
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_FOCUS_LOST &&
            event.window.windowID == SDL_GetWindowID(screen.window))
            screen.focusLost = 1;
        if (event.type == SDL_KEYDOWN && !event.key.repeat) NoteKeyPress(event.key.keysym.scancode);
        HandlePadEvent(event);
    }
    return screen.quit ? -1 : 0;
}

int GetWindowMode() { return screen.windowed; }

int WindowFocusLost() {
    int lost = screen.focusLost;
    screen.focusLost = 0;
    return lost;
}

int ClearScreen() {
    if (!screen.window) return -1;
    glcore::FlushBatch();
    // Each frame starts by choosing where it draws: straight into the window when nothing needs
    // scaling, which spares copying every pixel once more at present.
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(screen.window, &w, &h);
    const bool direct = screen.windowDirect && w == SCREEN_WIDTH && h == SCREEN_HEIGHT;
    // Without an offscreen buffer (it could not be made) the frame goes to the window unscaled.
    glcore::core.target = direct || EnsureBackBuffer() != 0 ? 0 : screen.frameBuffer;
    glcore::BeginFrame();
    return 0;
}

void PresentScreen() {
    if (!screen.window) return;
    glcore::EndFrame();
    if (glcore::core.target == 0) {
        SDL_GL_SwapWindow(screen.window);
        glcore::EndFrameCounters();
        return;
    }
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(screen.window, &w, &h);
    // Largest 4:3 rectangle that fits, centred; black bars around it. With whole multiples only,
    // the largest multiple that fits (a window smaller than the picture still gets all of it).
    int dw = w, dh = w * SCREEN_HEIGHT / SCREEN_WIDTH;
    if (dh > h) {
        dh = h;
        dw = h * SCREEN_WIDTH / SCREEN_HEIGHT;
    }
    if (screen.integerScale && dw >= SCREEN_WIDTH) {
        int scale = dw / SCREEN_WIDTH;
        dw = SCREEN_WIDTH * scale;
        dh = SCREEN_HEIGHT * scale;
    }
    int dx = (w - dw) / 2, dy = (h - dh) / 2;
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, screen.frameBuffer);
    glViewport(0, 0, w, h);
    bool exact = dw == SCREEN_WIDTH && dh == SCREEN_HEIGHT;
    if (dw != w || dh != h) {   // bars to blacken around the picture
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBlitFramebuffer(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, dx, dy, dx + dw, dy + dh,
                      GL_COLOR_BUFFER_BIT, exact || !screen.smoothScaling ? GL_NEAREST : GL_LINEAR);
    SDL_GL_SwapWindow(screen.window);
    glcore::EndFrameCounters();
    glBindFramebuffer(GL_FRAMEBUFFER, screen.frameBuffer);
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
}

// The desktop window has no page to show the replay's state hashes to.
void ShareReplayStateHash(int, uint64_t) {}

int SaveScreenshot(const char* path) {
    if (!screen.window || !path) return -1;
    glcore::FlushBatch();
    std::vector<uint8_t> pixels(static_cast<size_t>(SCREEN_WIDTH) * SCREEN_HEIGHT * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, glcore::core.target);
    if (glcore::core.target == 0) glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom-up; PNG rows top-down. The picture is opaque.
    std::vector<uint8_t> flipped(pixels.size());
    const size_t row = static_cast<size_t>(SCREEN_WIDTH) * 4;
    for (int y = 0; y < SCREEN_HEIGHT; y++)
        std::memcpy(&flipped[y * row], &pixels[(SCREEN_HEIGHT - 1 - y) * row], row);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    std::string error;
    if (WritePngFile(path, flipped.data(), SCREEN_WIDTH, SCREEN_HEIGHT, error) != 0) {
        std::fprintf(stderr, "wandfire: cannot save screenshot %s (%s)\n", path, error.c_str());
        return -1;
    }
    return 0;
}
