// The bindings: key and button names, and the game's snapshot made from keyboard and pads.
#include <gtest/gtest.h>

#include <cstring>

#include "play/game_session.h"
#include "shell/input_bindings.h"
#include "shell/player_input.h"

namespace {

// Indexed by action, so bit a of a mask in the tests below stands for GAME_KEYS[a]. The order must
// match that of the action constants.
const int GAME_KEYS[GAME_ACTION_COUNT] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_LSHIFT,
                                          KEY_Z,  KEY_X,    KEY_A,    KEY_S,     KEY_ESCAPE};

// The two inputs of ComposeGameKeys and its output, zeroed so that a test sets just the keys it
// wants down.
struct Snapshot {
    char keyboard[256] = {};
    char pad[PAD_BUTTON_COUNT] = {};
    char game[256] = {};
};

}  // namespace

// Names match in either case and as a whole: "Zed" is not taken for Z. Numbered names have a
// range, so F0, F13 and KP10 are unknown. An unknown name gives -1, which cannot be mistaken for a
// key code.
TEST(InputBindings, KeyAndButtonNames) {
    const struct {
        const char* name;
        int code;
    } keys[] = {{"Z", KEY_Z},       {"z", KEY_Z},         {"Q", 0x10},    {"M", 0x32},      {"1", 0x02},
                {"0", 0x0B},        {"F1", 0x3B},         {"f10", 0x44},  {"F11", KEY_F11}, {"F12", KEY_F12},
                {"KP0", 0x52},      {"kp8", 0x48},        {"Space", KEY_SPACE}, {"Up", KEY_UP}, {"LShift", KEY_LSHIFT},
                {"enter", KEY_RETURN}, {"Escape", KEY_ESCAPE}, {"F13", -1}, {"F0", -1},       {"KP10", -1},
                {"Zed", -1},        {"", -1},             {"-", -1},      {"Ü", -1}};
    for (const auto& k : keys) EXPECT_EQ(KeyByName(k.name), k.code) << k.name;
    EXPECT_EQ(PadButtonByName("South"), PAD_SOUTH);
    EXPECT_EQ(PadButtonByName("stickleft"), PAD_STICK_LEFT);
    EXPECT_EQ(PadButtonByName("righttrigger"), PAD_RIGHT_TRIGGER);
    EXPECT_EQ(PadButtonByName("a"), -1);
    EXPECT_EQ(FindAction("SUB_S"), ACTION_SUB_S);
    EXPECT_EQ(FindAction("fire"), -1);
}

// With the default bindings the game sees exactly its own keys as the keyboard holds them, so a
// player without a settings file plays as before.
TEST(InputBindings, DefaultKeyboardBindingsPassTheGameKeysThroughUnchanged) {
    const InputBindings bindings = DefaultBindings();
    // Tries each combination of the game's keys, 1024 for ten actions. Mask 5 has bits 0 and 2
    // set, so Up and Left are down and the other eight are up.
    for (int mask = 0; mask < (1 << GAME_ACTION_COUNT); mask++) {
        Snapshot s;
        std::memset(s.keyboard, 1, sizeof s.keyboard);   // every other key is down too
        for (int a = 0; a < GAME_ACTION_COUNT; a++) s.keyboard[GAME_KEYS[a]] = (mask >> a) & 1;
        ComposeGameKeys(bindings, s.keyboard, s.pad, s.game);
        // The whole snapshot is compared, not just the ten keys, because the other keys are held
        // down on the keyboard and must not leak through.
        for (int k = 0; k < 256; k++) {
            int want = 0;
            for (int a = 0; a < GAME_ACTION_COUNT; a++)
                if (GAME_KEYS[a] == k) want = (mask >> a) & 1;
            ASSERT_EQ(s.game[k], want) << "mask " << mask << " key " << k;
        }
    }
}

TEST(InputBindings, DefaultPadLayoutAndKeyboardAndPadTogether) {
    const InputBindings bindings = DefaultBindings();
    const struct {
        int button;
        int key;
    } layout[] = {{PAD_DPAD_UP, KEY_UP},        {PAD_STICK_UP, KEY_UP},       {PAD_DPAD_DOWN, KEY_DOWN},
                  {PAD_STICK_DOWN, KEY_DOWN},   {PAD_DPAD_LEFT, KEY_LEFT},    {PAD_STICK_LEFT, KEY_LEFT},
                  {PAD_DPAD_RIGHT, KEY_RIGHT},  {PAD_STICK_RIGHT, KEY_RIGHT}, {PAD_SOUTH, KEY_Z},
                  {PAD_EAST, KEY_X},            {PAD_WEST, KEY_A},            {PAD_NORTH, KEY_S},
                  {PAD_LEFT_SHOULDER, KEY_LSHIFT}, {PAD_RIGHT_SHOULDER, KEY_LSHIFT},
                  {PAD_LEFT_TRIGGER, KEY_LSHIFT},  {PAD_RIGHT_TRIGGER, KEY_LSHIFT}, {PAD_START, KEY_ESCAPE},
                  {PAD_BACK, -1},               {PAD_GUIDE, -1}};
    // X is held on the keyboard throughout, so each button is tested together with a key from the
    // other device.
    for (const auto& l : layout) {
        Snapshot s;
        s.pad[l.button] = 1;
        s.keyboard[KEY_X] = 1;
        ComposeGameKeys(bindings, s.keyboard, s.pad, s.game);
        int down = 0;
        for (int k = 0; k < 256; k++) down += s.game[k];
        // A bound button adds its key to X, which makes two. PAD_EAST is bound to X itself, and
        // two sources for one key still count as one. PAD_BACK and PAD_GUIDE are unbound and add
        // nothing.
        EXPECT_EQ(down, l.key < 0 || l.key == KEY_X ? 1 : 2) << l.button;
        if (l.key >= 0) {
            EXPECT_EQ(s.game[l.key], 1) << l.button;
        }
        EXPECT_EQ(s.game[KEY_X], 1);
    }
}

TEST(InputBindings, ARebindingMovesTheActionToItsNewKeys) {
    InputBindings bindings = DefaultBindings();
    std::string unknown;
    // The new list takes the place of the old bindings of this action and does not add to them, as
    // the check on Z shows.
    ASSERT_EQ(ParseBindingList("Space, J", 0, bindings.actions[ACTION_SHOT], unknown), 1);
    Snapshot s;
    s.keyboard[KEY_Z] = 1;
    ComposeGameKeys(bindings, s.keyboard, s.pad, s.game);
    EXPECT_EQ(s.game[KEY_Z], 0) << "Z no longer shoots";
    s.keyboard[KeyByName("J")] = 1;
    // Composed again from the same snapshot with Z still held. The shot now comes from J, but the
    // game still sees it under its own key, Z.
    ComposeGameKeys(bindings, s.keyboard, s.pad, s.game);
    EXPECT_EQ(s.game[KEY_Z], 1);
    EXPECT_EQ(s.game[KeyByName("J")], 0) << "the bound key itself stays out of the game's snapshot";
}

// A lost focus during play is a fresh press of Escape; held Escape lets go for a frame first;
// in menus nothing happens, and nothing is left over for later.
TEST(InputBindings, LostFocusPressesEscapeOnlyDuringPlay) {
    char keys[256] = {};
    PlayerInput input;
    // The scene and the hold table are global state that PauseOnFocusLoss reads, so the test sets
    // both before each situation.
    session.play.Scene = SCENE_PLAY;
    session.KeyHoldTable[KEY_ESCAPE] = 0;
    // With a hold count of 0, a key that goes down is a fresh press, so Escape is pressed at once
    // and nothing stays pending.
    PauseOnFocusLoss(input, 1, keys);
    EXPECT_EQ(keys[KEY_ESCAPE], 1);
    EXPECT_EQ(input.focusPausePending, 0);

    keys[KEY_ESCAPE] = 1;
    // Escape has been held for 7 frames. Pressing it again would just prolong the hold, so this
    // frame must show it released.
    session.KeyHoldTable[KEY_ESCAPE] = 7;
    PauseOnFocusLoss(input, 1, keys);
    EXPECT_EQ(keys[KEY_ESCAPE], 0);
    // Plays the part of the game after it has seen the key up. The next call reports no new loss
    // of focus, so the press has to come from what the first call left pending.
    session.KeyHoldTable[KEY_ESCAPE] = 0;
    keys[KEY_ESCAPE] = 1;
    PauseOnFocusLoss(input, 0, keys);
    EXPECT_EQ(keys[KEY_ESCAPE], 1);
    EXPECT_EQ(input.focusPausePending, 0);

    keys[KEY_ESCAPE] = 0;
    session.play.Scene = SCENE_TITLE;
    PauseOnFocusLoss(input, 1, keys);
    EXPECT_EQ(keys[KEY_ESCAPE], 0);
    session.play.Scene = SCENE_PLAY;
    // Back in play without a new loss of focus. A request kept from the title screen would press
    // Escape here.
    PauseOnFocusLoss(input, 0, keys);
    EXPECT_EQ(keys[KEY_ESCAPE], 0) << "a focus lost in a menu does not pause a later game";
}

// TakeWindowKeys compares the keyboard with what the previous call left in the input, so the order
// of calls matters. F11 counts in the first call and not in the second, where it is merely still
// held.
TEST(InputBindings, WindowKeysCountOnlyWhenFreshlyPressed) {
    PlayerInput input;
    char keyboard[256] = {};
    keyboard[KEY_F11] = 1;
    EXPECT_EQ(TakeWindowKeys(input, keyboard), WINDOW_KEY_FULL_SCREEN);
    EXPECT_EQ(TakeWindowKeys(input, keyboard), 0);
    keyboard[KEY_F11] = 0;
    keyboard[KEY_RETURN] = 1;
    EXPECT_EQ(TakeWindowKeys(input, keyboard), 0) << "Enter alone";
    keyboard[KEY_RETURN] = 0;
    keyboard[KEY_RALT] = 1;
    EXPECT_EQ(TakeWindowKeys(input, keyboard), 0);
    // Right Alt is still down from the call before, and the Enter of the number pad works like the
    // main one. Two fresh presses in one frame are returned together as combined bits.
    keyboard[KEY_NUMPAD_ENTER] = 1;
    keyboard[KEY_F12] = 1;
    EXPECT_EQ(TakeWindowKeys(input, keyboard), WINDOW_KEY_FULL_SCREEN | WINDOW_KEY_SCREENSHOT);
    // A quick Alt+Enter: Alt in one frame, Enter in the next with Alt already up.
    std::memset(keyboard, 0, sizeof keyboard);
    // A frame with no key down, so that the keys of the earlier steps are neither held nor
    // remembered in the next ones.
    TakeWindowKeys(input, keyboard);
    keyboard[KEY_LALT] = 1;
    EXPECT_EQ(TakeWindowKeys(input, keyboard), 0);
    keyboard[KEY_LALT] = 0;
    keyboard[KEY_RETURN] = 1;
    // Alt was down in the previous call, and that is enough for a fresh Enter to count.
    EXPECT_EQ(TakeWindowKeys(input, keyboard), WINDOW_KEY_FULL_SCREEN);
}
