// The player's record: the ship and everything it owns (main shots, sub-weapon deployments and
// their projectiles, the running bomb, the hit effect). Held by the world; its operations are in player/.
#pragma once

constexpr int SHOT_STREAMS = 9;
constexpr int SHOTS_PER_STREAM = 50;
constexpr int DEPLOYMENTS = 10;
constexpr int SUB_SHOTS = 50;
constexpr int MAX_M_POWER = 100;    // the top of the M-Power gauge

struct Player {
    double x, y;
    int present;
    int hitRadius;
    int lives;
    int invulnTimer;
    int mpRecoveryCounter;
    int bombs;
    int mPower;
    int tilt;
    int pointItemCount;
    double driftX, driftY;
    double shotX[SHOT_STREAMS][SHOTS_PER_STREAM];
    double shotY[SHOT_STREAMS][SHOTS_PER_STREAM];
    double shotAngle[SHOT_STREAMS][SHOTS_PER_STREAM];
    int shotLive[SHOT_STREAMS][SHOTS_PER_STREAM];
    int fireCounter;
    double subX[DEPLOYMENTS][SUB_SHOTS];
    double subY[DEPLOYMENTS][SUB_SHOTS];
    double subAngle[DEPLOYMENTS][SUB_SHOTS];
    double deployX[DEPLOYMENTS], deployY[DEPLOYMENTS];
    int subLive[DEPLOYMENTS][SUB_SHOTS];
    int deployActive[DEPLOYMENTS];
    int deployTimer[DEPLOYMENTS];
    int loadout;
    double homingX[DEPLOYMENTS], homingY[DEPLOYMENTS], homingDist[DEPLOYMENTS];
    double bombX, bombY, bombAngle;
    int bombActive;
    int bombTimer;
    int deathTimer;
    int bombWidth;
    double hitFxX, hitFxY;
    double hitFxAngle[5];
    int hitFxActive;
    int hitFxTimer;
};
