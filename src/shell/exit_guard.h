// A safe end for an exit() that comes from a library while the game runs (Xlib calls exit() when
// the display connection is lost): the high scores are saved and the process ends at once.
#pragma once

// From start-up on, an exit() before EndExitGuard writes "hiscore.dat" (the player's scores, never a
// watched replay's) and ends the process with status 1 without running static destructors or later
// exit handlers, none of which may then wait.
void GuardUnexpectedExit();
// The normal shutdown has begun: exit() behaves as usual again.
void EndExitGuard();
