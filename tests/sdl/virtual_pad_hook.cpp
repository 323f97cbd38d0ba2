// The game with a virtual gamepad for tests under Xvfb: the program is the game itself (its own
// main), linked with ProcessMessages wrapped (-Wl,--wrap) so that each main-loop frame first sets
// the pad as the plan below says. The pad is plugged in while the game runs and unplugged before
// it ends, so hot-plugging is part of the run. Frames count from the first one in play.
#include <SDL.h>

#include <cstdio>

#include "play/game_session.h"

extern "C" int __real__Z15ProcessMessagesv();

namespace {

constexpr int PLUG_IN_FRAME = 5;
constexpr int STICK_RIGHT_FROM = 20, STICK_RIGHT_TO = 40;   // full right: the ship moves
constexpr int STICK_NUDGE_FROM = 40, STICK_NUDGE_TO = 60;   // inside the dead zone: it stays
constexpr int SHOOT_FROM = 60, SHOOT_TO = 90;               // south held: shots
constexpr int START_FRAME = 100;                            // start for one frame: pause
constexpr int UNPLUG_FRAME = 110;

int frame = 0;   // main-loop frames since play began
int deviceIndex = -1;
SDL_Joystick* pad = nullptr;

void PlugIn() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "Wandfire test pad";
    deviceIndex = SDL_JoystickAttachVirtualEx(&desc);
    pad = deviceIndex >= 0 ? SDL_JoystickOpen(deviceIndex) : nullptr;
    if (!pad) std::fprintf(stderr, "virtual pad: cannot attach (%s)\n", SDL_GetError());
}

void Unplug() {
    SDL_JoystickClose(pad);
    pad = nullptr;
    for (int i = 0; i < SDL_NumJoysticks(); i++)
        if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
}

void SetPadForFrame() {
    Sint16 x = 0;
    if (frame >= STICK_RIGHT_FROM && frame < STICK_RIGHT_TO) x = 32767;
    if (frame >= STICK_NUDGE_FROM && frame < STICK_NUDGE_TO) x = 32767 / 5;
    SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, x);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_A, frame >= SHOOT_FROM && frame < SHOOT_TO);
    SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_START, frame == START_FRAME);
}

}  // namespace

extern "C" int __wrap__Z15ProcessMessagesv() {
    if (frame > 0 || session.play.Scene == SCENE_PLAY) frame++;
    if (frame == PLUG_IN_FRAME) PlugIn();
    if (frame == UNPLUG_FRAME && pad) Unplug();
    if (pad) SetPadForFrame();
    return __real__Z15ProcessMessagesv();
}
