// Stage title, stage music, stage-clear bonus and tally, and the 1UP notice, drawn last on the side panel.
// With the play screen, whose stage font and music it uses, so that play/ stays below the actors.
#pragma once

#include "play/player_record.h"


void DrawStageTexts(const Player& player);
