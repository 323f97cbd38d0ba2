// The asset catalogue on the headless backend, with small fixture files of the right geometry:
// every group loads into its module's handles, the reload replaces every graphic and keeps the
// sounds, and a missing file is named on the loading screen and once on stderr until it appears.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "menus/program_settings.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/world.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"
#include "shell/load_with_retry.h"
#include "test_support.h"

namespace {

// The width alone decides what gets written: WriteFixture makes a PNG header when it is non-zero
// and a short text file when it is 0, so an image entry needs a real width.
struct Fixture {
    const char* name;
    int width, height;      // 0 for sounds and models
};

// Sheets are exactly cells across x cell width by cells down x cell height.
const Fixture kFiles[] = {
    {"title_image2.png", 32, 32}, {"真魔法陣.png", 32, 32}, {"bgmop.mp3", 0, 0},
    {"title_rogo.png", 32, 32}, {"miravel.png", 32, 32}, {"画像boss1カットイン.png", 32, 32},
    {"difficulty_select.png", 500, 540}, {"title_silhouette.png", 32, 32}, {"sword_shot.png", 32, 32},
    {"sword_subweapon.png", 32, 32}, {"sword_bomb.png", 32, 32}, {"laser_shot.png", 32, 32},
    {"laser_subweapon.png", 32, 32}, {"laser_bomb.png", 32, 32}, {"STGEnding.mp3", 0, 0},
    {"back_basecorridor.mqo", 0, 0},
    {"enemy1.png", 512, 64}, {"enemy2.png", 512, 64}, {"enemy3.png", 512, 64}, {"enemy4.png", 512, 64},
    {"enemy5.png", 512, 64}, {"enemy6.png", 512, 64}, {"enemy7.png", 512, 64}, {"enemy8.png", 1024, 128},
    {"enemy9.png", 1024, 128}, {"enemy10.png", 1024, 128}, {"enemy11.png", 1024, 128}, {"enemy12.png", 1024, 128},
    {"enemy13.png", 1024, 128}, {"enemy14.png", 1024, 128}, {"effect.PNG", 400, 40}, {"shot.png", 512, 512},
    {"bigbullet.png", 1000, 125}, {"laser.PNG", 160, 300}, {"destroy.wav", 0, 0}, {"hit.wav", 0, 0},
    {"bossmiddle1.png", 1120, 140}, {"画像boss1.png", 960, 180}, {"bossmiddle2.png", 1120, 140},
    {"画像boss2.png", 992, 188}, {"画像boss3.png", 1016, 180}, {"boss_hp.png", 32, 32},
    {"boss_shoot_effect.png", 32, 32}, {"boss1back.png", 32, 32}, {"boss2back.png", 32, 32},
    {"boss3back.png", 32, 32}, {"tamesound.wav", 0, 0}, {"item.png", 125, 35}, {"hiteffect.png", 512, 64},
    {"shotdeleteeffect1.png", 512, 64}, {"shotdeleteeffect2.png", 512, 64}, {"shotdeleteeffect3.png", 512, 64},
    {"shotdeleteeffect4.png", 512, 64}, {"shotdeleteeffect5.png", 512, 64}, {"shotdeleteeffect6.png", 512, 64},
    {"shotdeleteeffect7.png", 512, 64}, {"frame.png", 32, 32}, {"life.png", 32, 32}, {"bomb.png", 32, 32},
    {"enemy_marker.png", 32, 32}, {"bgm1.mp3", 0, 0}, {"bgm2.mp3", 0, 0}, {"bgm3.mp3", 0, 0},
    {"STGBGMstage1boss.mp3", 0, 0}, {"STGBGMstage3boss.mp3", 0, 0}, {"back_city.mqo", 0, 0},
    {"back_sea.mqo", 0, 0}, {"back_base.mqo", 0, 0}, {"player.png", 192, 256}, {"player_shot.png", 128, 64},
    {"m_circle2.png", 32, 32}, {"subshot_laser.png", 32, 32}, {"bomb1.png", 32, 32}, {"bombslash.wav", 0, 0},
    {"bomblaser.wav", 0, 0}, {"画像boss2カットイン.png", 32, 32}, {"画像boss3カットイン.png", 32, 32},
    {"itemget.wav", 0, 0},
};

// The 24 bytes of a PNG that give its size: the signature and the start of the IHDR chunk.
std::string PngHeader(int width, int height) {
    // The first 16 bytes are the 8-byte signature, the big-endian chunk length 13 and the chunk
    // type. The initialiser leaves the other 17 at zero for the lines below to fill in part.
    unsigned char h[33] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    // PNG stores both sizes as big-endian 32-bit numbers, width at byte 16 and height at byte 20.
    // A width of 500 (0x1F4) becomes 0, 0, 1, 0xF4.
    for (int i = 0; i < 4; i++) {
        h[16 + i] = static_cast<unsigned char>(width >> (24 - 8 * i));
        h[20 + i] = static_cast<unsigned char>(height >> (24 - 8 * i));
    }
    // Bit depth 8 and colour type 6, which in PNG means RGBA with eight bits per channel.
    h[24] = 8;
    h[25] = 6;
    // The length is passed explicitly because the header holds zero bytes; built from the pointer
    // alone, the string would end at index 8.
    return std::string(reinterpret_cast<const char*>(h), sizeof h);
}

// The tests expect image paths relative to the data directory, so this folder name has to match
// the prefix they compare against.
std::string Material(const std::string& dir, const char* name) { return dir + "/skyvane material/" + name; }

// Also used from a second thread by the missing-file test, where it puts a removed file back while
// the loader is looking for it.
void WriteFixture(const std::string& dir, const Fixture& f) {
    std::string content = f.width ? PngHeader(f.width, f.height) : std::string("fixture\n");
    // Written beside and renamed in, so a load running meanwhile never sees half a file.
    std::string temp = dir + "/fixture.tmp";
    // The temporary file sits in the data directory, outside the material folder but under the
    // same root, so the rename that follows stays a plain move. All fixtures share this one name,
    // so two calls for the same directory must not overlap.
    WriteTextFile(temp, content);
    std::rename(temp.c_str(), Material(dir, f.name).c_str());
}

// Builds a fresh data directory holding the whole fixture set and returns its path. The material
// folder has to exist before the loop, since each file is renamed into it.
std::string MakeMaterial() {
    std::string dir = MakeTempDir();
    mkdir((dir + "/skyvane material").c_str(), 0755);
    for (const Fixture& f : kFiles) WriteFixture(dir, f);
    return dir;
}

// Two-dimensional tables are passed as the address of their first element with rows x columns as
// the count, which flattens them row by row.
void Add(std::vector<int>& out, const int* handles, int n) { out.insert(out.end(), handles, handles + n); }

// A template because the enemy and boss asset structs are separate types that share these field
// names.
template <typename Assets>
void AddFireSheets(std::vector<int>& out, const Assets& a) {
    Add(out, a.explosionCells, 8);
    Add(out, a.bulletTable, BULLET_TABLE_SIZE);
    Add(out, a.laserCells, 8);
    Add(out, a.laserSlices, LASER_SLICES);
}

// Every image, sheet cell, font and model handle, group by group in reload order (the ending model aside).
std::vector<std::vector<int>> GraphicGroups(const Player& p) {
    // The index is the group's place in the reload order. The reload test compares entry i of
    // group g before and after, and expects handle numbers to rise from group to group, so moving
    // a handle to another group changes what is checked.
    std::vector<std::vector<int>> g(8);
    const MenuAssets& m = menuAssets;
    g[0] = {m.titleLogo, m.heroinePortrait, m.endingBossPicture, m.silhouette, m.fontSmall, m.fontLarge};
    Add(g[0], m.levelPlates, 3);
    Add(g[0], m.swordPreviews, 3);
    Add(g[0], m.laserPreviews, 3);
    const EnemyAssets& e = enemyAssets;
    Add(g[1], &e.sheets[0][0], 14 * 8);
    AddFireSheets(g[1], e);
    Add(g[2], p.shipCells, 12);
    g[2].push_back(p.shotImage);
    g[2].push_back(p.knifeImage);
    g[2].push_back(playerAssets.magicCircle);
    g[2].push_back(playerAssets.subLaserImage);
    g[2].push_back(playerAssets.bombImage);
    Add(g[2], playerAssets.explosionCells, 8);
    const BossAssets& b = bossAssets;
    Add(g[3], &b.sheets[0][0], 5 * 8);
    AddFireSheets(g[3], b);
    Add(g[3], b.backdrops, 3);
    g[3].insert(g[3].end(), {b.gaugeImage, b.shootEffectImage, b.fontSmall, b.fontLarge});
    Add(g[4], effectAssets.itemCells, 4);
    Add(g[5], effectAssets.hitSparkCells, 8);
    Add(g[5], &effectAssets.eraseCells[0][0], 7 * 8);
    const PlayScreenAssets& s = playScreenAssets;
    g[6] = {s.frameImage, s.logo, s.lifeIcon, s.bombIcon, s.panelFont, s.enemyMarker, s.stageFont};
    Add(g[6], s.models, 4);
    g[7] = {portraitAssets.heroine};
    Add(g[7], portraitAssets.bossCutIns, 3);
    return g;
}

// Some handles appear twice, because the volume tables repeat the modules' own sounds. The order
// is fixed, so two results can be compared as whole vectors to show that no handle changed.
std::vector<int> SoundHandles() {
    std::vector<int> s = {enemyAssets.destroySound, enemyAssets.hitSound,     bossAssets.destroySound,
                          bossAssets.hitSound,      bossAssets.chargeSound,   playerAssets.destroySound,
                          playerAssets.slashSound,  playerAssets.laserSound,  portraitAssets.itemGetSound,
                          titleMusic};
    Add(s, MusicTable, 7);
    Add(s, SeTable, 6);
    return s;
}

// The test framework builds a new object for each test, so each one gets its own directory and
// world, and a file removed in one test is still there for the others.
struct CatalogueTest : ::testing::Test {
    std::string dir = MakeMaterial();
    std::unique_ptr<GameWorld> world{new GameWorld()};

    void SetUp() override {
        // The configuration holds a raw pointer into dir, which is a member and so outlives the
        // whole test body.
        PlatformConfig config;
        config.dataDir = dir.c_str();
        PlatformInit(config);
        HeadlessHoldLoads(0);
        ResetGlobalGameState();
    }

    // Start-up in the game's order.
    void LoadEverything() {
        // The loading screen's own pictures come first, while asynchronous loading is still off;
        // the remaining loads run between the two switches. Player assets need the world passed in
        // because some of their handles live in its player.
        LoadLoadingScreenAssets();
        SetAsyncLoading(1);
        LoadPlayerAssets(world->player);
        LoadPortraitAssets();
        RunAssetLoaders();
        SetAsyncLoading(0);
    }
};

// Returning std::string makes EXPECT_EQ compare the text of the paths.
std::string PathOf(int handle) { return HeadlessImagePath(handle); }

}  // namespace

TEST_F(CatalogueTest, EveryGroupLoadsIntoItsModulesHandles) {
    LoadEverything();
    EXPECT_EQ(loadingFramesShown, 0);   // nothing was pending on the headless backend
    for (const auto& group : GraphicGroups(world->player))
        for (int h : group) EXPECT_EQ(AssetState(h), ASSET_READY) << h;
    for (int h : SoundHandles()) EXPECT_EQ(AssetState(h), ASSET_READY) << h;
    EXPECT_EQ(AssetState(menuAssets.endingModel), ASSET_READY);
    EXPECT_EQ(AssetState(loadingAssets.titlePicture), ASSET_READY);
    EXPECT_EQ(PathOf(loadingAssets.magicCircle), "skyvane material/真魔法陣.png");

    // Where the cells of shared and split sheets went, and their sizes.
    const struct {
        // Most rows pick the first or last cell of a table, where a wrong split or offset shows.
        // shot.png at 512 x 512 gives 8 x 8 cells of 64, indices 0 to 63, so bigbullet.png, 1000 /
        // 125 = 8 cells, takes 64 to 71. laser.PNG at 160 x 300 cut into 20 x 6 pieces gives 8 x
        // 50 = 400 slices, the last being 399.
        int handle;
        const char* path;
        int width, height;
    } cells[] = {
        {enemyAssets.sheets[9][7], "enemy10.png", 128, 128},   {enemyAssets.sheets[6][0], "enemy7.png", 64, 64},
        {enemyAssets.bulletTable[63], "shot.png", 64, 64},     {enemyAssets.bulletTable[64], "bigbullet.png", 125, 125},
        {bossAssets.bulletTable[71], "bigbullet.png", 125, 125}, {bossAssets.laserSlices[399], "laser.PNG", 20, 6},
        {bossAssets.laserCells[7], "laser.PNG", 20, 300},      {bossAssets.sheets[3][0], "画像boss2.png", 124, 188},
        {world->player.shotImage, "player_shot.png", 64, 64},  {world->player.knifeImage, "player_shot.png", 64, 64},
        {world->player.shipCells[11], "player.png", 64, 64},   {menuAssets.levelPlates[2], "difficulty_select.png", 500, 180},
        {effectAssets.itemCells[3], "item.png", 25, 35},       {effectAssets.eraseCells[6][7], "shotdeleteeffect7.png", 64, 64},
        {playerAssets.explosionCells[0], "effect.PNG", 50, 40}, {portraitAssets.bossCutIns[2], "画像boss3カットイン.png", 32, 32},
        {menuAssets.endingBossPicture, "画像boss1カットイン.png", 32, 32}, {playScreenAssets.logo, "title_rogo.png", 32, 32},
    };
    for (const auto& c : cells) {
        EXPECT_EQ(PathOf(c.handle), std::string("skyvane material/") + c.path);
        int w = 0, h = 0;
        // Fatal on failure, since the size checks below mean nothing if the call did not fill w
        // and h.
        ASSERT_EQ(GetImageSize(c.handle, &w, &h), 0) << c.path;
        EXPECT_EQ(w, c.width) << c.path;
        EXPECT_EQ(h, c.height) << c.path;
    }
    // Each module has its own copy of a shared file.
    EXPECT_NE(enemyAssets.bulletTable[0], bossAssets.bulletTable[0]);
    EXPECT_NE(enemyAssets.destroySound, bossAssets.destroySound);
    EXPECT_NE(menuAssets.titleLogo, playScreenAssets.logo);
    // The volume tables point at the modules' sounds.
    const int se[6] = {bossAssets.destroySound, bossAssets.hitSound, bossAssets.chargeSound,
                       portraitAssets.itemGetSound, playerAssets.slashSound, playerAssets.laserSound};
    for (int i = 0; i < 6; i++) EXPECT_EQ(SeTable[i], se[i]) << i;
    EXPECT_EQ(MusicTable[0], titleMusic);
    for (int i = 0; i < 5; i++) EXPECT_EQ(MusicTable[1 + i], playScreenAssets.stageMusic[i]);
    // The title music and five stage tracks account for six entries; seven distinct values show
    // that the last entry is a track of its own and that none is repeated.
    std::set<int> distinct(MusicTable, MusicTable + 7);
    EXPECT_EQ(distinct.size(), 7u);
}

TEST_F(CatalogueTest, ReloadReplacesEveryGraphicInGroupOrderAndKeepsSounds) {
    LoadEverything();
    const auto before = GraphicGroups(world->player);
    // Paths are collected before the reload because the old handles are expected to be dead
    // afterwards and could no longer be asked.
    std::vector<std::vector<std::string>> paths;
    for (const auto& group : before) {
        paths.emplace_back();
        for (int h : group) paths.back().push_back(PathOf(h));
    }
    const std::vector<int> sounds = SoundHandles();
    const int endingModel = menuAssets.endingModel;
    // An arbitrary volume marks this track, so the last check catches a reload that keeps the
    // handle but resets the sound's settings.
    SetSoundVolume(MusicTable[1], 77);

    ReloadGraphics(*world);

    const auto after = GraphicGroups(world->player);
    // Lies below the handles, so the first group passes the order check.
    int previousMax = -1;
    for (size_t g = 0; g < after.size(); g++) {
        // Only the range of each group counts; handles inside a group may be made in any order. If
        // one group ends at handle 400, the smallest in the next must be 401 or more.
        int groupMin = 1 << 30, groupMax = -1;
        for (size_t i = 0; i < after[g].size(); i++) {
            const int oldHandle = before[g][i], newHandle = after[g][i];
            EXPECT_EQ(AssetState(newHandle), ASSET_READY) << "group " << g << " entry " << i;
            EXPECT_NE(newHandle, oldHandle);
            // A deleted handle reports ASSET_FAILED, so this shows that the old graphic was
            // released as well as replaced.
            EXPECT_EQ(AssetState(oldHandle), ASSET_FAILED) << "old handle still alive, group " << g;
            EXPECT_EQ(PathOf(newHandle), paths[g][i]);
            groupMin = std::min(groupMin, newHandle);
            groupMax = std::max(groupMax, newHandle);
        }
        // Groups are made again in order M, E, Y, B, I, X, P, T.
        EXPECT_GT(groupMin, previousMax) << "group " << g;
        previousMax = groupMax;
    }
    // The ending model is left out of GraphicGroups because the reload must not touch it: same
    // handle, still ready.
    EXPECT_EQ(menuAssets.endingModel, endingModel);
    EXPECT_EQ(AssetState(endingModel), ASSET_READY);
    EXPECT_EQ(SoundHandles(), sounds);
    for (int h : sounds) EXPECT_EQ(AssetState(h), ASSET_READY);
    EXPECT_EQ(HeadlessSoundVolume(MusicTable[1]), 77);
}

TEST_F(CatalogueTest, MissingFileIsNamedOnScreenAndOnceOnStderrUntilItAppears) {
    const struct {
        const char* file;
        void (*load)();
        // Compared byte for byte with the drawn text. The literal below is split before "boss2"
        // because a hex escape takes in as many hex digits as follow, and b is one.
        const char* shown;
    } cases[] = {
        {"item.png", LoadItemAssets, "Missing: item.png"},
        // "画像boss2カットイン.png" as Shift-JIS on the screen.
        {"画像boss2カットイン.png", LoadPortraitAssets,
         "Missing: \x89\xe6\x91\x9c" "boss2\x83\x4a\x83\x62\x83\x67\x83\x43\x83\x93.png"},
    };
    for (const auto& c : cases) {
        ResetGlobalGameState();
        std::remove(Material(dir, c.file).c_str());
        // A case's file has to be listed in kFiles, since the restoring thread dereferences the
        // match.
        const Fixture* fixture = nullptr;
        for (const Fixture& f : kFiles)
            if (std::strcmp(f.name, c.file) == 0) fixture = &f;
        const int tickBefore = GetTickMs();

        // The file comes back while the loader keeps retrying on this thread.
        std::thread restore([&] {
            // The delay must leave time for at least one failed attempt and one drawn frame; at 16
            // ms a frame it allows about 18.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            WriteFixture(dir, *fixture);
        });
        ::testing::internal::CaptureStderr();
        SetAsyncLoading(1);
        // Returns only once the file can be loaded, so the restoring thread must already be
        // running by now.
        c.load();
        SetAsyncLoading(0);
        const std::string err = ::testing::internal::GetCapturedStderr();
        // The thread uses locals by reference and must be joined before they go out of scope.
        // Destroying an unjoined std::thread ends the program, so no ASSERT that could return
        // early belongs between its start and this line.
        restore.join();

        size_t mentions = 0;
        // A message with the full path contains the file name once, so the number of hits equals
        // the number of reports, however many retries there were.
        for (size_t at = err.find(c.file); at != std::string::npos; at = err.find(c.file, at + 1)) mentions++;
        EXPECT_EQ(mentions, 1u) << err;
        EXPECT_NE(err.find(std::string("skyvane material/") + c.file), std::string::npos) << err;
        // The last frame shown was drawn while the file was still missing.
        bool named = false, loading = false;
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (d.op == DRAW_TEXT && std::strcmp(d.text, c.shown) == 0) named = true;
            if (d.op == DRAW_TEXT && std::strcmp(d.text, "Now Loading...") == 0) loading = true;
        }
        EXPECT_TRUE(named) << c.file;
        EXPECT_TRUE(loading) << c.file;
        // Each retry waits out a 16 ms frame instead of spinning.
        EXPECT_GT(loadingFramesShown, 0);
        // Ten frames shown, for example, need at least 160 ms on the clock.
        EXPECT_GE(GetTickMs() - tickBefore, 16 * loadingFramesShown);
    }
    // Checked after both cases, so the item handle from the first must also outlast the state
    // reset that starts the second.
    EXPECT_EQ(AssetState(effectAssets.itemCells[0]), ASSET_READY);
    EXPECT_EQ(AssetState(portraitAssets.bossCutIns[1]), ASSET_READY);
    EXPECT_EQ(PathOf(portraitAssets.bossCutIns[1]), "skyvane material/画像boss2カットイン.png");
}
