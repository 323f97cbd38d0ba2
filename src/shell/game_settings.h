// What the settings file sets, read into one record at start-up: the language, the window
// preferences, the detail of the 3D background, the gamepad options, the key and button bindings
// and the score board. Values that make no sense are named in a warning and leave the default in place.
#pragma once

#include <string>

#include "platform/platform.h"
#include "shell/board_client.h"
#include "shell/input_bindings.h"
#include "shell/settings_file.h"

struct GameSettings {
    std::string language;        // "ja" or "en"; "" when the file does not say
    int startWindowed = -1;      // -1 ask the start-up question, 1 windowed, 0 full screen
    int smoothScaling = 1;       // 1 linear, 0 nearest sampling when the picture is scaled
    int integerScale = 0;        // 1: scale by whole multiples only
    int detail = DETAIL_AUTO;    // [video] detail: DETAIL_AUTO, DETAIL_HIGH or DETAIL_LOW
    int padDeadZone = 30;        // percent of the stick's travel
    std::string padMappings;     // extra controller mapping file; "" for none
    InputBindings bindings = DefaultBindings();
    BoardAccount board;          // the score board and the name to send under; none by default
};

// Reads every known entry; unknown sections, keys and values add warnings to settings.
void ReadGameSettings(Settings& settings, GameSettings& out);

// Reads the settings file: the given path (then a file that cannot be read is an error: returns
// -1 after one line on stderr), or else "wandfire.ini" in the user's config folder when it
// exists (one that cannot be read is reported, and the defaults stay). Warnings go to stderr.
// Returns 0 otherwise.
int LoadGameSettings(const std::string& configPath, GameSettings& out);
