// The item and hit-spark pools: dropping items by drop code into the lowest free records, their rise
// and fall, and filling the lowest free hit-spark entry.
#include "play/world_pools.h"

#include "platform/platform.h"
#include "play/game_session.h"

namespace {

constexpr double GRAVITY = 0.01;
constexpr double FALL_CAP = 0.7;
constexpr double LOST_BELOW = 620;

// Takes the lowest free record; when all 300 are live the item is not dropped.
void DropOne(GameWorld& world, double x, double y, int kind) {
    for (Item& item : world.items.items) {
        if (item.live) continue;
        item.y = y + RandInt(80) - 40;  // y is drawn first
        item.x = x + RandInt(80) - 40;
        item.vx = 0;
        item.vy = -1.0;
        item.live = 1;
        item.kind = kind;
        return;
    }
}


}  // namespace

void RemoveItem(Item& item) {
    item.x = item.y = 0;
    item.live = 0;
}

void DropItems(GameWorld& world, double x, double y, int dropCode) {
    int counts[4] = {dropCode % 16, (dropCode / 16) % 16, (dropCode / 256) % 16, (dropCode / 4096) % 16};
    int kinds[4] = {world.player.mPower >= MAX_M_POWER ? ITEM_POINT : ITEM_POWER, ITEM_POINT, ITEM_BOMB, ITEM_LIFE};
    for (int digit = 0; digit < 4; digit++)
        for (int n = 0; n < counts[digit]; n++) DropOne(world, x, y, kinds[digit]);
}

void MoveItem(Item& item, const Player&) {
    item.x += item.vx;
    item.y += item.vy;
    item.vy += GRAVITY;
    if (item.vy > FALL_CAP) item.vy = FALL_CAP;
    if (item.y > LOST_BELOW) RemoveItem(item);
}

void SpawnHitSpark(GameWorld& world, double x, double y, int kind) {
    HitEffectPool& pool = world.hitEffects;
    for (int i = pool.searchFrom; i < HIT_SPARKS; i++) {
        if (pool.live[i] != 0) continue;
        pool.x[i] = static_cast<int>(x);
        pool.y[i] = static_cast<int>(y);
        pool.timer[i] = 0;
        pool.live[i] = 1;
        pool.kind[i] = kind;
        if (pool.passRunning) pool.searchFrom = i + 1;
        return;
    }
    // Every entry is live (a bomb can cancel hundreds of bullets at once): this spark is dropped.
    if (pool.passRunning) pool.searchFrom = HIT_SPARKS;
}

void BeginHitSparkPass(HitEffectPool& pool) {
    pool.searchFrom = 0;
    pool.passRunning = 1;
}

void EndHitSparkPass(HitEffectPool& pool) {
    pool.passRunning = 0;
    pool.searchFrom = 0;
}
