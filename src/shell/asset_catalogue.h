// Every graphic, font, sound, music and model handle the game uses, grouped by the module that
// draws or plays it. Each module keeps its own copy of a file several modules share (bullet sheet,
// effect sheet, laser sheet, two sounds), loaded once into each module's handles.
#pragma once

#include "play/world.h"

constexpr int BULLET_TABLE_SIZE = 72;   // 64 bullet cells, then 8 big-bullet cells
constexpr int LASER_SLICES = 400;       // laser sheet cut in 20x6 slices, 8 across, 50 down

// Menus, title and ending.
struct MenuAssets {
    int titleLogo;
    int heroinePortrait;        // "miravel.png" on the loadout screen
    int endingBossPicture;      // "画像boss1カットイン.png"
    int levelPlates[3];         // EASY, NORMAL, DIFFICULT
    int silhouette;
    int swordPreviews[3];       // shot, sub-weapon, bomb
    int laserPreviews[3];
    int fontSmall;              // brush face 30 / 2
    int fontLarge;              // brush face 40 / 3
    int endingModel;            // "back_basecorridor.mqo"
};

// Ordinary enemies.
struct EnemyAssets {
    int sheets[14][8];          // "enemy1.png" .. "enemy14.png"
    int explosionCells[8];      // "effect.PNG"
    int bulletTable[BULLET_TABLE_SIZE];
    int laserCells[8];
    int laserSlices[LASER_SLICES];
    int destroySound;
    int hitSound;
};

// Bosses, by boss kind 0..4: mid-boss 1, stage 1 boss, mid-boss 2, stage 2 boss, stage 3 boss.
struct BossAssets {
    int sheets[5][8];
    int explosionCells[8];
    int bulletTable[BULLET_TABLE_SIZE];
    int laserCells[8];
    int laserSlices[LASER_SLICES];
    int gaugeImage;             // "boss_hp.png"
    int shootEffectImage;       // "boss_shoot_effect.png"
    int backdrops[3];           // "boss1back.png" .. "boss3back.png"
    int fontSmall;              // brush face 20 / 2
    int fontLarge;              // brush face 30 / 4
    int destroySound;           // also SeTable[0]
    int hitSound;               // also SeTable[1]
    int chargeSound;            // "tamesound.wav", also SeTable[2]
};

// The ship's graphics and sounds other than those held in the player record.
struct PlayerAssets {
    int magicCircle;            // "m_circle2.png"
    int subLaserImage;          // "subshot_laser.png"
    int bombImage;              // "bomb1.png"
    int explosionCells[8];      // "effect.PNG"
    int destroySound;           // ship hit
    int slashSound;             // "bombslash.wav", also SeTable[4]
    int laserSound;             // "bomblaser.wav", also SeTable[5]
};

// Item sheet, hit sparks and cancelled-bullet flashes.
struct EffectAssets {
    int itemCells[4];           // "item.png", by item kind
    int hitSparkCells[8];       // "hiteffect.png"
    int eraseCells[7][8];       // "shotdeleteeffect1.png" .. "shotdeleteeffect7.png"
};

// Play screen, stage music and background models.
struct PlayScreenAssets {
    int frameImage;             // "frame.png"
    int logo;                   // "title_rogo.png"
    int lifeIcon;
    int bombIcon;
    int panelFont;              // brush face 22 / 2
    int enemyMarker;
    int stageMusic[5];          // bgm1, bgm2, bgm3, stage 1/2 boss, stage 3 boss
    int stageFont;              // brush face 40 / 3
    int models[4];              // back_city, back_sea, back_basecorridor, back_base
};

// Dialogue portraits and the pick-up sound.
struct PortraitAssets {
    int heroine;                // "miravel.png"
    int bossCutIns[3];          // "画像boss1カットイン.png" .. "画像boss3カットイン.png"
    int itemGetSound;           // also SeTable[3]
};

// Loading screen.
struct LoadingAssets {
    int titlePicture;           // "title_image2.png"
    int magicCircle;            // "真魔法陣.png"
};

extern MenuAssets menuAssets;
extern EnemyAssets enemyAssets;
extern BossAssets bossAssets;
extern PlayerAssets playerAssets;
extern EffectAssets effectAssets;
extern PlayScreenAssets playScreenAssets;
extern PortraitAssets portraitAssets;
extern LoadingAssets loadingAssets;

// Start-up loads, in the game's order. Each request is retried while it reports an error, showing
// loading-screen frames while it is pending.
void LoadLoadingScreenAssets();
void LoadPlayerAssets(Player& player);      // ship sheet and shot sheet go into the record; no retry
void LoadPortraitAssets();
void RequestTitleMusic();
void LoadMenuAssets();
void LoadEnemyAssets();
void LoadBossAssets();
void LoadItemAssets();
void LoadEffectAssets();
void LoadPlayScreenAssets();
// The loaders after the world is built, in start-up order: title music, then groups M, E, B, I, X, P.
void RunAssetLoaders();

// Loading-screen frames shown so far.
extern int loadingFramesShown;
// One loading-screen frame; returns 1 once the loading screen has finished.
int LoadingScreenFrame();
// Names a file that keeps failing on the loading screen ("Missing: " + name, Shift-JIS); nullptr
// clears it. While a name is shown the screen counts as still loading.
void SetLoadingScreenMissing(const char* nameSjis);
// Back to the first loading-screen frame (tests).
void ResetLoadingScreen();
// Frees and re-creates every image, sheet, font and model handle (sounds and music untouched).
void ReloadGraphics(GameWorld& world);
