// The option menu: window mode (applied on leaving), music and effect volumes acting at once,
// defaults, and the help page with the controls and the story introduction.
#include <cstdio>

#include "menus/menu_assets.h"
#include "menus/menu_common.h"
#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/language.h"
#include "play/text_catalogue.h"


namespace {

constexpr int ENTRY_WINDOW_MODE = 0;
constexpr int ENTRY_BGM = 1;
constexpr int ENTRY_SE = 2;
constexpr int ENTRY_DEFAULT = 3;
constexpr int ENTRY_HELP = 4;
constexpr int ENTRY_BACK = 5;
constexpr int OPTION_ENTRIES = 6;

constexpr int SAMPLE_SOUND_PERIOD = 60;     // frames between plays of the sample effect on "SE"
constexpr int HELP_SLIDE_FRAMES = 60;

// Slide-in start x and final x of each entry (y = 360 + 40 i).
const int ENTRY_START_X[OPTION_ENTRIES] = {470, 550, 580, 610, 640, 670};
const int ENTRY_FINAL_X[OPTION_ENTRIES] = {350, 400, 400, 400, 400, 400};
constexpr int FULL_SCREEN_ENTRY_SHIFT = 40;

// "操作方法", "ストーリー"
const char CONTROLS_HEADING[] = "\x91\x80\x8d\xec\x95\xfb\x96\x40";
const char STORY_HEADING[] = "\x83\x58\x83\x67\x81\x5b\x83\x8a\x81\x5b";

const char* const CONTROL_LINES[6] = {
    // "十字キー･･･移動/メニューの選択"
    "\x8f\x5c\x8e\x9a\x83\x4c\x81\x5b\xa5\xa5\xa5\x88\xda\x93\xae/\x83\x81\x83\x6a\x83\x85\x81\x5b\x82\xcc\x91"
    "\x49\x91\xf0",
    // "左SHIFTキー･･･長押しで低速移動"
    "\x8d\xb6SHIFT\x83\x4c\x81\x5b\xa5\xa5\xa5\x92\xb7\x89\x9f\x82\xb5\x82\xc5\x92\xe1\x91\xac\x88\xda\x93\xae",
    // "Zキー･･･メインショット/会話を進める/決定"
    "Z\x83\x4c\x81\x5b\xa5\xa5\xa5\x83\x81\x83\x43\x83\x93\x83\x56\x83\x87\x83\x62\x83\x67/\x89\xef\x98\x62\x82"
    "\xf0\x90\x69\x82\xdf\x82\xe9/\x8c\x88\x92\xe8",
    // "Xキー･･･ボム/キャンセル"
    "X\x83\x4c\x81\x5b\xa5\xa5\xa5\x83\x7b\x83\x80/\x83\x4c\x83\x83\x83\x93\x83\x5a\x83\x8b",
    // "A or Sキー･･･サブウェポンの展開(M-Powerを20消費)"
    "A or S\x83\x4c\x81\x5b\xa5\xa5\xa5\x83\x54\x83\x75\x83\x45\x83\x46\x83\x7c\x83\x93\x82\xcc\x93\x57\x8a\x4a"
    "(M-Power\x82\xf0" "20\x8f\xc1\x94\xef)",
    // "M-Powerが40以下の時は自動で回復します。"
    "M-Power\x82\xaa" "40\x88\xc8\x89\xba\x82\xcc\x8e\x9e\x82\xcd\x8e\xa9\x93\xae\x82\xc5\x89\xf1\x95\x9c\x82\xb5"
    "\x82\xdc\x82\xb7\x81\x42",
};

// The desktop's own keys and the settings file, shown on the English help page only (the Japanese
// page keeps its six lines as they are), in the free space above the controls heading.
const char* const DESKTOP_LINES[3] = {
    "Esc...Pause   F12...Save a screenshot",
    "F11 or Alt+Enter...Full screen / window",
    "Settings file: ~/.config/wandfire/wandfire.ini",
};

// "タイトルでRキー･･･リプレイを見る": the replay theatre's key, a key the English page names above the
// controls (the Japanese page stays as it was written).
const char REPLAY_KEY_LINE[] =
    "\x83\x5e\x83\x43\x83\x67\x83\x8b\x82\xc5R\x83\x4c\x81\x5b\xa5\xa5\xa5\x83\x8a\x83\x76\x83\x8c\x83\x43"
    "\x82\xf0\x8c\xa9\x82\xe9";

const char* const STORY_LINES[3] = {
    // "ある日、村じゅうの魔法道具が一斉に暴れ出した。"
    "\x82\xa0\x82\xe9\x93\xfa\x81\x41\x91\xba\x82\xb6\x82\xe3\x82\xa4\x82\xcc\x96\x82\x96\x40\x93\xb9\x8b\xef\x82"
    "\xaa\x88\xea\x90\xc4\x82\xc9\x96\x5c\x82\xea\x8f\x6f\x82\xb5\x82\xbd\x81\x42",
    // "村の見習い魔法使いの少女は、その原因を確かめるため、"
    "\x91\xba\x82\xcc\x8c\xa9\x8f\x4b\x82\xa2\x96\x82\x96\x40\x8e\x67\x82\xa2\x82\xcc\x8f\xad\x8f\x97\x82\xcd\x81"
    "\x41\x82\xbb\x82\xcc\x8c\xb4\x88\xf6\x82\xf0\x8a\x6d\x82\xa9\x82\xdf\x82\xe9\x82\xbd\x82\xdf\x81\x41",
    // "杖を手に、空の彼方へと飛び立つのだった。"
    "\x8f\xf1\x82\xf0\x8e\xe8\x82\xc9\x81\x41\x8b\xf3\x82\xcc\x94\xde\x95\xfb\x82\xd6\x82\xc6\x94\xf2\x82\xd1\x97"
    "\xa7\x82\xc2\x82\xcc\x82\xbe\x82\xc1\x82\xbd\x81\x42",
};

int Clamp(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Volumes 0..100 map onto the platform's 0..255.
void ApplyMusicVolume() {
    for (int handle : MusicTable) SetSoundVolume(handle, session.settings.bgmVolume * 255 / 100);
}

void ApplyEffectVolume() {
    for (int handle : SeTable) SetSoundVolume(handle, session.settings.seVolume * 255 / 100);
}

// Left (-1) or Right (+1) on the entry under the cursor.
void ChangeSetting(int step) {
    switch (session.menus.optionCursor) {
    case ENTRY_WINDOW_MODE:
        session.settings.windowMode = session.settings.windowMode ? 0 : 1;
        break;
    case ENTRY_BGM:
        session.settings.bgmVolume = Clamp(session.settings.bgmVolume + step, 0, 100);
        ApplyMusicVolume();
        break;
    case ENTRY_SE:
        session.settings.seVolume = Clamp(session.settings.seVolume + step, 0, 100);
        ApplyEffectVolume();
        break;
    default:
        break;
    }
}

void RestoreDefaults() {
    session.settings.windowMode = 1;
    session.settings.bgmVolume = 100;
    session.settings.seVolume = 100;
    ApplyMusicVolume();
    ApplyEffectVolume();
}

// Applies the window mode; the caller then re-creates every graphic, whether or not the mode changed.
void LeaveOptionMenu() {
    SetWindowMode(session.settings.windowMode);
    SetAsyncLoading(0);
    session.play.Scene = SCENE_TITLE;
    session.menus.optionCounter = 0;
    session.menus.optionCursor = 0;
    session.menus.helpShown = 0;
}

void DrawEntries(int n) {
    char texts[OPTION_ENTRIES][32];
    std::snprintf(texts[ENTRY_WINDOW_MODE], sizeof texts[0], "Window Mode: %s",
                  session.settings.windowMode ? "Window" : "Full Screen");
    std::snprintf(texts[ENTRY_BGM], sizeof texts[0], "BGM: %3d%%", session.settings.bgmVolume);
    std::snprintf(texts[ENTRY_SE], sizeof texts[0], "SE: %3d%%", session.settings.seVolume);
    std::snprintf(texts[ENTRY_DEFAULT], sizeof texts[0], "Default");
    std::snprintf(texts[ENTRY_HELP], sizeof texts[0], "Help");
    std::snprintf(texts[ENTRY_BACK], sizeof texts[0], "Back");
    for (int i = 0; i < OPTION_ENTRIES; i++) {
        int x = n < MENU_SLIDE_FRAMES ? ENTRY_START_X[i] - (4 + i) * n : ENTRY_FINAL_X[i];
        // Mended: "Window Mode: Full Screen" in the large font is about 470 pixels wide and ran past
        // the screen's right edge from x 350; that entry stands 40 pixels further left.
        if (i == ENTRY_WINDOW_MODE && !session.settings.windowMode) x -= FULL_SCREEN_ENTRY_SHIFT;
        DrawMenuEntry(x, 360 + 40 * i, texts[i], i == session.menus.optionCursor);
    }
}

void DrawList(int n) {
    DrawText(400, 300, "Option", MENU_YELLOW, menuAssets.fontLarge);
    DrawEntries(n);
}

int UpdateList(int n) {
    MenuState& m = session.menus;
    if (n < MENU_SLIDE_FRAMES) return 0;
    if (m.optionCursor == ENTRY_SE) {
        if (n % SAMPLE_SOUND_PERIOD == 0) PlaySound(SeTable[0], PLAY_ONCE);
    } else {
        StopSound(SeTable[0]);
    }
    m.optionCursor = MoveMenuCursor(m.optionCursor, OPTION_ENTRIES);
    // Left and Right act once per press, without auto-repeat.
    if (KeyPressed(KEY_LEFT)) ChangeSetting(-1);
    if (KeyPressed(KEY_RIGHT)) ChangeSetting(+1);
    if (KeyPressed(KEY_Z)) {
        if (m.optionCursor == ENTRY_DEFAULT) {
            RestoreDefaults();
        } else if (m.optionCursor == ENTRY_HELP) {
            m.helpShown = 1;
            m.optionCounter = 0;
            return 0;
        } else if (m.optionCursor == ENTRY_BACK) {
            LeaveOptionMenu();
            return 1;
        }
    }
    if (KeyPressed(KEY_X)) {
        LeaveOptionMenu();
        return 1;
    }
    return 0;
}

void DrawHelpPage(int n) {
    const int slide = n < HELP_SLIDE_FRAMES;
    if (session.settings.gameLanguage == LANGUAGE_ENGLISH)
        for (int i = 0; i < 3; i++)
            DrawText(slide ? 590 - 4 * n : 350, 195 + 20 * i, DESKTOP_LINES[i], MENU_WHITE, DEFAULT_FONT);
    DrawText(slide ? 580 - 3 * n : 400, 290, Tr(CONTROLS_HEADING), MENU_YELLOW, menuAssets.fontSmall);
    for (int i = 0; i < 6; i++)
        DrawText(slide ? 590 - 4 * n : 350, 340 + 20 * i, Tr(CONTROL_LINES[i]), MENU_WHITE, DEFAULT_FONT);
    DrawText(slide ? 700 - 5 * n : 400, 470, Tr(STORY_HEADING), MENU_YELLOW, menuAssets.fontSmall);
    for (int i = 0; i < 3; i++)
        DrawText(slide ? 660 - 6 * n : 300, 520 + 20 * i, Tr(STORY_LINES[i]), MENU_WHITE, DEFAULT_FONT);
    if (!slide && session.settings.gameLanguage == LANGUAGE_ENGLISH)
        DrawText(350, 255, Tr(REPLAY_KEY_LINE), MENU_WHITE, DEFAULT_FONT);
}

void UpdateHelpPage(int n) {
    if (n < HELP_SLIDE_FRAMES) return;
    if (KeyPressed(KEY_X) || KeyPressed(KEY_Z)) {
        session.menus.helpShown = 0;
        session.menus.optionCounter = 0;
    }
}

}  // namespace

void DrawOptionMenu() {
    DrawMenuBackdrop();
    DrawMenuLogoAndSilhouette();
    const MenuState& m = session.menus;
    if (m.helpShown) DrawHelpPage(m.optionCounter);
    else DrawList(m.optionCounter);
}

int OptionMenu(int draw) {
    MenuState& m = session.menus;
    m.optionCounter += 1;
    if (draw) DrawOptionMenu();
    if (m.helpShown) {
        UpdateHelpPage(m.optionCounter);
        return 0;
    }
    return UpdateList(m.optionCounter);
}
