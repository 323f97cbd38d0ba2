// The end of a stage at its fixed time: the next stage, the ending, or the title after practice. In
// the shell because it sets up the next stage's enemies and dialogues.
#include "enemies/dialogue_scenes.h"
#include "enemies/stage_timelines.h"
#include "play/game_session.h"
#include "presentation/stage_texts.h"
#include "shell/game_world.h"

namespace {
const int STAGE_END_TIMES[4] = {0, 7760, 9760, 9960};
}

int StageEndTime(int stage) { return stage >= 1 && stage <= 3 ? STAGE_END_TIMES[stage] : -1; }

void AdvanceStageFlow(GameWorld& world) {
    if (session.play.StageTimer != StageEndTime(session.play.currentStage)) return;
    if (session.play.practiceStage != 0) {
        session.play.Scene = SCENE_TITLE;
        if (session.play.score > session.play.practiceBest[session.play.currentStage][session.play.Difficulty]) session.play.practiceBest[session.play.currentStage][session.play.Difficulty] = session.play.score;
        return;
    }
    if (session.play.currentStage == 3) {
        session.play.Scene = SCENE_ENDING;
        if (session.play.score > session.play.hiscore[session.play.Difficulty]) session.play.hiscore[session.play.Difficulty] = session.play.score;
        return;
    }
    session.play.StageTimer = 0;
    session.play.stageBonusPaidAt = -1;
    session.play.currentStage += 1;
    SetUpStageEnemies(world);
    SetUpStageDialogues(world);
    // Reaching a stage opens it for practice at this level.
    if (session.play.practiceBest[session.play.currentStage][session.play.Difficulty] == -1) session.play.practiceBest[session.play.currentStage][session.play.Difficulty] = 0;
}
