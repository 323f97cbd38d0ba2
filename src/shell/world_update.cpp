// One sub-step of the world: the ship, the homing-target search around the enemy and boss updates,
// falling items, the dialogue tick and the ageing of hit sparks. In the shell, above the ship, enemies
// and bosses it runs (the play scene calls it).
#include "bosses/boss_slot.h"
#include "enemies/dialogue_scenes.h"
#include "enemies/enemy_slot.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "player/items.h"
#include "player/player.h"
#include "shell/game_world.h"

namespace {

// A dialogue scene starting clears the player's shots and sub-weapon shots (the deployments
// themselves stay), ends any bomb and ends the invulnerability.
void ClearPlayerFireForDialogue(Player& player) {
    for (int s = 0; s < SHOT_STREAMS; s++)
        for (int k = 0; k < SHOTS_PER_STREAM; k++) player.shotLive[s][k] = 0;
    for (int d = 0; d < DEPLOYMENTS; d++)
        for (int k = 0; k < SUB_SHOTS; k++) player.subLive[d][k] = 0;
    player.bombActive = 0;
    player.bombTimer = 0;
    player.invulnTimer = 0;
}

void TickDialogue(GameWorld& world, DialogueRecord& record) {
    if (session.play.StageTimer == record.startTime) {
        ClearPlayerFireForDialogue(world.player);
        record.active = 1;
        record.currentLine = 0;
        WrapDialogueLine(record);
    }
    if (!record.active) return;
    session.play.freezeFlag = 1;
    session.play.StageTimer = record.startTime + 1;  // the stage timer stands still while the scene runs
    if (session.play.SubStep == LAST_SUB_STEP && KeyPressed(KEY_Z)) {
        record.currentLine += 1;
        if (record.currentLine > record.lastLine) {
            record.active = 0;
            session.play.freezeFlag = 0;
        }
    }
    WrapDialogueLine(record);
}

}  // namespace

void UpdateWorld(GameWorld& world) {
    Player& player = world.player;
    UpdatePlayer(player);
    ResetHomingTargets(player);
    for (EnemySlot& slot : world.enemies) {
        slot.targetX = player.x;
        slot.targetY = player.y;
        UpdateEnemySlot(slot);
        if (slot.state == 1) OfferHomingTarget(player, slot.x, slot.y);
    }
    for (BossSlot& slot : world.bosses) {
        slot.targetX = player.x;
        slot.targetY = player.y;
        UpdateBossSlot(slot);
        if (slot.state == 1) OfferHomingTarget(player, slot.x, slot.y);
    }
    for (Item& item : world.items.items)
        if (item.live) MoveItem(item, player);
    session.play.freezeFlagPrev = session.play.freezeFlag;
    for (DialogueRecord& record : world.dialogues) TickDialogue(world, record);
    if (session.play.SubStep == LAST_SUB_STEP) {
        HitEffectPool& sparks = world.hitEffects;
        for (int i = 0; i < HIT_SPARKS; i++) {
            if (sparks.live[i] != 1) continue;
            sparks.timer[i] += 1;
            if (sparks.timer[i] > 15) sparks.live[i] = 0;
        }
    }
}
