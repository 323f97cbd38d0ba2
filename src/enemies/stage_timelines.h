// The three stages' built-in scripts: every enemy row with its spawn time, and the boss rows.
#pragma once

#include "play/world.h"

// The combinations of sheet, radius, hit points, shot pattern and score that enemy rows use,
// labelled 'A' to 'U'.
struct EnemyKind {
    char label;
    int sheet;
    int radius;
    int hpBase;
    int shotPattern;
    int scoreValue;
};

// One enemy of a stage. Headings are in degrees; a zero override keeps the kind's value.
struct TimelineRow {
    int spawnTime;
    double x, y;
    int headingDegrees;
    char kind;
    int moveKind;
    int dropCode;
    int scoreOverride = 0;
    int radiusOverride = 0;
};

struct BossRow {
    int stage;
    int slot;
    int spawnTime;
    double x;
    int radius;
    int bossKind;
    int firstPhase;
    int bombShield;
    int phaseHp[BOSS_PHASES];
    int phaseMove[BOSS_PHASES];
    int phaseAttack[BOSS_PHASES];
    int phaseDrop[BOSS_PHASES];
    int phaseScore[BOSS_PHASES];
};

const EnemyKind& EnemyKindOf(char label);
// The enemy rows of stage 1, 2 or 3 (nullptr and 0 rows for any other stage).
const TimelineRow* StageRows(int stage, int* count);
// Every boss row of every stage.
const BossRow* BossRows(int* count);
// Writes one row into a slot through SpawnEnemy.
void SpawnTimelineRow(EnemySlot& slot, const TimelineRow& row);
// Resets and fills the enemy and boss slots for currentStage.
void SetUpStageEnemies(GameWorld& world);
