// The dialogue scenes of each stage: their records' set-up, line layout and drawing.
#pragma once

#include "play/world.h"

// Fills the four dialogue records for currentStage.
void SetUpStageDialogues(GameWorld& world);
// Lays the current line of a dialogue record out in its rows.
void WrapDialogueLine(DialogueRecord& record);
// Draws a running dialogue scene: portraits, message box and rows.
void DrawDialogue(const DialogueRecord& record);
