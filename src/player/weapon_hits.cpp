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

// The running bomb's cutting shape: the crescent's band, or the Luna blaster's beam while it lasts.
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

// Knives or upper lasers against one kind of target. A `spared` target (a shielded boss while a
// bomb runs) takes no damage: it still stops a knife, and the upper laser still marks it.
template <typename Slot, typename Spared, typename Hurt>
void SubWeaponsAgainst(GameWorld& world, Slot* targets, int count, Spared spared, Hurt hurt) {
    Player& p = world.player;
    for (int d = 0; d < DEPLOYMENTS; d++) {
        if (p.loadout == LOADOUT_LASER) {
            if (p.subLive[d][0] != 1) continue;
            double lx = p.subX[d][0], ly = p.subY[d][0];
            int hw = UpperLaserHalfWidth(p.deployTimer[d]);
            for (int k = 0; k < count; k++) {
                Slot& t = targets[k];
                if (t.state != 1 || !UpperLaserTouches(lx, ly, hw, t.x, t.y, t.radius)) continue;
                if (!spared(t)) hurt(k, UPPER_LASER_DAMAGE);
                SpawnHitSpark(world, lx, t.y, 0);  // the laser stays
            }
            continue;
        }
        for (int j = 0; j < SUB_SHOTS; j++) {
            if (p.subLive[d][j] != 1) continue;
            double kx = p.subX[d][j], ky = p.subY[d][j];
            // As with blades, the target loop goes on with the same knife position after a hit.
            for (int k = 0; k < count; k++) {
                Slot& t = targets[k];
                if (t.state != 1 || !KnifeTouches(kx, ky, t.x, t.y, t.radius)) continue;
                if (!spared(t)) {
                    hurt(k, KNIFE_DAMAGE);
                    SpawnHitSpark(world, kx, ky, 0);
                }
                p.subLive[d][j] = 0;
            }
        }
    }
}

// The running bomb against one kind of target and the bullets of those slots. A `spared` target
// (a boss with a bomb shield) is not hurt; its bullets go all the same.
template <typename Slot, int BULLETS, typename Spared, typename Hurt, typename Cancel>
void BombAgainst(const Player& p, Slot* targets, int count, Spared spared, Hurt hurt, Cancel cancel) {
    BombShape shape = CurrentBomb(p);
    int damage = shape.crescent ? CRESCENT_DAMAGE : LUNA_DAMAGE;
    for (int k = 0; k < count; k++) {
        Slot& t = targets[k];
        if (t.state == 1 && !spared(t) && BombHitsTarget(p, shape, t.x, t.y, t.radius)) hurt(k, damage);
        // The crescent takes each slot's bullets right after its body.
        if (shape.crescent) CrescentCancels<Slot, BULLETS>(p, t, [&](int i) { cancel(k, i); });
    }
    if (shape.crescent) return;
    // The Luna blaster: its beam over every slot's bullets, then the clearing around the ship.
    for (int k = 0; k < count; k++) BeamCancels<Slot, BULLETS>(shape, targets[k], [&](int i) { cancel(k, i); });
    for (int k = 0; k < count; k++) NearShipCancels<Slot, BULLETS>(p, targets[k], [&](int i) { cancel(k, i); });
}

int NeverSpared(const EnemySlot&) { return 0; }
int ShieldUp(const BossSlot& boss) { return boss.bombShield == 1; }

}  // namespace

void SubWeaponsAgainstEnemies(GameWorld& world) {
    SubWeaponsAgainst(world, world.enemies, ENEMY_SLOTS, NeverSpared,
                      [&](int k, int amount) { DamageEnemy(world, k, amount); });
}

void SubWeaponsAgainstBosses(GameWorld& world) {
    SubWeaponsAgainst(
        world, world.bosses, BOSS_SLOTS, [&](const BossSlot& b) { return BombShieldHolds(world, b); },
        [&](int b, int amount) { DamageBoss(world, b, amount); });
}

void BombAgainstEnemies(GameWorld& world) {
    BombAgainst<EnemySlot, ENEMY_BULLETS>(
        world.player, world.enemies, ENEMY_SLOTS, NeverSpared,
        [&](int k, int amount) { DamageEnemy(world, k, amount); },
        [&](int k, int i) { CancelEnemyBullet(world, k, i); });
}

void BombAgainstBosses(GameWorld& world) {
    BombAgainst<BossSlot, BOSS_BULLETS>(
        world.player, world.bosses, BOSS_SLOTS, ShieldUp,
        [&](int b, int amount) { DamageBoss(world, b, amount); },
        [&](int b, int i) { CancelBossBullet(world, b, i); });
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
