// Gamepads through SDL's game controller layer: pads are opened as they are plugged in and closed
// as they go, and their buttons, left stick and triggers are read together into one state.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

constexpr int MAX_PADS = 8;
constexpr int AXIS_FULL = 32767;
constexpr int TRIGGER_PRESS = AXIS_FULL / 4;   // a trigger pulled a quarter of the way counts

// A mapping database is a few hundred kilobytes; a larger file is not one.
constexpr size_t MAX_MAPPING_FILE = 16u << 20;

// Reads a controller mapping file into SDL. Only a regular file is read, and its open never waits
// (a FIFO in its place is named instead of hanging the start).
void AddMappingFile(const char* file) {
    std::string bytes;
    const char* why = nullptr;
    const int fd = open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    struct stat info;
    if (fd < 0) why = std::strerror(errno);
    else if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) why = "not a regular file";
    else if (info.st_size > static_cast<off_t>(MAX_MAPPING_FILE)) why = "too large for a mapping file";
    char chunk[65536];
    ssize_t got = 0;
    while (!why && (got = read(fd, chunk, sizeof chunk)) != 0) {
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) why = std::strerror(errno);
        else if (bytes.size() + got > MAX_MAPPING_FILE) why = "too large for a mapping file";
        else bytes.append(chunk, static_cast<size_t>(got));
    }
    if (fd >= 0) close(fd);
    if (!why && SDL_GameControllerAddMappingsFromRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1) < 0)
        why = SDL_GetError();
    if (why) std::fprintf(stderr, "wandfire: cannot read the controller mappings '%s' (%s)\n", file, why);
}

struct Pads {
    int ready = 0;
    SDL_GameController* open[MAX_PADS] = {};
    int stickThreshold = AXIS_FULL * 30 / 100;
    char pressedSinceSnapshot[PAD_BUTTON_COUNT] = {};
} pads;

void OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) {
        std::fprintf(stderr,
                     "wandfire: the joystick '%s' has no controller mapping and is not used "
                     "(SDL_GAMECONTROLLERCONFIG or a mapping file can add one)\n",
                     SDL_JoystickNameForIndex(deviceIndex));
        return;
    }
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (SDL_GameController* pad : pads.open)
        if (pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) == id) return;
    for (SDL_GameController*& slot : pads.open) {
        if (slot) continue;
        slot = SDL_GameControllerOpen(deviceIndex);
        if (slot) std::fprintf(stderr, "wandfire: gamepad connected: %s\n", SDL_GameControllerName(slot));
        else std::fprintf(stderr, "wandfire: cannot open a gamepad (%s)\n", SDL_GetError());
        return;
    }
}

void ClosePad(SDL_JoystickID id) {
    for (SDL_GameController*& slot : pads.open) {
        if (!slot || SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(slot)) != id) continue;
        std::fprintf(stderr, "wandfire: gamepad disconnected: %s\n", SDL_GameControllerName(slot));
        SDL_GameControllerClose(slot);
        slot = nullptr;
    }
}

// SDL's buttons, in the order of PadButton's first entries.
int IsSdlButton(int button) { return button >= 0 && button <= PAD_DPAD_RIGHT; }

void ReadPad(SDL_GameController* pad, char buttons[PAD_BUTTON_COUNT]) {
    for (int b = 0; IsSdlButton(b); b++)
        if (SDL_GameControllerGetButton(pad, static_cast<SDL_GameControllerButton>(b))) buttons[b] = 1;
    const int x = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX);
    const int y = SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY);
    if (y < -pads.stickThreshold) buttons[PAD_STICK_UP] = 1;
    if (y > pads.stickThreshold) buttons[PAD_STICK_DOWN] = 1;
    if (x < -pads.stickThreshold) buttons[PAD_STICK_LEFT] = 1;
    if (x > pads.stickThreshold) buttons[PAD_STICK_RIGHT] = 1;
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) > TRIGGER_PRESS) buttons[PAD_LEFT_TRIGGER] = 1;
    if (SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) > TRIGGER_PRESS) buttons[PAD_RIGHT_TRIGGER] = 1;
}

}  // namespace

void InitPads(const PlatformConfig& config) {
    // Buttons by position, so "south" is the lower face button on every make of pad.
    SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        std::fprintf(stderr, "wandfire: gamepads are not available (%s)\n", SDL_GetError());
        return;
    }
    pads.ready = 1;
    pads.stickThreshold = AXIS_FULL * config.padDeadZone / 100;
    const char* file = config.padMappingFile;
    if (file && *file) AddMappingFile(file);
    // Pads already plugged in arrive as "added" events with the first message pump.
}

void HandlePadEvent(const SDL_Event& event) {
    if (!pads.ready) return;
    switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(event.cdevice.which);
        break;
    case SDL_JOYDEVICEADDED:
        if (!SDL_IsGameController(event.jdevice.which)) OpenPad(event.jdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(event.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (IsSdlButton(event.cbutton.button)) pads.pressedSinceSnapshot[event.cbutton.button] = 1;
        break;
    default:
        break;
    }
}

void ShutdownPads() {
    for (SDL_GameController*& slot : pads.open) {
        if (slot) SDL_GameControllerClose(slot);
        slot = nullptr;
    }
    if (pads.ready) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    pads.ready = 0;
}

}  // namespace sdlbk

void GetPadState(char buttons[PAD_BUTTON_COUNT]) {
    using namespace sdlbk;
    std::memcpy(buttons, pads.pressedSinceSnapshot, PAD_BUTTON_COUNT);
    std::memset(pads.pressedSinceSnapshot, 0, sizeof pads.pressedSinceSnapshot);
    for (SDL_GameController* pad : pads.open)
        if (pad) ReadPad(pad, buttons);
}
