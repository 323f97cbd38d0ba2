// What each scene runs in a displayed frame, and the scene changes the loop itself makes.
#include "shell/scenes.h"

#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "player/collision.h"
#include "player/player.h"
#include "presentation/play_screen.h"
#include "presentation/stage_texts.h"
#include "presentation/stage_background.h"
#include "shell/asset_catalogue.h"
#include "shell/game_world.h"

namespace {

// The stage events of a frame around the stage texts, which the side panel ends with: the clear
// bonus (play frames only) and the music before them, the 1UP countdown after them.
void RunStageEvents(const GameWorld& world, int draw, int playFrame) {
    if (playFrame) PayStageBonus(world.player);
    ChooseStageMusic();
    if (draw) DrawStageTexts(world.player);
    CountDownExtendNotice();
}

void RunPlayFrame(GameWorld& world, int draw) {
    UpdateBackground();
    if (draw) DrawBackground();
    for (session.play.SubStep = 0; session.play.SubStep < SUB_STEPS; session.play.SubStep++) {
        UpdateWorld(world);
        RunCollisionPass(world);
    }
    // Kept: SubStep is left at 5 after the passes (the state hash of every recording includes it).
    AdvanceStageFlow(world);
    if (draw) {
        DrawWorld(world);
        DrawSidePanel(world);
    }
    RunStageEvents(world, draw, 1);
    session.play.StageTimer += 1;
    session.play.playFrameCounter += 1;
    if (KeyPressed(KEY_ESCAPE)) session.play.Scene = SCENE_PAUSE;
}

// The frozen play screen behind the pause and continue menus: the background stands still.
void DrawFrozenPlay(const GameWorld& world) {
    DrawBackground();
    DrawWorld(world);
    SetBlendMode(BLEND_ALPHA, 128);
    DrawBox(0, 0, 470, 600, 0x000000, 1);
    SetBlendMode(BLEND_NONE, 0);
}

// The pause and continue frames: the frozen play screen, the menu, then the side panel over it,
// which shows the tally but never pays a bonus.
template <typename Menu, typename Outcome>
void RunMenuOverPlay(GameWorld& world, int draw, Menu menu, Outcome outcome) {
    if (draw) DrawFrozenPlay(world);
    if (menu(draw)) outcome();
    if (draw) DrawSidePanel(world);
    RunStageEvents(world, draw, 0);
}

}  // namespace

void TakeFrameKeys(const char keys[256]) {
    for (int k = 0; k < 256; k++) session.KeyHoldTable[k] = keys[k] ? session.KeyHoldTable[k] + 1 : 0;
}

void BeginGame(GameWorld& world) {
    session.shell.gamesBegun++;
    StartGame(world);
    // Also forgets the stage theme, so a new game starts it from the beginning.
    ResetBackground();
}

void RunScene(GameWorld& world, int draw) {
    switch (session.play.Scene) {
    case SCENE_TITLE:
        if (!IsSoundPlaying(titleMusic)) PlaySound(titleMusic, PLAY_LOOP);
        if (TitleMenu(draw)) BeginGame(world);
        if (session.play.Scene == SCENE_PLAY) StopSound(titleMusic);
        break;
    case SCENE_PLAY:
        RunPlayFrame(world, draw);
        break;
    case SCENE_PAUSE:
        RunMenuOverPlay(world, draw, PauseMenu, [&] { BeginGame(world); });
        break;
    case SCENE_ENDING:
        if (EndingScene(draw)) session.play.Scene = SCENE_TITLE;
        break;
    case SCENE_MUSIC_ROOM:
        MusicRoom(draw);
        break;
    case SCENE_CONTINUE:
        RunMenuOverPlay(world, draw, ContinueMenu, [&] {
            ResetPlayer(world.player, world.player.loadout);
            world.player.mPower = 60;
            session.play.score = 0;
        });
        break;
    case SCENE_OPTION:
        if (OptionMenu(draw)) ReloadGraphics();
        break;
    default:
        break;
    }
}

void DrawScene(const GameWorld& world) {
    switch (session.play.Scene) {
    case SCENE_TITLE: DrawTitleMenu(); break;
    case SCENE_PLAY:
        DrawBackground();
        DrawWorld(world);
        DrawSidePanel(world);
        DrawStageTexts(world.player);
        break;
    case SCENE_PAUSE:
    case SCENE_CONTINUE:
        DrawFrozenPlay(world);
        if (session.play.Scene == SCENE_PAUSE) DrawPauseMenu();
        else DrawContinueMenu();
        DrawSidePanel(world);
        DrawStageTexts(world.player);
        break;
    case SCENE_ENDING: DrawEnding(); break;
    case SCENE_MUSIC_ROOM: DrawMusicRoom(); break;
    case SCENE_OPTION: DrawOptionMenu(); break;
    default: break;
    }
}
