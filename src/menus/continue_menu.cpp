// The continue screen after the last life of a full game: continue while continues are left, or
// return to the title after a "Really?". Keys count only in the frame they are pressed.
#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/field_text.h"
#include "play/play_state.h"
#include "play/text_catalogue.h"

int continueCursor = 0;
int continueConfirm = 0;

namespace {

constexpr int ENTRY_YES = 0;
constexpr int ENTRY_NO = 1;

// "コンティニュー?"
const char CONTINUE_QUESTION[] = "\x83\x52\x83\x93\x83\x65\x83\x42\x83\x6a\x83\x85\x81\x5b?";
// "残りコンティニュー: %d"
const char CONTINUES_LEFT[] = "\x8e\x63\x82\xe8\x83\x52\x83\x93\x83\x65\x83\x42\x83\x6a\x83\x85\x81\x5b: %d";

void DrawChoices(const char* question) {
    DrawFieldText(40, 30, "Game Over", MENU_RED, menuAssets.fontLarge);
    DrawFieldText(40, 90, question, MENU_WHITE, DEFAULT_FONT);
    DrawFieldText(40, 120, "Yes", MENU_WHITE, DEFAULT_FONT);
    DrawFieldText(40, 150, "No", MENU_WHITE, DEFAULT_FONT);
}

void MoveCursor() {
    if (KeyPressed(KEY_UP)) continueCursor = continueCursor == 0 ? 1 : continueCursor - 1;
    if (KeyPressed(KEY_DOWN)) continueCursor = continueCursor == 1 ? 0 : continueCursor + 1;
}

// Returns 1 when the player continues.
int RunQuestion() {
    // Without continues the arrow stays on "No", from the first frame on.
    if (continuesLeft <= 0) continueCursor = ENTRY_NO;
    DrawChoices(Tr(CONTINUE_QUESTION));
    DrawFieldTextF(40, 180, MENU_WHITE, DEFAULT_FONT, Tr(CONTINUES_LEFT), continuesLeft);
    DrawFieldText(20, 120 + 30 * continueCursor, MENU_ARROW, MENU_WHITE, DEFAULT_FONT);
    MoveCursor();
    if (continuesLeft <= 0) continueCursor = ENTRY_NO;
    if (!KeyPressed(KEY_Z)) return 0;
    if (continueCursor == ENTRY_YES) {
        continuesLeft -= 1;
        Scene = SCENE_PLAY;
        continueCursor = 0;
        return 1;
    }
    continueConfirm = 1;
    continueCursor = 0;
    return 0;
}

// "Really?": "Yes" returns to the title, "No" back to the question.
void RunReally() {
    DrawChoices("Really?");
    DrawFieldText(20, 120 + 30 * continueCursor, MENU_ARROW, MENU_WHITE, DEFAULT_FONT);
    MoveCursor();
    if (!KeyPressed(KEY_Z)) return;
    if (continueCursor == ENTRY_YES) Scene = SCENE_TITLE;
    continueConfirm = 0;
    continueCursor = 0;
}

}  // namespace

int ContinueMenu() {
    if (continueConfirm) {
        RunReally();
        return 0;
    }
    return RunQuestion();
}
