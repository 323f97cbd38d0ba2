// The values of a game in progress that live outside the world record, each with its start value.
// Every module reads them; the comments say who writes what.
#pragma once

constexpr int SCENE_TITLE = 0;
constexpr int SCENE_PLAY = 1;
constexpr int SCENE_PAUSE = 2;
constexpr int SCENE_ENDING = 3;
constexpr int SCENE_MUSIC_ROOM = 4;
constexpr int SCENE_CONTINUE = 5;
constexpr int SCENE_OPTION = 6;

constexpr int SUB_STEPS = 5;
constexpr int LAST_SUB_STEP = 4;     // frame counters advance only in this sub-step

constexpr int DIFFICULTY_EASY = 0;
constexpr int DIFFICULTY_NORMAL = 1;
constexpr int DIFFICULTY_DIFFICULT = 2;
constexpr int LOADOUT_SWORD = 0;
constexpr int LOADOUT_LASER = 1;

constexpr double PI = 3.141592;      // the game's value of pi, used in every angle
constexpr double HALF_PI = 1.570796;

extern int Scene;
extern int StageTimer;          // play frames since the stage began; held during dialogue and bosses
extern int SubStep;             // 0..4 within a play frame
extern int currentStage;        // 1..3
extern int practiceStage;       // 0 full game, 1..3 practice of that stage
extern int Difficulty;          // 0 EASY, 1 NORMAL, 2 DIFFICULT
extern int Loadout;             // 0 Sword, 1 Laser
extern int score;
extern int hiscore[3];                  // best full-game score per Difficulty
extern int practiceBest[4][3];          // [stage 1..3][Difficulty]; -1 = not reached; row 0 unused
extern int continuesLeft;
extern int freezeFlag;          // 1 while a dialogue scene runs
extern int freezeFlagPrev;      // freezeFlag before this sub-step's dialogue tick
extern int extendTimer;         // frames left of the 1UP notice
extern int subWeaponUses;
extern int missCount;
extern int bombUses;
extern int bombStartedFlag;     // per-sub-step event flags
extern int bombActiveFlag;
extern int subWeaponDeployedFlag;
extern int lifeLostFlag;
extern int playFrameCounter;    // displayed play frames since StartGame

// The keyboard hold counters: frames each key (by scan code) has been down, 0 while up.
extern int KeyHoldTable[256];

// Puts every value above, the keyboard hold counters, the language choice and the hit-spark search
// back to their start values (the start of the program, before the high-score file is read).
void ResetPlayGlobals();

inline int KeyPressed(int key) { return KeyHoldTable[key] == 1; }
inline int KeyHeld(int key) { return KeyHoldTable[key] > 0; }
// Menu auto-repeat: the first frame, then every 20 frames from the 40th.
inline int KeyRepeated(int key) {
    int n = KeyHoldTable[key];
    return n == 1 || (n > 30 && n % 20 == 0);
}
