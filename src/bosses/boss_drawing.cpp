// Drawing a boss slot once per displayed frame, in layer order: the body over its rotating aura,
// the running effect, every bullet, straight laser and curved laser it has fired, then the gauge.
#include "bosses/boss_assets.h"
#include "bosses/boss_display.h"
#include "platform/platform.h"
#include "play/fire_drawing.h"
#include "play/game_session.h"

namespace {

constexpr int BODY_CELLS = 8;
constexpr int BODY_CELL_FRAMES = 5;     // each body cell shows for 5 frames
constexpr double AURA_SCALE = 0.4;
constexpr int SHIELD_ALPHA = 128;       // a shielded boss sitting out a bomb shows half-transparent
// Lasers and curves are additive at full strength: the strength SubStep x 56 after the five
// update passes is above 255 and clamped.
constexpr int FIRE_STRENGTH = 255;

// Aura of each boss kind: backdrop index and additive strength; the mid-bosses (0, 2) have none.
struct Aura {
    int backdrop;
    int strength;
};
constexpr Aura AURAS[BOSS_KINDS] = {{-1, 0}, {0, 200}, {-1, 0}, {1, 230}, {2, 230}};

void DrawBody(const BossSlot& slot) {
    if (slot.bossKind < 0 || slot.bossKind >= BOSS_KINDS) return;
    const int x = static_cast<int>(slot.x), y = static_cast<int>(slot.y);
    const Aura aura = AURAS[slot.bossKind];
    if (aura.backdrop >= 0) {
        // The aura turns one degree per frame.
        SetBlendMode(BLEND_ADD, aura.strength);
        DrawImageRotated(x, y, AURA_SCALE, slot.clock * PI / 180, bossAssets.backdrops[aura.backdrop], 1);
        SetBlendMode(BLEND_NONE, 0);
    }
    const int shielded = session.play.bombActiveFlag == 1 && slot.bombShield == 1;
    if (shielded) SetBlendMode(BLEND_ALPHA, SHIELD_ALPHA);
    const int cell = (slot.clock / BODY_CELL_FRAMES) % BODY_CELLS;
    DrawImageRotated(x, y, 1.0, 0.0, bossAssets.sheets[slot.bossKind][cell < 0 ? 0 : cell], 1);
    if (shielded) SetBlendMode(BLEND_NONE, 0);
}

}  // namespace

void DrawBossSlot(const BossSlot& slot) {
    if (slot.state == 1) DrawBody(slot);
    DrawBossEffect(slot);
    // Fire stays visible after the boss is gone.
    DrawBullets(slot, bossAssets.bulletTable);
    DrawLasers(slot, bossAssets.laserCells, FIRE_STRENGTH);
    DrawCurves(slot, bossAssets.laserSlices, FIRE_STRENGTH);
    if (slot.state == 1) DrawBossGauge(slot);
}
