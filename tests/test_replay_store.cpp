// Replay files: what is written reads back the same, the reader names what is wrong with a damaged
// file, a failed write leaves nothing behind, and the folder keeps the 20 most recent games plus
// the best of each level and practice stage.
#include <gtest/gtest.h>

#include <dirent.h>
#include <sys/stat.h>
#include <sys/time.h>

#include <ctime>

#include <algorithm>
#include <set>
#include <string>

#include "shell/replay_check.h"
#include "shell/replay_format.h"
#include "shell/replay_store.h"
#include "test_support.h"

namespace {

// Callers vary only level, practice, score and date; the rest is fixed, so equal arguments give
// equal replays. The negative seed, the hash with its top bit set and the all-ones final hash make
// a wrong width or sign show up when read back.
Replay Sample(int level, int practice, int score, int64_t date) {
    Replay r;
    r.gameVersion = WANDFIRE_VERSION;
    r.level = level;
    r.loadout = 1;
    r.practice = practice;
    r.seed = -12345;
    r.date = date;
    r.finalScore = score;
    r.finalStage = 2;
    r.startHold[5] = 1;
    r.bezierSpan = 250;
    // Frames 0 to 69 hold 0x20, frame 70 alone holds 0x3FF and frames 71 to 129 hold 0x21: three
    // runs of 70, 1 and 59 frames, 130 in all.
    for (int f = 0; f < 130; f++) AppendReplayFrame(r, f < 70 ? 0x20 : f == 70 ? 0x3FF : 0x21);
    r.hashes = {0x89ABCDEFu, 42};
    r.finalHash = ~0u;
    return r;
}

// Names starting with a dot are left out, so a .wfr-partial-* file has to be looked up by its
// path. A folder that can't be opened gives an empty set.
std::set<std::string> Files(const std::string& dir) {
    std::set<std::string> names;
    DIR* d = opendir(dir.c_str());
    while (dirent* e = d ? readdir(d) : nullptr)
        if (e->d_name[0] != '.') names.insert(e->d_name);
    if (d) closedir(d);
    return names;
}

TEST(ReplayFormat, WritesAndReadsBackEveryField) {
    const Replay r = Sample(2, 3, 987654, 1700000000);
    ASSERT_EQ(r.runs.size(), 3u);
    Replay back;
    std::string error;
    ASSERT_EQ(DecodeReplay(EncodeReplay(r), back, error), 0) << error;
    // Comparing the two encodings covers every field the encoder writes. A field it left out would
    // still compare equal here, which is why single values are checked below as well.
    EXPECT_EQ(EncodeReplay(back), EncodeReplay(r));
    EXPECT_EQ(back.seed, -12345);
    EXPECT_EQ(back.frameCount, 130);
    EXPECT_EQ(back.runs[1].keys, 0x3FFu);
    EXPECT_EQ(back.hashes[0], 0x89ABCDEFu);
    EXPECT_EQ(back.startHold[5], 1);
    EXPECT_EQ(back.bezierSpan, 250);
}

TEST(ReplayFormat, NamesWhatIsWrongWithADamagedFile) {
    // Each case damages this one good encoding. The magic is the first 8 bytes and the version the
    // next two, low byte first, so 02 00 reads as 2; the explicit length 2 keeps the zero byte in
    // the string.
    const std::string good = EncodeReplay(Sample(0, 0, 1, 1));
    struct Case {
        std::string bytes;
        const char* says;
    } cases[] = {
        {"", "empty"},
        {"WFREPLAX" + good.substr(8), "magic"},
        {good.substr(0, 8) + std::string("\x02\x00", 2) + good.substr(10), "format version 2"},
        {good.substr(0, good.size() - 3), "truncated"},
        {good + "x", "unexpected bytes"},
    };
    for (const Case& c : cases) {
        Replay r;
        std::string error;
        EXPECT_EQ(DecodeReplay(c.bytes, r, error), -1) << c.says;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
    }
}

TEST(ReplayStore, AFailedWriteLeavesNothing) {
    const std::string dir = MakeTempDir();
    std::string error;
    // The folder "missing" is never created, so the file can't be opened there, and the error has
    // to name the file concerned.
    EXPECT_EQ(WriteReplayFile(dir + "/missing/x.wfr", Sample(0, 0, 1, 1), error), -1);
    EXPECT_NE(error.find("x.wfr"), std::string::npos);
    EXPECT_TRUE(Files(dir).empty());
    ASSERT_EQ(WriteReplayFile(dir + "/x.wfr", Sample(0, 0, 1, 1), error), 0);
    EXPECT_EQ(Files(dir), std::set<std::string>{"x.wfr"});
}

TEST(ReplayStore, KeepsTheTwentyMostRecentAndTheBestOfEachKind) {
    const std::string dir = MakeTempDir();
    WriteTextFile(dir + "/notes.wfr", "not a replay");
    std::string error;
    // The best NORMAL full game and the best stage-2 practice are old; 30 newer EASY games follow.
    const std::string bestNormal = SaveReplayToDir(dir, Sample(1, 0, 900, 1000), error);
    // Newer than the 900 game but with a lower score, this one is neither recent nor best once the
    // EASY games arrive, so it is pruned.
    SaveReplayToDir(dir, Sample(1, 0, 100, 1001), error);
    const std::string bestPractice = SaveReplayToDir(dir, Sample(0, 2, 50, 1002), error);
    // Scores rise with the dates, so the best EASY game (29, at 2029) is already among the 20
    // newest and takes no extra place.
    for (int i = 0; i < 30; i++) ASSERT_NE(SaveReplayToDir(dir, Sample(0, 0, i, 2000 + i), error), "") << error;
    const std::set<std::string> left = Files(dir);
    // 20 recent games, the two old bests and notes.wfr, which is no replay and so is left alone:
    // 23 files.
    EXPECT_EQ(left.size(), 20u + 2u + 1u);
    EXPECT_TRUE(left.count("notes.wfr"));
    // SaveReplayToDir returns the full path; cutting off the folder and its slash leaves the name
    // as Files lists it.
    EXPECT_TRUE(left.count(bestNormal.substr(dir.size() + 1)));
    EXPECT_TRUE(left.count(bestPractice.substr(dir.size() + 1)));
    // Two games in the same second get distinct names.
    const std::string a = SaveReplayToDir(dir, Sample(2, 0, 1, 5000), error);
    const std::string b = SaveReplayToDir(dir, Sample(2, 0, 1, 5000), error);
    EXPECT_NE(a, b);
}

TEST(ReplayStore, PruningWaitsOnNoFileAndRemovesWhatKilledSavesLeft) {
    // A FIFO named *.wfr hung the end of every game; .wfr-partial-* files of killed saves stayed for good.
    HangGuard guard(20);
    const std::string dir = MakeTempDir();
    // Opening a FIFO for reading normally blocks until a writer opens it, and none ever does here.
    ASSERT_EQ(mkfifo((dir + "/fifo.wfr").c_str(), 0644), 0);
    WriteTextFile(dir + "/.wfr-partial-old123", "half a replay");
    WriteTextFile(dir + "/.wfr-partial-new456", "a save in progress");
    // Access and modification time both go back an hour. The other partial file keeps its fresh
    // time, so age is what tells the two apart.
    const struct timeval old[2] = {{std::time(nullptr) - 3600, 0}, {std::time(nullptr) - 3600, 0}};
    ASSERT_EQ(utimes((dir + "/.wfr-partial-old123").c_str(), old), 0);
    std::string error;
    // Saving a game is what triggers the pruning checked below.
    ASSERT_NE(SaveReplayToDir(dir, Sample(0, 0, 1, 1000), error), "") << error;
    struct stat st;
    EXPECT_NE(lstat((dir + "/.wfr-partial-old123").c_str(), &st), 0) << "an hour-old partial save is removed";
    EXPECT_EQ(lstat((dir + "/.wfr-partial-new456").c_str(), &st), 0) << "a save that may be running is not";
    ASSERT_EQ(lstat((dir + "/fifo.wfr").c_str(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
    Replay replay;
    EXPECT_EQ(LoadReplayFile(dir + "/fifo.wfr", replay, error), -1);
    EXPECT_NE(error.find("not a regular file"), std::string::npos) << error;
}

TEST(ReplayStore, TheBestAreRankedByTheRecordedScoreNeverByAFilesClaim) {
    // A replay whose header claimed 99,999,999 was kept as the best, and the real best deleted.
    const std::string dir = MakeTempDir();
    std::string error;
    const std::string best = SaveReplayToDir(dir, Sample(1, 0, 5000, 1000), error);
    // An old game of the same level, its header changed afterwards to claim a huge score.
    const std::string tampered = SaveReplayToDir(dir, Sample(1, 0, 10, 1001), error);
    Replay claim = Sample(1, 0, 99999999, 1001);
    ASSERT_EQ(WriteReplayFile(tampered, claim, error), 0);
    // A replay copied in from elsewhere, claiming the same.
    ASSERT_EQ(WriteReplayFile(dir + "/copied.wfr", Sample(1, 0, 99999999, 900), error), 0);
    // Dates 2000 to 2024 are later than those of all three NORMAL files, so none of these can
    // survive as a recent game.
    for (int i = 0; i < 25; i++) ASSERT_NE(SaveReplayToDir(dir, Sample(0, 0, i, 2000 + i), error), "") << error;
    const std::set<std::string> left = Files(dir);
    EXPECT_TRUE(left.count(best.substr(dir.size() + 1))) << "the real best NORMAL game is kept";
    EXPECT_TRUE(left.count(tampered.substr(dir.size() + 1))) << "a changed replay is not the game's to delete";
    EXPECT_TRUE(left.count("copied.wfr")) << "nor one copied in";
    // The 20 newest EASY games plus the real best, the changed file and the copied one; the five
    // oldest EASY games are gone.
    EXPECT_EQ(left.size(), 20u + 3u);
}

TEST(ReplayCheck, TheHeadersFinalScoreAndStageMustBeThoseOfThePlayedEnd) {
    Replay r = Sample(0, 0, 136072, 1);
    r.finalStage = 1;
    EXPECT_EQ(ReplayClaimMismatch(r, 136072, 1), "");
    EXPECT_EQ(ReplayClaimMismatch(r, 136072, 0), "") << "a game that ended off the stages counts as stage 1";
    r.finalScore = 99999999;
    r.finalStage = 3;
    EXPECT_EQ(ReplayClaimMismatch(r, 136072, 1),
              "the replay claims a final score of 99,999,999 at stage 3, but its game ends with 136,072 at stage 1");
    // The score agrees again while finalStage is still 3 against a played stage of 1.
    r.finalScore = 136072;
    EXPECT_NE(ReplayClaimMismatch(r, 136072, 1), "") << "the stage alone";
}

TEST(ReplayCheck, AnotherVersionIsNamedShortAndEscaped) {
    Replay r = Sample(0, 0, 1, 1);
    EXPECT_EQ(OtherVersionWarning(r), "");
    // \x1b is the escape character that starts terminal control sequences, and this text comes
    // from the replay's header. The warning must spell such bytes out as printable text, \x1B
    // being four characters, so that printing it can't drive the terminal.
    r.gameVersion = "0.9\x1b[2J\x1b]0;owned\x07";
    const std::string said = OtherVersionWarning(r);
    EXPECT_NE(said.find("version 0.9\\x1B[2J\\x1B]0;owned\\x07;"), std::string::npos) << said;
}

}  // namespace
