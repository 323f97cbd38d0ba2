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

void RunPlayFrame(GameWorld& world) {
    UpdateBackground();
    DrawBackground();
    for (session.play.SubStep = 0; session.play.SubStep < SUB_STEPS; session.play.SubStep++) {
        UpdateWorld(world);
        RunCollisionPass(world);
    }
    // Kept: SubStep is left at 5 after the passes, as the drawing that follows expects.
    AdvanceStageFlow(world);
    DrawWorld(world);
    DrawSidePanel(world);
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

// The side panel over the pause or continue menu: it shows the tally but never pays a bonus.
void DrawSidePanelBehindMenu(const GameWorld& world) {
    session.play.sidePanelBehindMenu = 1;
    DrawSidePanel(world);
    session.play.sidePanelBehindMenu = 0;
}

}  // namespace


void BeginGame(GameWorld& world) {
    session.shell.gamesBegun++;
    StartGame(world);
    // Also forgets the stage theme, so a new game starts it from the beginning.
    ResetBackground();
}

void RunScene(GameWorld& world) {
    switch (session.play.Scene) {
    case SCENE_TITLE:
        if (!IsSoundPlaying(titleMusic)) PlaySound(titleMusic, PLAY_LOOP);
        if (TitleMenu()) BeginGame(world);
        if (session.play.Scene == SCENE_PLAY) StopSound(titleMusic);
        break;
    case SCENE_PLAY:
        RunPlayFrame(world);
        break;
    case SCENE_PAUSE:
        DrawFrozenPlay(world);
        if (PauseMenu()) BeginGame(world);
        DrawSidePanelBehindMenu(world);
        break;
    case SCENE_ENDING:
        if (EndingScene()) session.play.Scene = SCENE_TITLE;
        break;
    case SCENE_MUSIC_ROOM:
        MusicRoom();
        break;
    case SCENE_CONTINUE:
        DrawFrozenPlay(world);
        if (ContinueMenu()) {
            ResetPlayer(world.player, world.player.loadout);
            world.player.mPower = 60;
            session.play.score = 0;
        }
        DrawSidePanelBehindMenu(world);
        break;
    case SCENE_OPTION:
        if (OptionMenu()) ReloadGraphics();
        break;
    default:
        break;
    }
}
