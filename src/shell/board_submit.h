// `--submit FILE`: sends one replay to the score board from the command line, waits for the
// board's verdict and prints it. It opens no window and plays nothing.
#pragma once

#include "shell/run_options.h"

// Exit codes of --submit besides 0 (verified) and 2 (a bad command line, settings or file).
constexpr int EXIT_SUBMIT_REJECTED = 1;       // the board refused the file or rejected the run
constexpr int EXIT_SUBMIT_UNREACHABLE = 3;    // the board could not be reached or gave no usable answer
constexpr int EXIT_SUBMIT_NO_VERDICT = 4;     // stored by the board, but no verdict within --wait

// Runs --submit; returns the process exit code.
int RunBoardSubmit(const RunOptions& options);
