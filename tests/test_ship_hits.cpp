// Hits on the ship: bodies, bullets, firing straight lasers and curved lasers, their contact rules
// and knock-back headings, the grace window and invulnerability.
#include <cmath>

#include "collision_fixture.h"

namespace {

using ShipHits = CollisionFixture;

// The knock-back heading HitPlayer was given, recovered from the drift it set.
double DriftHeading(const Player& p) { return std::atan2(p.driftY, p.driftX); }

void Laser(EnemySlot& e, int i, double x, double y, double angle, double width, double length, int state) {
    e.laserX[i] = x;
    e.laserY[i] = y;
    e.laserAngle[i] = angle;
    e.laserWidth[i] = width;
    e.laserLength[i] = length;
    e.laserState[i] = state;
}

}  // namespace

TEST_F(ShipHits, BulletContactCountsTouching) {
    // Ship radius 4 at (235, 400); bullet radius 4.
    struct Case {
        double x, y;
        int hit;
    } cases[] = {
        {243, 400, 1},          // centre exactly 8 away
        {235, 392, 1},
        {235 + 4.8, 400 + 6.4, 1},
        {243.0001, 400, 0},
        {235, 408.01, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        EnemyBullet(12, 299, c.x, c.y, 4, 10);
        RunCollisionPass(*world);
        EXPECT_EQ(world->player.deathTimer, c.hit ? 15 : -1) << c.x << "," << c.y;
        EXPECT_EQ(world->enemies[12].bulletLive[299], c.hit ? 0 : 1);
        if (c.hit) {
            EXPECT_EQ(world->hitEffects.kind[0], 10 % 8 + 1);
        }
    }
}

TEST_F(ShipHits, KnockBackPointsFromTheBodyOrBulletToTheShip) {
    Enemy(0, 215, 400, 16);  // body to the left, touching at 20
    RunCollisionPass(*world);
    EXPECT_EQ(world->player.deathTimer, 15);
    EXPECT_NEAR(DriftHeading(world->player), 0.0, 1e-12);
    EXPECT_NEAR(world->player.driftX, 0.4, 1e-12);

    SetUp();
    BossBullet(1, 3, 235, 394, 4);  // boss bullet just above
    RunCollisionPass(*world);
    EXPECT_NEAR(DriftHeading(world->player), std::atan2(6.0, 0.0), 1e-12);
    EXPECT_EQ(world->bosses[1].bulletLive[3], 0);
}

TEST_F(ShipHits, BodiesOfGoneEnemiesAndUnusedBossesDoNotHurt) {
    EnemySlot& e = Enemy(0, 235, 400);
    e.state = 0;
    BossSlot& b = Boss(0, 235, 400);
    b.state = -1;
    RunCollisionPass(*world);
    EXPECT_EQ(world->player.deathTimer, -1);
}

TEST_F(ShipHits, InvulnerableShipLetsBulletsThrough) {
    world->player.invulnTimer = 1;
    EnemyBullet(0, 0, 235, 400);
    BossBullet(0, 0, 235, 400);
    Enemy(1, 235, 400);
    RunCollisionPass(*world);
    EXPECT_EQ(world->player.deathTimer, -1);
    EXPECT_EQ(world->enemies[0].bulletLive[0], 1);
    EXPECT_EQ(world->bosses[0].bulletLive[0], 1);
}

TEST_F(ShipHits, BulletsInTheGraceWindowAreCancelledWithoutFurtherEffect) {
    world->player.deathTimer = 9;
    EnemyBullet(0, 5, 237, 401);
    EnemyBullet(0, 6, 233, 399);
    RunCollisionPass(*world);
    EXPECT_EQ(world->player.deathTimer, 9);
    EXPECT_EQ(world->player.driftX, 0.0);
    EXPECT_EQ(world->enemies[0].bulletLive[5], 0);
    EXPECT_EQ(world->enemies[0].bulletLive[6], 0);
    EXPECT_EQ(LiveSparks(), 2);
}

TEST_F(ShipHits, ParkedBossBulletsNeverHurt) {
    BossBullet(2, 0, 235, 400, 8, 0, 2);
    RunCollisionPass(*world);
    EXPECT_EQ(world->player.deathTimer, -1);
    EXPECT_EQ(world->bosses[2].bulletLive[0], 2);
}

TEST_F(ShipHits, OnlyAFiringLaserHurts) {
    const int states[] = {LASER_OFF, LASER_BEAM, LASER_WARNING};
    for (int state : states) {
        SetUp();
        Laser(world->enemies[4], 9, 235, 100, HALF_PI, 20, 600, state);
        RunCollisionPass(*world);
        EXPECT_EQ(world->player.deathTimer, state == LASER_BEAM ? 15 : -1) << "state " << state;
    }
}

TEST_F(ShipHits, ShipBesideADownwardLaserIsPushedSideways) {
    // Laser heading down from (235, 100), 20 wide: the ship 12 to the right is within 10 + 4.
    for (double side : {12.0, -12.0}) {
        SetUp();
        world->player.x = 235 + side;
        Laser(world->enemies[0], 0, 235, 100, HALF_PI, 20, 600, LASER_BEAM);
        RunCollisionPass(*world);
        ASSERT_EQ(world->player.deathTimer, 15);
        EXPECT_NEAR(world->player.driftY, 0.0, 1e-5);
        EXPECT_GT(world->player.driftX * side, 0.0) << "side " << side;
    }
}

TEST_F(ShipHits, StraightLaserReachesHalfItsWidthAndHalfItsLengthPlusTheShip) {
    // Laser heading down from (235, 100), 20 wide and 200 long: its corners truncate to (225, 100)
    // (245, 100) (245, 299) (225, 300), centre (235, 199). Bands of half-width 10 and half-length
    // 100, widened by the ship's radius 4: strict on every side.
    struct Case {
        double x, y;
        int hit;
    } cases[] = {
        {235 + 13.99, 200, 1},
        {235 + 14.01, 200, 0},
        {235 - 13.99, 200, 1},
        {235 - 14.01, 200, 0},
        {235, 302.99, 1},
        {235, 303.01, 0},
        {235, 95.01, 1},
        {235, 94.99, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        world->player.x = c.x;
        world->player.y = c.y;
        Laser(world->enemies[7], 3, 235, 100, HALF_PI, 20, 200, LASER_BEAM);
        RunCollisionPass(*world);
        EXPECT_EQ(world->player.deathTimer, c.hit ? 15 : -1) << c.x << "," << c.y;
    }
}

TEST_F(ShipHits, LaserKnockBackTable) {
    struct Case {
        double angle, fromX, fromY, shipX, shipY, expected;
    } cases[] = {
        {HALF_PI, 0, 0, 5, 100, HALF_PI - HALF_PI},   // beam down, ship right: pushed +x
        {HALF_PI, 0, 0, -5, 100, HALF_PI + HALF_PI},  // ship left: pushed -x
        {0, 0, 0, 100, -5, 0 - HALF_PI},              // beam right, ship above: pushed up
        {0, 0, 0, 100, 5, 0 + HALF_PI},
        {0, 0, 0, 100, 0, 0 + HALF_PI},               // on the axis: sin 0 is not above 0
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(LaserKnockBack(c.angle, c.fromX, c.fromY, c.shipX, c.shipY), c.expected)
            << c.angle << " " << c.shipX << "," << c.shipY;
}

TEST_F(ShipHits, CurvedLaserPointsUseAStrictTest) {
    // Width 10: a point hurts when closer than 5 + 4 = 9.
    struct Case {
        double dx;
        int hit;
    } cases[] = {{9.0, 0}, {8.999, 1}, {-9.0, 0}, {0.0, 1}};
    for (const Case& c : cases) {
        SetUp();
        BossSlot& b = Boss(1, 100, 100);
        b.state = 0;  // curved lasers outlive their boss
        b.curveLive[29] = 1;
        b.curveWidth[29] = 10;
        for (int k = 0; k < CURVE_POINTS; k++) {
            b.curveX[29][k] = -500;
            b.curveY[29][k] = -500;
        }
        b.curveX[29][49] = 235 + c.dx;
        b.curveY[29][49] = 400;
        b.curveAngle[29][49] = HALF_PI;
        RunCollisionPass(*world);
        EXPECT_EQ(world->player.deathTimer, c.hit ? 15 : -1) << c.dx;
    }
}

TEST_F(ShipHits, EnemiesAreTestedBeforeTheShipsShotsKillThem) {
    // Step 2 (enemy against ship) runs before step 3 (main shots): a body on the ship hurts even
    // when a blade kills it in the same pass.
    Enemy(0, 235, 410, 20, 8);
    world->player.shotLive[0][0] = 1;
    world->player.shotX[0][0] = 235;
    world->player.shotY[0][0] = 405;
    RunCollisionPass(*world);
    EXPECT_EQ(world->player.deathTimer, 15);
    EXPECT_EQ(world->enemies[0].state, 0);
}
