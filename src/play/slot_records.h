// The enemy and boss slot records, which the world holds and the ship's weapons, the stage
// timelines and the play screen all read. Their operations live in enemies/ and bosses/.
#pragma once

#include "play/fire_groups.h"

constexpr int ENEMY_SLOTS = 100;
constexpr int ENEMY_BULLETS = 300;
constexpr int ENEMY_LASERS = 10;
constexpr int ENEMY_CURVES = 15;

constexpr int BOSS_SLOTS = 3;
constexpr int BOSS_PHASES = 10;
constexpr int BOSS_BULLETS = 450;
constexpr int BOSS_LASERS = 30;
constexpr int BOSS_CURVES = 30;

// Scratch copy on which a movement step works.
struct MotionState {
    int age;
    double x, y;
    double heading;
};

// What a shot pattern keeps between sub-steps. The patterns work on the slot's own arrays, so only
// the pattern memory is stored here.
struct ShotContext {
    double patternMemory[100];
};

// An ordinary enemy's slot: its body and every bullet, straight laser and curved laser it has fired,
// which outlive the body. The stage timeline fills the slots; the world update runs them.
struct EnemySlot : FireGroups<ENEMY_BULLETS, ENEMY_LASERS, ENEMY_CURVES> {
    double x, y;
    int state;          // 0 waiting or gone, 1 active
    int radius;
    MotionState motion;
    ShotContext shotContext;
    double targetX, targetY;
    double heading;
    int spawnTime = -1; // -1 = never
    int age;
    int hp;
    int sheet;
    int moveKind;
    int shotPattern;
    int dropCode;
    int scoreValue;
    double explosionX, explosionY;
    double explosionAngle[5];
    int explosionActive;
    int explosionCell;
    int explosionTimer;
};

// What an attack pattern keeps between sub-steps: the charge request and the pattern memory.
// The patterns work on the slot's own arrays.
struct AttackContext {
    int chargeRequest;
    double patternMemory[180];
};

// A boss's slot: body, phases with their hit points, movement, attack, drops and bonus, and every
// bullet, straight laser and curved laser the boss has fired.
struct BossSlot : FireGroups<BOSS_BULLETS, BOSS_LASERS, BOSS_CURVES> {
    double x, y;
    int state;          // -1 unused this stage, 0 waiting or gone, 1 active
    int radius;
    MotionState motion;
    AttackContext attackContext;
    double targetX, targetY;
    double heading;
    int spawnTime = -1;
    int clock;
    int maxHp;
    int phaseHp[BOSS_PHASES];
    int bossKind;
    int phaseScore[BOSS_PHASES];
    int multiplier;
    int phaseMove[BOSS_PHASES];
    int phaseAttack[BOSS_PHASES];
    int phaseDrop[BOSS_PHASES];
    int phase;
    int bombShield;
    double effectX, effectY;
    double effectAngle[15];
    int effectKind;     // 0 none, 1 defeat, 2 charge, 3 phase change
    int effectVariant;
    int effectTimer;
    int lastMultiplier;
};
