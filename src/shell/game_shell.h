// The program from start-up to shutdown: the start-up sequence, the main loop and the shutdown.
#pragma once

#include "shell/run_options.h"

// Runs the whole program; returns the process exit code.
int RunGame(const RunOptions& options);
