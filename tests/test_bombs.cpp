#include "play/game_session.h"
// Bombs: the start rules, the crescent slash's growth and sweep, the Luna blaster's widening, held
// ship and swing, the common end with its flags, and the drawing done inside the update.
#include <cmath>

#include "player_fixture.h"

namespace {

using BombTest = PlayerFixture;

TEST_F(BombTest, StartRules) {
    const struct {
        const char* name;
        int loadout, bombs, invuln, xCount, stage, timer;
        int starts;
    } cases[] = {
        {"Sword", LOADOUT_SWORD, 3, 0, 1, 1, 0, 1},
        {"Laser", LOADOUT_LASER, 1, 0, 1, 1, 0, 1},
        {"no bombs", LOADOUT_SWORD, 0, 0, 1, 1, 0, 0},
        {"X held", LOADOUT_SWORD, 3, 0, 2, 1, 0, 0},
        {"invulnerable", LOADOUT_LASER, 3, 1, 1, 1, 0, 0},
        {"Sword at the stage 1 limit", LOADOUT_SWORD, 3, 0, 1, 1, 7300, 1},
        {"Sword past the stage 1 limit", LOADOUT_SWORD, 3, 0, 1, 1, 7301, 0},
        {"Sword past the stage 3 limit", LOADOUT_SWORD, 3, 0, 1, 3, 9601, 0},
        {"Laser past the stage 1 limit", LOADOUT_LASER, 3, 0, 1, 1, 7301, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ResetPlayer(p, c.loadout);
        p.bombs = c.bombs;
        p.invulnTimer = c.invuln;
        p.x = 135;
        p.y = 400;
        session.play.bombUses = 0;
        session.KeyHoldTable[KEY_X] = c.xCount;
        session.play.currentStage = c.stage;
        session.play.StageTimer = c.timer;
        int slash = HeadlessSoundPlayCount(playerAssets.slashSound);
        int laser = HeadlessSoundPlayCount(playerAssets.laserSound);
        session.play.SubStep = 2;  // a bomb starts in any sub-step of the press frame
        UpdateBomb(p);
        EXPECT_EQ(p.bombActive, c.starts);
        EXPECT_EQ(session.play.bombStartedFlag, c.starts);
        EXPECT_EQ(session.play.bombUses, c.starts);
        EXPECT_EQ(p.bombs, c.bombs - c.starts);
        EXPECT_EQ(HeadlessSoundPlayCount(playerAssets.slashSound), slash + (c.starts && !c.loadout));
        EXPECT_EQ(HeadlessSoundPlayCount(playerAssets.laserSound), laser + (c.starts && c.loadout));
        if (c.starts) {
            int frames = c.loadout == LOADOUT_SWORD ? 300 : 400;
            EXPECT_EQ(p.bombTimer, frames);
            EXPECT_EQ(p.invulnTimer, frames);
            EXPECT_EQ(p.bombX, 135);
            EXPECT_EQ(p.bombY, 400);
            EXPECT_EQ(p.bombAngle, std::atan2(300 - 400.0, 235 - 135.0));
        }
    }
}

TEST_F(BombTest, FlagsHoldForTheirSubStepOnly) {
    session.KeyHoldTable[KEY_X] = 1;
    session.play.SubStep = 0;
    UpdatePlayer(p);
    EXPECT_EQ(session.play.bombStartedFlag, 1);
    EXPECT_EQ(session.play.bombActiveFlag, 0);  // not yet running as the bomb update began
    session.play.SubStep = 1;
    UpdatePlayer(p);
    EXPECT_EQ(session.play.bombStartedFlag, 0);
    EXPECT_EQ(session.play.bombActiveFlag, 1);
    EXPECT_EQ(p.bombs, 2);  // X is still at 1 but a bomb runs
    // A dialogue scene starting right after the bomb stops the bomb update: the flags still drop.
    ResetPlayer(p, LOADOUT_SWORD);
    p.invulnTimer = 0;
    session.play.SubStep = 0;
    UpdatePlayer(p);
    ASSERT_EQ(session.play.bombStartedFlag, 1);
    session.play.freezeFlag = 1;
    session.play.SubStep = 1;
    UpdatePlayer(p);
    EXPECT_EQ(session.play.bombStartedFlag, 0);
    EXPECT_EQ(session.play.bombActiveFlag, 0);
    session.play.freezeFlag = 0;
}

TEST_F(BombTest, CrescentGrowsForFiftyFramesThenSweepsAndEndsAfter300) {
    p.x = 235;
    p.y = 500;
    Hold(KEY_X);
    Frame();
    Release(KEY_X);
    EXPECT_EQ(p.bombWidth, 0);
    EXPECT_EQ(p.bombTimer, 299);
    Frames(10);  // t 290
    EXPECT_EQ(p.bombWidth, 80);
    EXPECT_EQ(p.bombY, 500);
    Frames(40);  // t 250
    EXPECT_EQ(p.bombWidth, 400);
    EXPECT_EQ(p.bombY, 500);
    Frames(10);  // ten frames of sweeping at 15 per frame towards the field's centre
    EXPECT_EQ(p.bombWidth, 400);
    EXPECT_NEAR(p.bombY, 500 - 150, 1e-6);
    EXPECT_NEAR(p.bombX, 235, 1e-6);
    // The ship is free to move during the crescent despite its invulnerability.
    Hold(KEY_LEFT);
    Frame();
    EXPECT_NEAR(p.x, 235 - 6, 1e-9);
    Release(KEY_LEFT);
    Frames(237);  // 299 frames in all
    EXPECT_EQ(p.bombActive, 1);
    EXPECT_EQ(p.invulnTimer, 1);
    Frame();
    EXPECT_EQ(p.bombActive, 0);
    EXPECT_EQ(p.bombTimer, 0);
    EXPECT_EQ(p.invulnTimer, 0);
}

TEST_F(BombTest, LunaBlasterWidensHoldsTheShipSwingsAndLeavesAnAfterglow) {
    ResetPlayer(p, LOADOUT_LASER);
    p.invulnTimer = 0;
    p.x = 235;
    p.y = 500;
    p.bombWidth = 77;
    Hold(KEY_X);
    Frame();
    Release(KEY_X);
    EXPECT_EQ(p.bombWidth, 50);
    Frames(9);
    EXPECT_EQ(p.bombWidth, 500);
    Frame();
    EXPECT_EQ(p.bombWidth, 500);
    // Up and down do nothing; left swings the beam, the ship stays put.
    double angle = p.bombAngle;
    Hold(KEY_UP);
    Hold(KEY_LEFT);
    Frame();
    EXPECT_EQ(p.x, 235);
    EXPECT_EQ(p.y, 500);
    double expected = angle;
    for (int i = 0; i < 5; i++) expected -= 0.0010908305555555557;
    EXPECT_DOUBLE_EQ(p.bombAngle, expected);
    Release(KEY_LEFT);
    Hold(KEY_RIGHT);
    Frame();
    EXPECT_DOUBLE_EQ(p.bombAngle, angle);
    Release(KEY_RIGHT);
    // The beam holds the ship down to t 150 (frame 251), then the ship is free again.
    Frames(237);
    EXPECT_EQ(p.bombTimer, 150);
    EXPECT_EQ(p.y, 500);
    Frame();
    EXPECT_EQ(p.bombTimer, 149);
    EXPECT_EQ(p.y, 500);
    Frame();
    EXPECT_NEAR(p.y, 494, 1e-9);
    Release(KEY_UP);
    Frames(148);  // 400 frames in all
    EXPECT_EQ(p.bombActive, 0);
}

TEST_F(BombTest, DrawnInTheUpdateWithTheCircleAtTheShip) {
    ResetPlayer(p, LOADOUT_LASER);
    p.bombActive = 1;
    p.bombTimer = 200;
    p.bombWidth = 500;
    p.bombX = p.x;
    p.bombY = p.y;
    p.bombAngle = -HALF_PI;
    session.play.SubStep = 0;
    ClearScreen();
    UpdateBomb(p);
    ASSERT_EQ(HeadlessDrawCount(), 2);
    const DrawCall& beam = HeadlessDraw(0);
    EXPECT_EQ(beam.handle, playerAssets.subLaserImage);
    EXPECT_EQ(beam.blendMode, BLEND_ADD);
    EXPECT_EQ(beam.blendStrength, 220);
    EXPECT_NEAR(beam.x[0], 235 - 250, 1);  // 250 either side of the ship, 800 ahead
    EXPECT_NEAR(beam.x[1], 235 + 250, 1);
    EXPECT_NEAR(beam.y[2], 500 - 800, 1);
    const DrawCall& circle = HeadlessDraw(1);
    EXPECT_EQ(circle.handle, playerAssets.magicCircle);
    EXPECT_EQ(circle.scale, 0.38);
    EXPECT_EQ(circle.angle, 200 * PI / 180);
    EXPECT_EQ(circle.blendStrength, 220);

    ResetPlayer(p, LOADOUT_SWORD);
    p.bombActive = 1;
    p.bombTimer = 275;
    p.bombX = 235;
    p.bombY = 300;
    p.bombAngle = 0;  // heading right: 100 deep along x, 2w tall across it
    ClearScreen();
    UpdateBomb(p);
    EXPECT_EQ(p.bombWidth, 200);
    ASSERT_EQ(HeadlessDrawCount(), 2);
    const DrawCall& crescent = HeadlessDraw(0);
    EXPECT_EQ(crescent.handle, playerAssets.bombImage);
    const int xs[4] = {185, 285, 285, 185}, ys[4] = {100, 100, 500, 500};
    for (int i = 0; i < 4; i++) {
        EXPECT_NEAR(crescent.x[i], xs[i], 1);
        EXPECT_NEAR(crescent.y[i], ys[i], 1);
    }
}

}  // namespace
