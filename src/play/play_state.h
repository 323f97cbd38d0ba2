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

// The values of a game in progress outside the world record (held by the session, play/game_session.h).
struct PlayState {
    int Scene = SCENE_TITLE;
    int StageTimer = 0;         // play frames since the stage began; held during dialogue and bosses
    int SubStep = 0;            // 0..4 within a play frame
    int currentStage = 0;       // 1..3
    int practiceStage = 0;      // 0 full game, 1..3 practice of that stage
    int Difficulty = DIFFICULTY_EASY;   // 0 EASY, 1 NORMAL, 2 DIFFICULT
    int Loadout = LOADOUT_SWORD;        // 0 Sword, 1 Laser
    int score = 0;
    int hiscore[3] = {0, 0, 0};         // best full-game score per Difficulty
    int practiceBest[4][3] = {};        // [stage 1..3][Difficulty]; -1 = not reached; row 0 unused
    int continuesLeft = 0;
    int freezeFlag = 0;         // 1 while a dialogue scene runs
    int freezeFlagPrev = 0;     // freezeFlag before this sub-step's dialogue tick
    int extendTimer = 0;        // frames left of the 1UP notice
    int subWeaponUses = 0;
    int missCount = 0;
    int bombUses = 0;
    int bombStartedFlag = 0;    // per-sub-step event flags
    int bombActiveFlag = 0;
    int subWeaponDeployedFlag = 0;
    int lifeLostFlag = 0;
    int playFrameCounter = 0;   // displayed play frames since StartGame
    // Index of the stage or boss theme that should be playing; -1 for none (set by a game start).
    int currentTrack = -1;
    // The StageTimer value at which the current stage's clear bonus was paid; -1 until then (a game
    // start and a stage change reset it). A record of the payment that the state hash includes.
    int stageBonusPaidAt = -1;
    // The stage and boss themes the game has started and not stopped since (bit i for theme i): the
    // music the game wants, which the platform's sound follows. At most one bit is set between frames.
    int stageThemesOn = 0;
};
