// The collision pass in its fixed order, damage to enemies and bosses, kills, bullet
// cancelling, and the main shots' tests against enemies and bosses.
#include "player/collision.h"

#include "bosses/boss_assets.h"
#include "bosses/boss_slot.h"
#include "enemies/enemy_assets.h"
#include "enemies/enemy_slot.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "player/items.h"
#include "player/weapon_geometry.h"

namespace {

// A cancelled bullet flashes in its own colour: kind 1..8 from the sprite index.
int CancelKind(int sprite) { return (sprite % 8 + 8) % 8 + 1; }

}  // namespace

void CancelEnemyBullet(GameWorld& world, int enemy, int bullet) {
    EnemySlot& slot = world.enemies[enemy];
    slot.bulletLive[bullet] = 0;
    SpawnHitSpark(world, slot.bulletX[bullet], slot.bulletY[bullet], CancelKind(slot.bulletSprite[bullet]));
}

void CancelBossBullet(GameWorld& world, int boss, int bullet) {
    BossSlot& slot = world.bosses[boss];
    slot.bulletLive[bullet] = 0;
    SpawnHitSpark(world, slot.bulletX[bullet], slot.bulletY[bullet], CancelKind(slot.bulletSprite[bullet]));
}

void DamageEnemy(GameWorld& world, int enemy, int amount) {
    EnemySlot& slot = world.enemies[enemy];
    slot.hp -= amount;
    PlaySound(enemyAssets.hitSound, PLAY_ONCE);
    session.play.score += amount;
    if (slot.hp <= 0) KillEnemy(world, enemy);
}

void DamageBoss(GameWorld& world, int boss, int amount) {
    BossSlot& slot = world.bosses[boss];
    session.play.score += amount;  // immune or not, a hit scores
    if (slot.phase < 0 || slot.phase >= BOSS_PHASES) return;  // no phase to hurt
    // Immune for the first 60 frames of each phase.
    if (slot.clock > 60) {
        slot.phaseHp[slot.phase] -= amount;
        PlaySound(bossAssets.hitSound, PLAY_ONCE);
    }
    if (slot.phaseHp[slot.phase] <= 0) EndBossPhase(world, boss);
}

void KillEnemy(GameWorld& world, int enemy) {
    EnemySlot& slot = world.enemies[enemy];
    session.play.score += slot.scoreValue;
    slot.state = 0;  // its bullets and lasers fly on
    StartEnemyExplosion(slot, RandInt(7));
    DropItems(world, slot.x, slot.y, slot.dropCode);
}

namespace {

// The main shots against one kind of target (enemies or bosses): `spared` lets a shot pass a target
// that it may not hurt now, `hurt` applies the damage. Blades of the outer streams deal sideDamage.
template <typename Slot, typename Spared, typename Hurt>
void MainShotsAgainst(GameWorld& world, Slot* targets, int count, int sideDamage, Spared spared, Hurt hurt) {
    Player& p = world.player;
    for (int i = 0; i < SHOT_STREAMS; i++) {
        if (p.loadout == LOADOUT_LASER) {
            if (i >= MAIN_LASER_STREAMS || p.shotLive[i][0] != 1) continue;
            Beam beam = MainLaserBeam(p.shotX[i][0], p.shotY[i][0], p.shotAngle[i][0]);
            for (int k = 0; k < count; k++) {
                Slot& t = targets[k];
                if (t.state != 1 || spared(t) || !BeamTest(beam, t.x, t.y, t.radius)) continue;
                hurt(k, i <= 2 ? 2 : 1);
                SpawnHitSpark(world, beam.startX, t.y, 0);  // the beam pierces on
            }
            continue;
        }
        for (int s = 0; s < SHOTS_PER_STREAM; s++) {
            if (p.shotLive[i][s] != 1) continue;
            double bx = p.shotX[i][s], by = p.shotY[i][s];
            // The target loop goes on after a hit: a blade touching several targets damages each.
            for (int k = 0; k < count; k++) {
                Slot& t = targets[k];
                if (t.state != 1 || spared(t) || !BladeTouches(bx, by, t.x, t.y, t.radius)) continue;
                hurt(k, i <= 2 ? 8 : sideDamage);
                SpawnHitSpark(world, bx, by, 0);
                p.shotLive[i][s] = 0;
            }
        }
    }
}

}  // namespace

int BombShieldHolds(const GameWorld& world, const BossSlot& boss) {
    return boss.bombShield == 1 && world.player.bombActive == 1;
}

void MainShotsAgainstEnemies(GameWorld& world) {
    MainShotsAgainst(
        world, world.enemies, ENEMY_SLOTS, 2, [](const EnemySlot&) { return 0; },
        [&](int k, int amount) { DamageEnemy(world, k, amount); });
}

void MainShotsAgainstBosses(GameWorld& world) {
    MainShotsAgainst(
        world, world.bosses, BOSS_SLOTS, 1, [&](const BossSlot& b) { return BombShieldHolds(world, b); },
        [&](int b, int amount) { DamageBoss(world, b, amount); });
}

void RunCollisionPass(GameWorld& world) {
    Player& p = world.player;
    if (session.play.freezeFlag) {  // a dialogue scene runs: only items are picked up
        UpdateItemPickup(world);
        return;
    }
    BeginHitSparkPass(world.hitEffects);
    if (p.invulnTimer <= 0)
        for (int k = 0; k < ENEMY_SLOTS; k++) ShipHitsFromEnemy(world, k);
    MainShotsAgainstEnemies(world);
    SubWeaponsAgainstEnemies(world);
    if (p.bombActive == 1) BombAgainstEnemies(world);
    if (p.invulnTimer <= 0)
        for (int b = 0; b < BOSS_SLOTS; b++) ShipHitsFromBoss(world, b);
    MainShotsAgainstBosses(world);
    SubWeaponsAgainstBosses(world);
    if (p.bombActive == 1) BombAgainstBosses(world);
    ClearBulletsAroundDeployments(world);
    EndHitSparkPass(world.hitEffects);
    UpdateItemPickup(world);
}
