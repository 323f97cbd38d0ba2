// The exit handler that saves the high scores when the program is ended from outside the main loop.
#include "shell/exit_guard.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "shell/hiscore_file.h"
#include "shell/replay_session.h"

namespace {

volatile int guarding = 0;
int registered = 0;

void OnUnexpectedExit() {
    if (!guarding) return;
    guarding = 0;
    std::fprintf(stderr, "wandfire: ended before its shutdown (was the display lost?); saving the high scores\n");
    // The player's own: a replay being watched plays in a session of its own and earns nothing.
    WriteHiscoreFile(PlayerScores());
    std::fflush(stderr);
    // Whatever else would run now (destructors, library exit handlers) may wait on threads that
    // will never finish: end here.
    _exit(1);
}

}  // namespace

void GuardUnexpectedExit() {
    if (!registered) registered = std::atexit(OnUnexpectedExit) == 0;
    guarding = 1;
}

void EndExitGuard() { guarding = 0; }
