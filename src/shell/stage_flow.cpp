// The end of a stage at its fixed time: the next stage, the ending, or the title after practice; and
// the stage events of a frame: the clear bonus, the stage music and the 1UP countdown. In the shell
// because it sets up the next stage's enemies and dialogues.
#include "enemies/dialogue_scenes.h"
#include "enemies/stage_timelines.h"
#include "play/game_session.h"
#include "platform/platform.h"
#include "presentation/play_screen_assets.h"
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

// ---- The stage events of a frame --------------------------------------------------------------

void PayStageBonus(const Player& player) {
    PlayState& play = session.play;
    const int stage = play.currentStage;
    if (play.Scene != SCENE_PLAY || stage < 1 || stage > 3 || play.StageTimer != StageBonusTime(stage)) return;
    play.stageBonusPaidAt = play.StageTimer;
    play.score += StageClearBonus(stage);
    if (FullGameFinale(stage)) play.score += player.lives * 100000 + player.bombs * 40000;
}

void ChooseStageMusic() {
    PlayState& play = session.play;
    const int theme = StageTheme(play.currentStage, play.StageTimer);
    // A theme that is not playing yet becomes the current one and starts from its beginning.
    if (theme >= 0 && !(play.stageThemesOn & (1 << theme))) {
        play.currentTrack = theme;
        play.stageThemesOn |= 1 << theme;
        PlaySound(playScreenAssets.stageMusic[theme], PLAY_LOOP);
    }
    // Every other theme stops, and all of them at the title and the ending.
    const int leaving = play.Scene == SCENE_TITLE || play.Scene == SCENE_ENDING;
    for (int i = 0; i < STAGE_THEMES; i++)
        if (i != play.currentTrack || leaving) {
            play.stageThemesOn &= ~(1 << i);
            StopSound(playScreenAssets.stageMusic[i]);
        }
}

void CountDownExtendNotice() {
    if (session.play.extendTimer > 0) session.play.extendTimer -= 1;
}
