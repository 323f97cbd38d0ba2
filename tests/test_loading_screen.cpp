// The loading screen on the headless backend: its length, the hold at 90-120 while a load is
// pending, the turning magic circle, the shaking title and the fade strengths.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "play/game_session.h"
#include "test_support.h"

namespace {

// What one loading-screen frame drew, read back from the recorded draw calls.
struct Seen {
    int fade = -1;              // strength of the black alpha box, -1 when none
    int quad[8] = {};
    // -1 means that the title was not drawn in the frame.
    int titleX = -1, titleY = -1;
    int loadingText = 0;
    int presented = 0;
};

// Rebuilds one frame from the recorded calls; when several calls match, the last one wins. It
// relies on the record starting afresh for each frame: the finishing frame is expected to show no
// present although the frame before it had one.
Seen LastFrame() {
    Seen s;
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        if (d.op == DRAW_BOX && d.color == 0 && d.blendMode == BLEND_ALPHA) s.fade = d.blendStrength;
        if (d.op == DRAW_IMAGE_QUAD && d.handle == loadingAssets.magicCircle)
            for (int k = 0; k < 4; k++) s.quad[2 * k] = d.x[k], s.quad[2 * k + 1] = d.y[k];
        if (d.op == DRAW_IMAGE_ROTATED && d.handle == loadingAssets.titlePicture) s.titleX = d.x[0], s.titleY = d.y[0];
        if (d.op == DRAW_TEXT && std::strcmp(d.text, "Now Loading...") == 0) s.loadingText = 1;
        if (d.op == DRAW_PRESENT) s.presented = 1;
    }
    return s;
}

struct LoadingScreenTest : ::testing::Test {
    void SetUp() override {
        PlatformConfig config;
        config.dataDir = "/";
        PlatformInit(config);
        // One test below switches both settings on and can stop early at a failed ASSERT, so they
        // are put back before each test.
        SetAsyncLoading(0);
        HeadlessHoldLoads(0);
        loadingAssets.titlePicture = 9001;     // only the recorded handle matters here
        loadingAssets.magicCircle = 9002;
        ResetGameState();
        SeedRandom(1);
    }
};

}  // namespace

TEST_F(LoadingScreenTest, NothingPendingRunsTo231WithFadesAndShake) {
    // The values fit a 30-frame ramp with the fraction cut off. Fading in is 255 - 255 * n / 30,
    // so frame 1 gives 246 and frame 29 gives 8. Fading out is 255 * (n - 200) / 30, so frame 215
    // gives 127. At frames 30 and 200 no box is drawn at all.
    const struct {
        int frame, fade;
    } fades[] = {{1, 246}, {2, 238}, {29, 8}, {30, -1}, {200, -1}, {201, 8}, {215, 127}, {230, 255}, {231, 255}};
    const int presentsBefore = HeadlessPresentCount();
    int finishedAt = 0;
    // The cap ends the loop if the screen never finishes; finishedAt then stays 0 and fails the
    // check for 231.
    for (int n = 1; n <= 400 && !finishedAt; n++) {
        const int done = LoadingScreenFrame();
        const Seen s = LastFrame();
        if (done) finishedAt = n;
        // The finishing frame still draws its black box but does not present, which is why 231
        // frames give only 230 presents.
        EXPECT_EQ(s.presented, !done) << "frame " << n;
        EXPECT_EQ(s.loadingText, 0);
        for (const auto& f : fades) {
            if (f.frame == n) {
                EXPECT_EQ(s.fade, f.fade) << "frame " << n;
            }
        }
        if (n < 60) {
            EXPECT_EQ(s.titleX, -1) << "frame " << n;
        }
        if (n >= 60 && n < 90) {
            EXPECT_TRUE(s.titleX >= 390 && s.titleX <= 410 && s.titleY >= 290 && s.titleY <= 310) << "frame " << n;
        }
        if (n >= 90) {
            EXPECT_EQ(s.titleX, 390);
            EXPECT_EQ(s.titleY, 290);
        }
        // Corners worked out independently of the game for three turns of the circle.
        const int want1[8] = {763, 92, 453, 517, 36, 507, 346, 82};
        // x and y alternate, as in Seen::quad. Opposite corners average to about (400, 300), the
        // centre of the turn: here (634 + 165) / 2 and (377 + 222) / 2.
        const int want45[8] = {634, 377, 117, 589, 165, 222, 682, 10};
        const int want135[8] = {37, 512, 337, 87, 762, 87, 462, 512};
        const int* want = n == 1 ? want1 : n == 45 ? want45 : n == 135 ? want135 : nullptr;
        if (want) {
            for (int k = 0; k < 8; k++) EXPECT_EQ(s.quad[k], want[k]) << "frame " << n << " coordinate " << k;
        }
    }
    EXPECT_EQ(finishedAt, 231);
    EXPECT_EQ(loadingFramesShown, 231);
    EXPECT_EQ(HeadlessPresentCount() - presentsBefore, 230);
}

TEST_F(LoadingScreenTest, PendingLoadHoldsTheCounterBetween90And120) {
    std::string dir = MakeTempDir();
    // The PNG signature, then the start of the IHDR chunk with width 8 and height 8. There is no
    // pixel data, yet the headless load is expected to end as ready.
    const unsigned char png[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                   0,    0,   0,   8,   0,    0,    0,    8};
    WriteTextFile(dir + "/held.png", std::string(reinterpret_cast<const char*>(png), sizeof png));
    SetAsyncLoading(1);
    // Both switches are set before LoadImage so that the handle is still loading when the screen
    // starts.
    HeadlessHoldLoads(1);
    const int handle = LoadImage((dir + "/held.png").c_str());
    ASSERT_EQ(AssetState(handle), ASSET_LOADING);

    int shaken = 0;
    for (int n = 1; n <= 400; n++) {
        ASSERT_EQ(LoadingScreenFrame(), 0) << "frame " << n;
        const Seen s = LastFrame();
        EXPECT_TRUE(s.presented);
        EXPECT_TRUE(s.loadingText);
        if (n >= 30) {
            EXPECT_EQ(s.fade, -1) << "frame " << n;  // never fades out while loading
        }
        if (s.titleX != 390 || s.titleY != 290) {
            EXPECT_TRUE(n < 90) << "the title shakes only once, frame " << n;
            // Before frame 60 the title is absent and its position reads -1, which also differs
            // from 390, so those frames must not be counted as shaking.
            if (n >= 60) shaken++;
        }
    }
    // At most 30 frames can count, 60 to 89. The bound is lower because a shaken position may
    // happen to equal the resting one.
    EXPECT_GT(shaken, 20);

    // After 400 frames the counter stands at 90 (it fell back at frames 121, 152, ... 369, 400),
    // so the screen needs 141 more frames once loading is over.
    HeadlessHoldLoads(0);
    SetAsyncLoading(0);
    EXPECT_EQ(AssetState(handle), ASSET_READY);
    int more = 0;
    while (!LoadingScreenFrame() && more < 1000) {
        more++;
        EXPECT_FALSE(LastFrame().loadingText);
    }
    // From 90 to 231 takes 141 calls. The last one returns non-zero and ends the loop before it is
    // counted, hence the + 1.
    EXPECT_EQ(more + 1, 141);
    FreeImage(handle);
}

TEST_F(LoadingScreenTest, NamedMissingFileKeepsTheScreenUp) {
    // No load is pending here; the name alone has to hold the screen until it is cleared with
    // nullptr.
    SetLoadingScreenMissing("item.png");
    for (int n = 1; n <= 300; n++) ASSERT_EQ(LoadingScreenFrame(), 0);
    bool named = false;
    for (int i = 0; i < HeadlessDrawCount(); i++)
        if (HeadlessDraw(i).op == DRAW_TEXT && std::strcmp(HeadlessDraw(i).text, "Missing: item.png") == 0) named = true;
    EXPECT_TRUE(named);
    EXPECT_TRUE(LastFrame().loadingText);
    SetLoadingScreenMissing(nullptr);
    int more = 1;
    while (!LoadingScreenFrame()) more++;
    // The hold keeps the counter between 90 and 120, so at most 231 - 90 = 141 calls remain.
    // Counting starts at 1 to include the finishing call.
    EXPECT_LE(more, 141);
}
