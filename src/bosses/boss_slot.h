// A boss's slot: body, phases with their hit points, movement, attack, drops and bonus, and every
// bullet, straight laser and curved laser the boss has fired.
#pragma once

#include "enemies/enemy_slot.h"

constexpr int BOSS_SLOTS = 3;
constexpr int BOSS_PHASES = 10;
constexpr int BOSS_BULLETS = 450;
constexpr int BOSS_LASERS = 30;
constexpr int BOSS_CURVES = 30;

// What an attack pattern keeps between sub-steps: the charge request and the pattern memory.
// The patterns work on the slot's own arrays.
struct AttackContext {
    int chargeRequest;
    double patternMemory[180];
};

struct BossSlot {
    double x, y;
    int state;          // -1 unused this stage, 0 waiting or gone, 1 active
    int radius;
    MotionState motion;
    AttackContext attackContext;
    double targetX, targetY;
    double heading;
    double bulletX[BOSS_BULLETS], bulletY[BOSS_BULLETS];
    double bulletVx[BOSS_BULLETS], bulletVy[BOSS_BULLETS];
    double bulletAx[BOSS_BULLETS], bulletAy[BOSS_BULLETS];
    double bulletAngle[BOSS_BULLETS];
    double laserX[BOSS_LASERS], laserY[BOSS_LASERS], laserAngle[BOSS_LASERS];
    double laserWidth[BOSS_LASERS], laserLength[BOSS_LASERS];
    int laserSprite[BOSS_LASERS];
    int laserState[BOSS_LASERS];
    double curveX[BOSS_CURVES][CURVE_POINTS], curveY[BOSS_CURVES][CURVE_POINTS];
    double curveAngle[BOSS_CURVES][CURVE_POINTS];
    double curveWidth[BOSS_CURVES], curveLength[BOSS_CURVES];
    double curveVx[BOSS_CURVES], curveVy[BOSS_CURVES];
    int curveAge[BOSS_CURVES];
    int curveSprite[BOSS_CURVES];
    int curveLive[BOSS_CURVES];
    int spawnTime;
    int clock;
    int maxHp;
    int phaseHp[BOSS_PHASES];
    int bossKind;
    int phaseScore[BOSS_PHASES];
    int multiplier;
    int phaseMove[BOSS_PHASES];
    int phaseAttack[BOSS_PHASES];
    int phaseDrop[BOSS_PHASES];
    int bulletLive[BOSS_BULLETS];   // 0 free, 1 live, 2 parked
    int bulletRadius[BOSS_BULLETS];
    int bulletSprite[BOSS_BULLETS];
    int phase;
    int bombShield;
    double effectX, effectY;
    double effectAngle[15];
    int effectKind;     // 0 none, 1 defeat, 2 charge, 3 phase change
    int effectVariant;
    int effectTimer;
    int lastMultiplier;
};

struct GameWorld;

void ResetBossSlot(BossSlot& slot);
void ClearBossSlot(BossSlot& slot);
void SetUpBoss(BossSlot& slot, int spawnTime, double x, double y, double heading, int radius,
               const int phaseHp[BOSS_PHASES], int bossKind, int firstPhase,
               const int phaseMove[BOSS_PHASES], const int phaseAttack[BOSS_PHASES],
               const int phaseDrop[BOSS_PHASES], int bombShield, const int phaseScore[BOSS_PHASES]);
void UpdateBossSlot(BossSlot& slot);
void StartBossEffect(BossSlot& slot, int kind, int variant);
void EndBossPhase(GameWorld& world, int bossIndex);
void CancelBossBullets(GameWorld& world, int bossIndex);
// Seam for the attack patterns; runs one sub-step of the current phase's pattern.
void RunAttackPattern(BossSlot& slot);
// Once per displayed frame.
void DrawBossSlot(const BossSlot& slot);
