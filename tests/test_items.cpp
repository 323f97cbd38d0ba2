/*
 * Drives the item code through a fixture's world, from the drop to the pick-up. DropItems turns a
 * code into records in a fixed pool, UpdateItemPickup collects near items or sets their speed
 * towards the ship, and MoveItem then applies that speed. Effects land in the player and in the
 * global session, so table tests call SetUp again for each case to start from fresh values.
 * Expected positions rest on exact offsets from the ship, which starts at (235, 400).
 */
#include "play/game_session.h"
// Items: drop codes, the pool limit, motion, attraction and pick-up radii, and each kind's effect.
#include <cmath>

#include "collision_fixture.h"

namespace {

using Items = CollisionFixture;

// Overwrites the record whether or not it was live, with no speed. The reference points into the
// pool, so a test sees later changes through it. Call it after SetUp, not before.
Item& PlaceItem(GameWorld& world, int index, double x, double y, int kind) {
    Item& item = world.items.items[index];
    item = Item{x, y, 1, kind, 0.0, 0.0};
    return item;
}

}  // namespace

// Each hexadecimal digit is a count, the lowest one for power: 0x1025 gives 5 power, 2 point, 0
// bomb and 1 life. The decimal 17 is 0x11, so one power and one point. With a full gauge, 0x0021
// gives 1 + 2 = 3 point items.
TEST_F(Items, DropCodeDigitsGiveKindsInOrder) {
    struct Case {
        int code, mPower;
        int kinds[4];  // power, point, bomb, life
    } cases[] = {
        {0x1025, 0, {5, 2, 0, 1}},
        {0x0000, 0, {0, 0, 0, 0}},
        {17, 50, {1, 1, 0, 0}},
        {0x0300, 0, {0, 0, 3, 0}},
        {0xF00F, 0, {15, 0, 0, 15}},
        {0x0021, 99, {1, 2, 0, 0}},
        {0x0021, 100, {0, 3, 0, 0}},   // a full gauge drops point items instead of power items
    };
    for (const Case& c : cases) {
        SetUp();
        world->items = ItemPool{};
        world->player.mPower = c.mPower;
        DropItems(*world, 200, 300, c.code);
        int counts[4] = {0, 0, 0, 0}, total = 0, lastKind = -1, ordered = 1;
        for (const Item& item : world->items.items) {
            if (!item.live) continue;
            counts[item.kind]++;
            total++;
            // Walking the pool in index order, the kind must not go down, which shows that items
            // were created in the order power, point, bomb, life.
            if (item.kind < lastKind) ordered = 0;
            lastKind = item.kind;
            // Each axis is scattered by up to 40 pixels around the drop point (200, 300).
            EXPECT_GE(item.x, 160);
            EXPECT_LE(item.x, 240);
            EXPECT_GE(item.y, 260);
            EXPECT_LE(item.y, 340);
            EXPECT_EQ(item.vx, 0.0);
            EXPECT_EQ(item.vy, -1.0);
            EXPECT_EQ(item.x, std::floor(item.x));
        }
        for (int k = 0; k < 4; k++) EXPECT_EQ(counts[k], c.kinds[k]) << std::hex << c.code << " kind " << k;
        EXPECT_TRUE(ordered);
        // The pool was emptied first, so the new items must fill records 0 to total - 1 without a
        // gap.
        for (int i = 0; i < total; i++) {
            EXPECT_EQ(world->items.items[i].live, 1);  // lowest records first
        }
    }
}

// The order of the draws matters because both come from one random sequence: swapping them would
// exchange the offsets. The test draws them itself, seeds again with the same number and lets
// DropItems repeat the draws. Code 1 makes a single item.
TEST_F(Items, DropDrawsTheYOffsetFirst) {
    SeedRandom(99);
    int dy = RandInt(80) - 40;
    int dx = RandInt(80) - 40;
    SeedRandom(99);
    DropItems(*world, 100, 200, 1);
    EXPECT_EQ(world->items.items[0].y, 200 + dy);
    EXPECT_EQ(world->items.items[0].x, 100 + dx);
}

TEST_F(Items, DropIntoAFullPoolIsSkipped) {
    for (int i = 0; i < ITEM_COUNT; i++) PlaceItem(*world, i, 1, 1, ITEM_BOMB);
    world->items.items[123].live = 0;
    // Three power items for one free record: the first takes it, the other two are dropped without
    // overwriting a live item.
    DropItems(*world, 100, 100, 0x0003);
    EXPECT_EQ(LiveItems(), ITEM_COUNT);
    EXPECT_EQ(world->items.items[123].kind, ITEM_POWER);  // the one free record took the first
    for (int i = 0; i < ITEM_COUNT; i++) {
        if (i == 123) continue;
        ASSERT_EQ(world->items.items[i].kind, ITEM_BOMB);
    }
}

// The position moves by the old speed before the speed grows by 0.01, so the first step gives 299
// and -0.99. Going from -1 to the limit of 0.7 takes 170 steps, well within the 400.
TEST_F(Items, ItemsRiseFallAtMostPointSevenAndAreLostBelow620) {
    Item item{100, 300, 1, ITEM_POINT, 0.0, -1.0};
    MoveItem(item, world->player);
    EXPECT_DOUBLE_EQ(item.y, 299);
    EXPECT_DOUBLE_EQ(item.vy, -0.99);
    for (int i = 0; i < 400; i++) MoveItem(item, world->player);
    EXPECT_DOUBLE_EQ(item.vy, 0.7);

    struct Case {
        double y;
        int live;
    } cases[] = {{619.3, 1}, {619.31, 0}};  // 619.3 + 0.7 lands on 620: not yet below
    for (const Case& c : cases) {
        Item falling{50, c.y, 1, ITEM_POWER, 0.0, 0.7};
        MoveItem(falling, world->player);
        EXPECT_EQ(falling.live, c.live) << c.y;
        if (!c.live) {
            // An item that is lost is also cleared, not just marked as dead.
            EXPECT_EQ(falling.x, 0.0);
        }
    }
}

TEST_F(Items, AttractionAndPickUpRadii) {
    // Ship at (235, 400). Attraction from 42 pixels, collection from 27, both inclusive.
    struct Case {
        double dx, dy;
        int attracted, collected;
    } cases[] = {
        {42, 0, 1, 0},
        {0, -42.001, 0, 0},
        {27, 0, 1, 1},
        {-27, 0, 1, 1},
        {27.001, 0, 1, 0},
        {100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        int sounds = ItemSounds();
        Item& item = PlaceItem(*world, 7, 235 + c.dx, 400 + c.dy, ITEM_BOMB);
        UpdateItemPickup(*world);
        EXPECT_EQ(item.live, c.collected ? 0 : 1) << c.dx << "," << c.dy;
        EXPECT_EQ(ItemSounds(), sounds + c.collected);
        EXPECT_EQ(world->player.bombs, 3 + c.collected);
        // A collected item is cleared, so the pull is checked just for those between the two
        // radii. Its speed is 1.5 pixels per step along the line to the ship: 42 pixels to the
        // right gives vx = -1.5.
        if (c.attracted && !c.collected) {
            EXPECT_NEAR(item.vx, -1.5 * c.dx / std::hypot(c.dx, c.dy), 1e-12);
            EXPECT_NEAR(item.vy, -1.5 * c.dy / std::hypot(c.dx, c.dy), 1e-12);
        }
        if (!c.attracted) {
            EXPECT_EQ(item.vx, 0.0);
        }
    }
}

// The items are 390 and 200 pixels away, far outside the usual 42. The pick-up step sets the speed
// and leaves the position alone; the move then takes y from 10 to 11.5.
TEST_F(Items, EveryItemFliesToTheShipWhileABombRuns) {
    world->player.bombActive = 1;
    Item& far = PlaceItem(*world, 0, 235, 10, ITEM_POINT);
    Item& side = PlaceItem(*world, 299, 35, 400, ITEM_POINT);
    UpdateItemPickup(*world);
    EXPECT_NEAR(far.vx, 0.0, 1e-12);
    EXPECT_NEAR(far.vy, 1.5, 1e-12);
    EXPECT_NEAR(side.vx, 1.5, 1e-12);
    MoveItem(far, world->player);
    EXPECT_NEAR(far.y, 11.5, 1e-12);
}

// Bombs and lives stop at 8 and power at 100, but the item is used up even when it has no effect.
// The hundredth point item sets the count back to 0 whether or not a life can be given, and the
// extend timer starts only when a life was added.
TEST_F(Items, PickUpEffectsByKind) {
    struct Case {
        int kind, mPower, bombs, lives, pointCount;
        int wantMPower, wantBombs, wantLives, wantPointCount, wantScore, wantExtend;
    } cases[] = {
        {ITEM_POWER, 50, 3, 3, 0, 51, 3, 3, 0, 0, 0},
        {ITEM_POWER, 99, 3, 3, 0, 100, 3, 3, 0, 0, 0},
        {ITEM_POWER, 100, 3, 3, 5, 100, 3, 3, 6, 100, 0},   // counts as a point item
        {ITEM_POINT, 0, 3, 3, 0, 0, 3, 3, 1, 100, 0},
        {ITEM_POINT, 0, 3, 3, 99, 0, 3, 4, 0, 100, 120},    // the hundredth gives a life
        {ITEM_POINT, 0, 3, 8, 99, 0, 3, 8, 0, 100, 0},      // ... but not above 8
        {ITEM_POWER, 100, 3, 2, 99, 100, 3, 3, 0, 100, 120},
        {ITEM_BOMB, 0, 7, 3, 0, 0, 8, 3, 0, 0, 0},
        {ITEM_BOMB, 0, 8, 3, 0, 0, 8, 3, 0, 0, 0},
        {ITEM_LIFE, 0, 3, 7, 0, 0, 3, 8, 0, 0, 120},
        {ITEM_LIFE, 0, 3, 8, 0, 0, 3, 8, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        Player& p = world->player;
        p.mPower = c.mPower;
        p.bombs = c.bombs;
        p.lives = c.lives;
        p.pointItemCount = c.pointCount;
        // Five pixels from the ship, well inside the 27 of the pick-up radius.
        Item& item = PlaceItem(*world, 0, p.x, p.y + 5, c.kind);
        UpdateItemPickup(*world);
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " mPower " << c.mPower << " lives " << c.lives);
        EXPECT_EQ(item.live, 0);
        EXPECT_EQ(item.x, 0.0);
        EXPECT_EQ(item.y, 0.0);
        EXPECT_EQ(p.mPower, c.wantMPower);
        EXPECT_EQ(p.bombs, c.wantBombs);
        EXPECT_EQ(p.lives, c.wantLives);
        EXPECT_EQ(p.pointItemCount, c.wantPointCount);
        EXPECT_EQ(session.play.score, c.wantScore);
        EXPECT_EQ(session.play.extendTimer, c.wantExtend);
    }
}

TEST_F(Items, PickUpRunsWhileFrozenAndWhileInvulnerable) {
    session.play.freezeFlag = 1;
    world->player.invulnTimer = 100;
    PlaceItem(*world, 3, 240, 400, ITEM_POINT);
    RunCollisionPass(*world);
    EXPECT_EQ(session.play.score, 100);
    session.play.freezeFlag = 0;
    // The first item was used up, so a second one is placed. The score is not reset in between,
    // hence 200.
    PlaceItem(*world, 3, 240, 400, ITEM_POINT);
    RunCollisionPass(*world);
    EXPECT_EQ(session.play.score, 200);
}

TEST_F(Items, AnAbsentShipCollectsNothing) {
    // During the game-over countdown the ship is parked at (0, 0) and out of play.
    Player& p = world->player;
    p.present = 0;
    p.x = p.y = 0;
    // About 14 pixels from the parked ship and so within reach. What protects the item is the
    // cleared present flag, not the distance.
    Item& item = PlaceItem(*world, 0, 10, 10, ITEM_LIFE);
    UpdateItemPickup(*world);
    EXPECT_EQ(item.live, 1);
    EXPECT_EQ(p.lives, 3);
}
