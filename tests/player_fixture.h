// A fresh ship on the headless backend with held keys driven through KeyHoldTable, shared by the
// tests of the ship and its weapons.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "player/player.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "test_support.h"

// Puts a new ship into a reset play scene on stage 1 and steps it without the game's main loop.
// Hold and Release only change flags; Frame turns them into hold counts once, then runs the ship's
// sub-steps, so a key change has no effect until the next frame. The session and asset tables live
// outside the fixture, so SetUp resets or refills them before each test.
struct PlayerFixture : ::testing::Test {
    std::unique_ptr<Player> owned{new Player()};
    // Must stay declared after owned: members initialise in declaration order, and this binds to
    // *owned.
    Player& p = *owned;
    bool held[256] = {};

    void SetUp() override {
        // Built once per process and shared by the tests; being static, it also keeps the c_str()
        // pointer given to the config valid after SetUp returns.
        static std::string dataDir = [] {
            std::string dir = MakeTempDir();
            for (const char* name : {"destroy.wav", "bombslash.wav", "bomblaser.wav"})
                WriteTextFile(dir + "/" + name, "RIFF");
            return dir;
        }();
        PlatformConfig config;
        config.dataDir = dataDir.c_str();
        PlatformInit(config);
        playerAssets.destroySound = LoadSound("destroy.wav");
        playerAssets.slashSound = LoadSound("bombslash.wav");
        playerAssets.laserSound = LoadSound("bomblaser.wav");
        playerAssets.magicCircle = 901;
        playerAssets.subLaserImage = 902;
        playerAssets.bombImage = 903;
        // Handles 910 to 917, clear of 901 to 903, so a draw's handle tells which image it used.
        for (int i = 0; i < 8; i++) playerAssets.explosionCells[i] = 910 + i;
        ResetGameState();
        session.play.Scene = SCENE_PLAY;
        session.play.currentStage = 1;
        ResetPlayer(p, LOADOUT_SWORD);
        p.invulnTimer = 0;
        ResetHomingTargets(p);
        ClearScreen();
    }

    void Hold(int key) { held[key] = true; }
    void Release(int key) { held[key] = false; }
    // Starts a frame: held keys count up from 1, released ones drop to 0.
    void AdvanceKeys() {
        for (int k = 0; k < 256; k++) session.KeyHoldTable[k] = held[k] ? session.KeyHoldTable[k] + 1 : 0;
    }
    // One displayed frame of the ship alone, with the homing search finding nothing.
    void Frame() {
        AdvanceKeys();
        for (session.play.SubStep = 0; session.play.SubStep < SUB_STEPS; session.play.SubStep++) {
            UpdatePlayer(p);
            ResetHomingTargets(p);
        }
        // The loop exits with SubStep equal to SUB_STEPS, so it is put back to the last step
        // before a test looks at the state.
        session.play.SubStep = LAST_SUB_STEP;
        session.play.StageTimer += 1;
        session.play.playFrameCounter += 1;
    }
    void Frames(int n) {
        for (int i = 0; i < n; i++) Frame();
    }
    int LiveShots() const {
        int n = 0;
        for (int s = 0; s < SHOT_STREAMS; s++)
            for (int k = 0; k < SHOTS_PER_STREAM; k++) n += p.shotLive[s][k];
        return n;
    }
    int LiveKnives(int d) const {
        int n = 0;
        for (int k = 0; k < SUB_SHOTS; k++) n += p.subLive[d][k];
        return n;
    }
    int ActiveDeployments() const {
        int n = 0;
        for (int d = 0; d < DEPLOYMENTS; d++) n += p.deployActive[d];
        return n;
    }
};
