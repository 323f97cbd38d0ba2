// The menu scenes: title, option and help, music room, pause and continue, and the ending.
#pragma once

// Puts the title menu back on its main menu (start-up).
void ResetTitleMenu();
// Returns 1 in the frame in which a game is to start.
int TitleMenu();
// Returns 1 in the frame in which the menu is left; the caller then re-creates every graphic.
int OptionMenu();
void MusicRoom();
// Returns 1 when a retry was confirmed.
int PauseMenu();
// Returns 1 when the player continues.
int ContinueMenu();
// The ending, staff roll and results; returns 1 in the frame in which it has finished.
int EndingScene();

// Title menu: sub-state (0 main menu, 1 level, 2 loadout, 3 practice stage, 4 start), frames since
// the sub-state was entered, highlighted entry, and the blink of a confirmed choice (-1 while choosing).
constexpr int TITLE_MAIN_MENU = 0;
constexpr int TITLE_LEVEL_CHOICE = 1;
constexpr int TITLE_LOADOUT_CHOICE = 2;
constexpr int TITLE_STAGE_CHOICE = 3;
constexpr int TITLE_START = 4;
// Every menu's state is the session's MenuState (play/game_session.h).
