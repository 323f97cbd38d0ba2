// Start values of the play state and the keyboard hold counters.
#include "play/play_state.h"

#include "play/language.h"
#include "play/world_pools.h"

// Holds the play values as globals and can put them all back to their start values. The
// initialisers and ResetPlayGlobals state the same values separately, so a changed or added
// variable must be edited in both places.
int Scene = SCENE_TITLE;
int StageTimer = 0;
int SubStep = 0;
int currentStage = 0;
int practiceStage = 0;
int Difficulty = DIFFICULTY_EASY;
int Loadout = LOADOUT_SWORD;
int score = 0;
int hiscore[3] = {0, 0, 0};
int practiceBest[4][3] = {};
int continuesLeft = 0;
int freezeFlag = 0;
int freezeFlagPrev = 0;
int extendTimer = 0;
int subWeaponUses = 0;
int missCount = 0;
int bombUses = 0;
int bombStartedFlag = 0;
int bombActiveFlag = 0;
int subWeaponDeployedFlag = 0;
int lifeLostFlag = 0;
int playFrameCounter = 0;

int KeyHoldTable[256] = {};

// Goes back to program start, not just to a new game: the best scores in memory are wiped too.
void ResetPlayGlobals() {
    Scene = SCENE_TITLE;
    StageTimer = 0;
    SubStep = 0;
    currentStage = 0;
    practiceStage = 0;
    Difficulty = DIFFICULTY_EASY;
    Loadout = LOADOUT_SWORD;
    score = 0;
    for (int& best : hiscore) best = 0;
    for (auto& row : practiceBest)
        for (int& best : row) best = 0;
    continuesLeft = 0;
    freezeFlag = 0;
    freezeFlagPrev = 0;
    extendTimer = 0;
    subWeaponUses = 0;
    missCount = 0;
    bombUses = 0;
    bombStartedFlag = 0;
    bombActiveFlag = 0;
    subWeaponDeployedFlag = 0;
    lifeLostFlag = 0;
    playFrameCounter = 0;
    for (int& held : KeyHoldTable) held = 0;
    // Undoes any earlier language choice, so a choice meant to last has to be made after the
    // reset.
    gameLanguage = LANGUAGE_JAPANESE;
    EndHitSparkPass();
}
