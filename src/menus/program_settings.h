// Settings and tables of the running program outside any game: window mode, volumes, music and
// sound-effect tables, and the exit request. Kept with the menus, which set and play them (option
// menu, music room, title menu's Exit); the shell's catalogue fills the tables and its loop reads them.
#pragma once

extern int titleMusic;
extern int MusicTable[7];       // title, stage 1, 2, 3, stage 1/2 boss, stage 3 boss, ending
extern int SeTable[6];          // boss destroy, boss hit, charge, item get, slash bomb, laser bomb
