// `--submit FILE`: sends one replay to the score board from the command line, waits for the
// board's verdict and prints it. It opens no window and plays nothing.
#pragma once

#include <string>

#include "shell/board_client.h"
#include "shell/game_settings.h"
#include "shell/run_options.h"

// Exit codes of --submit besides 0 (verified) and 2 (a bad command line, settings or file).
constexpr int EXIT_SUBMIT_REJECTED = 1;       // the board refused the file or rejected the run
constexpr int EXIT_SUBMIT_UNREACHABLE = 3;    // the board could not be reached or gave no usable answer
constexpr int EXIT_SUBMIT_NO_VERDICT = 4;     // stored by the board, but no verdict within --wait

// The board and name to send under: --board and --name when given, else the settings' [board]
// values. 0, or -1 with the option at fault and why in error (a bad --board or --name).
int ChooseBoardAccount(const RunOptions& options, const GameSettings& settings, BoardAccount& account,
                       std::string& error);

// Runs --submit; returns the process exit code.
int RunBoardSubmit(const RunOptions& options);
