// What hurts the ship: an enemy's or boss's body, bullets, firing straight lasers and curved lasers,
// each with the knock-back heading it hands to HitPlayer.
#include <cmath>

#include "play/play_state.h"
#include "player/collision.h"
#include "player/player.h"
#include "player/weapon_geometry.h"
#include "play/trig.h"

namespace {

// Body, bullets, straight lasers and curved lasers of one slot, in that order. The caller has
// checked that the ship is not invulnerable.
template <typename Slot, int BULLETS, int LASERS, int CURVES, typename Cancel>
void SlotAgainstShip(Player& p, Slot& slot, Cancel cancel) {
    if (slot.state == 1 && CirclesTouch(p.x, p.y, p.hitRadius, slot.x, slot.y, slot.radius))
        HitPlayer(p, Atan2(p.y - slot.y, p.x - slot.x));

    for (int i = 0; i < BULLETS; i++) {
        if (slot.bulletLive[i] != 1) continue;  // parked boss bullets (2) are harmless
        double bx = slot.bulletX[i], by = slot.bulletY[i];
        if (!CirclesTouch(p.x, p.y, p.hitRadius, bx, by, slot.bulletRadius[i])) continue;
        HitPlayer(p, Atan2(p.y - by, p.x - bx));
        cancel(i);  // also when the grace window already runs and HitPlayer ignores the hit
    }

    for (int i = 0; i < LASERS; i++) {
        if (slot.laserState[i] != LASER_BEAM) continue;  // the warning line does not hurt
        double w = slot.laserWidth[i], len = slot.laserLength[i];
        Beam beam{slot.laserX[i], slot.laserY[i], slot.laserAngle[i], w, len, w * 0.5, len * 0.5};
        if (!BeamTest(beam, p.x, p.y, p.hitRadius)) continue;
        HitPlayer(p, LaserKnockBack(beam.angle, beam.startX, beam.startY, p.x, p.y));
    }

    for (int c = 0; c < CURVES; c++) {
        if (slot.curveLive[c] != 1) continue;
        double reach = slot.curveWidth[c] * 0.5 + p.hitRadius;
        for (int k = 0; k < CURVE_POINTS; k++) {
            double px = slot.curveX[c][k], py = slot.curveY[c][k];
            double dx = p.x - px, dy = p.y - py;
            if (!(reach * reach > dx * dx + dy * dy)) continue;  // strict: touching is not a hit
            HitPlayer(p, LaserKnockBack(slot.curveAngle[c][k], px, py, p.x, p.y));
        }
    }
}

}  // namespace

double LaserKnockBack(double angle, double fromX, double fromY, double shipX, double shipY) {
    double phi = Atan2(shipY - fromY, shipX - fromX);
    return Sin(angle - phi) > 0 ? angle - HALF_PI : angle + HALF_PI;
}

void ShipHitsFromEnemy(GameWorld& world, int enemy) {
    SlotAgainstShip<EnemySlot, ENEMY_BULLETS, ENEMY_LASERS, ENEMY_CURVES>(
        world.player, world.enemies[enemy], [&](int i) { CancelEnemyBullet(world, enemy, i); });
}

void ShipHitsFromBoss(GameWorld& world, int boss) {
    SlotAgainstShip<BossSlot, BOSS_BULLETS, BOSS_LASERS, BOSS_CURVES>(
        world.player, world.bosses[boss], [&](int i) { CancelBossBullet(world, boss, i); });
}
