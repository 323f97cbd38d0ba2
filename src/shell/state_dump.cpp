// Builds the JSON dump of the play state, the ship, live enemy and boss slots, items and sparks.
#include "shell/state_dump.h"

#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/state_hash.h"

namespace {

// Turns the world and the global play state into one JSON object and returns it as text, changing
// neither. DumpGameState copies the plain fields first, then walks the enemy slots, boss slots,
// items and sparks, and adds the hash and the drawn texts only on request. CountFire writes its
// three tallies straight into the slot's own object, and the enemy loop reads them back to decide
// whether that slot is listed at all.
template <typename Slot, int BULLETS, int LASERS, int CURVES>
void CountFire(const Slot& slot, nlohmann::json& out) {
    int bullets = 0, lasers = 0, curves = 0;
    for (int i = 0; i < BULLETS; i++) bullets += slot.bulletLive[i] != 0;
    // Lasers carry a state instead of a live flag, so every state other than LASER_OFF counts as
    // one laser.
    for (int i = 0; i < LASERS; i++) lasers += slot.laserState[i] != LASER_OFF;
    for (int i = 0; i < CURVES; i++) curves += slot.curveLive[i] != 0;
    out["liveBullets"] = bullets;
    out["liveLasers"] = lasers;
    out["liveCurves"] = curves;
}

// Shots are reduced to one sum over all streams: 2 live in one stream and 3 in another give
// liveShots 5. Sub-weapon shots are not part of that number.
nlohmann::json DumpPlayer(const Player& p) {
    int shots = 0, deployments = 0;
    for (int s = 0; s < SHOT_STREAMS; s++)
        for (int k = 0; k < SHOTS_PER_STREAM; k++) shots += p.shotLive[s][k] != 0;
    for (int d = 0; d < DEPLOYMENTS; d++) deployments += p.deployActive[d] != 0;
    return {{"x", p.x},
            {"y", p.y},
            {"present", p.present},
            {"lives", p.lives},
            {"bombs", p.bombs},
            {"mPower", p.mPower},
            {"invulnTimer", p.invulnTimer},
            {"deathTimer", p.deathTimer},
            {"pointItemCount", p.pointItemCount},
            {"bombActive", p.bombActive},
            {"bombTimer", p.bombTimer},
            {"liveShots", shots},
            {"activeDeployments", deployments}};
}

}  // namespace

std::string DumpGameState(const GameWorld& world, int framesRun, int loadingFrames, int withTexts, int withHash) {
    const PlayState& p = session.play;
    nlohmann::json j;
    j["frame"] = framesRun;
    j["loadingFrames"] = loadingFrames;
    j["scene"] = p.Scene;
    j["stageTimer"] = p.StageTimer;
    j["subStep"] = p.SubStep;
    j["currentStage"] = p.currentStage;
    j["practiceStage"] = p.practiceStage;
    j["difficulty"] = p.Difficulty;
    j["loadout"] = p.Loadout;
    j["score"] = p.score;
    j["hiscore"] = {p.hiscore[0], p.hiscore[1], p.hiscore[2]};
    nlohmann::json best = nlohmann::json::array();
    // Stages count from 1, so row 0 of the table is left out and the first entry of the JSON array
    // is stage 1.
    for (int stage = 1; stage <= 3; stage++)
        best.push_back({p.practiceBest[stage][0], p.practiceBest[stage][1], p.practiceBest[stage][2]});
    j["practiceBest"] = best;
    j["continuesLeft"] = p.continuesLeft;
    j["freezeFlag"] = p.freezeFlag;
    j["extendTimer"] = p.extendTimer;
    j["missCount"] = p.missCount;
    j["bombUses"] = p.bombUses;
    j["subWeaponUses"] = p.subWeaponUses;
    j["playFrameCounter"] = p.playFrameCounter;
    j["player"] = DumpPlayer(world.player);

    nlohmann::json enemies = nlohmann::json::array();
    for (int i = 0; i < ENEMY_SLOTS; i++) {
        const EnemySlot& e = world.enemies[i];
        nlohmann::json o;
        // Has to run before the test below, which reads the three counts out of this object.
        CountFire<EnemySlot, ENEMY_BULLETS, ENEMY_LASERS, ENEMY_CURVES>(e, o);
        int anythingLive = o["liveBullets"] != 0 || o["liveLasers"] != 0 || o["liveCurves"] != 0;
        // An enemy slot without a spawn time stays listed while its fire is still on the field:
        // spawnTime -1 with 3 live bullets is written, spawnTime -1 with none is skipped.
        if (e.spawnTime == -1 && !anythingLive) continue;
        // Skipped slots leave gaps, so the index in the list is not the slot number and has to be
        // stored.
        o["slot"] = i;
        o["state"] = e.state;
        o["x"] = e.x;
        o["y"] = e.y;
        o["hp"] = e.hp;
        o["age"] = e.age;
        o["spawnTime"] = e.spawnTime;
        enemies.push_back(o);
    }
    j["enemies"] = enemies;

    nlohmann::json bosses = nlohmann::json::array();
    for (int i = 0; i < BOSS_SLOTS; i++) {
        const BossSlot& b = world.bosses[i];
        // Here the state alone decides; live fire does not keep a boss slot in the list.
        if (b.state == -1) continue;
        nlohmann::json o;
        o["slot"] = i;
        o["state"] = b.state;
        o["x"] = b.x;
        o["y"] = b.y;
        o["phase"] = b.phase;
        // A phase outside the table reads entry 0 instead of memory beyond the array: phase -1
        // reports phaseHp[0], while "phase" still shows -1.
        o["phaseHp"] = b.phaseHp[b.phase >= 0 && b.phase < BOSS_PHASES ? b.phase : 0];
        o["clock"] = b.clock;
        o["multiplier"] = b.multiplier;
        CountFire<BossSlot, BOSS_BULLETS, BOSS_LASERS, BOSS_CURVES>(b, o);
        bosses.push_back(o);
    }
    j["bosses"] = bosses;

    int live = 0, kinds[4] = {0, 0, 0, 0};
    for (const Item& item : world.items.items) {
        if (!item.live) continue;
        live++;
        // An item of another kind still counts in "live", so the four kinds can add up to less
        // than that total.
        if (item.kind >= 0 && item.kind < 4) kinds[item.kind]++;
    }
    j["items"] = {{"live", live}, {"kinds", {kinds[0], kinds[1], kinds[2], kinds[3]}}};
    int sparks = 0;
    for (int i = 0; i < HIT_SPARKS; i++) sparks += world.hitEffects.live[i] == 1;
    j["sparks"] = sparks;
    if (withHash) {
        // Sixteen digits and the closing zero. The hash goes out as text because many JSON readers
        // keep numbers as doubles, which lose exactness above 2^53.
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(HashGameState(world)));
        j["stateHash"] = hex;
    }
    if (withTexts) {
        nlohmann::json texts = nlohmann::json::array();
        for (int i = 0; i < CapturedTextCount(); i++) texts.push_back(CapturedText(i));
        j["texts"] = texts;
    }
    // Without an indent argument dump() writes no line breaks. The keys come out sorted by name,
    // not in the order assigned above.
    return j.dump();
}
