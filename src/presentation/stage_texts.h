// Stage title, stage music, stage-clear bonus and tally, and the 1UP notice, drawn last on the side panel.
// With the play screen, whose stage font and music it uses, so that play/ stays below the actors.
#pragma once

#include "play/player_record.h"

// Index of the stage or boss theme that should be playing; -1 for none (set by a game start).
extern int currentTrack;
// The StageTimer value at which the current stage's bonus was last added; reset by a game start
// and a stage change so the bonus is paid in exactly one play frame.
extern int stageBonusPaidAt;
// 1 while the pause and continue scenes draw the side panel over their menu: that call pays no
// stage-clear bonus, even in the frame in which the menu resumes play.
extern int sidePanelBehindMenu;

void DrawStageTexts(const Player& player);
