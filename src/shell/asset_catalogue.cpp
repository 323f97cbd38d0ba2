// The catalogue of every file the game loads, group by group in loading order, each module's
// handles kept in its own record; the start-up loaders and the reload of all graphics.
#include "shell/asset_catalogue.h"

#include "menus/program_settings.h"
#include "platform/platform.h"
#include "shell/load_with_retry.h"

// Turns a fixed list of files into requests, passes each to LoadAsset with a mode, and leaves the
// handles in the asset records that the menus, actors and play screen draw from. The graphics
// helpers take the mode as a parameter, so the start-up loaders and ReloadGraphics run the same
// lists. Sounds are requested only by the start-up loaders, which also copy many of the handles
// into SeTable and MusicTable. The player's loads use LOAD_ONCE and note their requests and
// handles for later; LoadPortraitAssets goes through those notes, so it has to run after
// LoadPlayerAssets.
LoadingAssets loadingAssets;

namespace {

// The player's assets are loaded without retry; their first handles are checked once the retried
// loads behind them are through, so a failure is still reported.
constexpr int PLAYER_CHECKS = 9;
// Entry i here belongs to entry i of playerCheckHandles; only entries below playerCheckCount are
// valid.
AssetRequest playerChecks[PLAYER_CHECKS];
int playerCheckHandles[PLAYER_CHECKS];
int playerCheckCount = 0;

// PlayerGraphics adds six entries and the three sounds of LoadPlayerAssets bring the list to nine,
// exactly PLAYER_CHECKS. A further entry would be dropped silently and its failure not reported,
// so raise the constant along with any new player asset.
void RememberPlayerCheck(const AssetRequest& request, int handle) {
    if (playerCheckCount < PLAYER_CHECKS) {
        playerChecks[playerCheckCount] = request;
        playerCheckHandles[playerCheckCount++] = handle;
    }
}

// For sheets: handles must have room for as many cells as the request names. The overload below
// serves single images, fonts and models by passing the address of one handle.
void Load(const AssetRequest& request, int* handles, LoadMode mode) { LoadAsset(request, handles, mode); }
void Load(const AssetRequest& request, int& handle, LoadMode mode) { LoadAsset(request, &handle, mode); }

// The explosion cells are drawn blown up to twenty times their size: sampled smoothly, a burst stays a
// burst instead of a mosaic of tilted blocks.
void LoadExplosionCells(int* cells, LoadMode mode) {
    Load(SheetRequest("effect.PNG", 8, 8, 1, 50, 40), cells, mode);
    // Set here rather than by the callers, so that a reload applies it again as well.
    SetImageSmoothing(cells[0], 1);
}

// The bullet, big-bullet, explosion and laser sheets that enemies and bosses each load for themselves.
void SharedFireSheets(int* explosionCells, int* bulletTable, int* laserCells, int* laserSlices, LoadMode mode) {
    LoadExplosionCells(explosionCells, mode);
    Load(SheetRequest("shot.png", 64, 8, 8, 64, 64), bulletTable, mode);
    // The eight big bullets follow the 64 small ones in the same table, at indices 64 to 71, so
    // bulletTable needs at least 72 entries.
    Load(SheetRequest("bigbullet.png", 8, 8, 1, 125, 125), bulletTable + 64, mode);
    Load(SheetRequest("laser.PNG", 8, 8, 1, 20, 300), laserCells, mode);
    // The same picture cut a second way: each 20 x 300 beam becomes 50 strips 6 high, and 8
    // columns by 50 rows make 400 slices. LASER_SLICES has to agree with that grid and with the
    // size of the array.
    Load(SheetRequest("laser.PNG", LASER_SLICES, 8, 50, 20, 6), laserSlices, mode);
}

// Group M without the ending music and model.
void MenuGraphics(LoadMode mode) {
    MenuAssets& a = menuAssets;
    Load(ImageRequest("title_rogo.png"), a.titleLogo, mode);
    Load(ImageRequest("miravel.png"), a.heroinePortrait, mode);
    Load(ImageRequest("画像boss1カットイン.png"), a.endingBossPicture, mode);
    // Three plates stacked in one column, each 500 x 180, in the order of the levels in the sheet.
    Load(SheetRequest("difficulty_select.png", 3, 1, 3, 500, 180), a.levelPlates, mode);
    Load(ImageRequest("title_silhouette.png"), a.silhouette, mode);
    Load(ImageRequest("sword_shot.png"), a.swordPreviews[0], mode);
    Load(ImageRequest("sword_subweapon.png"), a.swordPreviews[1], mode);
    Load(ImageRequest("sword_bomb.png"), a.swordPreviews[2], mode);
    Load(ImageRequest("laser_shot.png"), a.laserPreviews[0], mode);
    Load(ImageRequest("laser_subweapon.png"), a.laserPreviews[1], mode);
    Load(ImageRequest("laser_bomb.png"), a.laserPreviews[2], mode);
    Load(FontRequest(30, 2), a.fontSmall, mode);
    Load(FontRequest(40, 3), a.fontLarge, mode);
}

// Group E images.
void EnemyGraphics(LoadMode mode) {
    static const char* const kSheets[14] = {
        "enemy1.png", "enemy2.png",  "enemy3.png",  "enemy4.png",  "enemy5.png",  "enemy6.png",  "enemy7.png",
        "enemy8.png", "enemy9.png", "enemy10.png", "enemy11.png", "enemy12.png", "enemy13.png", "enemy14.png"};
    for (int i = 0; i < 14; i++) {
        // The first seven sheets, enemy1 to enemy7, have 64-pixel cells; from i = 7, which is
        // enemy8.png, the cells are 128 pixels square.
        const int cell = i < 7 ? 64 : 128;
        Load(SheetRequest(kSheets[i], 8, 8, 1, cell, cell), enemyAssets.sheets[i], mode);
    }
    SharedFireSheets(enemyAssets.explosionCells, enemyAssets.bulletTable, enemyAssets.laserCells,
                     enemyAssets.laserSlices, mode);
}

// Group B images and fonts.
void BossGraphics(LoadMode mode) {
    BossAssets& a = bossAssets;
    // The sheet order is fixed by index: 0 and 2 are the bossmiddle sheets, 1, 3 and 4 the three
    // numbered bosses. Cell sizes differ from sheet to sheet, so a replaced picture must keep its
    // own grid.
    Load(SheetRequest("bossmiddle1.png", 8, 8, 1, 140, 140), a.sheets[0], mode);
    Load(SheetRequest("画像boss1.png", 8, 8, 1, 120, 180), a.sheets[1], mode);
    Load(SheetRequest("bossmiddle2.png", 8, 8, 1, 140, 140), a.sheets[2], mode);
    Load(SheetRequest("画像boss2.png", 8, 8, 1, 124, 188), a.sheets[3], mode);
    Load(SheetRequest("画像boss3.png", 8, 8, 1, 127, 180), a.sheets[4], mode);
    SharedFireSheets(a.explosionCells, a.bulletTable, a.laserCells, a.laserSlices, mode);
    Load(ImageRequest("boss_hp.png"), a.gaugeImage, mode);
    Load(ImageRequest("boss_shoot_effect.png"), a.shootEffectImage, mode);
    Load(ImageRequest("boss1back.png"), a.backdrops[0], mode);
    Load(ImageRequest("boss2back.png"), a.backdrops[1], mode);
    Load(ImageRequest("boss3back.png"), a.backdrops[2], mode);
    Load(FontRequest(20, 2), a.fontSmall, mode);
    Load(FontRequest(30, 4), a.fontLarge, mode);
}

// Group I.
void ItemGraphics(LoadMode mode) { Load(SheetRequest("item.png", 5, 5, 1, 25, 35), effectAssets.itemCells, mode); }

// Group X.
void EffectGraphics(LoadMode mode) {
    static const char* const kErase[7] = {"shotdeleteeffect1.png", "shotdeleteeffect2.png", "shotdeleteeffect3.png",
                                          "shotdeleteeffect4.png", "shotdeleteeffect5.png", "shotdeleteeffect6.png",
                                          "shotdeleteeffect7.png"};
    Load(SheetRequest("hiteffect.png", 8, 8, 1, 64, 64), effectAssets.hitSparkCells, mode);
    // Row i holds the flash for spark kind i + 1, because HitSparkCell reads eraseCells[kind - 1]:
    // kind 3 shows shotdeleteeffect3.png from row 2.
    for (int i = 0; i < 7; i++) Load(SheetRequest(kErase[i], 8, 8, 1, 64, 64), effectAssets.eraseCells[i], mode);
}

// Group P, the part before the stage music.
void PlayScreenGraphics(LoadMode mode) {
    PlayScreenAssets& a = playScreenAssets;
    Load(ImageRequest("frame.png"), a.frameImage, mode);
    Load(ImageRequest("title_rogo.png"), a.logo, mode);
    Load(ImageRequest("life.png"), a.lifeIcon, mode);
    Load(ImageRequest("bomb.png"), a.bombIcon, mode);
    Load(FontRequest(22, 2), a.panelFont, mode);
    Load(ImageRequest("enemy_marker.png"), a.enemyMarker, mode);
}

// Group P, the part after the stage music.
void PlayScreenFontAndModels(LoadMode mode) {
    PlayScreenAssets& a = playScreenAssets;
    Load(FontRequest(40, 3), a.stageFont, mode);
    // The indices must match MODEL_CITY, MODEL_SEA, MODEL_CORRIDOR and MODEL_HALL in
    // stage_background.cpp, which picks models by these numbers.
    Load(ModelRequest("back_city.mqo"), a.models[0], mode);
    Load(ModelRequest("back_sea.mqo"), a.models[1], mode);
    Load(ModelRequest("back_basecorridor.mqo"), a.models[2], mode);
    Load(ModelRequest("back_base.mqo"), a.models[3], mode);
}

// Group Y images: ship and shot sheets into the player record, the rest into playerAssets.
void PlayerGraphics(Player& player, LoadMode mode) {
    // The last request is not loaded from this array: LoadExplosionCells builds its own. It stands
    // here so that a failure can be reported, and must stay equal to the one in that function.
    const AssetRequest requests[6] = {
        SheetRequest("player.png", 12, 3, 4, 64, 64), SheetRequest("player_shot.png", 2, 2, 1, 64, 64),
        ImageRequest("m_circle2.png"),                ImageRequest("subshot_laser.png"),
        ImageRequest("bomb1.png"),                    SheetRequest("effect.PNG", 8, 8, 1, 50, 40)};
    // The sheet load writes two neighbouring handles, while the player keeps them in two separate
    // fields, hence the detour through an array. It starts with the present handles, so copying
    // back changes nothing where the load wrote nothing.
    int shotCells[2] = {player.shotImage, player.knifeImage};
    Load(requests[0], player.shipCells, mode);
    Load(requests[1], shotCells, mode);
    player.shotImage = shotCells[0];
    player.knifeImage = shotCells[1];
    Load(requests[2], playerAssets.magicCircle, mode);
    Load(requests[3], playerAssets.subLaserImage, mode);
    SetImageSmoothing(playerAssets.subLaserImage, 1);   // the Luna blaster stretches it 16 times across
    Load(requests[4], playerAssets.bombImage, mode);
    LoadExplosionCells(playerAssets.explosionCells, mode);
    if (mode != LOAD_ONCE) return;
    // Same order as requests, since the loop below pairs them by index. One handle stands for a
    // whole sheet.
    const int first[6] = {player.shipCells[0],        player.shotImage,       playerAssets.magicCircle,
                          playerAssets.subLaserImage, playerAssets.bombImage, playerAssets.explosionCells[0]};
    // Starts the list afresh, so the player's sounds must be loaded after the graphics or their
    // entries would be lost.
    playerCheckCount = 0;
    for (int i = 0; i < 6; i++) RememberPlayerCheck(requests[i], first[i]);
}

// Group T images.
void PortraitGraphics(LoadMode mode) {
    Load(ImageRequest("miravel.png"), portraitAssets.heroine, mode);
    Load(ImageRequest("画像boss1カットイン.png"), portraitAssets.bossCutIns[0], mode);
    Load(ImageRequest("画像boss2カットイン.png"), portraitAssets.bossCutIns[1], mode);
    Load(ImageRequest("画像boss3カットイン.png"), portraitAssets.bossCutIns[2], mode);
}

// Returns -1 if the load leaves the handle untouched. Only LOAD_ONCE sounds join the player
// checks; retried ones do not.
int Sound(const char* file, LoadMode mode) {
    int handle = -1;
    LoadAsset(SoundRequest(file), &handle, mode);
    if (mode == LOAD_ONCE) RememberPlayerCheck(SoundRequest(file), handle);
    return handle;
}

}  // namespace

void LoadLoadingScreenAssets() {
    Load(ImageRequest("title_image2.png"), loadingAssets.titlePicture, LOAD_ONCE);
    Load(ImageRequest("真魔法陣.png"), loadingAssets.magicCircle, LOAD_ONCE);
}

void LoadPlayerAssets(Player& player) {
    PlayerGraphics(player, LOAD_ONCE);
    playerAssets.destroySound = Sound("destroy.wav", LOAD_ONCE);
    playerAssets.slashSound = Sound("bombslash.wav", LOAD_ONCE);
    playerAssets.laserSound = Sound("bomblaser.wav", LOAD_ONCE);
    // SeTable is filled by three loaders: slots 0 to 2 by the bosses, 3 by the portraits, 4 and 5
    // here.
    SeTable[4] = playerAssets.slashSound;
    SeTable[5] = playerAssets.laserSound;
}

void LoadPortraitAssets() {
    PortraitGraphics(LOAD_RETRY);
    portraitAssets.itemGetSound = Sound("itemget.wav", LOAD_RETRY);
    SeTable[3] = portraitAssets.itemGetSound;
    // The player's loads were queued before these, so they are settled by now.
    for (int i = 0; i < playerCheckCount; i++)
        if (AssetState(playerCheckHandles[i]) == ASSET_FAILED) ReportLoadFailure(playerChecks[i]);
}

void RequestTitleMusic() {
    titleMusic = Sound("bgmop.mp3", LOAD_RETRY);
    MusicTable[0] = titleMusic;
}

void LoadMenuAssets() {
    MenuGraphics(LOAD_RETRY);
    // Slot 6 follows the title music in slot 0 and the five stage tracks in slots 1 to 5.
    MusicTable[6] = Sound("STGEnding.mp3", LOAD_RETRY);
    Load(ModelRequest("back_basecorridor.mqo"), menuAssets.endingModel, LOAD_RETRY);
}

void LoadEnemyAssets() {
    EnemyGraphics(LOAD_RETRY);
    enemyAssets.destroySound = Sound("destroy.wav", LOAD_RETRY);
    enemyAssets.hitSound = Sound("hit.wav", LOAD_RETRY);
}

void LoadBossAssets() {
    BossGraphics(LOAD_RETRY);
    bossAssets.destroySound = Sound("destroy.wav", LOAD_RETRY);
    bossAssets.hitSound = Sound("hit.wav", LOAD_RETRY);
    bossAssets.chargeSound = Sound("tamesound.wav", LOAD_RETRY);
    // The table takes the bosses' handles for destroy.wav and hit.wav; the enemies' handles for
    // the same files stay in enemyAssets alone.
    SeTable[0] = bossAssets.destroySound;
    SeTable[1] = bossAssets.hitSound;
    SeTable[2] = bossAssets.chargeSound;
}

void LoadItemAssets() { ItemGraphics(LOAD_RETRY); }

void LoadEffectAssets() { EffectGraphics(LOAD_RETRY); }

void LoadPlayScreenAssets() {
    static const char* const kMusic[5] = {"bgm1.mp3", "bgm2.mp3", "bgm3.mp3", "STGBGMstage1boss.mp3",
                                          "STGBGMstage3boss.mp3"};
    // The graphics are split in two around the music, which keeps the loading order here and lets
    // ReloadGraphics call both halves without touching a sound.
    PlayScreenGraphics(LOAD_RETRY);
    for (int i = 0; i < 5; i++) {
        playScreenAssets.stageMusic[i] = Sound(kMusic[i], LOAD_RETRY);
        // Track i goes to slot i + 1, as slot 0 is the title's: the stage 1/2 boss theme, i = 3,
        // lands in slot 4.
        MusicTable[1 + i] = playScreenAssets.stageMusic[i];
    }
    PlayScreenFontAndModels(LOAD_RETRY);
}

// The loading-screen, player and portrait loaders are not part of this run and have to be called
// separately.
void RunAssetLoaders() {
    RequestTitleMusic();
    LoadMenuAssets();
    LoadEnemyAssets();
    LoadBossAssets();
    LoadItemAssets();
    LoadEffectAssets();
    LoadPlayScreenAssets();
}

// Takes the world because the ship and shot handles live in the player record, not in
// playerAssets. The loading-screen pictures are not reloaded either. A new graphic placed in one
// of these helpers is reloaded without further change; one loaded directly in a start-up loader is
// not.
void ReloadGraphics(GameWorld& world) {
    // Kept on purpose: the ending model is not made again (the play screen's models are), nor any sound.
    MenuGraphics(LOAD_AGAIN);
    EnemyGraphics(LOAD_AGAIN);
    PlayerGraphics(world.player, LOAD_AGAIN);
    BossGraphics(LOAD_AGAIN);
    ItemGraphics(LOAD_AGAIN);
    EffectGraphics(LOAD_AGAIN);
    PlayScreenGraphics(LOAD_AGAIN);
    PlayScreenFontAndModels(LOAD_AGAIN);
    PortraitGraphics(LOAD_AGAIN);
}
