// The menu scenes: title, option and help, music room, pause and continue.
#pragma once

#include "play/world.h"

// Puts the title menu back on its main menu (start-up).
void ResetTitleMenu();
// Returns 1 in the frame in which a game is to start.
int TitleMenu();
void OptionMenu(GameWorld& world);
void MusicRoom();
// Returns 1 when a retry was confirmed.
int PauseMenu();
// Returns 1 when the player continues.
int ContinueMenu();
