// The catalogue of every graphic, font, sound, music and model handle the game uses. Each module
// declares its own handle record in its folder (included here) and the catalogue fills them. Each
// module keeps its own copy of a file several modules share (bullet sheet, effect sheet, laser
// sheet, two sounds), loaded once into each module's handles.
#pragma once

#include "bosses/boss_assets.h"
#include "enemies/enemy_assets.h"
#include "menus/menu_assets.h"
#include "play/world.h"
#include "player/player_assets.h"
#include "presentation/play_screen_assets.h"

// Loading screen.
struct LoadingAssets {
    int titlePicture;           // "title_image2.png"
    int magicCircle;            // "真魔法陣.png"
};

extern LoadingAssets loadingAssets;

// Start-up loads, in the game's order. Each request is retried while it reports an error, showing
// loading-screen frames while it is pending.
void LoadLoadingScreenAssets();
void LoadPlayerAssets();                    // no retry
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
void ReloadGraphics();
