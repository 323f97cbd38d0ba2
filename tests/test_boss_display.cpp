// The boss display on recorded draw calls: layer order, aura and shield blending, the hit-point
// ring's geometry, the gauge texts, the three effects frame by frame, and the phase-bonus result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "bosses/boss_display.h"
#include "enemy_fixtures.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "recorded_draws.h"
#include "shell/asset_catalogue.h"
#include "play/game_session.h"

namespace {

// Each asset gets a handle from a block of its own, so the handle of a recorded draw tells which
// layer made it. Sheet k, cell c is 100 + 10k + c: cell 2 of kind 1 is 112, and the five sheets
// end at 147.
constexpr int SHEETS = 100, EXPLOSION = 200, BULLETS = 300, LASERS = 400, SLICES = 1000;
constexpr int GAUGE = 501, CHARGE = 502, BACKDROPS = 510, SMALL_FONT = 521, LARGE_FONT = 522;

// The literal is split because a hex escape takes in every hex digit that follows it: written
// together, the 2 would become part of the second escape.
const char TIMES_TWO[] = "\x81\x7e" "2";  // "×2"

// Holds one boss slot and fake asset handles; a test changes a few fields, draws, and reads back
// the recorded calls. `owned` must stay declared before `slot`, because members are initialised in
// declaration order and the reference binds to what `owned` points to.
struct BossDisplayTest : ::testing::Test {
    std::unique_ptr<BossSlot> owned = NewBossSlot();
    BossSlot& slot = *owned;

    // Runs before each test. SubStep is set after ResetGlobals so that the reset cannot overwrite
    // it.
    void SetUp() override {
        PlatformConfig config;
        PlatformInit(config);
        ResetGlobals();
        session.play.SubStep = LAST_SUB_STEP;
        // Rows are ten handles apart but eight cells wide, so a query for eight handles from 100 +
        // 10k covers one boss kind and never reaches the next row.
        for (int k = 0; k < 5; k++)
            for (int c = 0; c < 8; c++) bossAssets.sheets[k][c] = SHEETS + 10 * k + c;
        for (int c = 0; c < 8; c++) bossAssets.explosionCells[c] = EXPLOSION + c;
        for (int c = 0; c < BULLET_TABLE_SIZE; c++) bossAssets.bulletTable[c] = BULLETS + c;
        for (int c = 0; c < 8; c++) bossAssets.laserCells[c] = LASERS + c;
        for (int c = 0; c < LASER_SLICES; c++) bossAssets.laserSlices[c] = SLICES + c;
        bossAssets.gaugeImage = GAUGE;
        bossAssets.shootEffectImage = CHARGE;
        for (int k = 0; k < 3; k++) bossAssets.backdrops[k] = BACKDROPS + k;
        bossAssets.fontSmall = SMALL_FONT;
        bossAssets.fontLarge = LARGE_FONT;
        // The stage 1 boss in its middle phase, well inside the field.
        slot.state = 1;
        slot.bossKind = 1;
        // Fractions above one half tell truncation from rounding: 200.7 must be drawn at 200,
        // where rounding would give 201.
        slot.x = 200.7;
        slot.y = 250.2;
        slot.phase = 1;
        // Equal to the hit points of phase 1 below, so an unchanged slot draws the full ring.
        slot.maxHp = 4000;
        slot.phaseHp[1] = 4000;
        slot.phaseScore[1] = 12000;
        slot.multiplier = 2;
        // 90 gives body cell 18 mod 8 = 2 and an aura turned by a quarter circle, so neither check
        // passes on a value left at zero.
        slot.clock = 90;
        ClearScreen();
    }

    // Gives the indices, in drawing order, of the calls whose handle lies in the `count` handles
    // from `first`. Comparing two indices therefore compares layers.
    static std::vector<int> DrawsOf(int first, int count = 1) { return RecordedDrawsOf(first, count); }
    // Negative when no text was drawn at that exact point.
    static int FindTextAt(int x, int y) { return RecordedTextAt(x, y); }
    static std::string TextAt(int x, int y) { return RecordedTextStringAt(x, y); }
    static int TextCount() { return RecordedTextCount(); }
    // Clears first so that the records hold one drawing. Without that, the counts in the table
    // tests would add up from case to case.
    void Redraw() {
        ClearScreen();
        DrawBossSlot(slot);
    }
};

// Puts one object on each layer, all with different handles, and draws once. The order is checked
// through the record indices, then position, blending and cell are checked layer by layer.
TEST_F(BossDisplayTest, LayersRunBodyEffectBulletsLasersCurvesThenGauge) {
    StartBossEffect(slot, 2, 0);
    // At 5 only the first of the three charge rings has begun; they start 10 frames apart. That is
    // why a single charge draw is expected below.
    slot.effectTimer = 5;
    // A live value of 1 is a flying bullet and 2 a parked one. Both are drawn, but with different
    // blending.
    slot.bulletLive[7] = 1;
    slot.bulletSprite[7] = 66;
    slot.bulletLive[8] = 2;     // parked
    slot.bulletSprite[8] = 3;
    slot.laserState[2] = LASER_BEAM;
    slot.laserSprite[2] = 4;
    slot.laserLength[2] = 200;
    slot.laserWidth[2] = 20;
    slot.curveLive[1] = 1;
    slot.curveSprite[1] = 2;
    slot.curveLength[1] = 100;
    slot.curveWidth[1] = 10;
    DrawBossSlot(slot);

    const std::vector<int> aura = DrawsOf(BACKDROPS), body = DrawsOf(SHEETS + 10, 8), charge = DrawsOf(CHARGE);
    const std::vector<int> live = DrawsOf(BULLETS + 66), parked = DrawsOf(BULLETS + 3), laser = DrawsOf(LASERS + 4);
    const std::vector<int> curve = DrawsOf(SLICES, LASER_SLICES), ring = DrawsOf(GAUGE);
    ASSERT_EQ(aura.size(), 1u);
    ASSERT_EQ(body.size(), 1u);
    ASSERT_EQ(charge.size(), 1u);
    ASSERT_EQ(live.size(), 1u);
    ASSERT_EQ(parked.size(), 1u);
    ASSERT_EQ(laser.size(), 1u);
    // A curve is drawn as 50 slices, one call each.
    ASSERT_EQ(curve.size(), 50u);
    // 4000 of 4000 hit points fill all 400 segments of the ring.
    ASSERT_EQ(ring.size(), 400u);
    const int rest = FindTextAt(170, 300);
    // A negative index would also pass or spoil the order checks below, so a missing text stops
    // the test here.
    ASSERT_GE(rest, 0);
    EXPECT_LT(aura[0], body[0]);
    EXPECT_LT(body[0], charge[0]);
    EXPECT_LT(charge[0], live[0]);
    // Where a layer has many calls, the last of the lower layer is compared with the first of the
    // upper one, which proves that the two do not interleave.
    EXPECT_LT(parked.back(), laser[0]);
    EXPECT_LT(laser[0], curve.front());
    EXPECT_LT(curve.back(), ring.front());
    EXPECT_LT(ring.back(), rest);

    // Body cell (clock / 5) mod 8 at the truncated position, unblended; the aura turns a degree per frame.
    const DrawCall& b = HeadlessDraw(body[0]);
    // 90 / 5 = 18 and 18 mod 8 = 2, so the handle is 112.
    EXPECT_EQ(b.handle, SHEETS + 10 + (90 / 5) % 8);
    EXPECT_EQ(b.x[0], 200);
    EXPECT_EQ(b.y[0], 250);
    EXPECT_EQ(b.blendMode, BLEND_NONE);
    const DrawCall& a = HeadlessDraw(aura[0]);
    EXPECT_EQ(a.blendMode, BLEND_ADD);
    EXPECT_EQ(a.blendStrength, 200);
    EXPECT_DOUBLE_EQ(a.scale, 0.4);
    // Repeats the shortened 3.141592 on purpose: EXPECT_DOUBLE_EQ accepts a difference of only a
    // few units in the last place, so a more exact pi would fail.
    EXPECT_DOUBLE_EQ(a.angle, 90 * 3.141592 / 180);
    // A parked bullet at half opacity, lasers and curves additive at full strength.
    EXPECT_EQ(HeadlessDraw(live[0]).blendMode, BLEND_NONE);
    EXPECT_EQ(HeadlessDraw(parked[0]).blendMode, BLEND_ALPHA);
    EXPECT_EQ(HeadlessDraw(parked[0]).blendStrength, 128);
    // The first and last slice stand for the whole curve, so a blend mode dropped partway along it
    // would show.
    for (int i : {laser[0], curve[0], curve[49]}) {
        EXPECT_EQ(HeadlessDraw(i).blendMode, BLEND_ADD);
        EXPECT_EQ(HeadlessDraw(i).blendStrength, 255);
    }
    // The slices lie eight to a segment, with the sprite choosing among the eight: segment 49 with
    // sprite 2 is slice 394, handle 1394.
    EXPECT_EQ(HeadlessDraw(curve[49]).handle, SLICES + 49 * 8 + 2);
}

// The kind picks the row of the body sheets directly, but the aura through a mapping with gaps:
// kinds 1, 3 and 4 use backdrops 0, 1 and 2, while 0 and 2 have none.
TEST_F(BossDisplayTest, AuraByBossKind) {
    struct Case {
        // A backdrop of -1 means that no aura is expected; the strength is then not looked at.
        int kind, backdrop, strength;
    };
    for (const Case c : {Case{0, -1, 0}, Case{1, 0, 200}, Case{2, -1, 0}, Case{3, 1, 230}, Case{4, 2, 230}}) {
        slot.bossKind = c.kind;
        Redraw();
        const std::vector<int> aura = DrawsOf(BACKDROPS, 3);
        ASSERT_EQ(DrawsOf(SHEETS + 10 * c.kind, 8).size(), 1u) << c.kind;
        if (c.backdrop < 0) {
            EXPECT_TRUE(aura.empty()) << c.kind;
            // Leaves before the checks below, which index into a list that is empty here.
            continue;
        }
        ASSERT_EQ(aura.size(), 1u) << c.kind;
        EXPECT_EQ(HeadlessDraw(aura[0]).handle, BACKDROPS + c.backdrop);
        EXPECT_EQ(HeadlessDraw(aura[0]).blendStrength, c.strength);
    }
}

// Runs the four combinations of bomb and shield; only both together make the body translucent.
TEST_F(BossDisplayTest, ShieldedBossIsHalfTransparentOnlyDuringABomb) {
    struct Case {
        int bombActive, shield, mode, strength;
    };
    // Kind 4 has an aura, at strength 230, so the test can also see that the body's alpha does not
    // reach it.
    slot.bossKind = 4;
    for (const Case c : {Case{0, 0, BLEND_NONE, 255}, Case{1, 0, BLEND_NONE, 255}, Case{0, 1, BLEND_NONE, 255},
                         Case{1, 1, BLEND_ALPHA, 128}}) {
        // The display takes the bomb state from the session's flag, so this is what the test sets.
        session.play.bombActiveFlag = c.bombActive;
        slot.bombShield = c.shield;
        Redraw();
        const std::vector<int> body = DrawsOf(SHEETS + 40, 8), aura = DrawsOf(BACKDROPS + 2);
        ASSERT_EQ(body.size(), 1u);
        EXPECT_EQ(HeadlessDraw(body[0]).blendMode, c.mode) << c.bombActive << c.shield;
        // Strength is compared only for a blended body; the 255 in the other rows is not checked.
        if (c.mode != BLEND_NONE) {
            EXPECT_EQ(HeadlessDraw(body[0]).blendStrength, c.strength);
        }
        // The aura keeps its full additive strength; nothing after the body inherits the alpha.
        EXPECT_EQ(HeadlessDraw(aura[0]).blendStrength, 230);
        EXPECT_EQ(HeadlessDraw(DrawsOf(GAUGE)[0]).blendMode, BLEND_ADD);
    }
}

// The ring has hp x 400 / maxHp segments, cut to a whole number: 3999 of 4000 gives 399.9 and so
// 399, and 1 of 3000 gives none. A maxHp of 0 must draw no ring instead of dividing by it.
TEST_F(BossDisplayTest, RingShrinksWithThePhaseHitPoints) {
    struct Case {
        int maxHp, hp, segments;
    };
    for (const Case c : {Case{6000, 6000, 400}, Case{6000, 4500, 300}, Case{4000, 3999, 399}, Case{4000, 2000, 200},
                         Case{3000, 1, 0}, Case{0, 100, 0}}) {
        slot.maxHp = c.maxHp;
        slot.phaseHp[1] = c.hp;
        Redraw();
        const std::vector<int> ring = DrawsOf(GAUGE);
        ASSERT_EQ(static_cast<int>(ring.size()), c.segments) << c.maxHp << "/" << c.hp;
        for (int i : ring) {
            EXPECT_EQ(HeadlessDraw(i).blendMode, BLEND_ADD);
            EXPECT_EQ(HeadlessDraw(i).blendStrength, 240);
        }
    }
    // Three quarters: from the top (corners 2 and 3 of the first segment, radius 100 then 95),
    // through the left side and the bottom to the right side. Boss at (200.7, 250.2).
    slot.maxHp = 6000;
    // 4500 of 6000 is 300 segments of 0.9 degrees, a sweep of 270 degrees.
    slot.phaseHp[1] = 4500;
    Redraw();
    const std::vector<int> ring = DrawsOf(GAUGE);
    const DrawCall& first = HeadlessDraw(ring.front());
    // Array corners 1 and 2 are the edge where a segment starts, outer then inner; 0 and 3 are the
    // edge where it ends. The tolerance of 1 leaves room for whole-pixel corners.
    EXPECT_NEAR(first.x[1], 200, 1);
    EXPECT_NEAR(first.y[1], 150, 1);
    EXPECT_NEAR(first.x[2], 200, 1);
    EXPECT_NEAR(first.y[2], 155, 1);
    EXPECT_LT(first.x[0], first.x[1]);   // runs counter-clockwise: the far edge is to the left
    // Segment 99 is the hundredth, so its end lies 100 x 0.9 = 90 degrees round, at x = 200 - 100.
    const DrawCall& left = HeadlessDraw(ring[99]);
    EXPECT_NEAR(left.x[0], 100, 1);
    EXPECT_NEAR(left.y[0], 250, 1);
    // The end of the two hundredth segment is half way round, 100 below the centre.
    const DrawCall& bottom = HeadlessDraw(ring[199]);
    EXPECT_NEAR(bottom.x[0], 200, 1);
    EXPECT_NEAR(bottom.y[0], 350, 1);
    // The three hundredth segment ends at 270 degrees, on the right: 300 on the outer radius of
    // 100 and 295 on the inner one of 95.
    const DrawCall& last = HeadlessDraw(ring.back());
    EXPECT_NEAR(last.x[0], 300, 1);
    EXPECT_NEAR(last.y[0], 250, 1);
    EXPECT_NEAR(last.x[3], 295, 1);
}

// The gauge prints the undoubled bonus and marks a multiplier of 2 with a suffix. Either a
// multiplier of 0 or a bonus of 0 turns the line into the failure text.
TEST_F(BossDisplayTest, GaugeTextsShowPhasesLeftAndTheBonusToWin) {
    struct Case {
        int phase, multiplier, bonus;
        const char* line;
    };
    // Kept in a named string because a case stores its c_str() pointer, which has to stay valid
    // through the loop.
    const std::string doubled = std::string("bonus:12000") + TIMES_TWO;
    for (const Case c : {Case{3, 2, 12000, doubled.c_str()}, Case{2, 1, 12000, "bonus:12000"},
                         Case{1, 0, 12000, "bonus:failure"}, Case{0, 2, 0, "bonus:failure"},
                         Case{0, 1, 0, "bonus:failure"}}) {
        // Hit points and bonus are stored per phase, so both are written at the index of the
        // case's own phase.
        slot.phase = c.phase;
        slot.maxHp = 4000;
        slot.phaseHp[c.phase] = 4000;
        slot.multiplier = c.multiplier;
        slot.phaseScore[c.phase] = c.bonus;
        Redraw();
        // At (x - 30, y + 50) and (x - 50, y + 70), truncated, in red with the small boss font.
        EXPECT_EQ(TextAt(170, 300), "rest:" + std::to_string(c.phase));
        EXPECT_EQ(TextAt(150, 320), c.line) << c.phase;
        const DrawCall& d = HeadlessDraw(FindTextAt(150, 320));
        EXPECT_EQ(d.handle, SMALL_FONT);
        EXPECT_EQ(d.color, 0xFF0000u);
    }
}

// State 0 removes body, aura, ring and texts, while bullets and lasers are still drawn.
TEST_F(BossDisplayTest, GoneBossLeavesItsFireDrawnWithoutBodyOrGauge) {
    slot.state = 0;     // lost off the field: its fire flies on
    slot.bulletLive[0] = 1;
    // A laser in its warning stage is drawn as a plain line without a sprite handle, so it is
    // counted by operation below.
    slot.laserState[0] = LASER_WARNING;
    slot.laserLength[0] = 50;
    DrawBossSlot(slot);
    // 50 handles from 100 take in the sheets of all five boss kinds.
    EXPECT_TRUE(DrawsOf(SHEETS, 50).empty());
    EXPECT_TRUE(DrawsOf(BACKDROPS, 3).empty());
    EXPECT_TRUE(DrawsOf(GAUGE).empty());
    EXPECT_EQ(TextCount(), 0);
    EXPECT_EQ(DrawsOf(BULLETS).size(), 1u);
    int lines = 0;
    for (int i = 0; i < HeadlessDrawCount(); i++) lines += HeadlessDraw(i).op == DRAW_LINE;
    EXPECT_EQ(lines, 1);
}

// Effect draws at a given effect timer: how many sprites, and whether the body lingers.
TEST_F(BossDisplayTest, EffectSpritesFrameByFrame) {
    // Defeat: ten bursts start 4 frames apart and last to age 30, and five late ones show from 66
    // to 96. At 40 the bursts begun at 12 to 36 remain, seven. Charge: ring i shows while 10i < t
    // < 10i + 80. Phase change: five bursts 4 frames apart last to age 20, so the one begun at 16
    // is still there at 36 and gone at 37.
    struct Case {
        int kind, t, sprites, body;
    };
    // With no living boss, a body in the records can come only from the defeat effect, which keeps
    // it through frame 65.
    slot.state = 0;
    slot.effectX = 120.9;
    slot.effectY = 80.5;
    for (const Case c : {Case{1, 0, 1, 1},  Case{1, 30, 8, 1},  Case{1, 40, 7, 1},  Case{1, 65, 1, 1},
                         Case{1, 66, 6, 0}, Case{1, 70, 5, 0},  Case{1, 96, 5, 0},  Case{1, 97, 0, 0},
                         Case{2, 0, 0, 0},  Case{2, 1, 1, 0},   Case{2, 21, 3, 0},  Case{2, 80, 2, 0},
                         Case{2, 99, 1, 0}, Case{2, 100, 0, 0}, Case{3, 0, 1, 0},   Case{3, 16, 5, 0},
                         Case{3, 21, 4, 0}, Case{3, 36, 1, 0},  Case{3, 37, 0, 0}}) {
        slot.effectKind = c.kind;
        slot.effectTimer = c.t;
        slot.effectVariant = 6;
        Redraw();
        // The charge effect uses one image, the other two the eight explosion cells.
        const int sprites = static_cast<int>(DrawsOf(c.kind == 2 ? CHARGE : EXPLOSION, c.kind == 2 ? 1 : 8).size());
        EXPECT_EQ(sprites, c.sprites) << "kind " << c.kind << " t " << c.t;
        // Looks for cell 0 alone: the lingering body shows that cell, although a clock of 90 would
        // give a living boss cell 2.
        EXPECT_EQ(static_cast<int>(DrawsOf(SHEETS + 10).size()), c.body) << "kind " << c.kind << " t " << c.t;
        // Effects are drawn at their own truncated position, not at the boss's. The loop is empty
        // for the charge.
        for (int i : DrawsOf(EXPLOSION, 8)) {
            EXPECT_EQ(HeadlessDraw(i).x[0], 120);
            EXPECT_EQ(HeadlessDraw(i).y[0], 80);
        }
    }
}

TEST_F(BossDisplayTest, EffectBlendScaleAndCell) {
    slot.state = 0;
    // A different angle for each burst shows which entry a draw has used.
    for (int i = 0; i < 15; i++) slot.effectAngle[i] = 0.1 * i;
    slot.effectVariant = 6;
    // Defeat at t = 10: bursts 0 to 2, the first at strength (30 - 10) x 255 / 30 and scale 2,
    // cells running on from the variant.
    slot.effectKind = 1;
    slot.effectTimer = 10;
    Redraw();
    std::vector<int> bursts = DrawsOf(EXPLOSION, 8);
    // The bursts begun at 0, 4 and 8 are running at 10.
    ASSERT_EQ(bursts.size(), 3u);
    EXPECT_EQ(HeadlessDraw(bursts[0]).handle, EXPLOSION + 6);
    // The cell is (variant + burst) mod 8, so burst 2 with variant 6 wraps round to 0.
    EXPECT_EQ(HeadlessDraw(bursts[2]).handle, EXPLOSION + 0);
    EXPECT_EQ(HeadlessDraw(bursts[0]).blendMode, BLEND_ADD);
    EXPECT_EQ(HeadlessDraw(bursts[0]).blendStrength, 170);
    EXPECT_DOUBLE_EQ(HeadlessDraw(bursts[0]).scale, 2.0);
    // An early burst's scale is its age over 5: burst 1 began at 4, and (10 - 4) / 5 = 1.2.
    EXPECT_DOUBLE_EQ(HeadlessDraw(bursts[1]).scale, 1.2);
    EXPECT_DOUBLE_EQ(HeadlessDraw(bursts[1]).angle, 0.1);
    // The late bursts flare together as the body goes, twice as large, sized from their own start.
    slot.effectTimer = 80;
    Redraw();
    bursts = DrawsOf(EXPLOSION, 8);
    ASSERT_EQ(bursts.size(), 5u);
    // The late bursts fade out towards frame 96, and 96 - 80 leaves 16 of 30 steps: 136.
    EXPECT_EQ(HeadlessDraw(bursts[0]).blendStrength, static_cast<int>(16 * 255 / 30.0));
    // The first late burst counts its age from 40, long before it becomes visible at 66, so it
    // appears already large: the scale here is 16.
    EXPECT_DOUBLE_EQ(HeadlessDraw(bursts[0]).scale, 2.0 * (80 - 40) / 5);
    EXPECT_EQ(HeadlessDraw(bursts[0]).handle, EXPLOSION + (6 + 10) % 8);
    // Phase change at t = 10: one cell for all five bursts, strength (20 - 10) x 255 / 20.
    slot.effectKind = 3;
    slot.effectTimer = 10;
    Redraw();
    bursts = DrawsOf(EXPLOSION, 8);
    ASSERT_EQ(bursts.size(), 3u);
    for (int i : bursts) EXPECT_EQ(HeadlessDraw(i).handle, EXPLOSION + 6);
    // 127.5 is cut to 127.
    EXPECT_EQ(HeadlessDraw(bursts[0]).blendStrength, 127);
    // Charge at t = 40: ring 0 at alpha 40 x 200 / 80 + 50 and half-shrunk, spun in by 40 degrees.
    slot.effectKind = 2;
    slot.effectTimer = 40;
    Redraw();
    const std::vector<int> rings = DrawsOf(CHARGE);
    ASSERT_EQ(rings.size(), 3u);
    EXPECT_EQ(HeadlessDraw(rings[0]).blendMode, BLEND_ALPHA);
    EXPECT_EQ(HeadlessDraw(rings[0]).blendStrength, 150);
    EXPECT_DOUBLE_EQ(HeadlessDraw(rings[0]).scale, 0.75);
    // The value is 80 degrees in radians.
    EXPECT_DOUBLE_EQ(HeadlessDraw(rings[0]).angle, 40 * 3.141592 / 90);
    // Ring 2 began at 20, so its age is 20 and its strength 100.
    EXPECT_EQ(HeadlessDraw(rings[2]).blendStrength, 20 * 200 / 80 + 50);
    EXPECT_EQ(TextCount(), 0);  // the charge has no text
}

// A multiplier of 2 or 1 picks the title and scales the amount, which is padded to five
// characters: 450 x 2 gives "  900". With a multiplier or bonus of 0 the failure title stands
// alone.
TEST_F(BossDisplayTest, BonusResultByMultiplier) {
    struct Case {
        int kind, multiplier, bonus;
        const char* title;
        int titleX;
        const char* amount;
    };
    // Defeat reads the last phase's own bonus and multiplier; a phase change reads the phase just
    // won (one above the current) and the multiplier it ended with.
    for (const Case c : {Case{1, 2, 12000, "No Subweapon Bonus!!", 100, "24000"},
                         Case{1, 1, 12000, "No Bomb Bonus!", 140, "12000"},
                         Case{1, 0, 12000, "Bonus Failed", 160, nullptr},
                         Case{1, 2, 0, "Bonus Failed", 160, nullptr},
                         Case{3, 2, 450, "No Subweapon Bonus!!", 100, "  900"},
                         Case{3, 1, 450, "No Bomb Bonus!", 140, "  450"},
                         Case{3, 0, 450, "Bonus Failed", 160, nullptr},
                         Case{3, 1, 0, "Bonus Failed", 160, nullptr}}) {
        // Sets the slot as each event leaves it: a defeated boss has state 0 and phase 0, while
        // after a phase change it lives on in the next phase. Phases count down.
        slot.state = c.kind == 1 ? 0 : 1;
        slot.phase = c.kind == 1 ? 0 : 1;
        slot.maxHp = slot.phaseHp[slot.phase] = 4000;
        slot.effectKind = c.kind;
        // The last burst of either kind has gone by 120, yet the effect is still running, so the
        // result must not depend on sprites.
        slot.effectTimer = 120;
        if (c.kind == 1) {
            slot.multiplier = c.multiplier;
            slot.phaseScore[0] = c.bonus;
        } else {
            slot.multiplier = 2;            // the new phase starts doubled; the text must not read it
            slot.lastMultiplier = c.multiplier;
            // A decoy: if the text read the current phase instead of the one just won, 7777 or its
            // double would appear.
            slot.phaseScore[1] = 7777;
            slot.phaseScore[2] = c.bonus;
        }
        Redraw();
        const int title = FindTextAt(c.titleX, 120);
        ASSERT_GE(title, 0) << c.kind << " " << c.multiplier << " " << c.bonus;
        EXPECT_STREQ(HeadlessDraw(title).text, c.title);
        EXPECT_EQ(HeadlessDraw(title).handle, LARGE_FONT);
        EXPECT_EQ(HeadlessDraw(title).color, 0xFF0000u);
        EXPECT_EQ(TextAt(190, 180), c.amount ? c.amount : "<none>");
    }
}

// The result shows for every frame of the 151-frame effect as the real effect step times it,
// and disappears with it.
TEST_F(BossDisplayTest, BonusResultLastsAsLongAsTheEffect) {
    // Only defeat and phase change have a result to show.
    for (int kind : {1, 3}) {
        ResetGlobals();
        slot.state = 0;
        // The stage timer never equals -1, so running the frames cannot make this slot's boss
        // enter.
        slot.spawnTime = -1;
        slot.phase = 0;
        // Defeat reads phase 0 and the phase change phase 1, so filling both entries, and both
        // multipliers, gives the same result for either kind.
        slot.phaseScore[0] = slot.phaseScore[1] = 500;
        slot.multiplier = slot.lastMultiplier = 1;
        StartBossEffect(slot, kind, 2);
        int shown = 0;
        for (int frame = 0; frame < 200; frame++) {
            RunBossFrames(slot, 1);
            // RunBossFrames moves the sub-step, so it is put back to the last one before drawing.
            session.play.SubStep = LAST_SUB_STEP;
            Redraw();
            // (140, 120) is the place of the title for a multiplier of 1.
            if (FindTextAt(140, 120) >= 0) {
                // While the result has shown from the start, the count equals the frame number;
                // one missed frame breaks this for each later one.
                EXPECT_EQ(shown, frame) << "kind " << kind;  // shown without a gap from the start
                shown++;
            }
        }
        EXPECT_EQ(shown, 151) << "kind " << kind;
        EXPECT_EQ(slot.effectKind, 0);
    }
}

}  // namespace
