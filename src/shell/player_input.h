// The frame's input as the game sees it, and the keys the shell answers itself whatever the
// bindings: Alt+Enter and F11 switch between window and full screen, F12 saves a screenshot.
// Losing the window's focus during play presses Escape for the player, so the game pauses.
#pragma once

#include <string>

#include "shell/input_bindings.h"

struct PlayerInput {
    char lastKeyboard[256] = {};   // the keyboard of the previous frame, for fresh presses
    int focusPausePending = 0;     // the focus was lost; Escape still to be pressed
};

// Game keys from the keyboard and the pads through the bindings (keyboard and pads together).
void ReadBoundKeys(const InputBindings& bindings, const char keyboard[256], char keys[256]);
// The same, also giving the pad buttons it read (the pads are read once per frame).
void ReadBoundKeys(const InputBindings& bindings, const char keyboard[256], char keys[256],
                   char pad[PAD_BUTTON_COUNT]);

// Turns a lost focus into a press of Escape in the frame's keys while the play scene runs; in any
// other scene a lost focus changes nothing. When Escape is held already, it lets go for one frame
// first so the next frame sees a fresh press.
void PauseOnFocusLoss(PlayerInput& input, int focusLost, char keys[256]);

constexpr int WINDOW_KEY_FULL_SCREEN = 1;
constexpr int WINDOW_KEY_SCREENSHOT = 2;
// The window keys freshly pressed in this frame's keyboard (bits above); remembers the keyboard.
int TakeWindowKeys(PlayerInput& input, const char keyboard[256]);

// Switches between window and full screen and keeps the option menu's window mode in step.
void ToggleFullScreen();
// Saves the frame just presented as a PNG in the screenshot folder, named by date and time, and
// says where on stderr (or why not).
void SaveScreenshotToFolder();
// The folder screenshots go to: "$XDG_PICTURES_DIR/Wandfire" when that is set, else the
// "screenshots" folder in the user's data folder; "" when neither can be formed.
std::string ScreenshotFolder();
