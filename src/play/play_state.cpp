// Start values of the play state and the keyboard hold counters.
#include "play/play_state.h"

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
