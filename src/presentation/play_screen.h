// The play screen: the play field's layers and the side panel.
#pragma once

#include "play/world.h"

void DrawWorld(const GameWorld& world);
void DrawSidePanel(const GameWorld& world);

// The library's program-wide values (background scroll and camera copy, the stage music and bonus
// marks, the side panel's menu flag) back to their start values. Leaves the platform's camera as it is.
void ResetPresentationGlobals();
