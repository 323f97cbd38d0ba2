// The program from start-up to shutdown: the start-up sequence, the main loop and the shutdown.
#pragma once

#include "shell/run_options.h"

// Exit codes of the game and the headless runner besides 0 (and 2 for a bad command line, 255 when
// the window cannot be opened). When several apply, the first in this list wins.
constexpr int EXIT_LOADING_UNFINISHED = 5;   // --frames N: N loading frames waited for a failed file
constexpr int EXIT_DUMP_NOT_WRITTEN = 3;     // the --dump file could not be written completely
constexpr int EXIT_HISCORE_NOT_SAVED = 4;    // headless runner only: hiscore.dat could not be saved

// Runs the whole program; returns the process exit code.
int RunGame(const RunOptions& options);
