// PENDING: temporary stand-ins until the menus land.
#include "menus/menus.h"
#include "play/play_state.h"
void ResetTitleMenu() {}
int TitleMenu() { return 0; }
void OptionMenu(GameWorld&) {}
void MusicRoom() {}
int PauseMenu() { return 0; }
int ContinueMenu() { return 0; }
