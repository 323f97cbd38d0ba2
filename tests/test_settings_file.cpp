// The settings file: its lines, the lookups, the settings they set, and one warning per line the
// game cannot use, naming the file and the line.
#include <gtest/gtest.h>

#include "shell/game_settings.h"
#include "shell/settings_file.h"
#include "test_support.h"

namespace {

GameSettings Read(const std::string& text, Settings& settings) {
    ParseSettings(text, "my.ini", settings);
    GameSettings out;
    ReadGameSettings(settings, out);
    return out;
}

std::string Warnings(const Settings& settings) {
    std::string all;
    for (const std::string& w : settings.warnings) all += w + "\n";
    return all;
}

}  // namespace

TEST(SettingsFile, LookupBySectionAndKeyInAnyCaseTheLastOneWinning) {
    Settings s;
    ParseSettings("top = 1\n[General]\n  Language = en  # comment\n; comment\n[window]\nstart=windowed\n"
                  "[general]\nlanguage = ja\npath = a#b\n",
                  "my.ini", s);
    EXPECT_TRUE(s.warnings.empty()) << Warnings(s);
    EXPECT_STREQ(SettingValue(s, "general", "LANGUAGE"), "ja");
    EXPECT_STREQ(SettingValue(s, "WINDOW", "start"), "windowed");
    EXPECT_STREQ(SettingValue(s, "", "top"), "1");
    EXPECT_STREQ(SettingValue(s, "general", "path"), "a#b");   // "#" starts a comment only after a blank
    EXPECT_EQ(SettingValue(s, "general", "missing"), nullptr);
    EXPECT_EQ(SettingValue(s, "keys", "start"), nullptr);
}

TEST(SettingsFile, TheExampleFileIsReadWithoutWarningsAndSetsTheDefaults) {
    Settings s;
    ASSERT_EQ(LoadSettingsFile(WF_SOURCE_DIR "/wandfire.example.ini", s), 0);
    GameSettings out;
    ReadGameSettings(s, out);
    EXPECT_TRUE(s.warnings.empty()) << Warnings(s);
    const GameSettings defaults;
    EXPECT_EQ(out.language, "ja");
    EXPECT_EQ(out.startWindowed, defaults.startWindowed);
    EXPECT_EQ(out.smoothScaling, defaults.smoothScaling);
    EXPECT_EQ(out.integerScale, defaults.integerScale);
    EXPECT_EQ(out.padDeadZone, defaults.padDeadZone);
    for (int a = 0; a < GAME_ACTION_COUNT; a++) {
        const ActionBinding& got = out.bindings.actions[a];
        const ActionBinding& want = defaults.bindings.actions[a];
        ASSERT_EQ(got.keyCount, want.keyCount) << ActionName(a);
        ASSERT_EQ(got.padCount, want.padCount) << ActionName(a);
        for (int i = 0; i < got.keyCount; i++) EXPECT_EQ(got.keys[i], want.keys[i]) << ActionName(a);
        for (int i = 0; i < got.padCount; i++) EXPECT_EQ(got.padButtons[i], want.padButtons[i]) << ActionName(a);
    }
}

TEST(SettingsFile, ValuesSetTheWindowPadAndLanguage) {
    Settings s;
    GameSettings out = Read("[general]\nlanguage = EN\n[window]\nstart = fullscreen\nscaling = nearest\n"
                            "integer_scale = yes\n[pad]\ndead_zone = 15\nmappings = /tmp/db.txt\n",
                            s);
    EXPECT_TRUE(s.warnings.empty()) << Warnings(s);
    EXPECT_EQ(out.language, "en");
    EXPECT_EQ(out.startWindowed, 0);
    EXPECT_EQ(out.smoothScaling, 0);
    EXPECT_EQ(out.integerScale, 1);
    EXPECT_EQ(out.padDeadZone, 15);
    EXPECT_EQ(out.padMappings, "/tmp/db.txt");
}

TEST(SettingsFile, EachUnusableLineGivesOneWarningNamingFileAndLine) {
    const struct {
        const char* line;
        const char* says;
    } cases[] = {
        {"[keys\n", "section header"},
        {"just words\n", "expected 'name = value'"},
        {"= Z\n", "expected 'name = value'"},
        {"shot = Zed\n", "unknown key name 'Zed'"},
        {"fire = Z\n", "unknown setting 'fire'"},
        {"[sound]\nvolume = 3\n", "unknown section [sound]"},
        {"[window]\nscaling = blurry\n", "scaling: expected smooth (linear) or sharp (nearest), got 'blurry'"},
        {"[window]\nintegerscale = yes\n", "unknown setting 'integerscale' in [window]"},
        {"[window]\ninteger_scale = maybe\n", "integer_scale: expected yes or no"},
        {"[general]\nlanguage = fr\n", "language: expected ja or en"},
        {"[pad]\ndead_zone = 95\n", "dead_zone: expected a percentage"},
        {"[pad]\ndead_zone = 1x\n", "dead_zone: expected a percentage"},
        {"[pad]\nshot = triangle\n", "unknown pad button name 'triangle'"},
        {"[board]\nurl = ftp://board.example\n", "url: a board address starts with http:// or https://"},
        {"[board]\nurl = http://me:secret@board.example\n", "url: a board address holds no user name or password"},
        {"[board]\nname = abc\xe2\x80\xae" "def\n", "name: the name holds a bidirectional control character (U+202E)"},
        {"[board]\nname = 12345678901234567\n", "name: the name is longer than 16 characters"},
        {"[board]\nserver = x\n", "unknown setting 'server' in [board]"},
    };
    for (const auto& c : cases) {
        Settings s;
        const std::string text = std::string("[keys]\nbomb = C\n") + c.line;
        GameSettings out = Read(text, s);
        ASSERT_EQ(s.warnings.size(), 1u) << c.line << Warnings(s);
        const std::string& w = s.warnings[0];
        int lines = 0;
        for (char ch : text) lines += ch == '\n';
        EXPECT_EQ(w.rfind("my.ini:" + std::to_string(lines) + ": ", 0), 0u) << w;
        EXPECT_NE(w.find(c.says), std::string::npos) << w;
        EXPECT_EQ(out.bindings.actions[ACTION_BOMB].keys[0], KeyByName("C")) << "the good line still counts";
    }
}

TEST(SettingsFile, TheBoardIsSetOnlyByTheFileAndOnlyWithAUsableAddressAndName) {
    Settings s;
    EXPECT_EQ(Read("", s).board.url, "") << "no board unless the file names one";
    GameSettings out = Read("[board]\nurl = HTTPS://Board.Example:8443/wandfire/  \nname =   \xe9\xad\x94\xe5\xa5\xb3 Ann  \n", s);
    EXPECT_TRUE(s.warnings.empty()) << Warnings(s);
    EXPECT_EQ(out.board.url, "HTTPS://Board.Example:8443/wandfire");
    EXPECT_EQ(out.board.name, "\xe9\xad\x94\xe5\xa5\xb3 Ann") << "trimmed as the board trims it";
    out = Read("[board]\nurl = http://board.example\nurl = gopher://x\nname = \n", s);
    EXPECT_EQ(s.warnings.size(), 2u) << Warnings(s);
    EXPECT_EQ(out.board.url, "http://board.example") << "a bad line leaves the good one";
    EXPECT_EQ(out.board.name, "");
}

TEST(SettingsFile, BindingListsReplaceTheDefaultKeepItWhenNothingIsUsableOrUnbindWithNone) {
    Settings s;
    GameSettings out = Read("[keys]\nshot = Space, Nope, J\nbomb = Nope\nslow = none\n[pad]\npause = back,start\n", s);
    ASSERT_EQ(s.warnings.size(), 2u) << Warnings(s);
    EXPECT_NE(s.warnings[0].find("'Nope'"), std::string::npos);
    EXPECT_NE(s.warnings[1].find("bomb keeps its default"), std::string::npos);
    const ActionBinding& shot = out.bindings.actions[ACTION_SHOT];
    ASSERT_EQ(shot.keyCount, 2);
    EXPECT_EQ(shot.keys[0], KeyByName("space"));
    EXPECT_EQ(shot.keys[1], KeyByName("j"));
    EXPECT_EQ(shot.padCount, 1) << "a [keys] line leaves the pad buttons alone";
    EXPECT_EQ(out.bindings.actions[ACTION_BOMB].keys[0], KEY_X);
    EXPECT_EQ(out.bindings.actions[ACTION_SLOW].keyCount, 0);
    const ActionBinding& pause = out.bindings.actions[ACTION_PAUSE];
    ASSERT_EQ(pause.padCount, 2);
    EXPECT_EQ(pause.padButtons[0], PAD_BACK);
    EXPECT_EQ(pause.keys[0], KEY_ESCAPE);
}

TEST(SettingsFile, AGivenFileThatCannotBeReadIsAnErrorAMissingDefaultOneIsNot) {
    GameSettings out;
    EXPECT_EQ(LoadGameSettings("/nonexistent/wandfire.ini", out), -1);
    const std::string dir = MakeTempDir();
    EXPECT_EQ(LoadGameSettings(dir, out), -1) << "a directory";
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    EXPECT_EQ(LoadGameSettings("", out), 0);
    WriteTextFile(dir + "/wandfire/wandfire.ini", "");
    mkdir((dir + "/wandfire").c_str(), 0755);
    WriteTextFile(dir + "/wandfire/wandfire.ini", "[window]\nstart = windowed\n");
    EXPECT_EQ(LoadGameSettings("", out), 0);
    EXPECT_EQ(out.startWindowed, 1);
    unsetenv("XDG_CONFIG_HOME");
}
