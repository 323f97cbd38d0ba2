// Texts in two languages: the language choice, the compiled English catalogue and its look-up,
// damaged catalogues, word wrap, every English dialogue line in its three rows, and the menu
// screens in English (no Japanese character) and in both languages (default-font texts on screen).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "menu_fixture.h"
#include "enemies/dialogue_scenes.h"
#include "play/world.h"
#include "shell/game_world.h"
#include "play/text_catalogue.h"
#include "play/language.h"
#include "play/word_wrap.h"
#include "play/game_session.h"
#include "menus/replay_theatre.h"
#include "shell/board_client.h"

namespace {

// Follows a text from the catalogue file to the screen. LoadCatalogue fills a shared catalogue, Tr
// looks up a Japanese original in it while the game language is English, and the dialogue and menu
// code wraps or draws the result. Some tests build small catalogues in memory and load them
// through a temporary file, and others use the compiled one from the build folder, which has to
// exist before they run. Language and catalogue are global, so the fixtures put Japanese back and
// unload the catalogue after each test.
const char COMPILED_CATALOGUE[] = WF_BINARY_DIR "/data/locale/en/LC_MESSAGES/wandfire.mo";
// "ポーズ", "ゲーム再開"
const char PAUSE_HEADING[] = "\x83\x7c\x81\x5b\x83\x59";
const char RESUME[] = "\x83\x51\x81\x5b\x83\x80\x8d\xc4\x8a\x4a";

// Kana, kanji, CJK punctuation and full-width forms: what an English reader cannot read.
bool HasJapanese(const std::string& utf8) {
    for (size_t i = 0; i < utf8.size();) {
        // Unsigned, because a plain char may be negative for bytes from 0x80 up, which would break
        // the comparisons below.
        const unsigned char c = utf8[i];
        uint32_t code = c;
        // The lead byte gives the length of the sequence: 0xE3 lies between 0xE0 and 0xF0, so
        // three bytes.
        int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        // Keeps the payload bits of the lead byte: 0x7F >> 3 is 0x0F for a three-byte sequence.
        // The bytes E3 81 82 give 3, then 0xC1, then 0x3042, which falls in the first range below.
        if (length > 1) code = c & (0x7F >> length);
        // The second condition stops at the end of the string when a sequence is cut short.
        for (int k = 1; k < length && i + k < utf8.size(); k++) code = (code << 6) | (utf8[i + k] & 0x3F);
        if ((code >= 0x3000 && code <= 0x30FF) || (code >= 0x4E00 && code <= 0x9FFF) ||
            (code >= 0xFF00 && code <= 0xFFEF))
            return true;
        i += length;
    }
    return false;
}

// A .mo file from its parts: the header's charset and (original, translation) pairs.
std::string MoFile(const std::string& charset, std::vector<std::pair<std::string, std::string>> pairs) {
    // A catalogue keeps its header as the translation of the empty original, and the loader reads
    // the charset from it. It goes first because originals are stored in sorted order. The list is
    // passed by value, so the caller's pairs stay as they are.
    pairs.insert(pairs.begin(), {"", "Content-Type: text/plain; charset=" + charset + "\n"});
    const uint32_t n = pairs.size();
    // Seven 32-bit words, 28 bytes: magic, revision, entry count, the offsets of the two tables,
    // and an empty hash table. Each table takes 8 bytes an entry, so with n = 2 the originals
    // start at 28, the translations at 44 and the strings at 60.
    std::vector<uint32_t> words = {0x950412de, 0, n, 28, 28 + 8 * n, 0, 28 + 16 * n};
    std::string strings;
    std::vector<uint32_t> tables[2];
    // Side 0 writes all originals and side 1 all translations, each into its own table but with
    // the text in one shared block.
    for (int side = 0; side < 2; side++)
        for (const auto& p : pairs) {
            const std::string& s = side == 0 ? p.first : p.second;
            // The stored length leaves out the terminator, although the terminator is written and
            // the loader insists on it.
            tables[side].push_back(s.size());
            // Offsets count from the start of the file, and this one must be taken before the
            // string is appended, while the block still ends where the string will begin.
            tables[side].push_back(28 + 16 * n + strings.size());
            strings += s + '\0';
        }
    for (auto& t : tables) words.insert(words.end(), t.begin(), t.end());
    // The words go out in the byte order of the machine; the magic number lets a reader recognise
    // that order.
    std::string file(reinterpret_cast<const char*>(words.data()), words.size() * 4);
    return file + strings;
}

int LoadFromBytes(const std::string& bytes, std::string* error = nullptr) {
    const std::string path = MakeTempDir() + "/test.mo";
    WriteTextFile(path, bytes);
    // Starts empty, so a load that reports nothing hands back an empty message.
    char message[256] = "";
    const int result = LoadCatalogue(path.c_str(), message, sizeof message);
    if (error) *error = message;
    return result;
}

struct CatalogueTest : ::testing::Test {
    void TearDown() override {
        session.settings.gameLanguage = LANGUAGE_JAPANESE;
        UnloadCatalogue();
    }
};

}  // namespace

// The option wins over the setting, and the setting over the locale. Among the locale variables
// the first one that is not empty decides alone: an English LC_ALL gives English even when both
// others say Japanese.
TEST(LanguageChoice, OptionThenSettingThenLocale) {
    struct Case {
        const char *option, *setting, *lcAll, *lcMessages, *lang;
        int expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, nullptr, LANGUAGE_ENGLISH},            // no locale at all
        {nullptr, nullptr, nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_JAPANESE},
        {nullptr, nullptr, nullptr, nullptr, "en_US.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, nullptr, nullptr, "C.UTF-8", LANGUAGE_ENGLISH},
        {nullptr, nullptr, nullptr, "ja_JP.eucJP", "en_GB.UTF-8", LANGUAGE_JAPANESE},   // LC_MESSAGES before LANG
        {nullptr, nullptr, "en_US.UTF-8", "ja_JP.UTF-8", "ja_JP.UTF-8", LANGUAGE_ENGLISH},  // LC_ALL first
        {nullptr, nullptr, "", "ja_JP.UTF-8", "en_US.UTF-8", LANGUAGE_JAPANESE},        // empty counts as unset
        {nullptr, nullptr, "ja", nullptr, nullptr, LANGUAGE_JAPANESE},
        {nullptr, "en", nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_ENGLISH},            // settings over locale
        {nullptr, "JA", "en_US.UTF-8", nullptr, nullptr, LANGUAGE_JAPANESE},
        {nullptr, "fr", nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_JAPANESE},           // unknown setting: locale
        {"ja", "en", "en_US.UTF-8", nullptr, nullptr, LANGUAGE_JAPANESE},              // option over all
        {"en", "ja", nullptr, nullptr, "ja_JP.UTF-8", LANGUAGE_ENGLISH},
        {"", "ja", nullptr, nullptr, "en_US.UTF-8", LANGUAGE_JAPANESE},                // no option given
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseLanguage(c.option, c.setting, c.lcAll, c.lcMessages, c.lang), c.expected)
            << (c.option ? c.option : "-") << " " << (c.setting ? c.setting : "-") << " "
            << (c.lcAll ? c.lcAll : "-") << " " << (c.lcMessages ? c.lcMessages : "-") << " "
            << (c.lang ? c.lang : "-");
}

TEST_F(CatalogueTest, CompiledCatalogueTranslatesUnderEnglishOnly) {
    char error[256];
    ASSERT_EQ(LoadCatalogue(COMPILED_CATALOGUE, error, sizeof error), 0) << error;
    EXPECT_GT(CatalogueSize(), 80);
    session.settings.gameLanguage = LANGUAGE_JAPANESE;
    // Two char pointers are compared by address here, so Tr has to return its own argument and not
    // an equal copy. The STREQ checks compare the text instead.
    EXPECT_EQ(Tr(PAUSE_HEADING), PAUSE_HEADING);       // the very same bytes
    session.settings.gameLanguage = LANGUAGE_ENGLISH;
    EXPECT_STREQ(Tr(PAUSE_HEADING), "Pause");
    EXPECT_STREQ(Tr(RESUME), "Resume");
    // These two bytes are the first character of the pause heading, so a look-up that matched on a
    // prefix would wrongly return "Pause".
    const char unknown[] = "\x83\x7c";                  // a text the catalogue lacks: itself
    EXPECT_EQ(Tr(unknown), unknown);
    // The empty original is the key of the header entry, so a plain look-up would return the
    // catalogue's header text.
    const char empty[] = "";
    EXPECT_EQ(Tr(empty), empty);
    // The std::string makes this a comparison of text, since two equal literals need not share an
    // address.
    EXPECT_EQ(Tr("Game Over"), std::string("Game Over"));
}

// Needs no catalogue to be loaded, which the teardown of the other catalogue tests sees to.
TEST_F(CatalogueTest, WithoutCatalogueEnglishFallsBackToJapanese) {
    session.settings.gameLanguage = LANGUAGE_ENGLISH;
    EXPECT_EQ(Tr(PAUSE_HEADING), PAUSE_HEADING);
}

TEST_F(CatalogueTest, HandMadeCatalogueLoadsAndEmptyTranslationsFallBack) {
    ASSERT_EQ(LoadFromBytes(MoFile("CP932", {{PAUSE_HEADING, "Pause"}, {RESUME, ""}})), 0);
    // The entry with an empty translation counts, but the header entry does not.
    EXPECT_EQ(CatalogueSize(), 2);
    session.settings.gameLanguage = LANGUAGE_ENGLISH;
    EXPECT_STREQ(Tr(PAUSE_HEADING), "Pause");
    // An empty translation means not translated, so the original itself comes back.
    EXPECT_EQ(Tr(RESUME), RESUME);
}

TEST_F(CatalogueTest, DamagedOrForeignCataloguesAreRefusedWithAReason) {
    const std::string good = MoFile("CP932", {{PAUSE_HEADING, "Pause"}});
    std::string badMagic = good;
    badMagic[0] = 'X';
    std::string badOffset = good;
    // Byte 40 lies after the 28-byte header, the 8 bytes of the header entry and the 4-byte length
    // of the next one, so it is the low byte of that entry's offset on a little-endian machine. It
    // turns 61 into 127, past the end of this 115-byte file.
    badOffset[28 + 8 + 4] = '\x7f';      // the first real original points far beyond the file
    std::string unterminated = good;
    unterminated.back() = 'x';           // the last translation loses its terminator
    struct Case {
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "too short"},
        {good.substr(0, 20), "too short"},
        {badMagic, "not a GNU message catalogue"},
        {badOffset, "damaged"},
        {good.substr(0, good.size() - 3), "damaged"},
        {unterminated, "damaged"},
        {MoFile("UTF-8", {{"\xe3\x83\x9d", "Pause"}}), "Shift-JIS"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(LoadFromBytes(c.bytes, &error), -1) << c.reason;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        // A refused file must leave nothing behind, not even the entries read before the fault was
        // found.
        EXPECT_EQ(CatalogueSize(), 0);
    }
    char error[256];
    EXPECT_EQ(LoadCatalogue("/nonexistent/wandfire.mo", error, sizeof error), -1);
    EXPECT_NE(std::string(error).find("No such file"), std::string::npos) << error;
}

// The arguments passed at run time are those of the original, so a translation must take the same
// ones in the same order. %x may stand for %u because both read an unsigned int, while %ld reads
// another type than %d. Numbered arguments and a width taken from an argument are refused too.
TEST_F(CatalogueTest, ATranslationIsUsedOnlyWithTheConversionsOfItsOriginal) {
    // An en.mo that turned "%d" into "%s...%n" crashed the continue screen inside vsnprintf.
    struct Case {
        const char* original;
        const char* translation;
        bool used;
    } cases[] = {
        {"\x8e\x63\x82\xe8: %d", "Left: %d", true},
        {"\x83\x7c: %d", "%s and %n", false},
        {"A:%8d", "A: %d", true},                  // flags, width and precision may change
        {"B(%1d): %6d", "B(x%d): %-6.3d", true},
        {"C %d %s", "C %s %d", false},             // the order counts
        {"D %d", "D %ld", false},
        {"E %d", "E %d %d", false},
        {"F %d", "F %1$d", false},
        {"G %d", "G %*d", false},
        {"H", "100%", false},                      // a plain text may not become a format either
        {"I", "100%%", true},
        {"J %u", "J %x", true},                    // the same argument
        {"K %d", "K %m", false},
    };
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const Case& c : cases) pairs.push_back({c.original, c.translation});
    // The load succeeds although some entries do not match: the check drops single entries and
    // keeps the rest of the file.
    ASSERT_EQ(LoadFromBytes(MoFile("CP932", pairs)), 0);
    session.settings.gameLanguage = LANGUAGE_ENGLISH;
    int refused = 0;
    for (const Case& c : cases) {
        EXPECT_STREQ(Tr(c.original), c.used ? c.translation : c.original) << c.original << " -> " << c.translation;
        // Eight of the thirteen rows are refused, and the loader's own count has to agree.
        refused += !c.used;
    }
    EXPECT_EQ(CatalogueUnsafeCount(), refused);
}

// Each row takes as many whole words as fit: at width 9, "one two" takes 7 and adding "three"
// would need 13. Spaces at the ends of a row are dropped, while those between words in one row
// stay. The result is 1 when the whole text found room and 0 when some was left over, as with "p
// qr" in the split case.
TEST(WordWrap, BreaksAtSpacesAndSplitsOnlyOverlongWords) {
    struct Case {
        const char* text;
        int width;
        const char* rows;   // rows joined by '|'
        int fitted;
    } cases[] = {
        {"", 10, "||", 1},
        {"short", 10, "short||", 1},
        {"one two three four", 9, "one two|three|four", 1},
        {"one two three four", 7, "one two|three|four", 1},     // a word ending exactly at the edge
        {"  lead  and  trail  ", 10, "lead  and|trail|", 1},
        {"abcdefghijklmnop qr", 5, "abcde|fghij|klmno", 0},     // longer than a row: split
        {"aaa bbb ccc ddd eee", 3, "aaa|bbb|ccc", 0},
    };
    for (const Case& c : cases) {
        char buffers[3][64];
        char* rows[3] = {buffers[0], buffers[1], buffers[2]};
        EXPECT_EQ(WrapAtSpaces(c.text, c.width, rows, 3), c.fitted) << c.text;
        // All three rows are read whatever the length of the text, so rows that were not needed
        // must come back as empty strings.
        EXPECT_EQ(std::string(rows[0]) + "|" + rows[1] + "|" + rows[2], c.rows) << c.text;
    }
    EXPECT_TRUE(IsAsciiText("Pause"));
    EXPECT_FALSE(IsAsciiText(PAUSE_HEADING));
}

// Every English line of every scene is ASCII and fits the message box's three rows whole.
TEST_F(CatalogueTest, EveryEnglishDialogueLineFitsItsThreeRows) {
    char error[256];
    ASSERT_EQ(LoadCatalogue(COMPILED_CATALOGUE, error, sizeof error), 0) << error;
    session.settings.gameLanguage = LANGUAGE_ENGLISH;
    std::unique_ptr<GameWorld> world(new GameWorld());
    BuildGameWorld(*world);
    int lines = 0;
    for (int stage = 1; stage <= 3; stage++) {
        session.play.currentStage = stage;
        // Fills the dialogue records for the current stage in the current language, so both have
        // to be set beforehand.
        SetUpStageDialogues(*world);
        for (DialogueRecord& record : world->dialogues)
            for (int k = 0; k <= record.lastLine; k++) {
                const std::string line = record.lines[k];
                EXPECT_TRUE(IsAsciiText(line.c_str())) << "no English for line " << k << " of stage " << stage;
                // The wrapping works on the line this index selects and overwrites the three rows.
                record.currentLine = k;
                WrapDialogueLine(record);
                std::string joined;
                for (char* row : record.rows) {
                    EXPECT_LE(std::strlen(row), 50u) << row;
                    // A short line leaves its later rows empty; joining them would add a space
                    // that the line does not have.
                    if (!row[0]) continue;
                    if (!joined.empty()) joined += ' ';
                    joined += row;
                }
                // Putting back one space for each row break must give the line again. A lost
                // ending makes it shorter, and a word split across rows gains a space.
                EXPECT_EQ(joined, line);
                lines++;
            }
    }
    // Makes sure the loops met real lines, since with empty records every check above would pass
    // unseen.
    EXPECT_GT(lines, 40);
}

namespace {

// The menus drawn in one language, with the drawn-text record on.
struct ScreensTest : MenuFixture, ::testing::WithParamInterface<int> {
    std::unique_ptr<GameWorld> world{new GameWorld()};
    void SetUp() override {
        MenuFixture::SetUp();
        char error[256];
        ASSERT_EQ(LoadCatalogue(COMPILED_CATALOGUE, error, sizeof error), 0) << error;
        session.settings.gameLanguage = GetParam();
        // Has to be on before a screen is drawn, because CheckFrame reads the captured texts
        // afterwards.
        SetTextCapture(1);
    }
    void TearDown() override {
        SetTextCapture(0);
        session.settings.gameLanguage = LANGUAGE_JAPANESE;
        UnloadCatalogue();
    }
    // The texts of the frame just drawn; fails on Japanese under English, and on a default-font
    // text running off the screen (the default face is monospaced: 8 pixels a byte at 16 pixels).
    std::vector<std::string> CheckFrame(const char* screen) {
        std::vector<std::string> texts;
        // The captured texts are UTF-8, as HasJapanese needs them, while the width check below
        // goes by the bytes of the recorded draw calls.
        for (int i = 0; i < CapturedTextCount(); i++) texts.push_back(CapturedText(i));
        // A screen that drew no text at all would otherwise pass both checks.
        EXPECT_FALSE(texts.empty()) << screen;
        for (const std::string& t : texts) {
            if (session.settings.gameLanguage == LANGUAGE_ENGLISH) {
                EXPECT_FALSE(HasJapanese(t)) << screen << ": " << t;
            }
        }
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (d.op == DRAW_TEXT && d.handle == DEFAULT_FONT) {
                // A text of 20 bytes starting at x = 100 ends at 100 + 8 x 20 = 260. Other fonts
                // are left out because this width holds for the default face only.
                EXPECT_LE(d.x[0] + 8 * static_cast<int>(std::strlen(d.text)), SCREEN_WIDTH) << screen << ": " << d.text;
            }
        }
        return texts;
    }
};

}  // namespace

// Each screen is put into its state by writing the session fields, drawn once with no key held,
// and then checked. The same steps run under both languages.
TEST_P(ScreensTest, MenuScreensShowTheirLanguageOnScreen) {
    for (int sub : {TITLE_LEVEL_CHOICE, TITLE_LOADOUT_CHOICE, TITLE_STAGE_CHOICE})
        for (int cursor = 0; cursor < 2; cursor++) {
            session.menus.titleSubState = sub;
            // Counter and cursor are written anew for every frame, because the call may move them
            // on.
            session.menus.titleCounter = 40;
            session.menus.titleCursor = cursor;
            session.menus.decisionTimer = -1;
            session.play.Loadout = cursor;
            Title();
            CheckFrame("title choices");
        }
    for (int confirm = 0; confirm < 2; confirm++)
        for (int cursor = 1; cursor <= 2; cursor++) {
            session.menus.pauseConfirm = confirm;
            session.menus.pauseCursor = cursor;
            BeginFrame({});
            PauseMenu();
            CheckFrame("pause menu");
        }
    for (int confirm = 0; confirm < 2; confirm++) {
        session.menus.continueConfirm = confirm;
        BeginFrame({});
        ContinueMenu();
        CheckFrame("continue menu");
    }
    session.settings.windowMode = 0;
    session.menus.optionCounter = 100;
    BeginFrame({});
    OptionMenu();
    CheckFrame("option menu");
    // Highlighted in the large font, the full-screen entry stands further left so that it ends on screen.
    const int fullScreen = FindText("Window Mode: Full Screen");
    // The label is looked up in English under both languages, and a negative index would make the
    // two checks below read a draw that does not exist.
    ASSERT_GE(fullScreen, 0);
    EXPECT_EQ(HeadlessDraw(fullScreen).x[0], 310);
    EXPECT_EQ(HeadlessDraw(fullScreen).handle, FONT_LARGE);
    session.menus.helpShown = 1;
    // Set again, since the frame above may have advanced it.
    session.menus.optionCounter = 100;
    BeginFrame({});
    OptionMenu();
    CheckFrame("help page");
    session.menus.musicRoomCounter = 40;
    BeginFrame({});
    MusicRoom();
    CheckFrame("music room");
    // The replay theatre's list with every kind of row, empty, and without a folder.
    ReplayListRow rows[3];
    // The first row takes large values, such as 12345678 and 648005, and the second takes 0 and
    // 600, so that both long and short texts are drawn.
    rows[0] = {1, "2026-12-15 21:03", 2, 1, 3, 3, 12345678, 3 * 60 * 60 * 60 + 5, 1, "x.wfr", ""};
    rows[1] = {1, "2026-12-14 08:30", 0, 0, 0, 2, 0, 600, 0, "y.wfr", ""};
    // The third row stands for a file that could not be read as a replay, so it has a name and a
    // reason instead of results.
    std::snprintf(rows[2].file, sizeof rows[2].file, "20261215-210300-difficult-laser-practice3.wfr");
    std::snprintf(rows[2].reason, sizeof rows[2].reason, "not a Wandfire replay (wrong magic)");
    ReplayListView list;
    list.rows = rows;
    list.count = 3;
    list.cursor = 2;
    list.frames = 40;
    list.folder = "/home/player/.local/share/wandfire/replays";
    // The board's statuses under the rows: the longest reason as cut to the row, and the longest text.
    BoardSend rejected, unreachable;
    rejected.status = BOARD_REJECTED;
    rejected.detail = std::string(200, 'w');
    unreachable.status = BOARD_UNREACHABLE;
    BoardStatusText(rejected, rows[0].board, sizeof rows[0].board);
    BoardStatusText(unreachable, rows[1].board, sizeof rows[1].board);
    list.sendHint = BoardSendKeyText();
    for (const int count : {3, 0}) {
        // Only the count changes; rows and cursor stay filled in, so the empty list must go by the
        // count.
        list.count = count;
        BeginFrame({});
        DrawReplayList(list);
        CheckFrame("replay list");
    }
    list.folder = "";
    BeginFrame({});
    DrawReplayList(list);
    CheckFrame("replay list without a folder");
    // Its bar, paused and at the end, keeps within the field.
    for (const int ended : {0, 1}) {
        ReplayBarView bar;
        bar.frame = 3600;
        bar.total = 30 * 3600;
        bar.paused = 1;
        bar.ended = ended;
        bar.speed = 0;
        BeginFrame({});
        DrawReplayBar(bar);
        CheckFrame("replay bar");
        for (int i = 0; i < HeadlessDrawCount(); i++) {
            const DrawCall& d = HeadlessDraw(i);
            if (d.op == DRAW_TEXT) {
                // Stricter than CheckFrame: the limit is the right edge of the field, 470, and it
                // applies to every text drawn, whatever its font.
                EXPECT_LE(d.x[0] + 8 * static_cast<int>(std::strlen(d.text)), 470) << d.text;
            }
        }
    }
    session.menus.endingFrame = 5200;     // the results, with the prompt to return
    BeginFrame({});
    EndingScene();
    const std::vector<std::string> results = CheckFrame("results");
    // The heading must be the first text drawn. The Japanese one is compared as UTF-8, the form in
    // which texts are captured.
    if (GetParam() == LANGUAGE_ENGLISH) EXPECT_EQ(results.front(), "Your Results");
    else EXPECT_EQ(results.front(), "\xe3\x81\x82\xe3\x81\xaa\xe3\x81\x9f\xe3\x81\xae\xe6\x88\xa6\xe7\xb8\xbe");  // あなたの戦績
}

// Runs each ScreensTest once per language; SetUp reads the value through GetParam.
INSTANTIATE_TEST_SUITE_P(BothLanguages, ScreensTest, ::testing::Values(LANGUAGE_JAPANESE, LANGUAGE_ENGLISH),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Gives each run a readable suffix in place of its index. Test names
                             // must be unique and may hold only letters, digits and underscores.
                             return info.param == LANGUAGE_ENGLISH ? "English" : "Japanese";
                         });
