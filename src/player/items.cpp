// Items: dropping them by a four-digit drop code, their rise and fall, attraction to the ship,
// pick-up and what each kind gives.
#include "player/items.h"

#include <cmath>

#include "enemies/enemy_assets.h"
#include "platform/platform.h"
#include "play/play_state.h"

namespace {

constexpr int MAX_STOCK = 8;               // lives and bombs
constexpr int MAX_M_POWER = 100;
constexpr int POINT_ITEM_SCORE = 100;
constexpr int POINT_ITEMS_PER_LIFE = 100;
constexpr int EXTEND_NOTICE_FRAMES = 120;
constexpr double ATTRACT_SQUARED = 1764;   // 42 pixels
constexpr double COLLECT_SQUARED = 729;    // 27 pixels
constexpr double ATTRACT_SPEED = 1.5;
constexpr double GRAVITY = 0.01;
constexpr double FALL_CAP = 0.7;
constexpr double LOST_BELOW = 620;

void RemoveItem(Item& item) {
    item.x = item.y = 0;
    item.live = 0;
}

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

void GainLife(Player& p) {
    p.lives += 1;
    if (p.lives > MAX_STOCK) {
        p.lives = MAX_STOCK;  // used up, no notice
        return;
    }
    extendTimer = EXTEND_NOTICE_FRAMES;
}

void GainPointItem(Player& p) {
    score += POINT_ITEM_SCORE;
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
            double h = std::atan2(dy, dx);
            item.vx = std::cos(h) * ATTRACT_SPEED;
            item.vy = std::sin(h) * ATTRACT_SPEED;
        }
        if (squared <= COLLECT_SQUARED) {
            RemoveItem(item);
            PlaySound(portraitAssets.itemGetSound, PLAY_ONCE);
            Collect(p, item.kind);
        }
    }
}
