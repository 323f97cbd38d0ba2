/*
 * Each test writes targets, bullets and one weapon straight into the fixture's world, calls the
 * hit pass under test and reads back hit points, live flags, sparks or score. Enemies and bosses
 * have separate passes, so a bomb test that covers both calls both. Tables of cases call SetUp
 * again for each row, because damage and sparks from one row would spoil the counts of the next.
 * Positions sit exactly on a contact edge or just past it, which pins down whether touching
 * counts.
 */
#include "play/game_session.h"
// Sub-weapon and bomb hit tests: knives, the upper laser, the crescent slash, the Luna blaster,
// the bomb's clearing around the ship, the clearing around deployments and the bomb shield.
#include <cmath>

#include "collision_fixture.h"

namespace {

using WeaponHits = CollisionFixture;

// Fills only the sub-shot's own fields, so the loadout stays as SetUp left it.
void Knife(Player& p, int d, int j, double x, double y) {
    p.subLive[d][j] = 1;
    p.subX[d][j] = x;
    p.subY[d][j] = y;
}

// The deployment and its sub-shot 0 share one point, the base of the beam. The deployment's timer
// sets how wide the beam is.
void UpperLaser(Player& p, int d, double x, double y, int timer) {
    p.loadout = LOADOUT_LASER;
    p.deployActive[d] = 1;
    p.deployX[d] = x;
    p.deployY[d] = y;
    p.deployTimer[d] = timer;
    p.subLive[d][0] = 1;
    p.subX[d][0] = x;
    p.subY[d][0] = y;
}

// Sets the bomb's own position but not the ship's. Tests that depend on the clearing around the
// ship must place p.x and p.y themselves.
void Bomb(Player& p, int loadout, double x, double y, double angle, int timer, int width) {
    p.loadout = loadout;
    p.bombActive = 1;
    p.bombTimer = timer;
    p.bombX = x;
    p.bombY = y;
    p.bombAngle = angle;
    p.bombWidth = width;
    p.invulnTimer = timer;
}

// Comes to -pi/2, which points towards smaller y.
const double UP = std::atan2(-200.0, 0.0);  // from below the field's centre towards it

}  // namespace

// With the enemy at x 100, a knife 25 away touches and 25.001 away misses; x 75 checks the same
// distance from the other side.
TEST_F(WeaponHits, KnifeContactCountsTouchingAndGoesOnThroughTheEnemies) {
    struct Case {
        double x;
        int hit;
    } cases[] = {{125, 1}, {125.001, 0}, {75, 1}};
    for (const Case& c : cases) {
        SetUp();
        Enemy(0, 100, 100);
        Knife(world->player, 2, 49, c.x, 100);
        SubWeaponsAgainstEnemies(*world);
        EXPECT_EQ(world->enemies[0].hp, c.hit ? 90 : 100) << c.x;
        EXPECT_EQ(world->player.subLive[2][49], c.hit ? 0 : 1);
        EXPECT_EQ(LiveSparks(), c.hit);
    }
    // The knife is 10 from both enemies. Both must lose 10 in a single pass, so the first hit,
    // which spends the knife, must not end the search.
    SetUp();
    Enemy(0, 100, 100);
    Enemy(1, 120, 100);
    Knife(world->player, 0, 0, 110, 100);
    SubWeaponsAgainstEnemies(*world);
    EXPECT_EQ(world->enemies[0].hp, 90);
    EXPECT_EQ(world->enemies[1].hp, 90);
}

// The knife is used up in both rounds. Without a bomb it costs the boss 10, leaves a spark and
// scores 10; with one it does none of these.
TEST_F(WeaponHits, ShieldedBossOnlyStopsKnivesWhileABombRuns) {
    for (int bomb = 0; bomb <= 1; bomb++) {
        SetUp();
        BossSlot& boss = Boss(1, 200, 100);
        boss.bombShield = 1;
        world->player.bombActive = bomb;
        Knife(world->player, 0, 0, 200, 150);
        SubWeaponsAgainstBosses(*world);
        EXPECT_EQ(boss.phaseHp[0], bomb ? 1000 : 990);
        EXPECT_EQ(world->player.subLive[0][0], 0);
        EXPECT_EQ(LiveSparks(), bomb ? 0 : 1);
        EXPECT_EQ(session.play.score, bomb ? 0 : 10);
    }
}

// The half-width is timer / 2 up to 10, then shrinks as (480 - timer) * 10 / 20. At timer 18 it is
// 9, so the right edge for a target of radius 20 is 200 + 9 + 20 = 229, and a target exactly there
// is missed.
TEST_F(WeaponHits, UpperLaserContactIsStrictOnEverySide) {
    // Base (200, 400), half-width 10 (timer 100), target radius 20.
    struct Case {
        double x, y;
        int timer, hit;
    } cases[] = {
        {200, 419.99, 100, 1},
        {200, 420, 100, 0},        // base level with the target's bottom edge
        {229.99, 300, 100, 1},
        {230, 300, 100, 0},        // right edge
        {170.01, 300, 100, 1},
        {170, 300, 100, 0},        // left edge
        {200, -5000, 100, 1},      // no upper end
        {219.99, 300, 0, 1},       // half-width 0 at timer 0
        {220, 300, 0, 0},
        {228.99, 300, 18, 1},      // 18 / 2 = 9
        {229, 300, 18, 0},
        {229, 300, 462, 0},        // (480 - 462) * 10 / 20 = 9
        {229.99, 300, 460, 1},
    };
    for (const Case& c : cases) {
        SetUp();
        Enemy(0, c.x, c.y);
        UpperLaser(world->player, 3, 200, 400, c.timer);
        SubWeaponsAgainstEnemies(*world);
        EXPECT_EQ(world->enemies[0].hp, c.hit ? 98 : 100) << c.x << "," << c.y << " t " << c.timer;
        // The spark sits on the beam's axis at the target's height, cut to an integer: a target at
        // y 419.99 gives 419.
        if (c.hit) {
            EXPECT_EQ(world->hitEffects.x[0], 200);
            EXPECT_EQ(world->hitEffects.y[0], static_cast<int>(c.y));
        }
        // Unlike a knife, the beam stays live after a hit.
        EXPECT_EQ(world->player.subLive[3][0], 1);
    }
}

TEST_F(WeaponHits, UpperLaserMarksButSparesAShieldedBossDuringABomb) {
    BossSlot& boss = Boss(0, 200, 100);
    boss.bombShield = 1;
    UpperLaser(world->player, 0, 200, 400, 100);
    world->player.bombActive = 1;
    SubWeaponsAgainstBosses(*world);
    EXPECT_EQ(boss.phaseHp[0], 1000);
    EXPECT_EQ(LiveSparks(), 1);
    // The same beam and boss go through a second pass with the bomb over, and now the usual 2
    // points are taken.
    world->player.bombActive = 0;
    SubWeaponsAgainstBosses(*world);
    EXPECT_EQ(boss.phaseHp[0], 998);
}

TEST_F(WeaponHits, CrescentBandEdgesWithTheTruncatedDistance) {
    // Crescent at (235, 400) heading up: D is the distance ahead of the origin, truncated.
    struct Case {
        double y;
        int hit;
    } cases[] = {
        {400 - 70, 1},      // 50 + radius 20 ahead
        {400 - 70.5, 1},    // truncated to 70
        {400 - 71.5, 0},
        {400 + 70.9, 1},    // behind, truncated toward zero
        {400 + 71.5, 0},
        {400, 1},
    };
    // A hit costs 30 for one pass. The edge cases follow from truncation: 70.5 becomes 70 and
    // still touches, 71.5 becomes 71 and does not.
    for (const Case& c : cases) {
        SetUp();
        Enemy(9, 235, c.y);
        Bomb(world->player, LOADOUT_SWORD, 235, 400, UP, 200, 400);
        // The ship stands 150 below the crescent, so a band measured from the ship instead of the
        // bomb would fail these cases.
        world->player.x = 235;
        world->player.y = 550;
        BombAgainstEnemies(*world);
        EXPECT_EQ(world->enemies[9].hp, c.hit ? 70 : 100) << c.y;
        EXPECT_EQ(LiveSparks(), 0);  // the bomb leaves no hit sparks on enemies
    }
}

// The enemy pass cancels the enemies' bullets and the boss pass the bosses' bullets, so both must
// run before the checks. A bullet of radius 4 is in the band up to 50 + 4 = 54; 55.5 truncates to
// 55 and stays.
TEST_F(WeaponHits, CrescentCancelsBulletsInItsBandAndNearTheShip) {
    Player& p = world->player;
    Bomb(p, LOADOUT_SWORD, 235, 300, UP, 200, 400);
    p.x = 100;
    p.y = 550;
    EnemyBullet(0, 0, 400, 300 - 54);        // band edge for radius 4
    EnemyBullet(0, 1, 400, 300 - 55.5);      // outside the band
    EnemyBullet(0, 2, 200, 550);             // exactly 96 + 4 from the ship: strict, stays
    EnemyBullet(0, 3, 199.99, 550);          // just inside
    BossBullet(2, 0, 10, 300);               // boss slot unused and gone: its bullets still go
    BossBullet(2, 1, 10, 300, 4, 0, 2);      // parked: neither tested nor cancelled
    BossSlot& boss = Boss(0, 235, 300);
    boss.bombShield = 1;
    world->bosses[2].state = 0;
    BombAgainstEnemies(*world);
    BombAgainstBosses(*world);
    EXPECT_EQ(world->enemies[0].bulletLive[0], 0);
    EXPECT_EQ(world->enemies[0].bulletLive[1], 1);
    EXPECT_EQ(world->enemies[0].bulletLive[2], 1);
    EXPECT_EQ(world->enemies[0].bulletLive[3], 0);
    EXPECT_EQ(world->bosses[2].bulletLive[0], 0);
    EXPECT_EQ(world->bosses[2].bulletLive[1], 2);
    EXPECT_EQ(boss.phaseHp[0], 1000);  // a shielded boss takes no bomb damage
    // One spark for each cancelled bullet, two from the enemy and one from the boss slot; the
    // shielded boss adds none.
    EXPECT_EQ(LiveSparks(), 3);
}

// The beam acts while the timer is above 150, so 151 and 150 are the two sides of the switch. Both
// bullets lie over 250 from the ship, beyond the reach of its own clearing, so only the beam can
// cancel them.
TEST_F(WeaponHits, LunaBlasterHurtsAndCancelsOnlyWhileItsBeamLasts) {
    for (int timer : {151, 150}) {
        SetUp();
        Player& p = world->player;
        Bomb(p, LOADOUT_LASER, 235, 500, UP, timer, 500);
        p.x = 235;
        p.y = 500;
        Enemy(0, 400, 200);                  // inside the 500-wide beam
        Enemy(1, 235 + 250 + 20 + 1, 200);   // beside it
        EnemyBullet(5, 0, 100, 250);
        BossSlot& boss = Boss(0, 235, 100);
        BossBullet(0, 0, 300, 150);
        BombAgainstEnemies(*world);
        BombAgainstBosses(*world);
        int on = timer > 150;
        SCOPED_TRACE(timer);
        EXPECT_EQ(world->enemies[0].hp, on ? 97 : 100);
        EXPECT_EQ(world->enemies[1].hp, 100);
        EXPECT_EQ(boss.phaseHp[0], on ? 997 : 1000);
        EXPECT_EQ(world->enemies[5].bulletLive[0], on ? 0 : 1);
        EXPECT_EQ(world->bosses[0].bulletLive[0], on ? 0 : 1);
    }
}

// Timer 20 is long after the beam has ended, leaving only the clearing of 96 plus the bullet's
// radius. It is centred on the ship at (300, 300), not on the bomb at (235, 500).
TEST_F(WeaponHits, LunaBlasterClearsAroundTheShipForItsWholeRun) {
    Player& p = world->player;
    Bomb(p, LOADOUT_LASER, 235, 500, UP, 20, 500);
    p.x = 300;
    p.y = 300;
    EnemyBullet(0, 0, 300, 400, 4);      // exactly 100: stays
    EnemyBullet(0, 1, 300, 399.99, 4);
    BossBullet(1, 7, 220, 300, 10);      // 80 < 106
    BombAgainstEnemies(*world);
    BombAgainstBosses(*world);
    EXPECT_EQ(world->enemies[0].bulletLive[0], 1);
    EXPECT_EQ(world->enemies[0].bulletLive[1], 0);
    EXPECT_EQ(world->bosses[1].bulletLive[7], 0);
}

// Both bosses are in the crescent's band and differ in the last argument, 10 against 61. The score
// of 60 is 30 for each, though only the second loses hit points.
TEST_F(WeaponHits, BombShieldIgnoredForUnshieldedBossAndBombDamageScores) {
    Bomb(world->player, LOADOUT_SWORD, 235, 300, UP, 280, 240);
    world->player.x = 235;
    world->player.y = 550;
    Boss(0, 235, 300, 50, 1000, 10);   // still immune: scores only
    Boss(1, 235, 330, 50, 1000, 61);
    BombAgainstBosses(*world);
    EXPECT_EQ(world->bosses[0].phaseHp[0], 1000);
    EXPECT_EQ(world->bosses[1].phaseHp[0], 970);
    EXPECT_EQ(session.play.score, 60);
}

// Contact here includes the edge, while the clearing around the ship is strict. The reach grows
// with the bullet: 80 + 4 = 84, or 80 + 10 = 90 for the boss bullet.
TEST_F(WeaponHits, DeploymentsClearBulletsWithinEightyPlusRadius) {
    Player& p = world->player;
    p.deployActive[4] = 1;
    p.deployX[4] = 200;
    p.deployY[4] = 200;
    p.deployX[5] = 100;   // inactive
    p.deployY[5] = 100;
    EnemyBullet(0, 0, 284, 200, 4, 3);     // exactly 84: touching counts
    EnemyBullet(0, 1, 284.01, 200, 4);
    EnemyBullet(99, 299, 200, 116, 4);
    EnemyBullet(1, 0, 100, 100, 4);        // only near the inactive one
    BossBullet(2, 449, 200, 200 + 90, 10);
    BossBullet(2, 448, 200, 200, 10, 0, 2);
    ClearBulletsAroundDeployments(*world);
    EXPECT_EQ(world->enemies[0].bulletLive[0], 0);
    EXPECT_EQ(world->enemies[0].bulletLive[1], 1);
    EXPECT_EQ(world->enemies[99].bulletLive[299], 0);
    EXPECT_EQ(world->enemies[1].bulletLive[0], 1);
    EXPECT_EQ(world->bosses[2].bulletLive[449], 0);
    EXPECT_EQ(world->bosses[2].bulletLive[448], 2);
    // Slot 0 belongs to the first bullet cancelled, the one given sprite 3; the spark's kind is
    // the sprite plus one.
    EXPECT_EQ(world->hitEffects.kind[0], 4);   // sprite 3
    EXPECT_EQ(LiveSparks(), 3);
}

TEST_F(WeaponHits, BombStillCancelsWhenTheSparkPoolIsFull) {
    // With every slot taken no new spark can start, and cancelling must not depend on getting one.
    for (int i = 0; i < HIT_SPARKS; i++) world->hitEffects.live[i] = 1;
    Bomb(world->player, LOADOUT_LASER, 235, 500, UP, 300, 500);
    // Rows of 50 bullets, 5 apart, span x 100 to 345, well within the beam's 235 - 250 to 235 +
    // 250. Bullet 120, for example, lands at (200, 140).
    for (int i = 0; i < ENEMY_BULLETS; i++) EnemyBullet(7, i, 100 + (i % 50) * 5, 100 + (i / 50) * 20);
    BombAgainstEnemies(*world);
    int live = 0;
    for (int i = 0; i < ENEMY_BULLETS; i++) live += world->enemies[7].bulletLive[i];
    EXPECT_EQ(live, 0);
    EXPECT_EQ(LiveSparks(), HIT_SPARKS);
}
