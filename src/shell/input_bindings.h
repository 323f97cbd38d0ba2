// Which keys and gamepad buttons drive each of the game's ten keys. The game reads only the
// DirectInput scan codes of its own keys; the bindings turn the keyboard and the pads into them,
// before the game sees the frame's snapshot.
#pragma once

#include <string>

#include "platform/platform.h"

// The game's actions, each standing for one of its keys.
enum GameAction {
    ACTION_UP, ACTION_DOWN, ACTION_LEFT, ACTION_RIGHT, ACTION_SLOW,
    ACTION_SHOT, ACTION_BOMB, ACTION_SUB_A, ACTION_SUB_S, ACTION_PAUSE,
    GAME_ACTION_COUNT
};

constexpr int MAX_BOUND = 8;   // keys, and pad buttons, per action

struct ActionBinding {
    unsigned char keys[MAX_BOUND];
    int keyCount;
    unsigned char padButtons[MAX_BOUND];
    int padCount;
};

struct InputBindings {
    ActionBinding actions[GAME_ACTION_COUNT];
};

// The keys as specified (arrows, left Shift, Z, X, A, S, Escape) and the standard pad layout:
// D-pad and left stick move, south shoots, east bombs, west and north deploy, shoulders and
// triggers slow down, Start pauses.
InputBindings DefaultBindings();

// Name in the settings file ("shot", "sub_a", ...), and the game key an action stands for.
const char* ActionName(int action);
int ActionKey(int action);
// The action of a settings name; -1 when there is none.
int FindAction(const char* name);
// The scan code of a key name ("Z", "Space", "Up", "LShift", "F5", "KP8", ...; any case); -1 when unknown.
int KeyByName(const char* name);
// The pad button of a name ("south", "start", "dpup", "stickleft", "lefttrigger", ...); -1 when unknown.
int PadButtonByName(const char* name);

// Reads a comma-separated list of key names (pad = 0) or pad button names (pad = 1) into the
// action's binding, replacing what was there; "none" leaves it unbound. Names that are not known
// are skipped and listed in unknown (comma-separated); usable names past the MAX_BOUND that an
// action holds are listed in beyond, when given. Returns 0 when the list held no usable name at all
// (then the binding is left as it was), else 1.
int ParseBindingList(const std::string& list, int pad, ActionBinding& binding, std::string& unknown,
                     std::string* beyond = nullptr);

// The game's snapshot: for each action, its key down when any of its keys or pad buttons is down.
// Every other entry is 0.
void ComposeGameKeys(const InputBindings& bindings, const char keyboard[256],
                     const char pad[PAD_BUTTON_COUNT], char game[256]);
