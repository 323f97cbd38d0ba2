// Key scripts: which keys each frame holds, and the errors for malformed lines.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/platform.h"
#include "shell/key_script.h"
#include "test_support.h"

namespace {

// Advances the script by one frame and spells the held keys as letters in the order of the table,
// not of the script: SHIFT+LEFT+ESC comes back as "LHE".
std::string Keys(KeyScript& script) {
    char keys[256];
    // The array is not cleared first, so NextScriptedKeys has to write all 256 entries, also on
    // frames where nothing is held.
    NextScriptedKeys(script, keys);
    std::string out;
    const struct { int code; const char* name; } names[] = {
        {KEY_UP, "U"}, {KEY_DOWN, "D"}, {KEY_LEFT, "L"}, {KEY_RIGHT, "R"}, {KEY_LSHIFT, "H"},
        {KEY_Z, "Z"},  {KEY_X, "X"},    {KEY_A, "A"},    {KEY_S, "S"},     {KEY_ESCAPE, "E"}};
    for (auto& n : names)
        if (keys[n.code]) out += n.name;
    int total = 0;
    for (int k = 0; k < 256; k++) total += keys[k];
    // The sum over all 256 entries must equal the number of letters. A held key that is missing
    // from the table, or an entry of 2 instead of 1, makes the sum too large.
    EXPECT_EQ(total, static_cast<int>(out.size()));
    return out;
}

}  // namespace

TEST(KeyScript, FramesFollowTheLinesInOrderAndNothingIsHeldAfterTheEnd) {
    KeyScript script;
    std::string error;
    ASSERT_EQ(ParseKeyScript("# comment\n\n2 UP+Z\n  # indented comment\n1 -\r\n1 SHIFT+LEFT+ESC\n0 X\n1 A+S+DOWN+RIGHT\n",
                             script, error),
              0)
        << error;
    // 2 + 1 + 1 + 0 + 1 = 5. Comments and blank lines add nothing, and "0 X" is accepted but gives
    // no frame, so X never shows up below.
    EXPECT_EQ(script.totalFrames, 5);
    EXPECT_EQ(Keys(script), "UZ");
    EXPECT_EQ(Keys(script), "UZ");
    EXPECT_EQ(Keys(script), "");
    EXPECT_EQ(Keys(script), "LHE");
    EXPECT_EQ(Keys(script), "DRAS");
    EXPECT_TRUE(KeyScriptFinished(script));
    EXPECT_EQ(Keys(script), "");
}

TEST(KeyScript, MalformedLinesNameTheLine) {
    const char* bad[] = {"x Z\n", "3\n", "3 Q\n", "3 Z+\n", "-1 Z\n", "2 Z X\n", "1 z\n", "2.5 Z\n"};
    for (const char* text : bad) {
        KeyScript script;
        std::string error;
        EXPECT_NE(ParseKeyScript(std::string("1 Z\n") + text, script, error), 0) << text;
        EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    }
}

TEST(KeyScript, ErrorShowsAShortEscapedExcerptOfTheLine) {
    // A 4 MB line of terminal escape codes gave a 4 MB message that steered the terminal.
    std::string line = "1 \x1b]0;owned\x07\x1b[2J";
    line += std::string(4 << 20, 'Z');
    KeyScript script;
    std::string error;
    ASSERT_NE(ParseKeyScript(line + "\n", script, error), 0);
    EXPECT_LT(error.size(), 300u);
    // Control bytes appear as a backslash, x and two capital hex digits, while printable
    // characters stay as they are. The trailing ZZZ shows that the excerpt runs on past the escape
    // codes before it is cut.
    EXPECT_NE(error.find("got '1 \\x1B]0;owned\\x07\\x1B[2JZZZ"), std::string::npos) << error;
    EXPECT_NE(error.find("...'"), std::string::npos) << error;
    for (char c : error) EXPECT_TRUE(c >= 0x20 && c < 0x7F) << static_cast<int>(c);
}

TEST(KeyScript, UnreadableFileIsAnError) {
    KeyScript script;
    std::string error;
    EXPECT_NE(LoadKeyScript("/nonexistent/script.txt", script, error), 0);
    EXPECT_NE(error.find("/nonexistent/script.txt"), std::string::npos);
    // A directory can be opened but not read.
    const std::string dir = MakeTempDir();
    error.clear();
    EXPECT_NE(LoadKeyScript(dir, script, error), 0);
    EXPECT_NE(error.find(dir), std::string::npos);
}

TEST(KeyScript, OnlyARegularFileOfBoundedSizeIsRead) {
    // --script /dev/zero ended in std::bad_alloc, and a FIFO hung the start.
    HangGuard guard(20);
    const std::string dir = MakeTempDir();
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    const std::string huge = dir + "/huge.txt";
    WriteTextFile(huge, "1 Z\n");
    // One byte over the limit. The file starts with a valid line, so its size is the reason it is
    // refused.
    ASSERT_EQ(truncate(huge.c_str(), static_cast<off_t>(KEY_SCRIPT_MAX_BYTES) + 1), 0);   // sparse: no disk used
    const struct {
        std::string path;
        const char* says;
    } cases[] = {{"/dev/zero", "not a regular file"}, {dir + "/fifo", "not a regular file"},
                 {huge, "larger than"}, {dir, "folder"}};
    for (const auto& c : cases) {
        KeyScript script;
        std::string error;
        EXPECT_NE(LoadKeyScript(c.path, script, error), 0) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(KeyScript, FocusOutLosesTheFocusOnceAtTheStartOfItsLine) {
    KeyScript script;
    std::string error;
    ASSERT_EQ(ParseKeyScript("1 Z\n3 FOCUSOUT+UP\n1 FOCUSOUT\n", script, error), 0) << error;
    const char* expected[] = {"Z", "U", "U", "U", ""};
    // The second line covers frames 1 to 3: UP is held in all three, but the focus is lost in
    // frame 1 alone. Frame 4 belongs to a new line, so its FOCUSOUT counts again although no key
    // is held.
    const int lost[] = {0, 1, 0, 0, 1};
    for (int frame = 0; frame < 5; frame++) {
        EXPECT_EQ(Keys(script), expected[frame]) << frame;
        EXPECT_EQ(script.focusLost, lost[frame]) << frame;
    }
    // The last scripted frame left focusLost at 1, so a call after the end has to clear it.
    Keys(script);
    EXPECT_EQ(script.focusLost, 0);
}
