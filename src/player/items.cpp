// Items near the ship: attraction, pick-up and what each kind gives (dropping and falling are the
// item pool's, in play/world_pools.cpp).
#include "player/items.h"

#include <cmath>

#include "enemies/enemy_assets.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/trig.h"

namespace {

constexpr int MAX_STOCK = 8;               // lives and bombs
constexpr int POINT_ITEM_SCORE = 100;
constexpr int POINT_ITEMS_PER_LIFE = 100;
constexpr int EXTEND_NOTICE_FRAMES = 120;
constexpr double ATTRACT_SQUARED = 1764;   // 42 pixels
constexpr double COLLECT_SQUARED = 729;    // 27 pixels
constexpr double ATTRACT_SPEED = 1.5;

void GainLife(Player& p) {
    p.lives += 1;
    if (p.lives > MAX_STOCK) {
        p.lives = MAX_STOCK;  // used up, no notice
        return;
    }
    session.play.extendTimer = EXTEND_NOTICE_FRAMES;
}

void GainPointItem(Player& p) {
    session.play.score += POINT_ITEM_SCORE;
    p.pointItemCount += 1;
    if (p.pointItemCount >= POINT_ITEMS_PER_LIFE) {
        p.pointItemCount = 0;
        GainLife(p);
    }
}

void Collect(Player& p, int kind) {
    switch (kind) {
    case ITEM_POWER:
        if (p.mPower < MAX_M_POWER) p.mPower += 1;
        else GainPointItem(p);  // a full gauge turns power into points
        break;
    case ITEM_POINT:
        GainPointItem(p);
        break;
    case ITEM_BOMB:
        if (p.bombs < MAX_STOCK) p.bombs += 1;
        break;
    case ITEM_LIFE:
        GainLife(p);
        break;
    default:
        break;
    }
}

}  // namespace

void UpdateItemPickup(GameWorld& world) {
    Player& p = world.player;
    // Mended: a ship that is gone (game-over countdown, parked at (0, 0)) would otherwise still draw
    // in and collect items near that corner; an absent ship neither draws in nor collects anything.
    if (p.present != 1) return;
    for (Item& item : world.items.items) {
        if (!item.live) continue;
        double dx = p.x - item.x, dy = p.y - item.y;
        double squared = dx * dx + dy * dy;
        if (squared <= ATTRACT_SQUARED || p.bombActive == 1) {
            double h = Atan2(dy, dx);
            const SinCosPair turn = SinCos(h);
            item.vx = turn.cos * ATTRACT_SPEED;
            item.vy = turn.sin * ATTRACT_SPEED;
        }
        if (squared <= COLLECT_SQUARED) {
            RemoveItem(item);
            PlaySound(portraitAssets.itemGetSound, PLAY_ONCE);
            Collect(p, item.kind);
        }
    }
}
