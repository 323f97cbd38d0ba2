// A quiet world for the collision tests: the ship alone on the field, no enemies or bosses, no
// items or sparks, and the hit and pick-up sounds loaded so that their plays can be counted.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/play_state.h"
#include "play/world.h"
#include "player/collision.h"
#include "player/items.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "play/game_session.h"
#include "test_support.h"

// Gives each collision test a reset world with the ship at a known spot, and helpers that write
// enemies, bosses and bullets straight into their slots without any spawning. The platform and the
// sounds are set up once for the suite, while SetUp runs before each test. A test places what it
// needs, runs the collision code and then reads the counts of sparks, items and sound plays.
struct CollisionFixture : ::testing::Test {
    std::unique_ptr<GameWorld> world{NewBuiltWorld()};

    static void SetUpTestSuite() {
        std::string dir = MakeTempDir();
        WriteTextFile(dir + "/hit.wav", "RIFF");
        // Both are static because the config holds a bare pointer into dataDir's text, which must
        // stay valid after this function returns.
        static PlatformConfig config;
        static std::string dataDir;
        dataDir = dir;
        config.dataDir = dataDir.c_str();
        PlatformInit(config);
        enemyAssets.hitSound = LoadSound("hit.wav");
        bossAssets.hitSound = LoadSound("hit.wav");
        portraitAssets.itemGetSound = LoadSound("hit.wav");
        playerAssets.destroySound = LoadSound("hit.wav");
    }

    // Also called again inside table loops: every case starts from an empty world.
    void SetUp() override {
        ResetGameState();
        BuildGameWorld(*world);
        Player& p = world->player;
        p.x = 235;
        p.y = 400;
        p.present = 1;
        p.hitRadius = 4;
        p.lives = 3;
        p.bombs = 3;
        p.deathTimer = -1;
        p.loadout = LOADOUT_SWORD;
        // State -1 marks a boss slot as empty; Boss() below turns one on.
        for (BossSlot& b : world->bosses) b.state = -1;
        // A fixed seed gives each case the same random numbers, whatever ran before it.
        SeedRandom(7);
    }

    // Sets only these fields and returns the slot, so a test can change others afterwards.
    EnemySlot& Enemy(int k, double x, double y, int radius = 20, int hp = 100) {
        EnemySlot& e = world->enemies[k];
        e.state = 1;
        e.x = x;
        e.y = y;
        e.radius = radius;
        e.hp = hp;
        return e;
    }
    BossSlot& Boss(int b, double x, double y, int radius = 50, int hp = 1000, int clock = 100) {
        BossSlot& s = world->bosses[b];
        s.state = 1;
        s.x = x;
        s.y = y;
        s.radius = radius;
        // The hit points belong to a phase, so phase and phaseHp[0] are set together; the other
        // phases keep what SetUp left.
        s.phase = 0;
        s.phaseHp[0] = hp;
        s.clock = clock;
        return s;
    }
    // Leaves the enemy itself alone, so a bullet can be tested in a slot whose enemy was never
    // placed.
    void EnemyBullet(int k, int i, double x, double y, int radius = 4, int sprite = 0) {
        EnemySlot& e = world->enemies[k];
        e.bulletLive[i] = 1;
        e.bulletX[i] = x;
        e.bulletY[i] = y;
        e.bulletRadius[i] = radius;
        e.bulletSprite[i] = sprite;
    }
    // The live value is an argument here, so a test can store something other than 1.
    void BossBullet(int b, int i, double x, double y, int radius = 4, int sprite = 0, int live = 1) {
        BossSlot& s = world->bosses[b];
        s.bulletLive[i] = live;
        s.bulletX[i] = x;
        s.bulletY[i] = y;
        s.bulletRadius[i] = radius;
        s.bulletSprite[i] = sprite;
    }
    // Adds up the flags themselves, so the sum is a count only while each flag is 0 or 1.
    int LiveSparks() const {
        int n = 0;
        for (int i = 0; i < HIT_SPARKS; i++) n += world->hitEffects.live[i];
        return n;
    }
    int LiveItems() const {
        int n = 0;
        for (const Item& item : world->items.items) n += item.live;
        return n;
    }
    static int EnemyHitSounds() { return HeadlessSoundPlayCount(enemyAssets.hitSound); }
    static int BossHitSounds() { return HeadlessSoundPlayCount(bossAssets.hitSound); }
    static int ItemSounds() { return HeadlessSoundPlayCount(portraitAssets.itemGetSound); }
};
