// The pause menu over the frozen play screen: resume, retry or return to the title, the last two
// asking for confirmation. Keys count only in the frame they are pressed.
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/field_text.h"
#include "play/play_state.h"
#include "play/text_catalogue.h"

// Kept between frames. While a confirmation is open it also records which entry is being
// confirmed.
int pauseCursor = 0;
int pauseConfirm = 0;

namespace {

constexpr int ENTRY_RESUME = 0;
constexpr int ENTRY_RETRY = 1;
constexpr int ENTRY_TO_TITLE = 2;

// "ポーズ", "ゲーム再開", "リトライ", "タイトルに戻る"
const char PAUSE_HEADING[] = "\x83\x7c\x81\x5b\x83\x59";
const char* const ENTRY_TEXTS[3] = {
    "\x83\x51\x81\x5b\x83\x80\x8d\xc4\x8a\x4a",
    "\x83\x8a\x83\x67\x83\x89\x83\x43",
    "\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe9",
};
// "本当にリトライしますか？"
const char CONFIRM_RETRY[] =
    "\x96\x7b\x93\x96\x82\xc9\x83\x8a\x83\x67\x83\x89\x83\x43\x82\xb5\x82\xdc\x82\xb7\x82\xa9\x81\x48";
// "本当にタイトルに戻りますか？"
const char CONFIRM_TO_TITLE[] =
    "\x96\x7b\x93\x96\x82\xc9\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc9\x96\xdf\x82\xe8\x82\xdc\x82\xb7\x82\xa9"
    "\x81\x48";
// "Zキー･･･YES、Xキー･･･NO"
const char CONFIRM_KEYS[] = "Z\x83\x4c\x81\x5b\xa5\xa5\xa5YES\x81\x41X\x83\x4c\x81\x5b\xa5\xa5\xa5NO";

// Clears both variables so that the next pause opens on the list with Resume selected.
void LeavePauseMenu(int scene) {
    pauseConfirm = 0;
    pauseCursor = 0;
    Scene = scene;
}

void RunPauseList() {
    DrawFieldText(40, 30, Tr(PAUSE_HEADING), MENU_WHITE, DEFAULT_FONT);
    for (int i = 0; i < 3; i++) DrawFieldText(40, 60 + 30 * i, Tr(ENTRY_TEXTS[i]), MENU_WHITE, DEFAULT_FONT);
    // Drawn before the keys are read, so a cursor move shows from the next frame.
    DrawFieldText(20, 60 + 30 * pauseCursor, MENU_ARROW, MENU_WHITE, DEFAULT_FONT);
    if (KeyPressed(KEY_UP)) pauseCursor = pauseCursor == 0 ? 2 : pauseCursor - 1;
    if (KeyPressed(KEY_DOWN)) pauseCursor = pauseCursor == 2 ? 0 : pauseCursor + 1;
    if (KeyPressed(KEY_Z)) {
        // Resume acts at once. The other entries only set the flag, and PauseMenu reads it on its
        // next call, so the press of Z that chose the entry cannot also confirm it.
        if (pauseCursor == ENTRY_RESUME) LeavePauseMenu(SCENE_PLAY);
        else pauseConfirm = 1;
    }
}

// Returns 1 when a retry is confirmed.
int RunPauseConfirmation() {
    DrawFieldText(40, 30, Tr(pauseCursor == ENTRY_RETRY ? CONFIRM_RETRY : CONFIRM_TO_TITLE), MENU_WHITE, DEFAULT_FONT);
    DrawFieldText(40, 60, Tr(CONFIRM_KEYS), MENU_WHITE, DEFAULT_FONT);
    if (KeyPressed(KEY_Z)) {
        if (pauseCursor == ENTRY_RETRY) {
            // This resets pauseCursor, so the choice has to be tested before the call.
            LeavePauseMenu(SCENE_PLAY);
            return 1;
        }
        // Going to the title is signalled by Scene alone; the return value 1 is reserved for a
        // retry.
        LeavePauseMenu(SCENE_TITLE);
        return 0;
    }
    // Cancelling puts the cursor on Resume, not on the entry just refused, so another Z resumes
    // play.
    if (KeyPressed(KEY_X)) {
        pauseConfirm = 0;
        pauseCursor = ENTRY_RESUME;
    }
    return 0;
}

}  // namespace

int PauseMenu() {
    if (pauseConfirm) return RunPauseConfirmation();
    RunPauseList();
    return 0;
}
