// The list of every file the game reads from its material directory, and the driver that generates them.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <thread>

#include "assetgen.h"

namespace assetgen {

// Generate does not read this table, so a new entry also needs a generator that writes the file.
// Names must match the written files exactly, including case: some end in .PNG and others in .png.
const std::vector<CatalogueEntry>& Catalogue() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<CatalogueEntry> kAll = {
        // loading screen and menus
        {"title_image2.png", 'i', 480, 300}, {"真魔法陣.png", 'i', 600, 600},
        {"title_rogo.png", 'i', 600, 200}, {"miravel.png", 'i', 200, 300},
        {"画像boss1カットイン.png", 'i', 200, 300}, {"画像boss2カットイン.png", 'i', 200, 300},
        {"画像boss3カットイン.png", 'i', 200, 300}, {"difficulty_select.png", 'i', 500, 540},
        {"title_silhouette.png", 'i', 300, 400},
        {"sword_shot.png", 'i', 200, 200}, {"sword_subweapon.png", 'i', 200, 200}, {"sword_bomb.png", 'i', 240, 240},
        {"laser_shot.png", 'i', 200, 200}, {"laser_subweapon.png", 'i', 200, 200}, {"laser_bomb.png", 'i', 240, 240},
        // enemies
        {"enemy1.png", 'i', 512, 64}, {"enemy2.png", 'i', 512, 64}, {"enemy3.png", 'i', 512, 64},
        {"enemy4.png", 'i', 512, 64}, {"enemy5.png", 'i', 512, 64}, {"enemy6.png", 'i', 512, 64},
        {"enemy7.png", 'i', 512, 64}, {"enemy8.png", 'i', 1024, 128}, {"enemy9.png", 'i', 1024, 128},
        {"enemy10.png", 'i', 1024, 128}, {"enemy11.png", 'i', 1024, 128}, {"enemy12.png", 'i', 1024, 128},
        {"enemy13.png", 'i', 1024, 128}, {"enemy14.png", 'i', 1024, 128},
        {"effect.PNG", 'i', 400, 40}, {"shot.png", 'i', 512, 512}, {"bigbullet.png", 'i', 1000, 125},
        {"laser.PNG", 'i', 160, 300},
        // bosses
        {"bossmiddle1.png", 'i', 1120, 140}, {"画像boss1.png", 'i', 960, 180}, {"bossmiddle2.png", 'i', 1120, 140},
        {"画像boss2.png", 'i', 992, 188}, {"画像boss3.png", 'i', 1016, 180},
        {"boss_hp.png", 'i', 16, 32}, {"boss_shoot_effect.png", 'i', 256, 256},
        {"boss1back.png", 'i', 640, 640}, {"boss2back.png", 'i', 640, 640}, {"boss3back.png", 'i', 640, 640},
        // items and sparks
        {"item.png", 'i', 125, 35}, {"hiteffect.png", 'i', 512, 64},
        {"shotdeleteeffect1.png", 'i', 512, 64}, {"shotdeleteeffect2.png", 'i', 512, 64},
        {"shotdeleteeffect3.png", 'i', 512, 64}, {"shotdeleteeffect4.png", 'i', 512, 64},
        {"shotdeleteeffect5.png", 'i', 512, 64}, {"shotdeleteeffect6.png", 'i', 512, 64},
        {"shotdeleteeffect7.png", 'i', 512, 64},
        // play screen
        {"frame.png", 'i', 800, 600}, {"life.png", 'i', 48, 48}, {"bomb.png", 'i', 48, 48},
        {"enemy_marker.png", 'i', 40, 16},
        // player
        {"player.png", 'i', 192, 256}, {"player_shot.png", 'i', 128, 64}, {"m_circle2.png", 'i', 640, 640},
        {"subshot_laser.png", 'i', 32, 256}, {"bomb1.png", 'i', 128, 512},
        // sounds
        {"destroy.wav", 'w', 0, 0}, {"hit.wav", 'w', 0, 0}, {"tamesound.wav", 'w', 0, 0},
        {"itemget.wav", 'w', 0, 0}, {"bombslash.wav", 'w', 0, 0}, {"bomblaser.wav", 'w', 0, 0},
        // music
        {"bgmop.mp3", 'm', 0, 0}, {"bgm1.mp3", 'm', 0, 0}, {"bgm2.mp3", 'm', 0, 0}, {"bgm3.mp3", 'm', 0, 0},
        {"STGBGMstage1boss.mp3", 'm', 0, 0}, {"STGBGMstage3boss.mp3", 'm', 0, 0}, {"STGEnding.mp3", 'm', 0, 0},
        // 3D backgrounds
        {"back_city.mqo", 'q', 0, 0}, {"back_sea.mqo", 'q', 0, 0}, {"back_basecorridor.mqo", 'q', 0, 0},
        {"back_base.mqo", 'q', 0, 0},
    };
    return kAll;
}

// Creates each missing parent in turn. For "a/b/" it tries "a", then "a/b", then "a/b/", and the
// last is accepted because it already exists. On failure, directories made earlier stay.
static bool MakeDirs(const std::string& dir, std::string& err) {
    std::string path;
    // Runs one step past the last character so that a path without a closing slash still gets its
    // final directory.
    for (size_t i = 0; i <= dir.size(); ++i) {
        if (i == dir.size() || dir[i] == '/') {
            // The path is empty at the leading slash of an absolute path, where there is nothing
            // to create.
            if (!path.empty() && mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
                err = "cannot create directory " + path + ": " + std::strerror(errno);
                return false;
            }
        }
        // Appended after the mkdir, so the slash that ends a component is not yet part of the name
        // being created.
        if (i < dir.size()) path += dir[i];
    }
    return true;
}

// Returns false with the first error it finds in err, and leaves err alone on success. Files
// written before a failure remain.
bool Generate(const std::string& dirIn, unsigned groups, std::string& err, const std::vector<std::string>& music) {
    std::string dir = dirIn;
    // An empty name means the current directory. This must come before the back() call below,
    // which is undefined on an empty string.
    if (dir.empty()) dir.push_back('.');
    if (dir.back() != '/') dir += '/';
    if (!MakeDirs(dir, err)) return false;
    // Sounds and music need no fonts, so a run of just those skips the check. It has to happen
    // before the threads start: returning while a thread is still joinable would terminate the
    // program.
    if ((groups & (G_ALL & ~(G_SOUNDS | G_MUSIC))) && !CheckFonts(err)) return false;

    // Music is the long part: two threads share the tracks while the pictures are drawn.
    const int kMusicThreads = 2;
    // Sized once and never grown, because the threads refer to its elements. Each thread has its
    // own Output, so no lock is needed.
    std::vector<Output> musicOut(kMusicThreads, Output{dir, "", {}});
    std::vector<std::thread> musicThreads;
    // The index t is captured by value since the loop changes it while the threads run. It also
    // picks the tracks: with two parts, index 5 goes to thread 1.
    if (groups & G_MUSIC)
        for (int t = 0; t < kMusicThreads; ++t)
            musicThreads.emplace_back([&, t] { GenMusic(musicOut[t], music, t, kMusicThreads); });

    Output out{dir, "", {}};
    struct Step { unsigned g; void (*fn)(Output&); };
    const Step steps[] = {{G_BULLETS, GenBullets}, {G_WEAPONS, GenWeapons}, {G_ENEMIES, GenEnemies},
                          {G_BOSSES, GenBosses},   {G_PLAYER, GenPlayer},   {G_UI, GenUi},
                          {G_SOUNDS, GenSounds},   {G_MODELS, GenModels}};
    // After an error the remaining steps are skipped rather than returned from, so control still
    // reaches the joins.
    for (const Step& s : steps) {
        if ((groups & s.g) && out.err.empty()) s.fn(out);
    }
    // Joined before musicOut is read, and before the locals the threads use go out of scope.
    for (std::thread& t : musicThreads) t.join();
    // When both pictures and music fail, this error is the one reported.
    if (!out.err.empty()) { err = out.err; return false; }
    for (const Output& m : musicOut)
        if (!m.err.empty()) { err = m.err; return false; }
    return true;
}

}  // namespace assetgen
