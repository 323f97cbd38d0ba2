// Settings of the running program: window mode, volumes, the music and effect tables.
#include "menus/program_settings.h"

#include "menus/menus.h"

int titleMusic = -1;
int MusicTable[7] = {-1, -1, -1, -1, -1, -1, -1};
int SeTable[6] = {-1, -1, -1, -1, -1, -1};
