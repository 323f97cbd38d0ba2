// Menus on the headless backend: keys driven frame by frame through KeyHoldTable, known image and
// font handles, real sound handles for the music and effect tables, and draw-call lookups.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "recorded_draws.h"
#include "test_support.h"

// Known handles of the menu images and fonts, so draw calls can be told apart.
constexpr int LOGO = 801, SILHOUETTE = 802, PORTRAIT = 803, FONT_SMALL = 804, FONT_LARGE = 805;
constexpr int PLATES = 810, SWORD_PREVIEWS = 820, LASER_PREVIEWS = 830;

struct MenuFixture : ::testing::Test {
    bool held[256] = {};

    void SetUp() override {
        static std::string dataDir = [] {
            std::string dir = MakeTempDir();
            for (int i = 0; i < 7; i++) WriteTextFile(dir + "/music" + std::to_string(i) + ".mp3", "ID3");
            for (int i = 0; i < 6; i++) WriteTextFile(dir + "/se" + std::to_string(i) + ".wav", "RIFF");
            return dir;
        }();
        PlatformConfig config;
        config.dataDir = dataDir.c_str();
        PlatformInit(config);
        for (int i = 0; i < 7; i++) MusicTable[i] = LoadSound(("music" + std::to_string(i) + ".mp3").c_str());
        for (int i = 0; i < 6; i++) SeTable[i] = LoadSound(("se" + std::to_string(i) + ".wav").c_str());
        titleMusic = MusicTable[0];
        menuAssets.titleLogo = LOGO;
        menuAssets.silhouette = SILHOUETTE;
        menuAssets.heroinePortrait = PORTRAIT;
        menuAssets.fontSmall = FONT_SMALL;
        menuAssets.fontLarge = FONT_LARGE;
        for (int i = 0; i < 3; i++) {
            menuAssets.levelPlates[i] = PLATES + i;
            menuAssets.swordPreviews[i] = SWORD_PREVIEWS + i;
            menuAssets.laserPreviews[i] = LASER_PREVIEWS + i;
        }
        ResetGameState();
        session.play.continuesLeft = 3;
        for (int d = 0; d < 3; d++) session.play.practiceBest[2][d] = session.play.practiceBest[3][d] = -1;   // stages 2 and 3 not reached
    }

    // Starts a frame with exactly these keys down: they count up, all others drop to 0. The draw
    // record is cleared as the main loop's screen clear does.
    void BeginFrame(const std::vector<int>& keys) {
        std::memset(held, 0, sizeof held);
        for (int k : keys) held[k] = true;
        for (int k = 0; k < 256; k++) session.KeyHoldTable[k] = held[k] ? session.KeyHoldTable[k] + 1 : 0;
        ClearScreen();
    }

    int Title(const std::vector<int>& keys = {}) {
        BeginFrame(keys);
        return TitleMenu();
    }
    // Runs the title menu for n frames with the same keys down; returns how many returned 1.
    int TitleFrames(int n, const std::vector<int>& keys = {}) {
        int started = 0;
        for (int i = 0; i < n; i++) started += Title(keys);
        return started;
    }

    // The index of the first draw call showing this text (exact bytes), or -1.
    static int FindText(const char* text, int from = 0) {
        for (int i = from; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (IsShownText(i) && std::strcmp(d.text, text) == 0) return i;
        }
        return -1;
    }
    // The index of the first image draw with this handle, or -1.
    static int FindImage(int handle, int from = 0) {
        for (int i = from; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if ((d.op == DRAW_IMAGE || d.op == DRAW_IMAGE_ROTATED) && d.handle == handle) return i;
        }
        return -1;
    }
};
