// The game-state hash: FNV-1a (64 bit) over the fields of the world and the play state in a fixed order.
#include "shell/state_hash.h"

#include "play/game_session.h"
#include "presentation/stage_texts.h"

namespace {

struct Fnv1a {
    uint64_t h = 0xcbf29ce484222325ull;
    void Bytes(const void* data, size_t size) {
        const unsigned char* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; i++) {
            h ^= p[i];
            h *= 0x100000001b3ull;
        }
    }
    void Skip(const void*, size_t) {}
};

}  // namespace

uint64_t HashGameState(const GameWorld& world) {
    Fnv1a v;
    // The play state, in its table's order; hiscore and practiceBest belong to the file, not the game.
    const int playState[] = {session.play.Scene,          session.play.StageTimer,     session.play.SubStep,       session.play.currentStage,
                             session.play.practiceStage,  session.play.Difficulty,     session.play.Loadout,       session.play.score,
                             session.play.continuesLeft,  session.play.freezeFlag,     session.play.freezeFlagPrev, session.play.extendTimer,
                             session.play.subWeaponUses,  session.play.missCount,      session.play.bombUses,      session.play.bombStartedFlag,
                             session.play.bombActiveFlag, session.play.subWeaponDeployedFlag, session.play.lifeLostFlag, session.play.playFrameCounter,
                             session.play.currentTrack,   session.play.stageBonusPaidAt};
    v.Bytes(playState, sizeof playState);
    VisitPlayer(world.player, v);
    for (const EnemySlot& slot : world.enemies) VisitEnemySlot(slot, v);
    for (const BossSlot& slot : world.bosses) VisitBossSlot(slot, v);
    for (const Item& item : world.items.items) VisitItem(item, v);
    for (const DialogueRecord& record : world.dialogues) VisitDialogueRecord(record, v);
    VisitHitEffects(world.hitEffects, v);
    return v.h;
}
