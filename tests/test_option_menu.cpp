#include "play/game_session.h"
// Option menu: the list's slide-in, volumes acting at once on the music and effect tables, the
// sample sound, defaults, leaving, and the help page.
#include <memory>

#include "menu_fixture.h"
#include "play/language.h"

namespace {

struct OptionMenuTest : MenuFixture {
    std::unique_ptr<GameWorld> world{new GameWorld()};

    void SetUp() override {
        MenuFixture::SetUp();
        session.play.Scene = SCENE_OPTION;
    }

    void Option(const std::vector<int>& keys = {}) {
        BeginFrame(keys);
        // As the shell's option scene does: leaving the menu re-creates the graphics.
        if (OptionMenu()) ReloadGraphics();
    }
    void OptionFrames(int n) {
        for (int i = 0; i < n; i++) Option();
    }
    // Presses a key for one frame, then lets it go for one.
    void Tap(int key) {
        Option({key});
        Option();
    }
    void ToEntry(int entry) {
        OptionFrames(29);
        for (int i = 0; i < entry; i++) Tap(KEY_DOWN);
    }
};

TEST_F(OptionMenuTest, ListSlidesInWithoutInputForThirtyFrames) {
    OptionFrames(10);
    int back = FindText("Back");
    ASSERT_GE(back, 0);
    EXPECT_EQ(HeadlessDraw(back).x[0], 670 - 9 * 10);
    EXPECT_EQ(HeadlessDraw(back).y[0], 560);
    int window = FindText("Window Mode: Window");
    ASSERT_GE(window, 0);
    EXPECT_EQ(HeadlessDraw(window).color, 0xFFFF00u);   // highlighted from the start
    EXPECT_EQ(HeadlessDraw(window).handle, FONT_LARGE);
    OptionFrames(18);
    Option({KEY_DOWN});     // n = 29
    EXPECT_EQ(session.menus.optionCursor, 0);
    Option();
    Option({KEY_DOWN});     // n = 31
    EXPECT_EQ(session.menus.optionCursor, 1);
    EXPECT_EQ(HeadlessDraw(FindText("Window Mode: Window")).x[0], 350);
    int bgm = FindText("BGM: 100%");
    ASSERT_GE(bgm, 0);
    EXPECT_EQ(HeadlessDraw(bgm).x[0], 400);
    Option({KEY_UP});
    Option();
    Option({KEY_UP});
    EXPECT_EQ(session.menus.optionCursor, 5);     // wraps from "Window Mode" to "Back"
}

TEST_F(OptionMenuTest, MusicVolumeActsAtOnceOnEveryMusicHandleOnly) {
    ToEntry(1);
    for (int i = 0; i < 3; i++) Tap(KEY_LEFT);
    EXPECT_EQ(session.settings.bgmVolume, 97);
    for (int handle : MusicTable) EXPECT_EQ(HeadlessSoundVolume(handle), 97 * 255 / 100);
    for (int handle : SeTable) EXPECT_EQ(HeadlessSoundVolume(handle), 255);
    // Held down, Left changes the volume once.
    for (int i = 0; i < 80; i++) Option({KEY_LEFT});
    EXPECT_EQ(session.settings.bgmVolume, 96);
    Option();
    EXPECT_GE(FindText("BGM:  96%"), 0);
}

TEST_F(OptionMenuTest, EffectVolumeStopsAtZeroAndHundred) {
    ToEntry(2);
    Tap(KEY_RIGHT);
    EXPECT_EQ(session.settings.seVolume, 100);
    session.settings.seVolume = 1;
    Tap(KEY_LEFT);
    Tap(KEY_LEFT);
    EXPECT_EQ(session.settings.seVolume, 0);
    for (int handle : SeTable) EXPECT_EQ(HeadlessSoundVolume(handle), 0);
    EXPECT_GE(FindText("SE:   0%"), 0);
    Tap(KEY_RIGHT);
    for (int handle : SeTable) EXPECT_EQ(HeadlessSoundVolume(handle), 255 / 100);
}

TEST_F(OptionMenuTest, SampleSoundPlaysEverySixtyFramesOnSE) {
    ToEntry(2);                     // cursor on "SE" at n = 33
    const int before = HeadlessSoundPlayCount(SeTable[0]);
    OptionFrames(60 - 33);          // n = 60
    EXPECT_EQ(HeadlessSoundPlayCount(SeTable[0]), before + 1);
    OptionFrames(59);
    EXPECT_EQ(HeadlessSoundPlayCount(SeTable[0]), before + 1);
    Option();                       // n = 120
    EXPECT_EQ(HeadlessSoundPlayCount(SeTable[0]), before + 2);
    Tap(KEY_DOWN);
    OptionFrames(60);
    EXPECT_EQ(HeadlessSoundPlayCount(SeTable[0]), before + 2);
}

TEST_F(OptionMenuTest, WindowModeTogglesAndDefaultRestoresEverything) {
    ToEntry(0);
    Tap(KEY_RIGHT);
    EXPECT_EQ(session.settings.windowMode, 0);
    EXPECT_GE(FindText("Window Mode: Full Screen"), 0);
    Tap(KEY_LEFT);
    EXPECT_EQ(session.settings.windowMode, 1);
    Tap(KEY_LEFT);
    Tap(KEY_DOWN);
    Tap(KEY_LEFT);
    Tap(KEY_DOWN);
    Tap(KEY_LEFT);
    ASSERT_EQ(session.settings.bgmVolume, 99);
    ASSERT_EQ(session.settings.seVolume, 99);
    Tap(KEY_DOWN);
    Tap(KEY_Z);                     // "Default"
    EXPECT_EQ(session.settings.windowMode, 1);
    EXPECT_EQ(session.settings.bgmVolume, 100);
    EXPECT_EQ(session.settings.seVolume, 100);
    for (int handle : MusicTable) EXPECT_EQ(HeadlessSoundVolume(handle), 255);
    for (int handle : SeTable) EXPECT_EQ(HeadlessSoundVolume(handle), 255);
    EXPECT_EQ(session.play.Scene, SCENE_OPTION);
}

// Leaving reloads every graphic; the test data directory has none, so the catalogue reports them.
TEST_F(OptionMenuTest, XAndBackLeaveTheSameWay) {
    for (int viaBack = 0; viaBack < 2; viaBack++) {
        SetUp();
        ToEntry(viaBack ? 5 : 1);
        ASSERT_EQ(menuAssets.titleLogo, LOGO);
        Option({viaBack ? KEY_Z : KEY_X});
        EXPECT_EQ(session.play.Scene, SCENE_TITLE);
        EXPECT_NE(menuAssets.titleLogo, LOGO);     // the graphics were made again
        EXPECT_EQ(session.menus.optionCursor, 0);
        EXPECT_EQ(session.menus.optionCounter, 0);
        EXPECT_EQ(session.menus.helpShown, 0);
    }
}

TEST_F(OptionMenuTest, XBeforeTheEntriesStandIsIgnored) {
    OptionFrames(28);
    Option({KEY_X});
    EXPECT_EQ(session.play.Scene, SCENE_OPTION);
}

TEST_F(OptionMenuTest, HelpPageShowsTheControlsAndReturnsToTheList) {
    ToEntry(4);
    Option({KEY_Z});
    EXPECT_EQ(session.menus.helpShown, 1);
    EXPECT_EQ(session.menus.optionCounter, 0);
    Option();                               // n = 1
    // "操作方法" sliding in, yellow in the small font
    int heading = FindText("\x91\x80\x8d\xec\x95\xfb\x96\x40");
    ASSERT_GE(heading, 0);
    EXPECT_EQ(HeadlessDraw(heading).x[0], 577);
    EXPECT_EQ(HeadlessDraw(heading).color, 0xFFFF00u);
    EXPECT_EQ(HeadlessDraw(heading).handle, FONT_SMALL);
    for (int i = 0; i < 57; i++) Option();  // n = 58
    Option({KEY_Z});                        // n = 59: still sliding, ignored
    EXPECT_EQ(session.menus.helpShown, 1);
    Option();                               // n = 60
    // "十字キー･･･移動/メニューの選択" first, "M-Powerが40以下の時は自動で回復します。" last
    int first = FindText("\x8f\x5c\x8e\x9a\x83\x4c\x81\x5b\xa5\xa5\xa5\x88\xda\x93\xae/\x83\x81\x83\x6a\x83\x85\x81"
                         "\x5b\x82\xcc\x91\x49\x91\xf0");
    ASSERT_GE(first, 0);
    EXPECT_EQ(HeadlessDraw(first).x[0], 350);
    EXPECT_EQ(HeadlessDraw(first).y[0], 340);
    int last = FindText("M-Power\x82\xaa" "40\x88\xc8\x89\xba\x82\xcc\x8e\x9e\x82\xcd\x8e\xa9\x93\xae\x82\xc5\x89"
                        "\xf1\x95\x9c\x82\xb5\x82\xdc\x82\xb7\x81\x42");
    ASSERT_GE(last, 0);
    EXPECT_EQ(HeadlessDraw(last).y[0], 440);
    // Three story lines under the heading, white, default font.
    int storyLines = 0;
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const DrawCall& d = HeadlessDraw(i);
        if (d.op == DRAW_TEXT && d.x[0] == 300 && d.handle == DEFAULT_FONT && d.color == 0xFFFFFFu) storyLines++;
    }
    EXPECT_EQ(storyLines, 3);
    // The Japanese page has only its six control lines: nothing above the heading.
    EXPECT_LT(FindText("Esc...Pause   F12...Save a screenshot"), 0);
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        if (HeadlessDraw(i).op == DRAW_TEXT) {
            EXPECT_GE(HeadlessDraw(i).y[0], 290);
        }
    }
    // The English page adds the desktop's keys, the settings file and the replay theatre's key above
    // the controls heading, one line under the other.
    session.settings.gameLanguage = LANGUAGE_ENGLISH;
    Option();
    session.settings.gameLanguage = LANGUAGE_JAPANESE;
    for (int i = 0; i < 3; i++) {
        const char* const lines[3] = {"Esc...Pause   F12...Save a screenshot", "F11 or Alt+Enter...Full screen / window",
                                      "Settings file: ~/.config/wandfire/wandfire.ini"};
        const int at = FindText(lines[i]);
        ASSERT_GE(at, 0) << lines[i];
        EXPECT_EQ(HeadlessDraw(at).x[0], 350);
        EXPECT_EQ(HeadlessDraw(at).y[0], 195 + 20 * i);
    }
    // The replay theatre's key (a catalogue text) on the line below them.
    int replayKeyLines = 0;
    for (int i = 0; i < HeadlessDrawCount(); i++) {
        const auto& d = HeadlessDraw(i);
        if (d.op == DRAW_TEXT && d.x[0] == 350 && d.y[0] == 255) replayKeyLines++;
    }
    EXPECT_EQ(replayKeyLines, 1);
    Option({KEY_X});
    EXPECT_EQ(session.menus.helpShown, 0);
    EXPECT_EQ(session.menus.optionCounter, 0);
    EXPECT_EQ(session.menus.optionCursor, 4);
    EXPECT_EQ(session.play.Scene, SCENE_OPTION);         // X on the help page goes back to the list, not out
}

}  // namespace
