/*
 * Places enemies, bosses, bullets and shots in a fresh world, runs a single step or the whole
 * collision pass, and compares hit points, score, sparks, items and sounds. Shots live in the
 * player's arrays by stream and slot, and the loadout decides whether they act as blades or as
 * beams. Score and the freeze flag are in the global session, so they are shared by whatever runs
 * in a test. Table tests call SetUp again for each case, because hits use up shots and hit points.
 */
#include "play/game_session.h"
// The collision pass: hit sparks, bullet cancelling, damage and kills, the main shots' contact rules
// and the order in which the steps run.
#include <cmath>

#include "collision_fixture.h"

namespace {

using CollisionPass = CollisionFixture;

// Places a shot heading up and leaves the loadout alone, so a test must not call LaserBeam before
// it without a new SetUp.
void Blade(Player& p, int stream, int slot, double x, double y) {
    p.shotLive[stream][slot] = 1;
    p.shotX[stream][slot] = x;
    p.shotY[stream][slot] = y;
    p.shotAngle[stream][slot] = -HALF_PI;
}

// Switches the player to the laser loadout and uses slot 0 of the stream. The point given is the
// beam's lower end when it heads up, as by default.
void LaserBeam(Player& p, int stream, double x, double y, double angle = -1.570796) {
    p.loadout = LOADOUT_LASER;
    p.shotLive[stream][0] = 1;
    p.shotX[stream][0] = x;
    p.shotY[stream][0] = y;
    p.shotAngle[stream][0] = angle;
}

}  // namespace

TEST_F(CollisionPass, SparkTakesTheLowestFreeEntryWithTruncatedPosition) {
    HitEffectPool& pool = world->hitEffects;
    pool.live[0] = 1;
    pool.live[2] = 1;
    // A leftover timer in the free entry shows that spawning resets it; otherwise a new spark
    // would start partway through its life.
    pool.timer[1] = 9;
    SpawnHitSpark(*world, 10.9, -3.7, 4);
    EXPECT_EQ(pool.live[1], 1);
    EXPECT_EQ(pool.x[1], 10);
    // -3.7 becomes -3, cut towards zero and not rounded down to -4.
    EXPECT_EQ(pool.y[1], -3);
    EXPECT_EQ(pool.timer[1], 0);
    EXPECT_EQ(pool.kind[1], 4);
    // Entry 1 is now taken and 2 was live from the start, so 3 is next.
    SpawnHitSpark(*world, 1, 1, 0);
    EXPECT_EQ(pool.live[3], 1);
}

// When the pool is full the new spark is lost and no running one is replaced. An x of -1 marks the
// entries, so an overwritten one would show.
TEST_F(CollisionPass, SparkIsDroppedWhenEveryEntryIsLive) {
    HitEffectPool& pool = world->hitEffects;
    for (int i = 0; i < HIT_SPARKS; i++) {
        pool.live[i] = 1;
        pool.kind[i] = 0;
        pool.x[i] = -1;
    }
    SpawnHitSpark(*world, 100, 100, 5);
    for (int i = 0; i < HIT_SPARKS; i++) ASSERT_EQ(pool.x[i], -1) << i;
    // Freeing one entry near the end shows that the search reaches that far.
    pool.live[499] = 0;
    SpawnHitSpark(*world, 100, 100, 5);
    EXPECT_EQ(pool.x[499], 100);
    EXPECT_EQ(pool.kind[499], 5);
}

// The kind is sprite mod 8 + 1: 13 gives 6, 63 gives 8, and 64 wraps back to 1. Kind 0 is thus
// left for the sparks of shots.
TEST_F(CollisionPass, CancelledBulletFlashesInTheColourOfItsSprite) {
    const int cases[][2] = {{0, 1}, {7, 8}, {8, 1}, {13, 6}, {63, 8}, {64, 1}, {71, 8}};
    for (const auto& c : cases) {
        // An empty pool for each case puts the enemy bullet's spark in entry 0 and the boss
        // bullet's in entry 1.
        world->hitEffects = HitEffectPool{};
        EnemyBullet(3, 10, 50.6, 60.2, 4, c[0]);
        CancelEnemyBullet(*world, 3, 10);
        EXPECT_EQ(world->enemies[3].bulletLive[10], 0);
        EXPECT_EQ(world->hitEffects.kind[0], c[1]) << "sprite " << c[0];
        EXPECT_EQ(world->hitEffects.x[0], 50);
        BossBullet(1, 449, 7, 8, 4, c[0]);
        CancelBossBullet(*world, 1, 449);
        EXPECT_EQ(world->bosses[1].bulletLive[449], 0);
        EXPECT_EQ(world->hitEffects.kind[1], c[1]);
    }
}

// A blade hits when the distance between centres is at most the two radii together, 20 + 5. The
// near misses lie just beyond 25.
TEST_F(CollisionPass, BladeContactCountsTouching) {
    struct Case {
        double x, y;
        int hit;
    } cases[] = {
        {125, 100, 1},      // exactly radius 20 + blade 5 to the right
        {115, 120, 1},      // 15-20-25 triangle: exactly touching on the diagonal
        {125.0001, 100, 0},
        {100, 75, 1},
        {100, 74.999, 0},
    };
    for (const Case& c : cases) {
        // The last case may have used up the blade and damaged the enemy, so the world is built
        // anew.
        SetUp();
        Enemy(0, 100, 100);
        Blade(world->player, 0, 0, c.x, c.y);
        MainShotsAgainstEnemies(*world);
        EXPECT_EQ(world->enemies[0].hp, c.hit ? 92 : 100) << c.x << "," << c.y;
        // A blade that hits is used up; one that misses flies on.
        EXPECT_EQ(world->player.shotLive[0][0], c.hit ? 0 : 1);
    }
}

// Blades of streams 0 to 2 do 8 to either target, and the others do 2 to enemies but 1 to bosses.
// Beam damage is the same for both targets. The score grows by the damage done.
TEST_F(CollisionPass, MainShotDamageByStreamAgainstEnemiesAndBosses) {
    const int enemyDamage[SHOT_STREAMS] = {8, 8, 8, 2, 2, 2, 2, 2, 2};
    const int bossDamage[SHOT_STREAMS] = {8, 8, 8, 1, 1, 1, 1, 1, 1};
    for (int i = 0; i < SHOT_STREAMS; i++) {
        SetUp();
        Enemy(5, 100, 100);
        // 200 away from the enemy, so each of the two blades can reach just one target.
        Boss(0, 300, 100);
        Blade(world->player, i, 0, 100, 100);
        Blade(world->player, i, 1, 300, 100);
        RunCollisionPass(*world);
        EXPECT_EQ(world->enemies[5].hp, 100 - enemyDamage[i]) << "stream " << i;
        EXPECT_EQ(world->bosses[0].phaseHp[0], 1000 - bossDamage[i]) << "stream " << i;
        EXPECT_EQ(session.play.score, enemyDamage[i] + bossDamage[i]);
    }
    const int beamDamage[7] = {2, 2, 2, 1, 1, 1, 1};
    for (int i = 0; i < 7; i++) {
        SetUp();
        Enemy(5, 100, 100);
        // Enemy and boss both lie on the beam, which runs up from y = 400, so damage to both
        // proves that it is not stopped by the first.
        Boss(0, 100, 200);
        LaserBeam(world->player, i, 100, 400);
        RunCollisionPass(*world);
        EXPECT_EQ(world->enemies[5].hp, 100 - beamDamage[i]) << "stream " << i;
        EXPECT_EQ(world->bosses[0].phaseHp[0], 1000 - beamDamage[i]) << "stream " << i;
        EXPECT_EQ(world->player.shotLive[i][0], 1);  // the beam pierces and stays
    }
}

// The blade is 5 from each centre. It is removed only after it has been tested against the
// remaining enemies, so the second is hit too and each hit brings its own spark, sound and score.
TEST_F(CollisionPass, BladeOverlappingTwoEnemiesDamagesBothThenVanishes) {
    Enemy(10, 100, 100);
    Enemy(40, 110, 100);
    int sounds = EnemyHitSounds();
    Blade(world->player, 1, 3, 105, 100);
    MainShotsAgainstEnemies(*world);
    EXPECT_EQ(world->enemies[10].hp, 92);
    EXPECT_EQ(world->enemies[40].hp, 92);
    EXPECT_EQ(world->player.shotLive[1][3], 0);
    EXPECT_EQ(LiveSparks(), 2);
    EXPECT_EQ(EnemyHitSounds(), sounds + 2);
    EXPECT_EQ(session.play.score, 16);
}

TEST_F(CollisionPass, KillAddsDamageAndScoreValueExplodesAndDrops) {
    // Hit points of 8 match one blade of stream 0 exactly, so reaching 0 is enough to kill.
    EnemySlot& e = Enemy(7, 200, 150, 20, 8);
    e.scoreValue = 500;
    // Each hex digit is a count: the lowest for power items, the next for points. Items are
    // created in that order, power first.
    e.dropCode = 0x21;  // one power, two point items
    Blade(world->player, 0, 0, 200, 150);
    MainShotsAgainstEnemies(*world);
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.hp, 0);
    EXPECT_EQ(session.play.score, 8 + 500);
    EXPECT_EQ(LiveItems(), 3);
    EXPECT_EQ(world->items.items[0].kind, ITEM_POWER);
    EXPECT_EQ(world->items.items[2].kind, ITEM_POINT);
}

// A kill takes effect at once within the pass: the second blade and the knife find nothing to hit,
// so both stay live and add no score.
TEST_F(CollisionPass, EnemyKilledEarlyInThePassIsGoneForLaterShots) {
    Enemy(0, 100, 100, 20, 8);
    Blade(world->player, 0, 0, 100, 100);
    Blade(world->player, 1, 0, 100, 100);
    world->player.subLive[0][0] = 1;  // a knife right on it too (step 4, after the main shots)
    world->player.subX[0][0] = 100;
    world->player.subY[0][0] = 100;
    RunCollisionPass(*world);
    EXPECT_EQ(world->enemies[0].state, 0);
    EXPECT_EQ(world->player.shotLive[0][0], 0);
    EXPECT_EQ(world->player.shotLive[1][0], 1);
    EXPECT_EQ(world->player.subLive[0][0], 1);
    EXPECT_EQ(session.play.score, 8);
}

// Stream 5 does 2 damage, so one blade kills both enemies in a single step.
TEST_F(CollisionPass, LowerSlotsAreHitFirstAndKillsDropInSlotOrder) {
    // Two enemies on the same blade: the lower slot dies first, so its items take the first records.
    EnemySlot& a = Enemy(3, 100, 100, 20, 2);
    EnemySlot& b = Enemy(60, 104, 100, 20, 2);
    a.dropCode = 0x1000;  // a life item
    b.dropCode = 0x0100;  // a bomb item
    Blade(world->player, 5, 0, 102, 100);
    MainShotsAgainstEnemies(*world);
    EXPECT_EQ(a.state, 0);
    EXPECT_EQ(b.state, 0);
    EXPECT_EQ(world->items.items[0].kind, ITEM_LIFE);
    EXPECT_EQ(world->items.items[1].kind, ITEM_BOMB);
}

// The spark goes to the beam's truncated x and the enemy's y, so it sits on the beam and not at
// the enemy's centre, 103.
TEST_F(CollisionPass, LaserBeamSparksAtTheBeamsXAndTheEnemysY) {
    Enemy(0, 103, 250);
    LaserBeam(world->player, 1, 100.7, 400);
    MainShotsAgainstEnemies(*world);
    EXPECT_EQ(world->enemies[0].hp, 98);
    EXPECT_EQ(world->hitEffects.x[0], 100);
    EXPECT_EQ(world->hitEffects.y[0], 250);
    EXPECT_EQ(world->hitEffects.kind[0], 0);
}

// A beam is tested against several parts of its outline; touching more than one of them must still
// count as a single hit.
TEST_F(CollisionPass, LaserBeamStartingInsideAnEnemyHitsItOnce) {
    // The enemy sits over the beam's start, close to two of its corners.
    Enemy(0, 235, 402, 20);
    LaserBeam(world->player, 0, 235, 400);
    MainShotsAgainstEnemies(*world);
    EXPECT_EQ(world->enemies[0].hp, 98);
    EXPECT_EQ(LiveSparks(), 1);
}

// Compares the reach across the beam, 2 + 20 = 22 on either side, with the reach past its far end.
TEST_F(CollisionPass, LaserBeamBoundariesAlongAndAcross) {
    // Beam from (200, 700) heading -1.570796: its corners truncate to (202,700) (197,699) (197,-100)
    // (202,-99), centre (199, 300). Across the middle the reach is 2 + r; past the far end only the
    // corner circles count, strictly.
    struct Case {
        double x, y;
        int hit;
    } cases[] = {
        {199 + 22 - 0.01, 300, 1},
        {199 + 22 + 0.01, 300, 0},
        {199 - 22 + 0.01, 300, 1},
        {199 - 22 - 0.01, 300, 0},
        {213.99, -115, 1},             // just inside the circle round corner (202, -99)
        {214, -115, 0},                // exactly on it (12-16-20): the corner test is strict
        {230, -130, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Enemy(0, c.x, c.y);
        LaserBeam(world->player, 0, 200, 700);
        MainShotsAgainstEnemies(*world);
        EXPECT_EQ(world->enemies[0].hp, c.hit ? 98 : 100) << c.x << "," << c.y;
    }
}

// A clock of up to 60 blocks the damage and the hit sound, but the blade is still used up, leaves
// a spark and scores. From 61 the hit points fall as well.
TEST_F(CollisionPass, BossIsImmuneForSixtyFramesButStillScores) {
    struct Case {
        int clock, hpAfter, sound;
    } cases[] = {{0, 1000, 0}, {60, 1000, 0}, {61, 992, 1}};
    for (const Case& c : cases) {
        SetUp();
        Boss(2, 200, 100, 50, 1000, c.clock);
        int sounds = BossHitSounds();
        Blade(world->player, 0, 0, 200, 100);
        MainShotsAgainstBosses(*world);
        EXPECT_EQ(world->bosses[2].phaseHp[0], c.hpAfter) << "clock " << c.clock;
        EXPECT_EQ(BossHitSounds(), sounds + c.sound);
        EXPECT_EQ(session.play.score, 8);
        EXPECT_EQ(LiveSparks(), 1);
        EXPECT_EQ(world->player.shotLive[0][0], 0);
    }
}

// With a shield and a running bomb the shot goes through: a blade stays live instead of being used
// up, and neither blade nor beam does damage. Without the bomb the shield has no effect.
TEST_F(CollisionPass, BombShieldLetsBladesAndBeamsPassWhileABombRuns) {
    for (int bomb = 0; bomb <= 1; bomb++) {
        SetUp();
        BossSlot& boss = Boss(0, 200, 100);
        boss.bombShield = 1;
        world->player.bombActive = bomb;
        world->player.bombTimer = bomb ? 100 : 0;
        Blade(world->player, 0, 0, 200, 100);
        MainShotsAgainstBosses(*world);
        EXPECT_EQ(boss.phaseHp[0], bomb ? 1000 : 992);
        EXPECT_EQ(world->player.shotLive[0][0], bomb ? 1 : 0);

        // Builds the scene again for the beam, as the first half may have damaged the boss.
        SetUp();
        BossSlot& boss2 = Boss(0, 200, 100);
        boss2.bombShield = 1;
        world->player.bombActive = bomb;
        LaserBeam(world->player, 0, 200, 400);
        MainShotsAgainstBosses(*world);
        EXPECT_EQ(boss2.phaseHp[0], bomb ? 1000 : 998);
    }
}

// Each object here would react in an unfrozen pass: blade on enemy, bullet on player, and bullet
// inside the deployed sub-weapon's reach. Only the item changes, and its 100 points are the whole
// score.
TEST_F(CollisionPass, WhileFrozenOnlyItemsArePickedUp) {
    session.play.freezeFlag = 1;
    Player& p = world->player;
    Enemy(0, 100, 100);
    Blade(p, 0, 0, 100, 100);
    EnemyBullet(1, 0, p.x + 2, p.y);
    p.deployActive[0] = 1;
    p.deployX[0] = p.x;
    p.deployY[0] = p.y;
    Item& item = world->items.items[4];
    item = Item{p.x + 10, p.y, 1, ITEM_POINT, 0, 0};
    RunCollisionPass(*world);
    EXPECT_EQ(world->enemies[0].hp, 100);
    EXPECT_EQ(p.shotLive[0][0], 1);
    EXPECT_EQ(world->enemies[1].bulletLive[0], 1);
    // -1 means that the player has not been hit.
    EXPECT_EQ(p.deathTimer, -1);
    EXPECT_EQ(item.live, 0);
    EXPECT_EQ(session.play.score, 100);
    // The flag is global, so it is put back for whatever runs next.
    session.play.freezeFlag = 0;
}

// Hit points may go below zero; a kill is any value of 0 or less.
TEST_F(CollisionPass, DamageKeepsScoringPastTheLastHitPoint) {
    // Damage is the score gained even when it overshoots the hit points left.
    EnemySlot& e = Enemy(0, 100, 100, 20, 3);
    DamageEnemy(*world, 0, 10);
    EXPECT_EQ(e.hp, -7);
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(session.play.score, 10);
}

// Three bullets are cancelled with two entries free. Sprites 1 and 2 take entries 10 and 300 with
// kinds 2 and 3, and the third bullet still goes although no spark can show it.
TEST_F(CollisionPass, SparksInAPassFillFreeEntriesInOrderThenAreDropped) {
    HitEffectPool& pool = world->hitEffects;
    for (int i = 0; i < HIT_SPARKS; i++) pool.live[i] = 1;
    pool.live[10] = 0;
    pool.live[300] = 0;
    Player& p = world->player;
    p.deployActive[0] = 1;
    p.deployX[0] = 100;
    p.deployY[0] = 100;
    EnemyBullet(0, 0, 100, 100, 4, 1);
    EnemyBullet(0, 1, 101, 100, 4, 2);
    EnemyBullet(0, 2, 102, 100, 4, 3);
    RunCollisionPass(*world);
    EXPECT_EQ(pool.kind[10], 2);
    EXPECT_EQ(pool.kind[300], 3);
    EXPECT_EQ(world->enemies[0].bulletLive[2], 0);  // cancelled, its spark dropped
    pool.live[5] = 0;                               // aged out after the pass
    SpawnHitSpark(*world, 1, 2, 0);
    // Entry 5 lies below the ones filled during the pass, so the search must start from the
    // beginning again and not go on from where the pass stopped.
    EXPECT_EQ(pool.live[5], 1);
}

// The first blade takes the last 8 hit points and ends phase 1, which sets the clock to 0. The
// second meets phase 0 in its immune time: it is used up and scores 8 more, but does no damage.
TEST_F(CollisionPass, PhaseEndedInAPassMakesTheNextPhaseImmuneAtOnce) {
    BossSlot& boss = Boss(1, 200, 100, 50, 8, 200);
    boss.phase = 1;
    boss.phaseHp[1] = 8;
    boss.phaseHp[0] = 100;
    Blade(world->player, 0, 0, 200, 100);
    Blade(world->player, 1, 0, 200, 100);
    MainShotsAgainstBosses(*world);
    EXPECT_EQ(boss.phase, 0);
    EXPECT_EQ(boss.state, 1);
    EXPECT_EQ(boss.phaseHp[0], 100);  // the second blade struck a phase at clock 0
    EXPECT_EQ(world->player.shotLive[1][0], 0);
    EXPECT_EQ(session.play.score, 16);
}

// Calls the damage function directly, so the explosion is shown to come from the kill itself and
// not from the shot handling.
TEST_F(CollisionPass, KilledEnemyExplodes) {
    EnemySlot& e = Enemy(2, 200, 150, 20, 1);
    DamageEnemy(*world, 2, 1);
    EXPECT_EQ(e.state, 0);
    EXPECT_EQ(e.explosionActive, 1);
    EXPECT_GE(e.explosionCell, 0);
    EXPECT_LE(e.explosionCell, 7);
}
