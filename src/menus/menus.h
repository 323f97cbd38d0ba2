// The menu scenes: title, option and help, music room, pause and continue, and the ending.
#pragma once

// Each menu scene runs one displayed frame: its counters, then (when draw is 1) its drawing, then
// the keys. The Draw* functions draw a menu as the session has it and change nothing; a frame that
// simulates without showing passes draw 0.

// Puts the title menu back on its main menu (start-up).
void ResetTitleMenu();
// Returns 1 in the frame in which a game is to start.
int TitleMenu(int draw = 1);
void DrawTitleMenu();
// Returns 1 in the frame in which the menu is left; the caller then re-creates every graphic.
int OptionMenu(int draw = 1);
void DrawOptionMenu();
void MusicRoom(int draw = 1);
void DrawMusicRoom();
// Returns 1 when a retry was confirmed.
int PauseMenu(int draw = 1);
void DrawPauseMenu();
// Returns 1 when the player continues.
int ContinueMenu(int draw = 1);
void DrawContinueMenu();
// The ending, staff roll and results; returns 1 in the frame in which it has finished.
int EndingScene(int draw = 1);
void DrawEnding();
// 1 while the ending's music plays: from the ending's first frame until the jump to the farewell.
int EndingMusicPlays();

// Title menu sub-states (session.menus.titleSubState).
constexpr int TITLE_MAIN_MENU = 0;
constexpr int TITLE_LEVEL_CHOICE = 1;
constexpr int TITLE_LOADOUT_CHOICE = 2;
constexpr int TITLE_STAGE_CHOICE = 3;
constexpr int TITLE_START = 4;
// Every menu's state is the session's MenuState (play/game_session.h).
