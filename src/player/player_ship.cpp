// The ship: its reset, the per-sub-step update driver, movement, being hit with the grace window,
// losing lives and game over, and drawing the ship with its hit circle and hit effect.
#include <cmath>

#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "player/player_assets.h"
#include "play/trig.h"

namespace {

constexpr double DIAGONAL_FACTOR = 0.5656854250000001;
constexpr double STRAIGHT_FACTOR = 0.8;
constexpr double DRIFT_SPEED = 0.4;
constexpr int GRACE_SUB_STEPS = 15;
constexpr int GAME_OVER_SUB_STEPS = 600;
constexpr int HIT_FX_RINGS = 5;
constexpr int HIT_FX_CELL = 4;  // cell of the effect sheet used for the rings

// -1, 0 or +1 from a pair of opposite keys; both held cancel.
int KeyAxis(int negativeKey, int positiveKey) {
    int neg = KeyHeld(negativeKey), pos = KeyHeld(positiveKey);
    if (neg && !pos) return -1;
    if (pos && !neg) return 1;
    return 0;
}

void ClampToField(Player& p) {
    if (p.y < SHIP_MIN_Y) p.y = SHIP_MIN_Y;
    if (p.y > SHIP_MAX_Y) p.y = SHIP_MAX_Y;
    if (p.x < SHIP_MIN_X) p.x = SHIP_MIN_X;
    if (p.x > SHIP_MAX_X) p.x = SHIP_MAX_X;
}

// Game over: every shot and deployment goes at once and the ship leaves the field.
void EndGame(Player& p) {
    p.deathTimer = GAME_OVER_SUB_STEPS;
    for (int s = 0; s < SHOT_STREAMS; s++)
        for (int k = 0; k < SHOTS_PER_STREAM; k++) p.shotLive[s][k] = 0;
    for (int d = 0; d < DEPLOYMENTS; d++) {
        p.deployActive[d] = 0;
        for (int k = 0; k < SUB_SHOTS; k++) p.subLive[d][k] = 0;
    }
    p.x = 0;
    p.y = 0;
    p.present = 0;
}

void DrawHitEffect(const Player& p) {
    for (int k = 0; k < HIT_FX_RINGS; k++) {
        int s = 4 * k;
        if (p.hitFxTimer < s || p.hitFxTimer > s + 20) continue;
        SetBlendMode(BLEND_ADD, static_cast<int>((s - p.hitFxTimer + 20) * 255.0 / 20.0));
        DrawImageRotated(static_cast<int>(p.hitFxX), static_cast<int>(p.hitFxY),
                         (p.hitFxTimer - s) * 2.0 / 5.0, p.hitFxAngle[k],
                         playerAssets.explosionCells[HIT_FX_CELL], 1);
        SetBlendMode(BLEND_NONE, 0);
    }
}

}  // namespace

void ResetPlayer(Player& p, int loadout) {
    p.hitRadius = 4;
    p.x = 235.0;
    p.y = 500.0;
    p.present = 1;
    p.tilt = 1;
    p.invulnTimer = 150;
    p.lives = 3;
    p.bombs = 3;
    p.mpRecoveryCounter = 0;
    p.pointItemCount = 0;
    p.loadout = loadout;
    if (session.play.currentStage == 1) p.mPower = 0;
    if (session.play.currentStage == 2) p.mPower = 50;
    if (session.play.currentStage == 3) p.mPower = 70;
    p.bombX = p.bombY = p.bombAngle = 0;
    p.bombActive = 0;
    p.bombTimer = 0;
    p.bombWidth = 0;
    p.deathTimer = -1;
    p.driftX = p.driftY = 0;
    p.hitFxX = p.hitFxY = 0;
    for (double& a : p.hitFxAngle) a = 0;
    p.hitFxActive = 0;
    p.hitFxTimer = 0;
    for (int s = 0; s < SHOT_STREAMS; s++) {
        for (int k = 0; k < SHOTS_PER_STREAM; k++) {
            p.shotX[s][k] = p.shotY[s][k] = p.shotAngle[s][k] = 0;
            p.shotLive[s][k] = 0;
        }
    }
    for (int d = 0; d < DEPLOYMENTS; d++) {
        p.deployX[d] = p.deployY[d] = 0;
        p.deployActive[d] = 0;
        p.deployTimer[d] = 0;
        for (int k = 0; k < SUB_SHOTS; k++) {
            p.subX[d][k] = p.subY[d][k] = 0;
            p.subLive[d][k] = 0;
        }
    }
    // fireCounter, the knives' headings and the homing targets are left as they are.
}

void UpdatePlayer(Player& p) {
    // The per-sub-step event flags hold only for the sub-step of their event, also while the
    // weapons are frozen by a dialogue scene or the ship is gone.
    session.play.bombStartedFlag = 0;
    session.play.bombActiveFlag = 0;
    session.play.subWeaponDeployedFlag = 0;
    session.play.lifeLostFlag = 0;
    if (p.present == 1) {
        if (p.invulnTimer <= 150 || p.bombActive == 1) MovePlayer(p);
        if (!session.play.freezeFlag) {
            RecoverMPower(p);
            UpdateMainShots(p);
            UpdateSubWeapons(p);
            UpdateBomb(p);
        }
    }
    if (session.play.SubStep == LAST_SUB_STEP && p.hitFxActive == 1) {
        // Ends after timer 31 although the last two rings are still growing; kept on purpose.
        if (p.hitFxTimer > 30) {
            p.hitFxActive = 0;
            p.hitFxTimer = 0;
        }
        p.hitFxTimer += 1;
    }
    UpdateDeath(p);
    if (p.deathTimer == 1 && p.present == 0) session.play.Scene = session.play.practiceStage == 0 ? SCENE_CONTINUE : SCENE_TITLE;
}

void MovePlayer(Player& p) {
    p.tilt = 1;
    int v = KeyAxis(KEY_UP, KEY_DOWN);
    int h = KeyAxis(KEY_LEFT, KEY_RIGHT);
    double base = KeyHeld(KEY_LSHIFT) ? 0.5 : 1.5;
    double step = (v != 0 && h != 0) ? base * DIAGONAL_FACTOR : base * STRAIGHT_FACTOR;
    p.x += h * step;
    p.y += v * step;
    if (h == -1) p.tilt = 0;
    if (h == 1) p.tilt = 2;
    ClampToField(p);
    p.present = 1;
}


void HitPlayer(Player& p, double direction) {
    if (session.settings.shipNeverHit || p.invulnTimer > 0 || p.deathTimer > 0) return;
    p.deathTimer = GRACE_SUB_STEPS;
    const SinCosPair turn = SinCos(direction);
    p.driftX = turn.cos * DRIFT_SPEED;
    p.driftY = turn.sin * DRIFT_SPEED;
    StartHitEffect(p);
    PlaySound(playerAssets.destroySound, PLAY_ONCE);
}

void StartHitEffect(Player& p) {
    p.hitFxX = p.x;
    p.hitFxY = p.y;
    p.hitFxActive = 1;
    p.hitFxTimer = 0;
    for (double& a : p.hitFxAngle) a = RandInt(360) * PI / 180.0;
}

void UpdateDeath(Player& p) {
    session.play.lifeLostFlag = 0;
    if (p.deathTimer > 0) {
        p.deathTimer -= 1;
        // Drawn during the update on purpose: it lands after the background and under the sprites.
        DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, 0xCC0000, 1);
        if (p.bombActive == 1 && p.lives > 0) p.deathTimer = -1;  // counter-bomb: the hit is forgiven
    }
    if (p.deathTimer == 0 && p.present == 1) {
        p.lives -= 1;
        session.play.missCount += 1;
        session.play.lifeLostFlag = 1;
        p.bombs = 3;
        p.invulnTimer = 180;
        p.deathTimer = -1;
        if (p.lives <= 0) EndGame(p);
    }
    // Also runs for the absent ship after game over, clamping it from (0, 0) into the field; kept on purpose.
    if (p.invulnTimer > 150 && p.bombActive == 0) {
        p.x += p.driftX;
        p.y += p.driftY;
        ClampToField(p);
        if (session.play.SubStep == LAST_SUB_STEP) {
            p.driftX -= p.driftX / 30.0;
            p.driftY -= p.driftY / 30.0;
        }
    }
    if (session.play.SubStep == LAST_SUB_STEP && p.invulnTimer > 0) p.invulnTimer -= 1;
}

void DrawPlayer(const Player& p) {
    DrawMainShots(p);
    DrawSubWeapons(p);
    int faded = p.invulnTimer > 0;
    if (faded) SetBlendMode(BLEND_ALPHA, 128);
    if (p.present == 1) {
        int cell = ((session.play.playFrameCounter / 6) % 4) * 3 + p.tilt;
        int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
        DrawImageRotated(x, y, 1.0, 0.0, playerAssets.shipCells[cell], 1);
        DrawCircle(x, y, p.hitRadius, 0xFFFFFF, 1);
    }
    if (faded) SetBlendMode(BLEND_NONE, 0);
    if (p.hitFxActive == 1) DrawHitEffect(p);
}
