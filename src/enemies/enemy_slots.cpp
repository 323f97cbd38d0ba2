// Enemy slots: reset, spawning from a timeline row, the per-sub-step update and the explosion.
#include <cstring>

#include "enemies/enemy_assets.h"
#include "enemies/enemy_patterns.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"

void ResetEnemySlot(EnemySlot& slot) {
    slot.spawnTime = -1;
    slot.x = slot.y = 0;
    slot.state = 0;
    slot.radius = 0;
    slot.age = 0;
    slot.hp = 0;
    slot.sheet = 0;
    slot.moveKind = 0;
    slot.heading = 0;
    slot.shotPattern = 0;
    slot.dropCode = 0;
    slot.scoreValue = 0;
    slot.explosionActive = 0;
    slot.explosionTimer = 0;
    ClearFire(slot);
}

void SpawnEnemy(EnemySlot& slot, int spawnTime, double x, double y, double heading, int radius, int hpBase,
                int sheet, int moveKind, int shotPattern, int dropCode, int scoreValue) {
    slot.spawnTime = spawnTime;
    slot.x = x;
    slot.y = y;
    slot.heading = heading;
    slot.radius = radius;
    slot.sheet = sheet;
    slot.moveKind = moveKind;
    slot.shotPattern = shotPattern;
    slot.dropCode = dropCode;
    slot.scoreValue = scoreValue;
    slot.state = 0;
    slot.age = 0;
    slot.hp = hpBase + 50 * session.play.Difficulty;
    slot.explosionActive = 0;
    slot.explosionTimer = 0;
    // The movement scratch and the pattern memory are left as they are.
    ClearFire(slot);
}

void UpdateEnemySlot(EnemySlot& slot) {
    const int entryState = slot.state;
    if (session.play.freezeFlag == 0) RunShotPattern(slot);
    MoveEnemyBullets(slot);
    if (session.play.SubStep == LAST_SUB_STEP && slot.explosionActive == 1) {
        // Kept as the game has it: the timer is set back to 0 and then counted, so it rests at 1.
        if (slot.explosionTimer > 30) {
            slot.explosionTimer = 0;
            slot.explosionActive = 0;
        }
        slot.explosionTimer += 1;
    }
    if (entryState == 0) {
        // Equality only: a slot whose time has passed never activates. It does not move this sub-step.
        // Mended: one destroyed in its own activation frame still sees its spawn time in the later
        // sub-steps; it must not come back (to be killed, scored and dropped a second time).
        if (slot.spawnTime == session.play.StageTimer && slot.hp > 0) slot.state = 1;
        return;
    }
    MoveEnemy(slot);
    if (session.play.SubStep == LAST_SUB_STEP) slot.age += 1;
}

void StartEnemyExplosion(EnemySlot& slot, int cell) {
    slot.explosionX = slot.x;
    slot.explosionY = slot.y;
    for (double& angle : slot.explosionAngle) angle = RandInt(360) * PI / 180;
    slot.explosionActive = 1;
    slot.explosionCell = cell;
    slot.explosionTimer = 0;
    PlaySound(enemyAssets.destroySound, PLAY_ONCE);
}
