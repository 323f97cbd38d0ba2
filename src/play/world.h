// The one record of a running game: the ship, the enemy and boss slots, the items, the dialogue
// records and the hit sparks. Held by the session; only ever reset, never reallocated. A fresh record
// (every field 0, each slot's spawn time and each dialogue's start and last line -1) is the world as
// start-up builds it.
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

// The text buffers are part of the record, so a copy of the world carries its dialogue along.
struct DialogueRecord {
    char lines[DIALOGUE_LINES][DIALOGUE_LINE_BYTES];
    char rows[DIALOGUE_ROWS][DIALOGUE_ROW_BYTES];
    int startTime = -1;             // -1: no scene in this stage
    int speaker[DIALOGUE_LINES];
    int portrait[3];                // which picture stands in each slot (the dialogue's own numbering, 0 none)
    int currentLine;
    int lastLine = -1;
    int active;
};

struct HitEffectPool {
    int x[HIT_SPARKS];
    int y[HIT_SPARKS];
    int timer[HIT_SPARKS];
    int live[HIT_SPARKS];
    int kind[HIT_SPARKS];
    // Within a collision pass sparks are only ever added, never freed, so every entry below the last
    // one filled stays live: the search for the lowest free entry starts there. 0 outside a pass, so
    // a bomb that cancels thousands of bullets into a full pool does not rescan all 500 entries each time.
    int searchFrom;
    int passRunning;
};

struct GameWorld {
    Player player;
    EnemySlot enemies[ENEMY_SLOTS];
    BossSlot bosses[BOSS_SLOTS];
    ItemPool items;
    DialogueRecord dialogues[DIALOGUE_RECORDS];
    HitEffectPool hitEffects;
};
