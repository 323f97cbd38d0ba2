// The music room: the title, stage and boss themes, each played looped on Z; "Back" or X returns to
// the title with the title theme started again.
#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/text_catalogue.h"


namespace {

constexpr int TRACK_ENTRIES = 6;            // entries 0..5 play MusicTable[entry]
constexpr int ENTRY_BACK = 6;
constexpr int MUSIC_ROOM_ENTRIES = 7;

const char* const ENTRY_TEXTS[MUSIC_ROOM_ENTRIES] = {
    "OPNING", "STAGE 1", "STAGE 2", "STAGE 3",
    "STAGE 1\xa5" "2 BOSS",                 // "STAGE 1･2 BOSS"
    "STAGE 3 BOSS", "Back",
};

void LeaveMusicRoom() {
    StopSound(MusicTable[session.menus.musicRoomPlaying]);
    PlaySound(titleMusic, PLAY_LOOP);
    session.play.Scene = SCENE_TITLE;
    session.menus.musicRoomCounter = 0;
    session.menus.musicRoomPlaying = 0;
    session.menus.musicRoomCursor = 0;
}

}  // namespace

void MusicRoom() {
    DrawMenuBackdrop();
    DrawMenuLogoAndSilhouette();
    DrawText(400, 270, "Music Room", MENU_YELLOW, menuAssets.fontLarge);
    session.menus.musicRoomCounter += 1;
    const int n = session.menus.musicRoomCounter;
    for (int i = 0; i < MUSIC_ROOM_ENTRIES; i++) {
        const int x = n < MENU_SLIDE_FRAMES ? 520 + 30 * i - (4 + i) * n : 400;
        DrawMenuEntry(x, 320 + 40 * i, Tr(ENTRY_TEXTS[i]), i == session.menus.musicRoomCursor);
    }
    if (n < MENU_SLIDE_FRAMES) return;
    session.menus.musicRoomCursor = MoveMenuCursor(session.menus.musicRoomCursor, MUSIC_ROOM_ENTRIES);
    if (KeyPressed(KEY_Z) && session.menus.musicRoomCursor < TRACK_ENTRIES) {
        StopSound(MusicTable[session.menus.musicRoomPlaying]);
        PlaySound(MusicTable[session.menus.musicRoomCursor], PLAY_LOOP);
        session.menus.musicRoomPlaying = session.menus.musicRoomCursor;
    }
    if ((KeyPressed(KEY_Z) && session.menus.musicRoomCursor == ENTRY_BACK) || KeyPressed(KEY_X)) LeaveMusicRoom();
}
