// The one record of a running game: the ship, the enemy and boss slots, the items, the dialogue
// records and the hit sparks. Created once at start-up and only ever reset, never reallocated.
#pragma once

#include "bosses/boss_slot.h"
#include "enemies/enemy_slot.h"
#include "player/player.h"

constexpr int ITEM_COUNT = 300;
constexpr int DIALOGUE_RECORDS = 4;
constexpr int DIALOGUE_LINES = 10;
constexpr int DIALOGUE_LINE_BYTES = 200;
constexpr int DIALOGUE_ROWS = 3;
constexpr int DIALOGUE_ROW_BYTES = 51;
constexpr int HIT_SPARKS = 500;

constexpr int ITEM_POWER = 0;
constexpr int ITEM_POINT = 1;
constexpr int ITEM_BOMB = 2;
constexpr int ITEM_LIFE = 3;

struct Item {
    double x, y;
    int live;
    int kind;
    double vx, vy;
};

struct ItemPool {
    Item items[ITEM_COUNT];
};

struct DialogueRecord {
    char* lines[DIALOGUE_LINES];    // DIALOGUE_LINE_BYTES each, owned, allocated once
    char* rows[DIALOGUE_ROWS];      // DIALOGUE_ROW_BYTES each
    int startTime;                  // -1: no scene in this stage
    int speaker[DIALOGUE_LINES];
    int portrait[3];
    int currentLine;
    int lastLine;
    int active;
};

struct HitEffectPool {
    int x[HIT_SPARKS];
    int y[HIT_SPARKS];
    int timer[HIT_SPARKS];
    int live[HIT_SPARKS];
    int kind[HIT_SPARKS];
};

struct GameWorld {
    Player player;
    EnemySlot enemies[ENEMY_SLOTS];
    BossSlot bosses[BOSS_SLOTS];
    ItemPool items;
    DialogueRecord dialogues[DIALOGUE_RECORDS];
    HitEffectPool hitEffects;
};

// The seed for a new game: the millisecond tick, unless a fixed seed was given on the command line.
extern int fixedSeedSet;
extern int fixedSeed;
int GameSeed();
// The seed the last StartGame drew its random numbers from (recorded in replays).
extern int lastGameSeed;

// Once at start-up, while asynchronous loading is on.
void InitGameWorld(GameWorld& world);
// The part of InitGameWorld that loads nothing: resets the slots, items and sparks and allocates the
// dialogue buffers. Tests build their worlds with it.
void BuildGameWorld(GameWorld& world);
// Frees the dialogue buffers at shutdown.
void FreeGameWorld(GameWorld& world);
// Sets up a new game (title menu start or pause-menu retry).
void StartGame(GameWorld& world);
// One sub-step of the whole world.
void UpdateWorld(GameWorld& world);
// Once per play frame after the five sub-steps: stage ends, next stage, ending, title.
void AdvanceStageFlow(GameWorld& world);
// The StageTimer value at which a stage ends; -1 for no stage.
int StageEndTime(int stage);
// Resets and fills the enemy and boss slots for currentStage.
void SetUpStageEnemies(GameWorld& world);
// Fills the four dialogue records for currentStage.
void SetUpStageDialogues(GameWorld& world);
// Lays the current line of a dialogue record out in its rows.
void WrapDialogueLine(DialogueRecord& record);
// Draws a running dialogue scene: portraits, message box and rows.
void DrawDialogue(const DialogueRecord& record);
