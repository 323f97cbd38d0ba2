// The play screen: the play field's layers and the side panel.
#pragma once

#include "play/world.h"

void DrawWorld(const GameWorld& world);
void DrawSidePanel(const GameWorld& world);

