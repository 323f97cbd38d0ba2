// The title menu: main menu, level choice, loadout choice, practice-stage choice and the start of
// a game. Every choice is confirmed with Z, blinks for 30 frames and then takes effect.
#include <cstdio>

#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/text_catalogue.h"


namespace {

constexpr int BLINK_FRAMES = 30;        // a confirmed choice takes effect when the timer passes this
constexpr int MAIN_MENU_READY = 60;     // logo slide-in, then entry slide-in, then input

constexpr int ENTRY_GAME_START = 0;
constexpr int ENTRY_PRACTICE_START = 1;
constexpr int ENTRY_MUSIC_ROOM = 2;
constexpr int ENTRY_OPTION = 3;
constexpr int ENTRY_EXIT = 4;
constexpr int MAIN_ENTRIES = 5;
const char* const MAIN_ENTRY_TEXTS[MAIN_ENTRIES] = {"Game Start", "Practice Start", "Music Room", "Option",
                                                    "Exit"};

const char* const LEVEL_NAMES[3] = {"EASY", "NORMAL", "DIFFICULT"};
const char* const STAGE_NAMES[3] = {"STAGE 1", "STAGE 2", "STAGE FINAL"};

// "レベルを選択して下さい"
const char LEVEL_PROMPT[] = "\x83\x8c\x83\x78\x83\x8b\x82\xf0\x91\x49\x91\xf0\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2";
// "自機装備を選択して下さい"
const char LOADOUT_PROMPT[] =
    "\x8e\xa9\x8b\x40\x91\x95\x94\xf5\x82\xf0\x91\x49\x91\xf0\x82\xb5\x82\xc4\x89\xba\x82\xb3\x82\xa2";
// "命中重視装備" (Sword), "貫通重視装備" (Laser)
const char SWORD_NAME[] = "\x96\xbd\x92\x86\x8f\x64\x8e\x8b\x91\x95\x94\xf5";
const char LASER_NAME[] = "\x8a\xd1\x92\xca\x8f\x64\x8e\x8b\x91\x95\x94\xf5";
const char* const LOADOUT_NAMES[2] = {SWORD_NAME, LASER_NAME};

// The three description lines of each loadout.
const char* const LOADOUT_LINES[2][3] = {
    {
        // "メイン(Zキー): ワイドスラッシュショット"
        "\x83\x81\x83\x43\x83\x93(Z\x83\x4c\x81\x5b): \x83\x8f\x83\x43\x83\x68\x83\x58\x83\x89\x83\x62\x83\x56"
        "\x83\x85\x83\x56\x83\x87\x83\x62\x83\x67",
        // "サブ(Aキー): ホーミングナイフ"
        "\x83\x54\x83\x75(A\x83\x4c\x81\x5b): \x83\x7a\x81\x5b\x83\x7e\x83\x93\x83\x4f\x83\x69\x83\x43\x83\x74",
        // "ボム(Xキー): クレセント・スラッシュ"
        "\x83\x7b\x83\x80(X\x83\x4c\x81\x5b): \x83\x4e\x83\x8c\x83\x5a\x83\x93\x83\x67\x81\x45\x83\x58\x83\x89"
        "\x83\x62\x83\x56\x83\x85",
    },
    {
        // "メイン(Zキー): n-wayレーザー"
        "\x83\x81\x83\x43\x83\x93(Z\x83\x4c\x81\x5b): n-way\x83\x8c\x81\x5b\x83\x55\x81\x5b",
        // "サブ(Aキー): アッパーレーザー"
        "\x83\x54\x83\x75(A\x83\x4c\x81\x5b): \x83\x41\x83\x62\x83\x70\x81\x5b\x83\x8c\x81\x5b\x83\x55\x81\x5b",
        // "ボム(Xキー): ルナ・ブラスター"
        "\x83\x7b\x83\x80(X\x83\x4c\x81\x5b): \x83\x8b\x83\x69\x81\x45\x83\x75\x83\x89\x83\x58\x83\x5e\x81\x5b",
    },
};

// C++ remainders truncate toward zero, so the idle timer (-1) gives -1 here, as the blink expects.
int BlinkRemainder() { return session.menus.decisionTimer % 4; }

// Main menu: the highlighted entry is yellow and opaque except in the second half of each period.
int MainEntryLit() { return BlinkRemainder() < 2; }

// Level, loadout and stage choices: dimmed in the first half of each period once the timer runs.
int ChoiceDimmed() { return session.menus.decisionTimer >= 1 && BlinkRemainder() < 2; }

// The step after the input of every interactive sub-state: counts a running blink on and returns 1
// in the frame in which the choice takes effect (the 31st counting the frame of the Z press).
int AdvanceBlink() {
    if (session.menus.decisionTimer < 0) return 0;
    session.menus.decisionTimer += 1;
    return session.menus.decisionTimer > BLINK_FRAMES;
}

// Moves to another sub-state; it first runs in the next call.
void EnterSubState(int subState, int cursor, int counter) {
    session.menus.titleSubState = subState;
    session.menus.titleCursor = cursor;
    session.menus.titleCounter = counter;
    session.menus.decisionTimer = -1;
}

constexpr int CHOICE_PENDING = 0;
constexpr int CHOICE_BACK = 1;
constexpr int CHOICE_MADE = 2;

// Z and X of the level, loadout and practice-stage choices, read after their cursor keys. X goes
// back one step and drops a choice that is still blinking, so a cancelled choice never takes effect.
int ReadChoiceKeys() {
    if (session.menus.decisionTimer == -1 && KeyPressed(KEY_Z)) session.menus.decisionTimer = 0;
    if (KeyPressed(KEY_X)) return CHOICE_BACK;
    return AdvanceBlink() ? CHOICE_MADE : CHOICE_PENDING;
}

// ---- Main menu ---------------------------------------------------------------------------

void MainMenuAction() {
    session.menus.decisionTimer = -1;
    session.menus.titleCounter = 0;
    switch (session.menus.titleCursor) {
    case ENTRY_GAME_START:
        session.play.practiceStage = 0;
        EnterSubState(TITLE_LEVEL_CHOICE, 0, 0);
        break;
    case ENTRY_PRACTICE_START:
        session.play.practiceStage = 1;
        EnterSubState(TITLE_LEVEL_CHOICE, 0, 0);
        break;
    case ENTRY_MUSIC_ROOM:
        // The cursor stays and the logo is already in place when the player comes back.
        session.play.Scene = SCENE_MUSIC_ROOM;
        session.menus.titleCounter = MENU_SLIDE_FRAMES;
        break;
    case ENTRY_OPTION:
        session.play.Scene = SCENE_OPTION;
        session.menus.titleCounter = MENU_SLIDE_FRAMES;
        break;
    default:
        session.settings.exitRequested = 1;
        break;
    }
}

void DrawMainMenu() {
    const MenuState& m = session.menus;
    const int n = m.titleCounter;
    if (n < MENU_SLIDE_FRAMES) {
        DrawImageRotated(680 - 6 * n, 150, 0.5, 0.0, menuAssets.titleLogo, 1);
        DrawImageRotated(4 * n + 30, 400, 1.0, 0.0, menuAssets.silhouette, 1);
        return;
    }
    DrawImageRotated(500, 150, 0.5, 0.0, menuAssets.titleLogo, 1);
    DrawImageRotated(150, 400, 1.0, 0.0, menuAssets.silhouette, 1);
    if (n < MAIN_MENU_READY) {
        for (int i = 0; i < MAIN_ENTRIES; i++)
            DrawTextAlpha(640 + 60 * i - (4 + i) * n, 300 + 50 * i, MAIN_ENTRY_TEXTS[i], MENU_WHITE,
                          menuAssets.fontSmall, MENU_DIM_ALPHA);
        return;
    }
    for (int i = 0; i < MAIN_ENTRIES; i++) {
        const int y = 300 + 50 * i;
        if (i != m.titleCursor) DrawMenuEntry(400, y, MAIN_ENTRY_TEXTS[i], 0);
        else if (MainEntryLit()) DrawText(400, y, MAIN_ENTRY_TEXTS[i], MENU_YELLOW, menuAssets.fontLarge);
        else DrawTextAlpha(400, y, MAIN_ENTRY_TEXTS[i], MENU_WHITE, menuAssets.fontLarge, MENU_DIM_ALPHA);
    }
}

void UpdateMainMenu() {
    MenuState& m = session.menus;
    if (m.titleCounter < MAIN_MENU_READY) return;
    if (m.decisionTimer == -1) {
        m.titleCursor = MoveMenuCursor(m.titleCursor, MAIN_ENTRIES);
        if (KeyPressed(KEY_Z)) m.decisionTimer = 0;
    }
    // X during a blink still moves the cursor, and "Exit" is what then takes effect.
    if (KeyPressed(KEY_X)) m.titleCursor = ENTRY_EXIT;
    if (AdvanceBlink()) MainMenuAction();
}

// ---- Level choice ------------------------------------------------------------------------

void DrawLevelChoice() {
    const MenuState& m = session.menus;
    const int n = m.titleCounter;
    DrawText(0, 0, Tr(LEVEL_PROMPT), MENU_WHITE, menuAssets.fontSmall);
    if (n < MENU_SLIDE_FRAMES) {
        for (int i = 0; i < 3; i++)
            DrawImageAlpha(2 * (70 * i - (i + 2) * n) + 440, 120 + 190 * i, 1.0, menuAssets.levelPlates[i],
                           i == 0 ? 255 : MENU_DIM_ALPHA);
        return;
    }
    for (int i = 0; i < 3; i++) {
        const int dim = i != m.titleCursor || ChoiceDimmed();
        DrawImageAlpha(320 + 80 * i, 120 + 190 * i, 1.0, menuAssets.levelPlates[i], dim ? MENU_DIM_ALPHA : 255);
    }
}

void UpdateLevelChoice() {
    MenuState& m = session.menus;
    if (m.titleCounter < MENU_SLIDE_FRAMES) return;
    if (m.decisionTimer == -1) m.titleCursor = MoveMenuCursor(m.titleCursor, 3);
    const int outcome = ReadChoiceKeys();
    if (outcome == CHOICE_BACK) EnterSubState(TITLE_MAIN_MENU, 0, 0);
    if (outcome == CHOICE_MADE) {
        session.play.Difficulty = m.titleCursor;
        EnterSubState(TITLE_LOADOUT_CHOICE, 0, 0);
    }
}

// ---- Loadout choice ----------------------------------------------------------------------

void DrawLevelLine(int withHiscore) {
    char text[32];
    std::snprintf(text, sizeof text, "Level: %s", LEVEL_NAMES[session.play.Difficulty]);
    DrawText(0, 0, text, MENU_WHITE, menuAssets.fontSmall);
    if (withHiscore) DrawTextF(400, 0, MENU_WHITE, DEFAULT_FONT, "Hiscore: %8d", session.play.hiscore[session.play.Difficulty]);
}

// Previews at half opacity, then the three lines of the loadout.
void DrawLoadoutDescription(int loadout) {
    const int* previews = loadout == LOADOUT_LASER ? menuAssets.laserPreviews : menuAssets.swordPreviews;
    DrawImageAlpha(320, 500, 0.66, previews[0], MENU_DIM_ALPHA);
    DrawImageAlpha(460, 500, 0.66, previews[1], MENU_DIM_ALPHA);
    DrawImageAlpha(665, 370, 1.0, previews[2], MENU_DIM_ALPHA);
    for (int line = 0; line < 3; line++)
        DrawText(250, 230 + 50 * line, Tr(LOADOUT_LINES[loadout][line]), MENU_WHITE, DEFAULT_FONT);
}

// A highlighted name is yellow in the large font, grey at half opacity while its blink dims it.
void DrawHighlightedName(int x, int y, const char* text, int dimmed) {
    if (dimmed) DrawTextAlpha(x, y, text, MENU_GREY, menuAssets.fontLarge, MENU_DIM_ALPHA);
    else DrawText(x, y, text, MENU_YELLOW, menuAssets.fontLarge);
}

void DrawLoadoutNames(int highlighted, int dimmed) {
    for (int i = 0; i < 2; i++) {
        if (i == highlighted) DrawHighlightedName(250, 100 + 50 * i, Tr(LOADOUT_NAMES[i]), dimmed);
        else DrawMenuEntry(250, 100 + 50 * i, Tr(LOADOUT_NAMES[i]), 0);
    }
}

void DrawLoadoutChoice() {
    const MenuState& m = session.menus;
    const int n = m.titleCounter;
    DrawLevelLine(session.play.practiceStage == 0);
    DrawText(0, 30, Tr(LOADOUT_PROMPT), MENU_WHITE, menuAssets.fontSmall);
    if (n < MENU_SLIDE_FRAMES) {
        DrawImageRotated(4 * n, 400, 1.0, 0.0, menuAssets.heroinePortrait, 1);
        for (int i = 0; i < 2; i++)
            DrawTextAlpha(430 - 6 * n, 100 + 50 * i, Tr(LOADOUT_NAMES[i]), MENU_GREY, menuAssets.fontSmall,
                          MENU_DIM_ALPHA);
        return;
    }
    DrawImageRotated(120, 400, 1.0, 0.0, menuAssets.heroinePortrait, 1);
    DrawLoadoutDescription(m.titleCursor);
    DrawLoadoutNames(m.titleCursor, ChoiceDimmed());
}

void UpdateLoadoutChoice() {
    MenuState& m = session.menus;
    if (m.titleCounter < MENU_SLIDE_FRAMES) return;
    if (m.decisionTimer == -1) m.titleCursor = MoveMenuCursor(m.titleCursor, 2);
    const int outcome = ReadChoiceKeys();
    if (outcome == CHOICE_BACK) EnterSubState(TITLE_LEVEL_CHOICE, 0, 0);
    if (outcome == CHOICE_MADE) {
        session.play.Loadout = m.titleCursor;
        EnterSubState(session.play.practiceStage != 0 ? TITLE_STAGE_CHOICE : TITLE_START, 0, 0);
    }
}

// ---- Practice-stage choice ---------------------------------------------------------------

// A stage can be practised at the chosen level once a game has reached it there.
int StageOpen(int stage) { return session.play.practiceBest[stage][session.play.Difficulty] != -1; }

int StageCursorUp(int cursor) {
    if (cursor > 0) return cursor - 1;
    return StageOpen(3) ? 2 : (StageOpen(2) ? 1 : 0);
}

int StageCursorDown(int cursor) {
    if (cursor < 2 && StageOpen(cursor + 2)) return cursor + 1;
    return 0;
}

void DrawStageList() {
    DrawBox(340, 210, 580, 390, 0x000000, 1);
    for (int i = 0; i < 3; i++) {
        const int y = 235 + 50 * i;
        if (i != session.menus.titleCursor) DrawTextAlpha(345, y, STAGE_NAMES[i], MENU_GREY, DEFAULT_FONT, MENU_DIM_ALPHA);
        else if (ChoiceDimmed()) DrawTextAlpha(345, y, STAGE_NAMES[i], MENU_GREY, DEFAULT_FONT, MENU_DIM_ALPHA);
        else DrawText(345, y, STAGE_NAMES[i], MENU_YELLOW, DEFAULT_FONT);
        const int best = session.play.practiceBest[i + 1][session.play.Difficulty];
        if (best == -1) DrawText(345, y + 20, "Hiscore: --------", MENU_WHITE, DEFAULT_FONT);
        else DrawTextF(345, y + 20, MENU_WHITE, DEFAULT_FONT, "Hiscore: %8d", best);
    }
}

void DrawStageChoice() {
    const int n = session.menus.titleCounter;
    DrawLevelLine(0);
    DrawText(0, 30, Tr(LOADOUT_PROMPT), MENU_WHITE, menuAssets.fontSmall);
    DrawImageRotated(120, 400, 1.0, 0.0, menuAssets.heroinePortrait, 1);
    DrawLoadoutDescription(session.play.Loadout);
    DrawLoadoutNames(session.play.Loadout, 0);
    if (n < MENU_SLIDE_FRAMES) DrawBox(4 * (115 - n), 300 - 3 * n, 4 * n + 460, 3 * n + 300, 0x000000, 1);
    else DrawStageList();
}

void UpdateStageChoice() {
    MenuState& m = session.menus;
    // Input is read from the first frame here: the box opening is the only slide-in.
    if (m.decisionTimer == -1) {
        if (KeyRepeated(KEY_UP)) m.titleCursor = StageCursorUp(m.titleCursor);
        if (KeyRepeated(KEY_DOWN)) m.titleCursor = StageCursorDown(m.titleCursor);
    }
    const int outcome = ReadChoiceKeys();
    // Back to the loadout choice in its final layout, without the slide-in.
    if (outcome == CHOICE_BACK) EnterSubState(TITLE_LOADOUT_CHOICE, 0, MENU_SLIDE_FRAMES);
    if (outcome == CHOICE_MADE) {
        session.play.practiceStage = m.titleCursor + 1;
        EnterSubState(TITLE_START, 0, 0);
    }
}

}  // namespace

void ResetTitleMenu() { EnterSubState(TITLE_MAIN_MENU, 0, 0); }

void DrawTitleMenu() {
    DrawMenuBackdrop();
    switch (session.menus.titleSubState) {
    case TITLE_MAIN_MENU: DrawMainMenu(); break;
    case TITLE_LEVEL_CHOICE: DrawLevelChoice(); break;
    case TITLE_LOADOUT_CHOICE: DrawLoadoutChoice(); break;
    case TITLE_STAGE_CHOICE: DrawStageChoice(); break;
    default: break;
    }
}

int TitleMenu(int draw) {
    MenuState& m = session.menus;
    m.titleCounter += 1;
    if (draw) DrawTitleMenu();
    switch (m.titleSubState) {
    case TITLE_MAIN_MENU: UpdateMainMenu(); break;
    case TITLE_LEVEL_CHOICE: UpdateLevelChoice(); break;
    case TITLE_LOADOUT_CHOICE: UpdateLoadoutChoice(); break;
    case TITLE_STAGE_CHOICE: UpdateStageChoice(); break;
    default:
        session.play.Scene = SCENE_PLAY;
        m.titleSubState = TITLE_MAIN_MENU;
        return 1;
    }
    return 0;
}
