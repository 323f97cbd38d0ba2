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
// Equal to TRACK_ENTRIES, so every index below it is a track and can be used directly in
// MusicTable.
constexpr int ENTRY_BACK = 6;
constexpr int MUSIC_ROOM_ENTRIES = 7;

const char* const ENTRY_TEXTS[MUSIC_ROOM_ENTRIES] = {
    "OPNING", "STAGE 1", "STAGE 2", "STAGE 3",
    "STAGE 1\xa5" "2 BOSS",                 // "STAGE 1･2 BOSS"
    "STAGE 3 BOSS", "Back",
};

void LeaveMusicRoom() {
    // The playing index has to be read before the resets below, or the wrong track would be
    // stopped.
    StopSound(MusicTable[session.menus.musicRoomPlaying]);
    PlaySound(titleMusic, PLAY_LOOP);
    session.play.Scene = SCENE_TITLE;
    session.menus.musicRoomCounter = 0;
    session.menus.musicRoomPlaying = 0;
    session.menus.musicRoomCursor = 0;
}

}  // namespace

void DrawMusicRoom() {
    DrawMenuBackdrop();
    DrawMenuLogoAndSilhouette();
    DrawText(400, 270, "Music Room", MENU_YELLOW, menuAssets.fontLarge);
    const MenuState& m = session.menus;
    const int n = m.musicRoomCounter;
    for (int i = 0; i < MUSIC_ROOM_ENTRIES; i++) {
        // Lower entries start further right but move faster, so all of them arrive together: entry
        // 0 goes from 520 at 4 pixels a frame, entry 6 from 700 at 10, and both reach 400 at frame
        // 30.
        const int x = n < MENU_SLIDE_FRAMES ? 520 + 30 * i - (4 + i) * n : 400;
        DrawMenuEntry(x, 320 + 40 * i, Tr(ENTRY_TEXTS[i]), i == m.musicRoomCursor);
    }
}

void MusicRoom(int draw) {
    MenuState& m = session.menus;
    m.musicRoomCounter += 1;
    if (draw) DrawMusicRoom();
    // Keys are ignored until the slide-in is over.
    if (m.musicRoomCounter < MENU_SLIDE_FRAMES) return;
    m.musicRoomCursor = MoveMenuCursor(m.musicRoomCursor, MUSIC_ROOM_ENTRIES);
    if (KeyPressed(KEY_Z) && m.musicRoomCursor < TRACK_ENTRIES) {
        StopSound(MusicTable[m.musicRoomPlaying]);
        PlaySound(MusicTable[m.musicRoomCursor], PLAY_LOOP);
        m.musicRoomPlaying = m.musicRoomCursor;
    }
    // Tested after the track change, so if Z and X come in the same frame, the track just started
    // is the one LeaveMusicRoom stops.
    if ((KeyPressed(KEY_Z) && m.musicRoomCursor == ENTRY_BACK) || KeyPressed(KEY_X)) LeaveMusicRoom();
}
