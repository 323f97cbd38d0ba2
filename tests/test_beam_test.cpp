// The shared weapon geometry: the beam test with its truncated corners and centre, its two central
// bands and strict corner test, the Luna blaster's beam, the crescent's band and the upper laser.
#include <gtest/gtest.h>

#include "player/weapon_geometry.h"

namespace {

struct BeamCase {
    const char* name;
    double x, y;
    int radius;
    int hit;
};

void ExpectHits(const Beam& beam, const BeamCase* cases, int count) {
    for (int i = 0; i < count; i++) {
        const BeamCase& c = cases[i];
        EXPECT_EQ(BeamTest(beam, c.x, c.y, c.radius), c.hit) << c.name;
    }
}

// A main Laser beam straight up from (200, 500). Its corners truncate to (202, 500), (197, 499),
// (197, -300) and (202, -299), so its centre is (199, 100), not (199.5, 100): the across band runs
// from x 197 to 201 and the along band from y -300 to 500.
TEST(BeamTestGeometry, VerticalMainBeamBandsAndCorners) {
    Beam beam = MainLaserBeam(200, 500, -1.570796);
    const BeamCase cases[] = {
        {"on the axis", 200, 100, 1, 1},
        {"right edge inside", 210.99, 100, 10, 1},
        {"right edge outside", 211.01, 100, 10, 0},
        {"left edge inside", 187.01, 100, 10, 1},
        {"left edge outside", 186.99, 100, 10, 0},
        {"far end inside", 199, -309.99, 10, 1},
        {"far end outside", 199, -310.01, 10, 0},
        {"start end inside", 199, 509.99, 10, 1},
        {"start end outside", 199, 510.01, 10, 0},
        // Outside both bands only the corners count, and strictly: (205, 504) is 5 from (202, 500).
        {"near a corner", 205, 504, 6, 1},
        {"exactly a radius from a corner", 205, 504, 5, 0},
        {"behind the start, off the corners", 199, 520, 10, 0},
    };
    ExpectHits(beam, cases, sizeof cases / sizeof cases[0]);
}

// Heading right from (100, 100): corners (100, 102), (100, 97), (900, 97), (900, 102); centre (500, 99).
TEST(BeamTestGeometry, HorizontalBeamUsesTheTruncatedCentre) {
    Beam beam = MainLaserBeam(100, 100, 0.0);
    const BeamCase cases[] = {
        {"below, inside", 500, 99 + 2 + 5 - 0.01, 5, 1},
        {"below, outside", 500, 99 + 2 + 5 + 0.01, 5, 0},
        {"above, inside", 500, 99 - 2 - 5 + 0.01, 5, 1},
        {"above, outside", 500, 99 - 2 - 5 - 0.01, 5, 0},
        {"past the tip", 910.01, 99, 10, 0},
        {"at the tip", 909.99, 99, 10, 1},
        {"a target around the whole start hits once", 100, 100, 50, 1},
    };
    ExpectHits(beam, cases, sizeof cases / sizeof cases[0]);
}

TEST(BeamTestGeometry, LunaBlasterBeamHasHalfItsWidthInWholePixelsEachSide) {
    Beam wide = LunaBlasterBeam(235, 500, -1.570796, 500);
    EXPECT_EQ(wide.width, 500);
    EXPECT_EQ(wide.halfWidth, 250);
    EXPECT_EQ(wide.length, 800);
    EXPECT_EQ(wide.halfLength, 400);
    Beam odd = LunaBlasterBeam(235, 500, -1.570796, 15);
    EXPECT_EQ(odd.width, 14);
    EXPECT_EQ(odd.halfWidth, 7);
    EXPECT_EQ(BeamTest(wide, 440, 200, 20), 1);
    EXPECT_EQ(BeamTest(wide, 520, 200, 20), 0);
}

// Crescent straight up from (235, 500): the band is 50 either side of the line y = 500 plus the
// target's radius, measured after truncating the distance to whole pixels.
TEST(BeamTestGeometry, CrescentBandEdgesAndTruncation) {
    const double up = -1.570796;
    const struct {
        double y;
        int radius, hit;
    } cases[] = {
        {500 - 60, 10, 1}, {500 - 60.9, 10, 1}, {500 - 61, 10, 0}, {500 + 60, 10, 1},
        {500 + 61, 10, 0}, {500, 0, 1},         {500 - 50, 0, 1},  {500 - 51, 0, 0},
    };
    for (const auto& c : cases) {
        int d = CrescentDistance(235, 500, up, 80, c.y);
        EXPECT_EQ(CrescentBandTouches(d, c.radius), c.hit) << c.y << " r " << c.radius << " d " << d;
    }
    // The band has no end along the line.
    EXPECT_EQ(CrescentBandTouches(CrescentDistance(235, 500, up, -5000, 470), 0), 1);
}

TEST(BeamTestGeometry, UpperLaserReachesUpwardWithStrictEdges) {
    // Base (200, 400), half-width 10.
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 200, -3000, 5), 1);
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 214.9, 300, 5), 1);
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 215, 300, 5), 0);
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 185.1, 300, 5), 1);
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 185, 300, 5), 0);
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 200, 404.9, 5), 1);
    EXPECT_EQ(UpperLaserTouches(200, 400, 10, 200, 405, 5), 0);
}

TEST(BeamTestGeometry, CircleTestsTouchingCountsExceptNearTheBomb) {
    EXPECT_EQ(BladeTouches(0, 0, 15, 0, 10), 1);
    EXPECT_EQ(BladeTouches(0, 0, 15.01, 0, 10), 0);
    EXPECT_EQ(KnifeTouches(0, 0, 0, 20, 15), 1);
    EXPECT_EQ(DeploymentCancels(0, 0, 84, 0, 4), 1);
    EXPECT_EQ(DeploymentCancels(0, 0, 84.01, 0, 4), 0);
    EXPECT_EQ(BombClearsNearShip(0, 0, 99.99, 0, 4), 1);
    EXPECT_EQ(BombClearsNearShip(0, 0, 100, 0, 4), 0);
}

}  // namespace
