// PENDING: temporary stand-ins until the dialogue scenes land.
#include "play/world.h"
void SetUpStageDialogues(GameWorld& world) { for (DialogueRecord& r : world.dialogues) { r.startTime = -1; r.active = 0; r.lastLine = -1; } }
void WrapDialogueLine(DialogueRecord&) {}
