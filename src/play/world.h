// The one record of a running game: the ship, the enemy and boss slots, the items, the dialogue
// records and the hit sparks. Created once at start-up and only ever reset, never reallocated.
#pragma once

#include "play/player_record.h"
#include "play/slot_records.h"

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
