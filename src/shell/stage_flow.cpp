// The end of a stage at its fixed time: the next stage, the ending, or the title after practice. In
// the shell because it sets up the next stage's enemies and dialogues.
#include "enemies/dialogue_scenes.h"
#include "enemies/stage_timelines.h"
#include "play/play_state.h"
#include "presentation/stage_texts.h"
#include "shell/game_world.h"

namespace {
const int STAGE_END_TIMES[4] = {0, 7760, 9760, 9960};
}

int StageEndTime(int stage) { return stage >= 1 && stage <= 3 ? STAGE_END_TIMES[stage] : -1; }

void AdvanceStageFlow(GameWorld& world) {
    if (StageTimer != StageEndTime(currentStage)) return;
    if (practiceStage != 0) {
        Scene = SCENE_TITLE;
        if (score > practiceBest[currentStage][Difficulty]) practiceBest[currentStage][Difficulty] = score;
        return;
    }
    if (currentStage == 3) {
        Scene = SCENE_ENDING;
        if (score > hiscore[Difficulty]) hiscore[Difficulty] = score;
        return;
    }
    StageTimer = 0;
    stageBonusPaidAt = -1;
    currentStage += 1;
    SetUpStageEnemies(world);
    SetUpStageDialogues(world);
    // Reaching a stage opens it for practice at this level.
    if (practiceBest[currentStage][Difficulty] == -1) practiceBest[currentStage][Difficulty] = 0;
}
