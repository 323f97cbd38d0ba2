// Entry point of the game and of the headless runner; the backend linked in decides which.
#include "platform/platform.h"
#include "shell/board_submit.h"
#include "shell/game_shell.h"
#include "shell/run_options.h"

int main(int argc, char** argv) {
    RunOptions options;
    int parsed = ParseRunOptions(argc, argv, PlatformHasWindow(), options);
    if (parsed == 1) return 0;
    if (parsed != 0) return 2;
    if (!options.submitPath.empty()) return RunBoardSubmit(options);
    return RunGame(options);
}
