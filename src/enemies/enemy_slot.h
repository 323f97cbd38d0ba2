// An ordinary enemy's slot: its body and every bullet, straight laser and curved laser it has fired,
// which outlive the body. The stage timeline fills the slots; the world update runs them.
#pragma once

constexpr int ENEMY_SLOTS = 100;
constexpr int ENEMY_BULLETS = 300;
constexpr int ENEMY_LASERS = 10;
constexpr int ENEMY_CURVES = 15;
constexpr int CURVE_POINTS = 50;

constexpr int LASER_OFF = 0;
constexpr int LASER_BEAM = 1;
constexpr int LASER_WARNING = 2;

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

struct EnemySlot {
    double x, y;
    int state;          // 0 waiting or gone, 1 active
    int radius;
    MotionState motion;
    ShotContext shotContext;
    double targetX, targetY;
    double heading;
    double bulletX[ENEMY_BULLETS], bulletY[ENEMY_BULLETS];
    double bulletVx[ENEMY_BULLETS], bulletVy[ENEMY_BULLETS];
    double bulletAx[ENEMY_BULLETS], bulletAy[ENEMY_BULLETS];
    double bulletAngle[ENEMY_BULLETS];
    double laserX[ENEMY_LASERS], laserY[ENEMY_LASERS], laserAngle[ENEMY_LASERS];
    double laserWidth[ENEMY_LASERS], laserLength[ENEMY_LASERS];
    int laserSprite[ENEMY_LASERS];
    int laserState[ENEMY_LASERS];
    double curveX[ENEMY_CURVES][CURVE_POINTS], curveY[ENEMY_CURVES][CURVE_POINTS];
    double curveAngle[ENEMY_CURVES][CURVE_POINTS];
    double curveWidth[ENEMY_CURVES], curveLength[ENEMY_CURVES];
    double curveVx[ENEMY_CURVES], curveVy[ENEMY_CURVES];
    int curveAge[ENEMY_CURVES];
    int curveSprite[ENEMY_CURVES];
    int curveLive[ENEMY_CURVES];
    int spawnTime;      // -1 = never
    int age;
    int hp;
    int sheet;
    int moveKind;
    int shotPattern;
    int dropCode;
    int scoreValue;
    int bulletLive[ENEMY_BULLETS];
    int bulletRadius[ENEMY_BULLETS];
    int bulletSprite[ENEMY_BULLETS];
    double explosionX, explosionY;
    double explosionAngle[5];
    int explosionActive;
    int explosionCell;
    int explosionTimer;
};

void ResetEnemySlot(EnemySlot& slot);
void SpawnEnemy(EnemySlot& slot, int spawnTime, double x, double y, double heading, int radius,
                int hpBase, int sheet, int moveKind, int shotPattern, int dropCode, int scoreValue);
void UpdateEnemySlot(EnemySlot& slot);
void DrawEnemySlot(const EnemySlot& slot);
void StartEnemyExplosion(EnemySlot& slot, int cell);
