// Settings of the running program: window mode, volumes, the music and effect tables.
#include "menus/program_settings.h"

#include "menus/menus.h"

int windowMode = 1;
int exitRequested = 0;
int bgmVolume = 100;
int seVolume = 100;
int titleMusic = -1;
int MusicTable[7] = {-1, -1, -1, -1, -1, -1, -1};
int SeTable[6] = {-1, -1, -1, -1, -1, -1};

void ResetMenuGlobals() {
    windowMode = 1;
    exitRequested = 0;
    bgmVolume = 100;
    seVolume = 100;
    ResetTitleMenu();
    optionCursor = optionCounter = helpShown = 0;
    musicRoomCounter = musicRoomCursor = musicRoomPlaying = 0;
    pauseCursor = pauseConfirm = continueCursor = continueConfirm = 0;
    endingFrame = corridorScroll = 0;
}
