// Bound keys and pads into the game's snapshot, the pause on a lost focus, and the window keys.
#include "shell/player_input.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "play/game_session.h"
#include "menus/program_settings.h"
#include "shell/user_paths.h"

// Turns raw keyboard and pad state into the game's key snapshot, and handles the window keys apart
// from the bindings. PlayerInput carries what must last between frames: the previous keyboard and
// a pause still owed. PauseOnFocusLoss edits the keys array, so it has to run after ReadBoundKeys
// has filled it. TakeWindowKeys works on the raw keyboard instead.
void ReadBoundKeys(const InputBindings& bindings, const char keyboard[256], char keys[256]) {
    char pad[PAD_BUTTON_COUNT];
    ReadBoundKeys(bindings, keyboard, keys, pad);
}

void ReadBoundKeys(const InputBindings& bindings, const char keyboard[256], char keys[256],
                   char pad[PAD_BUTTON_COUNT]) {
    GetPadState(pad);
    ComposeGameKeys(bindings, keyboard, pad, keys);
}

void PauseOnFocusLoss(PlayerInput& input, int focusLost, char keys[256]) {
    if (focusLost) input.focusPausePending = 1;
    if (!input.focusPausePending) return;
    if (session.play.Scene != SCENE_PLAY) {
        input.focusPausePending = 0;
        return;
    }
    // A hold count of 0 means Escape was up, so setting it now reads as a new press. Otherwise the
    // key is forced up and the request stays pending for a later call.
    if (session.KeyHoldTable[KEY_ESCAPE] == 0) {
        keys[KEY_ESCAPE] = 1;
        input.focusPausePending = 0;
    } else {
        keys[KEY_ESCAPE] = 0;
    }
}

int TakeWindowKeys(PlayerInput& input, const char keyboard[256]) {
    auto fresh = [&](int key) { return keyboard[key] && !input.lastKeyboard[key]; };
    // Alt held in this frame or the last: a quick Alt+Enter can have Alt already up again by the
    // frame that sees Enter.
    const int alt = keyboard[KEY_LALT] || keyboard[KEY_RALT] || input.lastKeyboard[KEY_LALT] ||
                    input.lastKeyboard[KEY_RALT];
    int pressed = 0;
    if (fresh(KEY_F11) || (alt && (fresh(KEY_RETURN) || fresh(KEY_NUMPAD_ENTER)))) pressed |= WINDOW_KEY_FULL_SCREEN;
    if (fresh(KEY_F12)) pressed |= WINDOW_KEY_SCREENSHOT;
    // Copied after the tests above, which need the old keyboard. F11 held for three frames thus
    // reports its bit once.
    std::memcpy(input.lastKeyboard, keyboard, sizeof input.lastKeyboard);
    return pressed;
}

void ToggleFullScreen() {
    SetWindowMode(GetWindowMode() ? 0 : 1);
    // Reads the mode back from the platform instead of storing the one asked for.
    session.settings.windowMode = GetWindowMode();
}

std::string ScreenshotFolder() {
    std::string pictures = UserPicturesDir();
    if (!pictures.empty()) return pictures;
    std::string data = UserDataDir();
    return data.empty() ? std::string() : data + "/screenshots";
}

void SaveScreenshotToFolder() {
    const std::string folder = ScreenshotFolder();
    if (folder.empty()) {
        std::fprintf(stderr, "wandfire: no folder for screenshots (neither XDG_DATA_HOME nor HOME is set)\n");
        return;
    }
    if (!MakeDirectories(folder)) {
        std::fprintf(stderr, "wandfire: cannot create the screenshot folder '%s' (%s)\n", folder.c_str(),
                     std::strerror(errno));
        return;
    }
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &local);
    // Two shots within one second get "-2", "-3", ... rather than replacing the first.
    std::string path = folder + "/wandfire_" + stamp + ".png";
    struct stat info;
    // stat returns 0 while the name exists, so the loop stops at the first name it cannot find.
    for (int n = 2; stat(path.c_str(), &info) == 0; n++)
        path = folder + "/wandfire_" + stamp + "-" + std::to_string(n) + ".png";
    if (SaveScreenshot(path.c_str()) == 0) std::fprintf(stderr, "wandfire: screenshot saved to %s\n", path.c_str());
}
