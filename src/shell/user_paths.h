// Where the player's own files live beside the game data, after the XDG base-directory rules:
// replays and screenshots under the data home, an optional read-only settings file under the
// config home. Relative or empty XDG variables are ignored, as the rules ask.
#pragma once

#include <string>

// "$XDG_DATA_HOME/wandfire", else "$HOME/.local/share/wandfire"; "" when neither can be formed.
std::string UserDataDir();
// "$XDG_CONFIG_HOME/wandfire", else "$HOME/.config/wandfire"; "" when neither can be formed.
std::string UserConfigDir();
// "$XDG_PICTURES_DIR/Wandfire" when that variable is set to an absolute path, else "".
std::string UserPicturesDir();
// Creates a folder and its missing parents (mode 0755 for new ones). Returns 1 when the folder
// exists afterwards, 0 otherwise (errno tells why).
int MakeDirectories(const std::string& path);
