// The play screen in its layer order: the play field (bomb dimming, ship, items, enemies, bosses,
// hit sparks, bomb cut-in, dialogue boxes), then the frame and the side panel with level, scores, lives and bombs,
// finished by the stage texts.
#include "presentation/play_screen.h"

#include "bosses/boss_slot.h"
#include "enemies/dialogue_scenes.h"
#include "enemies/enemy_assets.h"
#include "enemies/enemy_slot.h"
#include "platform/platform.h"
#include "play/field_text.h"
#include "play/language.h"
#include "play/play_state.h"
#include "player/player.h"
#include "presentation/play_screen_assets.h"
#include "presentation/stage_texts.h"
#include "play/text_catalogue.h"

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;
constexpr uint32_t DIM_GREY = 0x555555;
constexpr uint32_t BLUE = 0x0000FF;

constexpr int BOMB_DIM_ALPHA = 128;
constexpr int CUT_IN_START = 150;       // the cut-in shows while the bomb timer is above this
constexpr int HIT_SPARK_ALPHA = 150;    // ordinary hit sparks (kind 0) are drawn half-transparent
constexpr int SPARK_CELLS = 8;
constexpr int MARKER_ALPHA = 128;

const char* const LEVEL_NAMES[3] = {"EASY", "NORMAL", "DIFFICULT"};

// "クレセント･スラッシュ" (Sword), "ルナ･ブラスター" (Laser)
const char* const BOMB_NAMES[2] = {
    "\x83\x4e\x83\x8c\x83\x5a\x83\x93\x83\x67\xa5\x83\x58\x83\x89\x83\x62\x83\x56\x83\x85",
    "\x83\x8b\x83\x69\xa5\x83\x75\x83\x89\x83\x58\x83\x5e\x81\x5b",
};

void DrawCentred(int x, int y, double scale, int handle) { DrawImageRotated(x, y, scale, 0.0, handle, 1); }

// The spark table: kind 0 the hit spark, kinds 1..7 the flashes of cancelled bullets by bullet
// colour. A bullet from the last sheet column yields kind 8, which has no sheet of its own: it
// flashes with the plain hit spark. -1 for a cell outside the sheet.
int HitSparkCell(int kind, int cell) {
    if (cell < 0 || cell >= SPARK_CELLS || kind < 0) return -1;
    if (kind >= 1 && kind <= 7) return effectAssets.eraseCells[kind - 1][cell];
    return effectAssets.hitSparkCells[cell];
}

void DrawItems(const ItemPool& pool) {
    for (const Item& item : pool.items) {
        if (item.live != 1 || item.kind < 0 || item.kind > 3) continue;
        const int cell = item.kind == 1 && gameLanguage == LANGUAGE_ENGLISH ? 4 : item.kind;
        DrawCentred(static_cast<int>(item.x), static_cast<int>(item.y), 1.0, effectAssets.itemCells[cell]);
    }
}

void DrawHitSparks(const HitEffectPool& sparks) {
    for (int i = 0; i < HIT_SPARKS; i++) {
        if (sparks.live[i] != 1) continue;
        const int cell = HitSparkCell(sparks.kind[i], sparks.timer[i] / 2);
        if (cell == -1) continue;
        const int plainSpark = sparks.kind[i] == 0;
        if (plainSpark) SetBlendMode(BLEND_ALPHA, HIT_SPARK_ALPHA);
        DrawCentred(sparks.x[i], sparks.y[i], 1.0, cell);
        if (plainSpark) SetBlendMode(BLEND_NONE, 0);
    }
}

// The heroine rises and fades out while the bomb runs down; the bomb's name shows with her.
void DrawBombCutIn(const Player& player) {
    if (player.bombTimer <= CUT_IN_START) return;
    SetBlendMode(BLEND_ALPHA, player.bombTimer - CUT_IN_START);
    DrawCentred(100, player.bombTimer + 150, 1.0, portraitAssets.heroine);
    SetBlendMode(BLEND_NONE, 0);
    DrawFieldText(15, 540, Tr(BOMB_NAMES[Loadout == LOADOUT_LASER ? 1 : 0]), BLUE, DEFAULT_FONT);
}

// Eight digits with leading zeros, one "%d" per digit; a value of 100,000,000 or more keeps its
// last eight digits. Negative values (no best recorded) show as zeros.
void DrawEightDigits(int x, int y, int value) {
    if (value < 0) value = 0;
    int digits[8];
    int rest = value;
    for (int k = 7; k >= 0; k--) {
        digits[k] = rest % 10;
        rest /= 10;
    }
    DrawTextF(x, y, WHITE, playScreenAssets.panelFont, "%d%d%d%d%d%d%d%d", digits[0], digits[1], digits[2],
              digits[3], digits[4], digits[5], digits[6], digits[7]);
}

int LevelIndex() { return Difficulty >= 0 && Difficulty <= 2 ? Difficulty : 0; }

}  // namespace

void DrawWorld(const GameWorld& world) {
    const Player& player = world.player;
    if (player.bombTimer > 0) {
        SetBlendMode(BLEND_ALPHA, BOMB_DIM_ALPHA);
        DrawBox(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT, DIM_GREY, 1);
        SetBlendMode(BLEND_NONE, 0);
    }
    DrawPlayer(player);
    DrawItems(world.items);
    for (const EnemySlot& slot : world.enemies) DrawEnemySlot(slot);
    for (const BossSlot& slot : world.bosses) DrawBossSlot(slot);
    DrawHitSparks(world.hitEffects);
    DrawBombCutIn(player);
    for (const DialogueRecord& record : world.dialogues) DrawDialogue(record);
}

void DrawSidePanel(const GameWorld& world) {
    const Player& player = world.player;
    DrawImage(0, 0, playScreenAssets.frameImage, 1);
    DrawCentred(627, 475, 0.5, playScreenAssets.logo);
    for (int i = 0; i < player.lives; i++) DrawCentred(551 + 32 * i, 175, 0.5, playScreenAssets.lifeIcon);
    for (int i = 0; i < player.bombs; i++) DrawCentred(556 + 32 * i, 210, 0.5, playScreenAssets.bombIcon);
    const int level = LevelIndex();
    DrawText(605, 35, LEVEL_NAMES[level], WHITE, playScreenAssets.panelFont);
    int best = hiscore[level];
    if (practiceStage != 0) {
        // Mended: in the panel font the word ran over the level box's lower edge; the platform's
        // smaller default font keeps it inside, at the same place.
        DrawText(605, 55, "Practice", WHITE, DEFAULT_FONT);
        best = currentStage >= 1 && currentStage <= 3 ? practiceBest[currentStage][level] : 0;
    }
    DrawEightDigits(555, 75, score);
    DrawEightDigits(570, 110, best);
    DrawTextF(610, 255, WHITE, playScreenAssets.panelFont, "%d", player.mPower);
    DrawTextF(580, 292, WHITE, playScreenAssets.panelFont, "%d", player.pointItemCount);
    for (const BossSlot& slot : world.bosses) {
        if (slot.state != 1) continue;
        SetBlendMode(BLEND_ALPHA, MARKER_ALPHA);
        DrawCentred(static_cast<int>(slot.x), 593, 1.0, playScreenAssets.enemyMarker);
        SetBlendMode(BLEND_NONE, 0);
    }
    DrawStageTexts(player);
}
