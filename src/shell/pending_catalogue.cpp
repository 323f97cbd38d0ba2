// PENDING: temporary stand-ins until the asset catalogue, loading screen and high-score file land.
#include "shell/asset_catalogue.h"
#include "shell/hiscore_file.h"
#include "play/play_state.h"
// Defines the asset globals and lets the loading calls return without filling them in.
// LoadingScreenFrame draws nothing and merely counts its own calls, while ReadHiscoreFile resets
// the records in memory without opening a file.
MenuAssets menuAssets; EnemyAssets enemyAssets; BossAssets bossAssets; PlayerAssets playerAssets;
EffectAssets effectAssets; PlayScreenAssets playScreenAssets; PortraitAssets portraitAssets; LoadingAssets loadingAssets;
int loadingFramesShown = 0;
void LoadLoadingScreenAssets() {}
void LoadPlayerAssets(Player&) {}
void LoadPortraitAssets() {}
void RequestTitleMusic() {}
void LoadMenuAssets() {}
void LoadEnemyAssets() {}
void LoadBossAssets() {}
void LoadItemAssets() {}
void LoadEffectAssets() {}
void LoadPlayScreenAssets() {}
// Answers 0 up to a count of 230 and 1 from 231 on.
int LoadingScreenFrame() { return ++loadingFramesShown > 230; }
void ReloadGraphics(GameWorld&) {}
// Index 1 of practiceBest starts at 0 but indices 2 and 3 at -1.
void ReadHiscoreFile() { for (int d = 0; d < 3; d++) { hiscore[d] = 0; practiceBest[1][d] = 0; practiceBest[2][d] = -1; practiceBest[3][d] = -1; } }
void WriteHiscoreFile() {}
