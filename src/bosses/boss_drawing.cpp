// Drawing a boss slot: the body (shown at half opacity while a shielded boss sits out a bomb) and
// every bullet, straight laser and curved laser it has fired, whatever the boss's state.
#include "bosses/boss_slot.h"
#include "enemies/fire_drawing.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "shell/asset_catalogue.h"

void DrawBossSlot(const BossSlot& slot) {
    if (slot.state == 1) {
        const int shielded = bombActiveFlag == 1 && slot.bombShield == 1;
        if (shielded) SetBlendMode(BLEND_ALPHA, 128);
        // Each body cell shows for 5 frames.
        DrawImageRotated(static_cast<int>(slot.x), static_cast<int>(slot.y), 1.0, 0,
                         bossAssets.sheets[slot.bossKind][(slot.clock / 5) % 8], 1);
        if (shielded) SetBlendMode(BLEND_NONE, 0);
    }
    DrawBullets(slot, bossAssets.bulletTable);
    // Lasers are drawn additive at full strength.
    DrawLasers(slot, bossAssets.laserCells, 255);
    DrawCurves(slot, bossAssets.laserSlices, 255);
}
