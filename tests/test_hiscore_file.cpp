// "hiscore.dat": lenient parsing of every shape of file, the exact written format, and safe replacement.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <vector>

#include "play/play_state.h"
#include "shell/hiscore_file.h"
#include "test_support.h"

namespace {

// In file order: three high scores, then three practice bests for each difficulty. The best for
// stage 1 starts at 0, those for stages 2 and 3 at -1.
const int DEFAULTS[12] = {0, 0, 0, 0, -1, -1, 0, -1, -1, 0, -1, -1};

// The text is a std::string, not a C string, so that a case can hold NUL bytes. The line count is
// what the parser should return, and it stops at 12 even when the text has more lines.
struct ParseCase {
    const char* name;
    std::string text;
    int lines;
    std::vector<int> head;      // expected first values; the rest keep the defaults
};

// Texts with NUL or raw bytes are given an explicit length, and their literals are split so that a
// digit does not join the escape before it: \0 followed by 2 would be one octal escape. In the
// buffer cases, 254 spaces leave room for one more byte, so 123 gives 1. The rest of that line is
// skipped, which makes 8 the second value.
std::vector<ParseCase> ParseCases() {
    // Twenty nines exceed even a 64-bit integer, so the clamp is also tested against overflow of a
    // wider accumulator.
    std::string nines(20, '9');
    return {
        {"empty", "", 0, {}},
        {"twelve lines", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n", 12, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"extra lines ignored", "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n", 12,
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"fewer lines keep defaults", "500\n600\n", 2, {500, 600}},
        {"last line without newline", "7", 1, {7}},
        {"white space, sign, trailing junk", "  +42abc\n\t-3\n\n-1\n", 4, {42, -3, 0, -1}},
        {"no digits gives 0", "abc\n- 5\n--5\n0x10\n", 4, {0, 0, 0, 0}},
        {"carriage returns", "12\r\n34\r\n", 2, {12, 34}},
        {"huge numbers clamp", nines + "\n-" + nines + "\n2147483647\n-2147483648\n2147483648\n-2147483649\n", 6,
         {INT_MAX, INT_MIN, INT_MAX, INT_MIN, INT_MAX, INT_MIN}},
        {"long line: first 255 bytes, then the next line", std::string(300, '1') + "\n5\n", 2, {INT_MAX, 5}},
        {"digit just inside the buffer", std::string(254, ' ') + "123\n8\n", 2, {1, 8}},
        {"number past the buffer is not read", std::string(255, ' ') + "77\n8\n", 2, {0, 8}},
        {"NUL ends a number", std::string("1\0" "2\n3\n", 6), 2, {1, 3}},
        {"binary bytes", std::string("\xff\xfe\x80\n\x01\x02" "9\n", 8), 2, {0, 0}},
    };
}

// Fills the global scores from twelve values in file order. For d = 1 and s = 2 the index is 3 + 3
// + 1 = 7, the eighth line of the file. Stages count from 1, so practiceBest[0] is left alone.
void SetState(const int values[12]) {
    for (int d = 0; d < 3; d++) {
        hiscore[d] = values[d];
        for (int s = 1; s <= 3; s++) practiceBest[s][d] = values[3 + d * 3 + s - 1];
    }
}

// Counts the names directly inside the directory, subdirectories and links included, without
// descending. The tests compare the result with the entries they made themselves, so a leftover
// temporary file shows up as one too many.
int CountEntries(const std::string& dir) {
    int n = 0;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = readdir(d))
        if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") n++;
    closedir(d);
    return n;
}

}  // namespace

TEST(HiscoreParse, Table) {
    for (const ParseCase& c : ParseCases()) {
        int values[12];
        // The parser overwrites just the values it finds lines for, so the defaults have to be in
        // place before the call.
        HiscoreDefaults(values);
        // The size is passed along with the pointer, so a NUL does not end the text: in the NUL
        // case the 3 on the following line is still found.
        EXPECT_EQ(ParseHiscoreText(c.text.data(), c.text.size(), values), c.lines) << c.name;
        for (int i = 0; i < 12; i++) {
            // For "500\n600\n" the first two values come from the case and the remaining ten from
            // the defaults.
            int want = i < static_cast<int>(c.head.size()) ? c.head[i] : DEFAULTS[i];
            EXPECT_EQ(values[i], want) << c.name << ", line " << i + 1;
        }
    }
}

TEST(HiscoreFile, MissingFileGivesDefaultsAndThoseAreWritten) {
    std::string dir = MakeTempDir();
    // These differ from the defaults, so the checks below fail if a missing file merely leaves the
    // old state as it was.
    hiscore[1] = 77;
    practiceBest[2][0] = 5;
    // The result is the number of lines read, so a missing file counts as 0 and not as an error.
    EXPECT_EQ(ReadHiscoreFileAt((dir + "/hiscore.dat").c_str()), 0);
    for (int d = 0; d < 3; d++) {
        EXPECT_EQ(hiscore[d], 0);
        EXPECT_EQ(practiceBest[1][d], 0);
        EXPECT_EQ(practiceBest[2][d], -1);
        EXPECT_EQ(practiceBest[3][d], -1);
    }
    ASSERT_EQ(WriteHiscoreFileAt((dir + "/hiscore.dat").c_str()), 0);
    EXPECT_EQ(ReadTextFile(dir + "/hiscore.dat"), "0\n0\n0\n0\n-1\n-1\n0\n-1\n-1\n0\n-1\n-1\n");
}

TEST(HiscoreFile, RoundTripKeepsEveryValueInFileOrder) {
    std::string dir = MakeTempDir();
    std::string path = dir + "/hiscore.dat";
    // Both int limits must survive the trip. The practice values differ enough between stages and
    // difficulties that swapping the two loops would change the written text.
    const int values[12] = {123456, INT_MAX, 0, 10, -1, 30, INT_MIN, -1, 90, 100, 110, -1};
    SetState(values);
    ASSERT_EQ(WriteHiscoreFileAt(path.c_str()), 0);
    EXPECT_EQ(ReadTextFile(path),
              "123456\n2147483647\n0\n10\n-1\n30\n-2147483648\n-1\n90\n100\n110\n-1\n");
    // Lines 4-6 are EASY stages 1-3, 7-9 NORMAL, 10-12 DIFFICULT.
    EXPECT_EQ(practiceBest[2][0], -1);
    EXPECT_EQ(practiceBest[1][1], INT_MIN);
    EXPECT_EQ(practiceBest[3][2], -1);
    // Wipes the globals, so that the values checked next can only have come from the file.
    const int zero[12] = {};
    SetState(zero);
    EXPECT_EQ(ReadHiscoreFileAt(path.c_str()), 12);
    for (int d = 0; d < 3; d++) {
        EXPECT_EQ(hiscore[d], values[d]);
        for (int s = 1; s <= 3; s++) EXPECT_EQ(practiceBest[s][d], values[3 + d * 3 + s - 1]);
    }
    EXPECT_EQ(CountEntries(dir), 1);    // no temporary file left behind
    struct stat st;
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The owner's read bit is the least that the next start needs to load the scores again.
    EXPECT_NE(st.st_mode & S_IRUSR, 0u);
}

TEST(HiscoreFile, ReadingAFileMatchesParsingItsText) {
    // Random files, some with lines far longer than the read chunk, read from disk and parsed in memory.
    std::string dir = MakeTempDir();
    std::string path = dir + "/hiscore.dat";
    // A fixed seed gives the same files on each run with the same C library, so a failure can be
    // repeated.
    std::srand(7);
    for (int round = 0; round < 40; round++) {
        std::string text;
        // From 0 to 15 lines, which covers an empty file, a short one and one with more than the
        // twelve lines that count.
        int lines = std::rand() % 16;
        for (int l = 0; l < lines; l++) {
            // About a third of the lines may reach 8999 bytes, the others stop at 11, so lengths
            // fall on both sides of the 255 bytes that are parsed.
            int length = std::rand() % 3 == 0 ? std::rand() % 9000 : std::rand() % 12;
            // The literal has 17 characters, so index 17 picks its terminating NUL and the files
            // contain NUL bytes too.
            for (int i = 0; i < length; i++) text += "0123456789 -+\t\r\x01\xff"[std::rand() % 18];
            text += '\n';
        }
        WriteTextFile(path, text);
        int fromText[12];
        HiscoreDefaults(fromText);
        // The parse in memory is the reference: reading in chunks must give the same count and the
        // same values.
        int want = ParseHiscoreText(text.data(), text.size(), fromText);
        EXPECT_EQ(ReadHiscoreFileAt(path.c_str()), want);
        for (int d = 0; d < 3; d++) {
            EXPECT_EQ(hiscore[d], fromText[d]);
            for (int s = 1; s <= 3; s++) EXPECT_EQ(practiceBest[s][d], fromText[3 + d * 3 + s - 1]);
        }
    }
}

TEST(HiscoreFile, FailedWriteLeavesOldStateAndNoTemporaryFile) {
    std::string dir = MakeTempDir();
    // Nowhere to write: the directory does not exist.
    EXPECT_EQ(WriteHiscoreFileAt((dir + "/no/such/dir/hiscore.dat").c_str()), -1);
    // "hiscore.dat" is a directory: the new file cannot replace it, and the temporary one goes away.
    std::string blocked = dir + "/hiscore.dat";
    ASSERT_EQ(mkdir(blocked.c_str(), 0755), 0);
    // Something inside the directory, to show afterwards that the failed save did not touch its
    // contents.
    WriteTextFile(blocked + "/keep", "x");
    EXPECT_EQ(WriteHiscoreFileAt(blocked.c_str()), -1);
    // The one entry is the blocking directory itself. A temporary file would lie beside it and
    // make two.
    EXPECT_EQ(CountEntries(dir), 1);
    EXPECT_EQ(ReadTextFile(blocked + "/keep"), "x");
    // Reading a directory gives the defaults.
    hiscore[0] = 9;
    EXPECT_EQ(ReadHiscoreFileAt(blocked.c_str()), 0);
    EXPECT_EQ(hiscore[0], 0);
}

TEST(HiscoreFile, StaleTemporariesOfAnInterruptedSaveAreRemovedAndNothingElse) {
    // A kill during the save left "hiscore.dat.XXXXXX" files behind, and nothing removed them.
    std::string dir = MakeTempDir();
    const char* stale[] = {"hiscore.dat.a1B2c3", "hiscore.dat.ZZZZZZ", "hiscore.dat.000000"};
    // A temporary has exactly six letters or digits after "hiscore.dat.". These names miss that by
    // one character too few or too many, by a dash and an underscore, by a different start, or by
    // lacking the second dot.
    const char* kept[] = {"hiscore.dat", "hiscore.dat.abcde", "hiscore.dat.abcdefg", "hiscore.dat.ab-cd_",
                          "hiscore.dat.bak123x", "xhiscore.dat.abcdef", "hiscore.datXabcdef", "other.txt"};
    for (const char* name : stale) WriteTextFile(dir + "/" + name, "1\n");
    for (const char* name : kept) WriteTextFile(dir + "/" + name, "1\n");
    ASSERT_EQ(mkdir((dir + "/hiscore.dat.dirdir").c_str(), 0755), 0);   // the right name, but a directory
    // The suffix fits here as well, but the entry is a link and not a regular file, so it must
    // stay.
    ASSERT_EQ(symlink((dir + "/other.txt").c_str(), (dir + "/hiscore.dat.link00").c_str()), 0);
    EXPECT_EQ(RemoveStaleHiscoreTemporariesAt((dir + "/hiscore.dat").c_str()), 3);
    EXPECT_EQ(CountEntries(dir), 8 + 2);
    // other.txt is among these, which also shows that the link's target was left alone.
    for (const char* name : kept) EXPECT_EQ(ReadTextFile(dir + "/" + name), "1\n") << name;
}

TEST(HiscoreFile, AnythingButARegularFileIsNeitherWaitedOnNorReplaced) {
    // A FIFO named hiscore.dat, or a link to /dev/zero, hung the game at start-up.
    HangGuard guard(20);
    const std::string dir = MakeTempDir();
    // Opening a FIFO for reading normally blocks until a writer comes, /dev/zero delivers bytes
    // without end, and a directory cannot be read as a file.
    const std::string fifo = dir + "/fifo.dat", zero = dir + "/zero.dat", folder = dir + "/folder.dat";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    ASSERT_EQ(symlink("/dev/zero", zero.c_str()), 0);
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    const int values[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    for (const std::string& path : {fifo, zero, folder}) {
        // Non-default scores before the read, so that falling back to the defaults is visible.
        SetState(values);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ReadHiscoreFileAt(path.c_str()), 0) << path;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(hiscore[0], 0) << path << ": the defaults";
        EXPECT_EQ(practiceBest[2][0], -1) << path;
        // The message must name the path, so the player can tell which file was refused.
        EXPECT_NE(said.find(path), std::string::npos) << said;
        SetState(values);
        testing::internal::CaptureStderr();
        EXPECT_EQ(WriteHiscoreFileAt(path.c_str()), -1) << path;
        EXPECT_NE(testing::internal::GetCapturedStderr().find("not a regular file"), std::string::npos) << path;
    }
    struct stat st;
    // lstat looks at the name itself. stat would follow the link below and report the device
    // instead.
    ASSERT_EQ(lstat(fifo.c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "the FIFO is left in place";
    ASSERT_EQ(lstat(zero.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link is left in place";
    EXPECT_EQ(CountEntries(dir), 3) << "no temporary file left";
}

TEST(HiscoreFile, ALinkIsKeptAndTheFileItNamesIsReplacedKeepingItsMode) {
    // A linked or read-only hiscore.dat was quietly replaced by a new file of the default mode.
    const std::string dir = MakeTempDir();
    ASSERT_EQ(mkdir((dir + "/kept").c_str(), 0755), 0);
    const std::string target = dir + "/kept/scores", link = dir + "/hiscore.dat";
    WriteTextFile(target, "1\n");
    // An unusual mode, so that a new file created with common default permissions would be
    // noticed.
    ASSERT_EQ(chmod(target.c_str(), 0640), 0);
    // A relative target is resolved from the directory of the link, not from the working
    // directory, and the save has to do the same.
    ASSERT_EQ(symlink("kept/scores", link.c_str()), 0);    // relative, as a player would make it
    const int values[12] = {5, 0, 0, 0, -1, -1, 0, -1, -1, 0, -1, -1};
    SetState(values);
    testing::internal::CaptureStderr();
    ASSERT_EQ(WriteHiscoreFileAt(link.c_str()), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    struct stat st;
    ASSERT_EQ(lstat(link.c_str(), &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode)) << "the link stays a link";
    EXPECT_EQ(ReadTextFile(target).substr(0, 2), "5\n") << "the scores went into the file it names";
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    // The mask drops the file type and keeps the permission and special bits.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_NE(said.find("link"), std::string::npos) << said;
    EXPECT_NE(said.find("kept/scores"), std::string::npos) << said;

    // A read-only file: the scores are saved, the file stays read-only, and the player is told.
    const std::string readOnly = dir + "/readonly.dat";
    WriteTextFile(readOnly, "1\n");
    ASSERT_EQ(chmod(readOnly.c_str(), 0444), 0);
    testing::internal::CaptureStderr();
    // Replacing a file by renaming needs write permission on its directory, not on the file, so
    // mode 0444 does not stop the save.
    ASSERT_EQ(WriteHiscoreFileAt(readOnly.c_str()), 0);
    EXPECT_NE(testing::internal::GetCapturedStderr().find("read-only"), std::string::npos);
    ASSERT_EQ(stat(readOnly.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0444u);
    EXPECT_EQ(ReadTextFile(readOnly).substr(0, 2), "5\n");
    // The three are the directory "kept", the link and the read-only file. Entries inside "kept"
    // are not counted.
    EXPECT_EQ(CountEntries(dir), 3);
}
