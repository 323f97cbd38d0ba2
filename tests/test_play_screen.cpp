// The play screen on recorded draw calls: the play field's layer order, hit sparks by kind and age,
// the bomb dimming and cut-in, and the side panel's icons, texts and number format.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bosses/boss_slot.h"
#include "enemies/enemy_slot.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/field_text.h"
#include "play/game_session.h"
#include "play/language.h"
#include "player/player.h"
#include "presentation/play_screen.h"
#include "recorded_draws.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "shell/scenes.h"

namespace {

// The handles never overlap, so a recorded handle names both the asset and its cell: items 601 to
// 605, hit sparks 610 to 617, erase flashes 620 to 687, single images from 701.
constexpr int ITEM_CELLS = 601, HIT_CELLS = 610, ERASE_CELLS = 620;
constexpr int FRAME = 701, LOGO = 702, LIFE = 703, BOMB = 704, PANEL_FONT = 705, MARKER = 706, PORTRAIT = 707;

// "クレセント･スラッシュ", "ルナ･ブラスター"
const char SWORD_BOMB[] = "\x83\x4e\x83\x8c\x83\x5a\x83\x93\x83\x67\xa5\x83\x58\x83\x89\x83\x62\x83\x56\x83\x85";
const char LASER_BOMB[] = "\x83\x8b\x83\x69\xa5\x83\x75\x83\x89\x83\x58\x83\x5e\x81\x5b";

// Draws into the headless platform's list of recorded calls. SetUp gives every asset used here its
// own handle, resets the game and clears the list last, so that index 0 is the first call a test
// makes.
struct PlayScreenTest : ::testing::Test {
    std::unique_ptr<GameWorld> owned{new GameWorld()};
    // Must be declared after owned: members are initialised in declaration order, and the
    // reference binds to the object owned holds.
    GameWorld& world = *owned;

    void SetUp() override {
        PlatformConfig config;
        PlatformInit(config);
        for (int i = 0; i < 5; i++) effectAssets.itemCells[i] = ITEM_CELLS + i;
        for (int c = 0; c < 8; c++) {
            effectAssets.hitSparkCells[c] = HIT_CELLS + c;
            // Row k, column c gets 620 + 10 * k + c. The step of 10 keeps rows of eight cells
            // apart.
            for (int k = 0; k < 7; k++) effectAssets.eraseCells[k][c] = ERASE_CELLS + 10 * k + c;
        }
        playScreenAssets.frameImage = FRAME;
        playScreenAssets.logo = LOGO;
        playScreenAssets.lifeIcon = LIFE;
        playScreenAssets.bombIcon = BOMB;
        playScreenAssets.panelFont = PANEL_FONT;
        playScreenAssets.enemyMarker = MARKER;
        portraitAssets.heroine = PORTRAIT;
        ResetGameState();
        BuildGameWorld(world);
        ResetPlayer(world.player, LOADOUT_SWORD);
        session.play.Scene = SCENE_PLAY;
        session.play.currentStage = 1;
        ClearScreen();
    }

    // Indices of the image calls with this handle, in drawing order, so comparing two indices
    // compares their layers. Texts are left out because their handle is a font.
    static std::vector<int> DrawsOf(int handle) {
        std::vector<int> found;
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (d.op != DRAW_TEXT && d.handle == handle) found.push_back(i);
        }
        return found;
    }
    // Index of the first shown text that matches exactly, or -1.
    static int FindText(const char* text) {
        for (int i = 0; i < HeadlessDrawCount(); i++)
            if (IsShownText(i) && std::strcmp(HeadlessDraw(i).text, text) == 0) return i;
        return -1;
    }
    static int FindTextAt(int x, int y) {
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (IsShownText(i) && d.x[0] == x && d.y[0] == y) return i;
        }
        return -1;
    }
    // Returns a readable marker when no text starts at the point, so a failed comparison prints it
    // instead of reading call -1.
    static std::string TextAt(int x, int y) {
        int i = FindTextAt(x, y);
        return i < 0 ? std::string("<none>") : std::string(HeadlessDraw(i).text);
    }
};

TEST_F(PlayScreenTest, WorldLayersInOrder) {
    world.player.bombTimer = 200;
    // The fractions show that drawing truncates: 100.7 becomes 100 and 200.2 becomes 200. The next
    // item has its live field at 0 and must not appear.
    world.items.items[5] = Item{100.7, 200.2, 1, ITEM_BOMB, 0, 0};
    world.items.items[6] = Item{50, 50, 0, ITEM_POINT, 0, 0};
    HitEffectPool& sparks = world.hitEffects;
    // Kind 0 is the hit spark; timer 5 gives cell 5 / 2 = 2, handle 612.
    sparks.live[0] = 1, sparks.kind[0] = 0, sparks.timer[0] = 5, sparks.x[0] = 10, sparks.y[0] = 20;
    // Kinds from 1 on use the erase row kind - 1: kind 3 with timer 15 gives row 2, cell 7, handle
    // 620 + 20 + 7 = 647.
    sparks.live[3] = 1, sparks.kind[3] = 3, sparks.timer[3] = 15, sparks.x[3] = 30, sparks.y[3] = 40;
    // Kind 8 would need row 7, but the erase rows end at 6; it is drawn with the hit spark's cell
    // instead, yet unblended like the flashes.
    sparks.live[4] = 1, sparks.kind[4] = 8, sparks.timer[4] = 0;    // a bullet from the last sheet column
    // A dead slot that would show handle 620 if the live field were ignored.
    sparks.live[9] = 0, sparks.kind[9] = 1, sparks.timer[9] = 0;
    DrawWorld(world);

    // 1. The dimming, over the whole screen.
    ASSERT_GT(HeadlessDrawCount(), 0);
    const DrawCall& dim = HeadlessDraw(0);
    EXPECT_EQ(dim.op, DRAW_BOX);
    EXPECT_EQ(dim.x[1], 800);
    EXPECT_EQ(dim.y[1], 600);
    EXPECT_EQ(dim.color, 0x555555u);
    EXPECT_EQ(dim.blendMode, BLEND_ALPHA);
    EXPECT_EQ(dim.blendStrength, 128);
    // 3. Live items only, by kind, at their truncated position.
    std::vector<int> item = DrawsOf(ITEM_CELLS + ITEM_BOMB);
    ASSERT_EQ(item.size(), 1u);
    EXPECT_TRUE(DrawsOf(ITEM_CELLS + ITEM_POINT).empty());
    EXPECT_EQ(HeadlessDraw(item[0]).x[0], 100);
    EXPECT_EQ(HeadlessDraw(item[0]).y[0], 200);
    EXPECT_EQ(HeadlessDraw(item[0]).blendMode, BLEND_NONE);
    // 6. Sparks: the hit spark at alpha 150, cell timer / 2; the flashes unblended.
    std::vector<int> hit = DrawsOf(HIT_CELLS + 2);
    std::vector<int> erase = DrawsOf(ERASE_CELLS + 10 * 2 + 7);
    std::vector<int> unknownKind = DrawsOf(HIT_CELLS + 0);
    ASSERT_EQ(hit.size(), 1u);
    ASSERT_EQ(erase.size(), 1u);
    ASSERT_EQ(unknownKind.size(), 1u);
    EXPECT_TRUE(DrawsOf(ERASE_CELLS).empty());
    EXPECT_EQ(HeadlessDraw(hit[0]).blendMode, BLEND_ALPHA);
    EXPECT_EQ(HeadlessDraw(hit[0]).blendStrength, 150);
    EXPECT_EQ(HeadlessDraw(erase[0]).blendMode, BLEND_NONE);
    EXPECT_EQ(HeadlessDraw(erase[0]).x[0], 30);
    EXPECT_EQ(HeadlessDraw(unknownKind[0]).blendMode, BLEND_NONE);
    // The sparks follow their slot order 0, 3, 4, all of them above the items.
    EXPECT_LT(item[0], hit[0]);
    EXPECT_LT(hit[0], erase[0]);
    EXPECT_LT(erase[0], unknownKind[0]);
    // 7. The cut-in after the sparks, and the bomb's name last.
    std::vector<int> portrait = DrawsOf(PORTRAIT);
    ASSERT_EQ(portrait.size(), 1u);
    EXPECT_LT(unknownKind[0], portrait[0]);
    int name = FindText(SWORD_BOMB);
    ASSERT_GE(name, 0);
    // Nothing may be drawn after the name, so it is the last call of the list.
    EXPECT_EQ(name, HeadlessDrawCount() - 1);
    EXPECT_EQ(HeadlessDraw(name).color, 0x0000FFu);
    EXPECT_EQ(HeadlessDraw(name).blendMode, BLEND_NONE);
}

// The bomb's name (pure blue) lies on a white outline, drawn with it as one outlined text.
TEST_F(PlayScreenTest, BombNameLiesOnItsOutline) {
    // Any value above 150 brings up the cut-in and with it the name.
    world.player.bombTimer = 200;
    DrawWorld(world);
    const int name = FindText(SWORD_BOMB);
    ASSERT_GE(name, 0);
    const DrawCall& d = HeadlessDraw(name);
    EXPECT_EQ(d.x[0], 15);
    EXPECT_EQ(d.y[0], 540);
    EXPECT_EQ(d.color, 0x0000FFu);
    EXPECT_EQ(d.outlined, 1);
    EXPECT_EQ(d.outlineColor, 0xFFFFFFu);
}

// Pure red counts as light but pure blue as dark, although each has one full channel, so blue
// texts get the light outline.
TEST(FieldTextOutline, DarkUnderLightTextsLightUnderDarkOnes) {
    for (uint32_t light : {0xFF0000u, 0xFFFF00u, 0xFFFFFFu}) EXPECT_EQ(FieldTextOutline(light), FIELD_TEXT_DARK_OUTLINE);
    for (uint32_t dark : {0x0000FFu, 0x000040u}) EXPECT_EQ(FieldTextOutline(dark), FIELD_TEXT_LIGHT_OUTLINE);
}

// Point items carry the Japanese word for points in cell 1; with English texts they show cell 4's star.
TEST_F(PlayScreenTest, PointItemsShowTheStarInEnglish) {
    world.items.items[0] = Item{100, 200, 1, ITEM_POINT, 0, 0};
    // The same item is drawn once per language; each round expects one of the two cells and rules
    // out the other.
    for (int language : {LANGUAGE_JAPANESE, LANGUAGE_ENGLISH}) {
        session.settings.gameLanguage = language;
        ClearScreen();
        DrawWorld(world);
        EXPECT_EQ(DrawsOf(ITEM_CELLS + 1).size(), language == LANGUAGE_JAPANESE ? 1u : 0u);
        EXPECT_EQ(DrawsOf(ITEM_CELLS + 4).size(), language == LANGUAGE_ENGLISH ? 1u : 0u);
    }
    // The session is global, so the language is put back for the tests that follow.
    session.settings.gameLanguage = LANGUAGE_JAPANESE;
}

TEST_F(PlayScreenTest, DialogueBoxesComeLast) {
    char rows[DIALOGUE_ROWS][DIALOGUE_ROW_BYTES] = {"one", "two", ""};
    DialogueRecord& record = world.dialogues[2];
    // Copies the whole block, terminators included, so rows must have exactly the record's row
    // count and row size.
    std::memcpy(record.rows, rows, sizeof rows);
    record.active = 1;
    world.player.bombTimer = 200;
    DrawWorld(world);
    int name = FindText(SWORD_BOMB);
    int row = FindText("one");
    ASSERT_GE(name, 0);
    ASSERT_GE(row, 0);
    EXPECT_LT(name, row);
    // The rows are consecutive draw calls, with nothing between them.
    EXPECT_EQ(FindText("two"), row + 1);
}

// One bomb timer value with what it must show: dimming while the timer is above 0, the cut-in only
// while it is above 150.
struct CutInCase {
    int bombTimer, loadout;
    bool dimmed, cutIn;
};

TEST_F(PlayScreenTest, BombDimmingAndCutInByTimer) {
    // 151 and 150 stand on both sides of the cut-in's limit, 1 and 0 on both sides of the
    // dimming's. The loadout chooses which bomb name is looked for.
    const CutInCase cases[] = {
        {151, LOADOUT_SWORD, true, true},
        {300, LOADOUT_LASER, true, true},
        {150, LOADOUT_SWORD, true, false},
        {1, LOADOUT_LASER, true, false},
        {0, LOADOUT_SWORD, false, false},
    };
    for (const CutInCase& c : cases) {
        ClearScreen();
        world.player.bombTimer = c.bombTimer;
        session.play.Loadout = c.loadout;
        DrawWorld(world);
        const DrawCall& first = HeadlessDraw(0);
        EXPECT_EQ(HeadlessDrawCount() > 0 && first.op == DRAW_BOX && first.color == 0x555555u, c.dimmed)
            << c.bombTimer;
        std::vector<int> portrait = DrawsOf(PORTRAIT);
        EXPECT_EQ(portrait.size(), c.cutIn ? 1u : 0u) << c.bombTimer;
        const char* name = c.loadout == LOADOUT_LASER ? LASER_BOMB : SWORD_BOMB;
        EXPECT_EQ(FindText(name) >= 0, c.cutIn) << c.bombTimer;
        if (!portrait.empty()) {
            const DrawCall& p = HeadlessDraw(portrait[0]);
            // The portrait fades as the timer runs down: 300 gives strength 150, 151 gives 1. The
            // cap of 255 would apply from timer 406 on.
            EXPECT_EQ(p.blendStrength, c.bombTimer - 150 > 255 ? 255 : c.bombTimer - 150);
            EXPECT_EQ(p.x[0], 100);
            // The height follows the timer too, so the portrait rises while it fades: y 450 at
            // timer 300, y 301 at 151.
            EXPECT_EQ(p.y[0], c.bombTimer + 150);
        }
    }
}

TEST_F(PlayScreenTest, SparkCellFollowsItsAge) {
    // Each cell lasts two timer values: 0 and 1 show cell 0, 14 and 15 show cell 7, the last
    // column. Kind 5 uses erase row 4.
    for (int timer = 0; timer < 16; timer++) {
        ClearScreen();
        world.hitEffects.live[7] = 1;
        world.hitEffects.kind[7] = 5;
        world.hitEffects.timer[7] = timer;
        DrawWorld(world);
        EXPECT_EQ(DrawsOf(ERASE_CELLS + 10 * 4 + timer / 2).size(), 1u) << timer;
    }
}

struct DigitsCase {
    int score, best;
    const char* scoreText;
    const char* bestText;
};

TEST_F(PlayScreenTest, ScoresShowEightDigits) {
    // Short numbers are padded with zeros; longer ones keep their lowest eight digits, so
    // 123456789 shows as 23456789 and 100000000 as eight zeros.
    const DigitsCase cases[] = {
        {123, 0, "00000123", "00000000"},
        {12345678, 99999999, "12345678", "99999999"},
        {123456789, 100000000, "23456789", "00000000"},
    };
    for (const DigitsCase& c : cases) {
        ClearScreen();
        session.play.score = c.score;
        session.play.hiscore[DIFFICULTY_EASY] = c.best;
        DrawSidePanel(world);
        EXPECT_EQ(TextAt(555, 75), c.scoreText);
        EXPECT_EQ(TextAt(570, 110), c.bestText);
        EXPECT_EQ(HeadlessDraw(FindTextAt(555, 75)).handle, PANEL_FONT);
        EXPECT_EQ(HeadlessDraw(FindTextAt(555, 75)).color, 0xFFFFFFu);
    }
}

// Walks the recorded calls one by one, so an extra, missing or misplaced call makes the following
// expectations fail as well.
TEST_F(PlayScreenTest, SidePanelInOrder) {
    session.play.Difficulty = DIFFICULTY_DIFFICULT;
    session.play.hiscore[DIFFICULTY_DIFFICULT] = 4242;
    world.player.lives = 3;
    world.player.bombs = 2;
    world.player.mPower = 57;
    world.player.pointItemCount = 13;
    world.bosses[0].state = 1;
    // The fraction checks truncation to 234. Boss 1 has state 0 and must get no marker, which
    // leaves markers at 234 and 50.
    world.bosses[0].x = 234.9;
    world.bosses[1].state = 0;
    world.bosses[2].state = 1;
    world.bosses[2].x = 50;
    DrawSidePanel(world);
    int i = 0;
    // Returns the current call and steps on, so the order of the next() calls below is the
    // expected drawing order.
    auto next = [&]() -> const DrawCall& { return HeadlessDraw(i++); };
    const DrawCall& frame = next();
    EXPECT_EQ(frame.op, DRAW_IMAGE);
    EXPECT_EQ(frame.handle, FRAME);
    EXPECT_EQ(frame.x[0], 0);
    EXPECT_EQ(frame.transparent, 1);
    const DrawCall& logo = next();
    EXPECT_EQ(logo.handle, LOGO);
    EXPECT_EQ(logo.x[0], 627);
    EXPECT_EQ(logo.y[0], 475);
    EXPECT_DOUBLE_EQ(logo.scale, 0.5);
    for (int k = 0; k < 3; k++) {
        const DrawCall& life = next();
        EXPECT_EQ(life.handle, LIFE);
        // Icons stand 32 apart: lives at 551, 583 and 615, bombs at 556 and 588.
        EXPECT_EQ(life.x[0], 551 + 32 * k);
        EXPECT_EQ(life.y[0], 175);
    }
    for (int k = 0; k < 2; k++) {
        const DrawCall& bomb = next();
        EXPECT_EQ(bomb.handle, BOMB);
        EXPECT_EQ(bomb.x[0], 556 + 32 * k);
        EXPECT_EQ(bomb.y[0], 210);
    }
    const DrawCall& level = next();
    EXPECT_STREQ(level.text, "DIFFICULT");
    EXPECT_EQ(level.x[0], 605);
    EXPECT_EQ(level.y[0], 35);
    // The score comes first, still 0 after the reset, then the best score for the chosen
    // difficulty.
    EXPECT_STREQ(next().text, "00000000");
    EXPECT_STREQ(next().text, "00004242");
    const DrawCall& power = next();
    EXPECT_STREQ(power.text, "57");
    EXPECT_EQ(power.x[0], 610);
    EXPECT_EQ(power.y[0], 255);
    const DrawCall& points = next();
    EXPECT_STREQ(points.text, "13");
    EXPECT_EQ(points.x[0], 580);
    EXPECT_EQ(points.y[0], 292);
    for (int x : {234, 50}) {
        const DrawCall& marker = next();
        EXPECT_EQ(marker.handle, MARKER);
        EXPECT_EQ(marker.x[0], x);
        EXPECT_EQ(marker.y[0], 593);
        EXPECT_EQ(marker.blendMode, BLEND_ALPHA);
        EXPECT_EQ(marker.blendStrength, 128);
    }
    // No practice stage is set, so the label must be missing.
    EXPECT_EQ(FindText("Practice"), -1);
    EXPECT_EQ(i, HeadlessDrawCount());     // nothing else at stage time 0
}

TEST_F(PlayScreenTest, StageTextsComeLast) {
    world.bosses[0].state = 1;
    session.play.StageTimer = 100;
    // Draws the whole scene rather than the panel alone, because the order between the panel's
    // marker and the stage title is what counts here.
    DrawScene(world);
    std::vector<int> marker = DrawsOf(MARKER);
    int title = FindText("STAGE 1");
    ASSERT_EQ(marker.size(), 1u);
    ASSERT_GE(title, 0);
    EXPECT_LT(marker[0], title);
}

TEST_F(PlayScreenTest, PracticeShowsThePracticeBestOfTheStageAtTheLevel) {
    session.play.practiceStage = 2;
    session.play.currentStage = 2;
    session.play.Difficulty = DIFFICULTY_NORMAL;
    // 999 is the normal game's best and 1 the practice best at another difficulty; neither may
    // appear in place of 31337.
    session.play.hiscore[DIFFICULTY_NORMAL] = 999;
    session.play.practiceBest[2][DIFFICULTY_NORMAL] = 31337;
    session.play.practiceBest[2][DIFFICULTY_EASY] = 1;
    DrawSidePanel(world);
    EXPECT_EQ(TextAt(605, 55), "Practice");
    EXPECT_EQ(TextAt(570, 110), "00031337");
    EXPECT_EQ(TextAt(605, 35), "NORMAL");
}

TEST_F(PlayScreenTest, IconsRunFromNoneToEight) {
    world.player.lives = 0;
    world.player.bombs = 0;
    DrawSidePanel(world);
    EXPECT_TRUE(DrawsOf(LIFE).empty());
    EXPECT_TRUE(DrawsOf(BOMB).empty());
    ClearScreen();
    world.player.lives = 8;
    world.player.bombs = 8;
    DrawSidePanel(world);
    ASSERT_EQ(DrawsOf(LIFE).size(), 8u);
    ASSERT_EQ(DrawsOf(BOMB).size(), 8u);
    // The eighth icon stands at 551 + 32 * 7 = 775, the eighth bomb at 556 + 32 * 7 = 780.
    EXPECT_EQ(HeadlessDraw(DrawsOf(LIFE).back()).x[0], 775);
    EXPECT_EQ(HeadlessDraw(DrawsOf(BOMB).back()).x[0], 780);
}

}  // namespace
