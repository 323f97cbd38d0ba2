// The continue screen after the last life of a full game: continue while continues are left, or
// return to the title after a "Really?". Keys count only in the frame they are pressed.
#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/field_text.h"
#include "play/text_catalogue.h"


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
    if (KeyPressed(KEY_UP)) session.menus.continueCursor = session.menus.continueCursor == 0 ? 1 : session.menus.continueCursor - 1;
    if (KeyPressed(KEY_DOWN)) session.menus.continueCursor = session.menus.continueCursor == 1 ? 0 : session.menus.continueCursor + 1;
}

void DrawQuestion() {
    DrawChoices(Tr(CONTINUE_QUESTION));
    DrawFieldTextF(40, 180, MENU_WHITE, DEFAULT_FONT, Tr(CONTINUES_LEFT), session.play.continuesLeft);
    DrawFieldText(20, 120 + 30 * session.menus.continueCursor, MENU_ARROW, MENU_WHITE, DEFAULT_FONT);
}

// Returns 1 when the player continues.
int UpdateQuestion() {
    MenuState& m = session.menus;
    MoveCursor();
    if (session.play.continuesLeft <= 0) m.continueCursor = ENTRY_NO;
    if (!KeyPressed(KEY_Z)) return 0;
    if (m.continueCursor == ENTRY_YES) {
        session.play.continuesLeft -= 1;
        session.play.Scene = SCENE_PLAY;
        m.continueCursor = 0;
        return 1;
    }
    m.continueConfirm = 1;
    m.continueCursor = 0;
    return 0;
}

// "Really?": "Yes" returns to the title, "No" back to the question.
void DrawReally() {
    DrawChoices("Really?");
    DrawFieldText(20, 120 + 30 * session.menus.continueCursor, MENU_ARROW, MENU_WHITE, DEFAULT_FONT);
}

void UpdateReally() {
    MoveCursor();
    if (!KeyPressed(KEY_Z)) return;
    if (session.menus.continueCursor == ENTRY_YES) session.play.Scene = SCENE_TITLE;
    session.menus.continueConfirm = 0;
    session.menus.continueCursor = 0;
}

}  // namespace

void DrawContinueMenu() {
    if (session.menus.continueConfirm) DrawReally();
    else DrawQuestion();
}

int ContinueMenu(int draw) {
    MenuState& m = session.menus;
    // Without continues the arrow stays on "No", from the first frame on.
    if (!m.continueConfirm && session.play.continuesLeft <= 0) m.continueCursor = ENTRY_NO;
    if (draw) DrawContinueMenu();
    if (m.continueConfirm) {
        UpdateReally();
        return 0;
    }
    return UpdateQuestion();
}
