// The settings file: its lines, the lookups, the settings they set, and one warning per line the
// game cannot use, naming the file and the line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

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
    std::string error;
    ASSERT_EQ(LoadSettingsFile(WF_SOURCE_DIR "/wandfire.example.ini", s, error), 0) << error;
    GameSettings out;
    ReadGameSettings(s, out);
    EXPECT_TRUE(s.warnings.empty()) << Warnings(s);
    const GameSettings defaults;
    EXPECT_EQ(out.language, "ja");
    EXPECT_EQ(out.startWindowed, defaults.startWindowed);
    EXPECT_EQ(out.smoothScaling, defaults.smoothScaling);
    EXPECT_EQ(out.integerScale, defaults.integerScale);
    EXPECT_EQ(out.detail, DETAIL_AUTO);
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

TEST(SettingsFile, VideoDetailTakesAutoHighOrLow) {
    const struct {
        const char* value;
        int detail;
    } cases[] = {{"auto", DETAIL_AUTO}, {"High", DETAIL_HIGH}, {"low", DETAIL_LOW}};
    for (const auto& c : cases) {
        Settings s;
        GameSettings out = Read(std::string("[video]\ndetail = ") + c.value + "\n", s);
        EXPECT_TRUE(s.warnings.empty()) << Warnings(s);
        EXPECT_EQ(out.detail, c.detail) << c.value;
    }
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
        {"[window]\nscaling = blurry\n", "scaling: expected smooth (linear) or sharp (nearest), got 'blurry'"},
        {"[window]\nintegerscale = yes\n", "unknown setting 'integerscale' in [window]"},
        {"[window]\ninteger_scale = maybe\n", "integer_scale: expected yes or no"},
        {"[general]\nlanguage = fr\n", "language: expected ja or en"},
        {"[video]\ndetail = medium\n", "detail: expected auto, high or low, got 'medium'"},
        {"[video]\nshadows = off\n", "unknown setting 'shadows' in [video]"},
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

TEST(SettingsFile, WarningsComeInLineOrderAndAnUnknownSectionIsNamedAtItsHeader) {
    // The file's own faults were all listed before those of its values (line 5 before line 2), and
    // each key under [nosuch] was blamed on its own line instead of the header.
    Settings s;
    Read("[keys]\nshot = Zed\n[nosuch]\na = 1\njust words\nb = 2\n[window]\nstart = maybe\n[keys\n", s);
    ASSERT_EQ(s.warnings.size(), 5u) << Warnings(s);
    const char* expected[] = {"my.ini:2: unknown key name 'Zed'", "my.ini:3: unknown section [nosuch]",
                              "my.ini:5: expected 'name = value'", "my.ini:8: start: expected",
                              "my.ini:9: expected a section header"};
    for (size_t i = 0; i < 5; i++) EXPECT_EQ(s.warnings[i].rfind(expected[i], 0), 0u) << Warnings(s);
    EXPECT_EQ(s.warningCount, 5);
}

TEST(SettingsFile, WarningsAreCappedAndQuoteShortEscapedText) {
    // A 100 MB file of bad lines took 4.9 GB and printed 35 million warnings, escape codes and all.
    std::string text = "[window]\nstart = \x1b]0;owned\x07\x1b[2J" + std::string(500, 'w') + "\n";
    text += std::string("[keys]\nshot = Z\0Q\n", 18);
    for (int i = 0; i < 1000; i++) text += "bad line " + std::to_string(i) + "\n";
    Settings s;
    Read(text, s);
    EXPECT_EQ(s.warnings.size(), SETTINGS_WARNINGS_KEPT);
    EXPECT_EQ(s.warningCount, 1002);
    EXPECT_EQ(s.warnings[0].rfind("my.ini:2: start: expected", 0), 0u) << s.warnings[0];
    EXPECT_NE(s.warnings[0].find("'\\x1B]0;owned\\x07\\x1B[2Jwww"), std::string::npos) << s.warnings[0];
    EXPECT_NE(s.warnings[1].find("Z\\x00Q"), std::string::npos) << "a NUL is shown, not a cut: " << s.warnings[1];
    for (const std::string& w : s.warnings) {
        EXPECT_LT(w.size(), 200u) << w;
        for (char c : w) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << w;
    }
    testing::internal::CaptureStderr();
    PrintSettingWarnings(s);
    const std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("my.ini: 982 more warnings not shown"), std::string::npos) << printed;
}

TEST(SettingsFile, OnlyARegularFileOfBoundedSizeIsRead) {
    HangGuard guard(20);
    const std::string dir = MakeTempDir();
    ASSERT_EQ(mkfifo((dir + "/fifo.ini").c_str(), 0644), 0);
    const std::string huge = dir + "/huge.ini";
    WriteTextFile(huge, "[window]\n");
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(SETTINGS_MAX_BYTES) + 1), 0);
    for (const std::string& path : {std::string("/dev/zero"), dir + "/fifo.ini", huge}) {
        GameSettings out;
        testing::internal::CaptureStderr();
        EXPECT_EQ(LoadGameSettings(path, out), -1) << path;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    }
}

TEST(SettingsFile, KeysPastTheEighthOfAnActionAreNamed) {
    Settings s;
    GameSettings out = Read("[keys]\nshot = A, B, C, D, E, F, G, H, I, J\n", s);
    EXPECT_EQ(out.bindings.actions[ACTION_SHOT].keyCount, MAX_BOUND);
    ASSERT_EQ(s.warnings.size(), 1u) << Warnings(s);
    EXPECT_NE(s.warnings[0].find("my.ini:2: only the first 8 keys of an action count: 'I, J' ignored"),
              std::string::npos)
        << s.warnings[0];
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
