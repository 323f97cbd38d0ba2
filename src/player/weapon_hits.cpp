// The sub-weapons' and bombs' hit tests: knives, upper lasers, the crescent slash and the Luna
// blaster against enemies, bosses and their bullets, and the bullet clearing around deployments.
#include "platform/platform.h"
#include "play/play_state.h"
#include "player/collision.h"
#include "player/weapon_geometry.h"

namespace {

constexpr int KNIFE_DAMAGE = 10;
constexpr int UPPER_LASER_DAMAGE = 2;
constexpr int CRESCENT_DAMAGE = 30;
constexpr int LUNA_DAMAGE = 3;
constexpr int LUNA_BEAM_END = 150;  // the Luna blaster's beam hurts only while bombTimer is above this

int BombShieldHolds(const GameWorld& world, const BossSlot& boss) {
    return boss.bombShield == 1 && world.player.bombActive == 1;
}

// A bomb's test of one bullet: the crescent's band or the Luna blaster's beam (while it lasts),
// else the clearing around the ship.
struct BombShape {
    int crescent;
    int beamOn;
    Beam beam;
};

BombShape CurrentBomb(const Player& p) {
    BombShape shape{};
    shape.crescent = p.loadout == LOADOUT_SWORD;
    shape.beamOn = !shape.crescent && p.bombTimer > LUNA_BEAM_END;
    if (shape.beamOn) shape.beam = LunaBlasterBeam(p.bombX, p.bombY, p.bombAngle, p.bombWidth);
    return shape;
}

int BombHitsTarget(const Player& p, const BombShape& shape, double x, double y, int r) {
    if (shape.crescent) return CrescentBandTouches(CrescentDistance(p.bombX, p.bombY, p.bombAngle, x, y), r);
    return shape.beamOn && BeamTest(shape.beam, x, y, r);
}

// Crescent: band or ship clearing, tested together per bullet.
template <typename Slot, int BULLETS, typename Cancel>
void CrescentCancels(const Player& p, Slot& slot, Cancel cancel) {
    for (int i = 0; i < BULLETS; i++) {
        if (slot.bulletLive[i] != 1) continue;
        int br = slot.bulletRadius[i];
        double bx = slot.bulletX[i], by = slot.bulletY[i];
        if (CrescentBandTouches(CrescentDistance(p.bombX, p.bombY, p.bombAngle, bx, by), br) ||
            BombClearsNearShip(p.x, p.y, bx, by, br))
            cancel(i);
    }
}

// Luna blaster: the beam's test of the bullets (while the beam lasts).
template <typename Slot, int BULLETS, typename Cancel>
void BeamCancels(const BombShape& shape, Slot& slot, Cancel cancel) {
    if (!shape.beamOn) return;
    for (int i = 0; i < BULLETS; i++)
        if (slot.bulletLive[i] == 1 && BeamTest(shape.beam, slot.bulletX[i], slot.bulletY[i], slot.bulletRadius[i]))
            cancel(i);
}

// For the bomb's whole run: bullets close to the ship.
template <typename Slot, int BULLETS, typename Cancel>
void NearShipCancels(const Player& p, Slot& slot, Cancel cancel) {
    for (int i = 0; i < BULLETS; i++)
        if (slot.bulletLive[i] == 1 && BombClearsNearShip(p.x, p.y, slot.bulletX[i], slot.bulletY[i], slot.bulletRadius[i]))
            cancel(i);
}

}  // namespace

void SubWeaponsAgainstEnemies(GameWorld& world) {
    Player& p = world.player;
    for (int d = 0; d < DEPLOYMENTS; d++) {
        if (p.loadout == LOADOUT_LASER) {
            if (p.subLive[d][0] != 1) continue;
            double lx = p.subX[d][0], ly = p.subY[d][0];
            int hw = UpperLaserHalfWidth(p.deployTimer[d]);
            for (int k = 0; k < ENEMY_SLOTS; k++) {
                EnemySlot& e = world.enemies[k];
                if (e.state != 1 || !UpperLaserTouches(lx, ly, hw, e.x, e.y, e.radius)) continue;
                DamageEnemy(world, k, UPPER_LASER_DAMAGE);
                SpawnHitSpark(world, lx, e.y, 0);  // the laser stays
            }
            continue;
        }
        for (int j = 0; j < SUB_SHOTS; j++) {
            if (p.subLive[d][j] != 1) continue;
            double kx = p.subX[d][j], ky = p.subY[d][j];
            // As with blades, the enemy loop goes on with the same knife position after a hit.
            for (int k = 0; k < ENEMY_SLOTS; k++) {
                EnemySlot& e = world.enemies[k];
                if (e.state != 1 || !KnifeTouches(kx, ky, e.x, e.y, e.radius)) continue;
                DamageEnemy(world, k, KNIFE_DAMAGE);
                SpawnHitSpark(world, kx, ky, 0);
                p.subLive[d][j] = 0;
            }
        }
    }
}

void SubWeaponsAgainstBosses(GameWorld& world) {
    Player& p = world.player;
    for (int d = 0; d < DEPLOYMENTS; d++) {
        if (p.loadout == LOADOUT_LASER) {
            if (p.subLive[d][0] != 1) continue;
            double lx = p.subX[d][0], ly = p.subY[d][0];
            int hw = UpperLaserHalfWidth(p.deployTimer[d]);
            for (int b = 0; b < BOSS_SLOTS; b++) {
                BossSlot& boss = world.bosses[b];
                if (boss.state != 1 || !UpperLaserTouches(lx, ly, hw, boss.x, boss.y, boss.radius)) continue;
                if (!BombShieldHolds(world, boss)) DamageBoss(world, b, UPPER_LASER_DAMAGE);
                SpawnHitSpark(world, lx, boss.y, 0);
            }
            continue;
        }
        for (int j = 0; j < SUB_SHOTS; j++) {
            if (p.subLive[d][j] != 1) continue;
            double kx = p.subX[d][j], ky = p.subY[d][j];
            for (int b = 0; b < BOSS_SLOTS; b++) {
                BossSlot& boss = world.bosses[b];
                if (boss.state != 1 || !KnifeTouches(kx, ky, boss.x, boss.y, boss.radius)) continue;
                // A shielded boss only stops the knife while the bomb runs.
                if (!BombShieldHolds(world, boss)) {
                    DamageBoss(world, b, KNIFE_DAMAGE);
                    SpawnHitSpark(world, kx, ky, 0);
                }
                p.subLive[d][j] = 0;
            }
        }
    }
}

void BombAgainstEnemies(GameWorld& world) {
    Player& p = world.player;
    BombShape shape = CurrentBomb(p);
    int damage = shape.crescent ? CRESCENT_DAMAGE : LUNA_DAMAGE;
    for (int k = 0; k < ENEMY_SLOTS; k++) {
        EnemySlot& e = world.enemies[k];
        if (e.state == 1 && BombHitsTarget(p, shape, e.x, e.y, e.radius)) DamageEnemy(world, k, damage);
        // The crescent takes each slot's bullets right after its enemy.
        if (shape.crescent)
            CrescentCancels<EnemySlot, ENEMY_BULLETS>(p, e, [&](int i) { CancelEnemyBullet(world, k, i); });
    }
    if (shape.crescent) return;
    // The Luna blaster: its beam over every slot's bullets, then the clearing around the ship.
    for (int k = 0; k < ENEMY_SLOTS; k++)
        BeamCancels<EnemySlot, ENEMY_BULLETS>(shape, world.enemies[k], [&](int i) { CancelEnemyBullet(world, k, i); });
    for (int k = 0; k < ENEMY_SLOTS; k++)
        NearShipCancels<EnemySlot, ENEMY_BULLETS>(p, world.enemies[k], [&](int i) { CancelEnemyBullet(world, k, i); });
}

void BombAgainstBosses(GameWorld& world) {
    Player& p = world.player;
    BombShape shape = CurrentBomb(p);
    int damage = shape.crescent ? CRESCENT_DAMAGE : LUNA_DAMAGE;
    for (int b = 0; b < BOSS_SLOTS; b++) {
        BossSlot& boss = world.bosses[b];
        // Only an unshielded boss is hurt; its bullets go whatever its state and shield.
        if (boss.state == 1 && boss.bombShield == 0 && BombHitsTarget(p, shape, boss.x, boss.y, boss.radius))
            DamageBoss(world, b, damage);
        if (shape.crescent)
            CrescentCancels<BossSlot, BOSS_BULLETS>(p, boss, [&](int i) { CancelBossBullet(world, b, i); });
    }
    if (shape.crescent) return;
    for (int b = 0; b < BOSS_SLOTS; b++)
        BeamCancels<BossSlot, BOSS_BULLETS>(shape, world.bosses[b], [&](int i) { CancelBossBullet(world, b, i); });
    for (int b = 0; b < BOSS_SLOTS; b++)
        NearShipCancels<BossSlot, BOSS_BULLETS>(p, world.bosses[b], [&](int i) { CancelBossBullet(world, b, i); });
}

void ClearBulletsAroundDeployments(GameWorld& world) {
    const Player& p = world.player;
    for (int d = 0; d < DEPLOYMENTS; d++) {
        if (p.deployActive[d] != 1) continue;
        double dx = p.deployX[d], dy = p.deployY[d];
        for (int k = 0; k < ENEMY_SLOTS; k++) {
            EnemySlot& e = world.enemies[k];
            for (int i = 0; i < ENEMY_BULLETS; i++)
                if (e.bulletLive[i] == 1 && DeploymentCancels(dx, dy, e.bulletX[i], e.bulletY[i], e.bulletRadius[i]))
                    CancelEnemyBullet(world, k, i);
        }
        for (int b = 0; b < BOSS_SLOTS; b++) {
            BossSlot& boss = world.bosses[b];
            for (int i = 0; i < BOSS_BULLETS; i++)
                if (boss.bulletLive[i] == 1 && DeploymentCancels(dx, dy, boss.bulletX[i], boss.bulletY[i], boss.bulletRadius[i]))
                    CancelBossBullet(world, b, i);
        }
    }
}
