// PENDING: temporary stand-ins until the play screen lands.
#include "presentation/play_screen.h"
void DrawWorld(const GameWorld&) {}
void DrawSidePanel(const GameWorld&) {}
