// Sub-weapons and M-Power: deployment on A or S, homing knives (Sword) and the upper laser (Laser),
// the homing-target search, M-Power recovery, and drawing the circles, knives and lasers.
#include <cmath>

#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "player/player_assets.h"
#include "player/weapon_geometry.h"
#include "play/trig.h"

namespace {

constexpr int DEPLOY_COST = 20;
constexpr int RECOVERY_SUB_STEPS = 600;
constexpr int RECOVERY_CEILING = 40;       // recovers only below this
constexpr int KNIFE_FRAMES = 600;          // a knife deployment ends when its timer passes this
constexpr int UPPER_LASER_FRAMES = 480;
constexpr double KNIFE_SPEED = 4.0;
constexpr double NO_TARGET = 1001.0;
constexpr double TARGET_RANGE = 1000.0;    // a target counts only when nearer than this

void Deploy(Player& p) {
    int d = 0;
    while (d < DEPLOYMENTS && p.deployActive[d]) d++;
    if (d == DEPLOYMENTS) return;  // all ten circles up: the press is ignored and costs nothing
    session.play.subWeaponUses += 1;
    session.play.subWeaponDeployedFlag = 1;
    p.deployX[d] = p.x;
    p.deployY[d] = p.y;
    p.deployTimer[d] = 0;
    p.deployActive[d] = 1;
    p.mPower -= DEPLOY_COST;
}

// Heading from (x, y) towards deployment d's target, or straight up without one.
double HomingHeading(const Player& p, int d, double x, double y) {
    if (p.homingDist[d] < TARGET_RANGE) return Atan2(p.homingY[d] - y, p.homingX[d] - x);
    return -HALF_PI;
}

void UpdateKnives(Player& p, int d) {
    if (p.deployActive[d] && p.deployTimer[d] % 5 == 4 && session.play.SubStep == LAST_SUB_STEP) {
        int k = 0;
        while (k < SUB_SHOTS && p.subLive[d][k]) k++;
        if (k < SUB_SHOTS) {  // all 50 in flight: this knife is not launched
            p.subX[d][k] = p.deployX[d];
            p.subY[d][k] = p.deployY[d];
            p.subAngle[d][k] = HomingHeading(p, d, p.deployX[d], p.deployY[d]);
            p.subLive[d][k] = 1;
        }
    }
    for (int k = 0; k < SUB_SHOTS; k++) {
        if (!p.subLive[d][k]) continue;
        double a = HomingHeading(p, d, p.subX[d][k], p.subY[d][k]);
        p.subAngle[d][k] = a;
        const SinCosPair turn = SinCos(a);
        p.subX[d][k] += turn.cos * KNIFE_SPEED;
        p.subY[d][k] += turn.sin * KNIFE_SPEED;
        if (ShotOffField(p.subX[d][k], p.subY[d][k])) p.subLive[d][k] = 0;
    }
    if (p.deployActive[d] && session.play.SubStep == LAST_SUB_STEP) {
        p.deployTimer[d] += 1;
        if (p.deployTimer[d] > KNIFE_FRAMES) {
            p.deployTimer[d] = 0;
            p.deployActive[d] = 0;
        }
    }
}

void UpdateUpperLaser(Player& p, int d) {
    if (!p.deployActive[d]) return;
    p.subX[d][0] = p.deployX[d];
    p.subY[d][0] = p.deployY[d];
    p.subLive[d][0] = 1;
    if (session.play.SubStep != LAST_SUB_STEP) return;
    p.deployTimer[d] += 1;
    if (p.deployTimer[d] > UPPER_LASER_FRAMES) {
        p.deployTimer[d] = 0;
        p.deployActive[d] = 0;
        p.subLive[d][0] = 0;
    }
}

// The picture is 600 tall while the hit area reaches up without end; kept on purpose.
void DrawUpperLaser(const Player& p, int d) {
    double lx = p.subX[d][0], ly = p.subY[d][0];
    int hw = UpperLaserHalfWidth(p.deployTimer[d]);
    int left = static_cast<int>(lx - hw), right = static_cast<int>(lx + hw);
    int top = static_cast<int>(ly - 600), bottom = static_cast<int>(ly);
    SetBlendMode(BLEND_ALPHA, 240);
    DrawImageQuad(left, top, right, top, right, bottom, left, bottom, playerAssets.subLaserImage, 1);
    SetBlendMode(BLEND_NONE, 0);
}

}  // namespace

int WithinStageTimeLimit() {
    if (session.play.currentStage == 1) return session.play.StageTimer <= 7300;
    if (session.play.currentStage == 2) return session.play.StageTimer <= 9400;
    if (session.play.currentStage == 3) return session.play.StageTimer <= 9600;
    return 0;
}

void RecoverMPower(Player& p) {
    if (p.mpRecoveryCounter == RECOVERY_SUB_STEPS) {
        if (p.mPower < RECOVERY_CEILING) p.mPower += 1;
        p.mpRecoveryCounter = 0;
    }
    p.mpRecoveryCounter += 1;
}

void UpdateSubWeapons(Player& p) {
    session.play.subWeaponDeployedFlag = 0;
    if ((KeyPressed(KEY_A) || KeyPressed(KEY_S)) && session.play.SubStep == LAST_SUB_STEP && p.mPower >= DEPLOY_COST &&
        WithinStageTimeLimit())
        Deploy(p);
    for (int d = 0; d < DEPLOYMENTS; d++) {
        if (p.loadout == LOADOUT_SWORD) UpdateKnives(p, d);
        else UpdateUpperLaser(p, d);
    }
}

void ResetHomingTargets(Player& p) {
    for (int d = 0; d < DEPLOYMENTS; d++) {
        p.homingX[d] = 0;
        p.homingY[d] = 0;
        p.homingDist[d] = NO_TARGET;
    }
}

void OfferHomingTarget(Player& p, double x, double y) {
    for (int d = 0; d < DEPLOYMENTS; d++) {
        double dx = x - p.deployX[d], dy = y - p.deployY[d];
        double q = dx * dx + dy * dy;
        // Strictly nearer only: on a tie the earlier offer (lower slot, enemies before bosses) stays.
        if (p.homingDist[d] * p.homingDist[d] > q) {
            p.homingX[d] = x;
            p.homingY[d] = y;
            p.homingDist[d] = std::sqrt(q);
        }
    }
}

void DrawSubWeapons(const Player& p) {
    for (int d = 0; d < DEPLOYMENTS; d++) {
        int t = p.deployTimer[d];
        if (p.deployActive[d]) {
            SetBlendMode(BLEND_ADD, static_cast<int>((600 - t) * 0.3333333333333333 + 55));
            DrawImageRotated(static_cast<int>(p.deployX[d]), static_cast<int>(p.deployY[d]), 0.25,
                             t * PI / 180.0, playerAssets.magicCircle, 1);
            SetBlendMode(BLEND_NONE, 0);
        }
        if (p.loadout == LOADOUT_SWORD) {
            for (int k = 0; k < SUB_SHOTS; k++)
                if (p.subLive[d][k])
                    DrawImageRotated(static_cast<int>(p.subX[d][k]), static_cast<int>(p.subY[d][k]), 1.0,
                                     p.subAngle[d][k], playerAssets.knifeImage, 1);
        } else if (p.deployActive[d]) {
            DrawUpperLaser(p, d);
        }
    }
}
