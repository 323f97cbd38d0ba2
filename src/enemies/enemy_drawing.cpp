// Drawing an enemy slot: the body, its bullets, straight and curved lasers, and its explosion.
#include "enemies/enemy_assets.h"
#include "enemies/enemy_slot.h"
#include "platform/platform.h"
#include "play/fire_drawing.h"

namespace {

// Five sprites starting 4 frames apart, each growing to four times its size over 20 frames as it fades.
void DrawExplosion(const EnemySlot& slot) {
    for (int k = 0; k <= 4; k++) {
        const int b = 4 * k;
        const int t = slot.explosionTimer;
        if (t < b || t > b + 20) continue;
        SetBlendMode(BLEND_ADD, static_cast<int>((b + 20 - t) * 255 / 20.0));
        DrawImageRotated(static_cast<int>(slot.explosionX), static_cast<int>(slot.explosionY), (t - b) / 5.0,
                         slot.explosionAngle[k], enemyAssets.explosionCells[slot.explosionCell], 1);
        SetBlendMode(BLEND_NONE, 0);
    }
}

}  // namespace

void DrawEnemySlot(const EnemySlot& slot) {
    if (slot.state == 1) {
        // Each animation cell shows for 5 frames.
        DrawImageRotated(static_cast<int>(slot.x), static_cast<int>(slot.y), 1.0, 0,
                         enemyAssets.sheets[slot.sheet][(slot.age / 5) % 8], 1);
    }
    DrawBullets(slot, enemyAssets.bulletTable);
    DrawLasers(slot, enemyAssets.laserCells, 240);
    DrawCurves(slot, enemyAssets.laserSlices, 240);
    if (slot.explosionActive == 1) DrawExplosion(slot);
}
