// Stage title, stage-clear tally and the 1UP notice, drawn last on the side panel. With the play
// screen, whose stage font and music it uses, so that play/ stays below the actors.
#pragma once

#include "play/player_record.h"

// The StageTimer value at which a stage's clear bonus is paid and its tally shows; -1 for no stage.
int StageBonusTime(int stage);
// The stage-clear bonus of a stage at the current Difficulty.
int StageClearBonus(int stage);
// 1 for the last stage of a full game, whose tally adds the life and bomb bonuses.
int FullGameFinale(int stage);
// The theme that plays at StageTimer t of a stage (an index into the stage music): the stage theme
// until the boss arrives, then the boss theme; -1 for no stage.
int StageTheme(int stage, int t);

// Drawn last on the side panel in play, pause and continue frames: the stage title, the tally from
// the bonus time on, the fade to white at the end of the last stage, and "1UP!" while extendTimer runs.
// Draws only; the bonus, the 1UP countdown and the music are the frame's stage events (shell).
void DrawStageTexts(const Player& player);
