// The board's parts on their own: the replay reader on damaged and random files, the name rule, the
// verdict from a final state, the limits and leases, the rate limit, the page's escaping, and the
// store's queue on SQLite (and on PostgreSQL when WF_TEST_POSTGRES_URL names a database).
#include <gtest/gtest.h>
#include <libpq-fe.h>
#include <sqlite3.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "board_page.h"
#include "http_api.h"
#include "common/player_name.h"
#include "replay_header.h"
#include "store.h"
#include "verifier.h"

using namespace board;

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    // A file that cannot be opened gives an empty string. The process scan below depends on this
    // when a process ends between being listed and being read.
    s << in.rdbuf();
    return s.str();
}

std::string Replay(const char* name) { return ReadFile(std::string(WF_SOURCE_DIR) + "/tests/replays/" + name + ".wfr"); }

}  // namespace

TEST(ReplayHeader, ReadsTheStoredReplays) {
    struct {
        const char* name;
        int level, loadout, practice;
        int64_t score;
        int stage;
        int64_t frames;
    } cases[] = {{"continue", 2, 0, 0, 1031, 1, 1400},
                 {"stage1", 0, 1, 1, 136072, 1, 10271},
                 {"stage2", 0, 1, 2, 376842, 2, 15486},
                 {"stage3", 0, 1, 3, 399773, 3, 18614}};
    for (const auto& c : cases) {
        // A fresh header for each file keeps a field the reader failed to set from passing with
        // the previous file's value.
        ReplayHeader h;
        std::string error;
        ASSERT_EQ(ReadReplayHeader(Replay(c.name), h, error), 0) << c.name << ": " << error;
        EXPECT_EQ(h.gameVersion, "1.0");
        EXPECT_EQ(h.level, c.level) << c.name;
        EXPECT_EQ(h.loadout, c.loadout) << c.name;
        EXPECT_EQ(h.practice, c.practice) << c.name;
        EXPECT_EQ(h.claimedScore, c.score) << c.name;
        EXPECT_EQ(h.claimedStage, c.stage) << c.name;
        EXPECT_EQ(h.frameCount, c.frames) << c.name;
    }
}

TEST(ReplayHeader, RefusesEveryDamagedFile) {
    const std::string good = Replay("stage1");
    ReplayHeader h;
    std::string error;
    // Every shorter prefix is refused with a reason, never read past its end.
    for (size_t n = 0; n < good.size(); n++) {
        error.clear();
        // ASSERT ends the test at the first prefix that is accepted, which saves thousands of
        // repeated failure lines. The error is cleared before each read, so the text checked next
        // belongs to this prefix.
        ASSERT_EQ(ReadReplayHeader(good.substr(0, n), h, error), -1) << "prefix of " << n << " bytes";
        ASSERT_FALSE(error.empty());
    }
    // Each case damages one place in a good file. The eight magic bytes come first, then the
    // format version in two bytes, low byte first, so 02 00 reads as 2. The length of the game
    // version follows in groups of seven bits, where a set high bit means that more follow: twelve
    // ff bytes never end the number, while ff 7f gives 127 + 127 * 128 = 16383.
    struct {
        // A std::string built with an explicit length can carry the zero byte of the version
        // field, where a plain literal would be cut short.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"", "empty file"},
        {"WFREPLAX" + good.substr(8), "wrong magic"},
        {good + "x", "unexpected bytes after the end"},
        {good.substr(0, 8) + std::string("\x02\x00", 2) + good.substr(10), "format version 2"},
        {good.substr(0, 10) + std::string(12, '\xff'), "malformed number in game version length"},
        {good.substr(0, 10) + "\xff\x7f" + good.substr(11), "impossible game version length 16383"},
    };
    for (const auto& c : cases) {
        error.clear();
        EXPECT_EQ(ReadReplayHeader(c.bytes, h, error), -1) << c.reason;
        // The reason only has to occur somewhere in the message, so the reader may add detail
        // around it.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
}

TEST(ReplayHeader, RandomBytesAreSafe) {
    // The fixed seed gives the same files on each run, so a crash found here can be repeated.
    std::mt19937 draw(25);
    const std::string good = Replay("stage2");
    ReplayHeader h;
    std::string error;
    for (int i = 0; i < 20000; i++) {
        std::string bytes;
        // Odd rounds use up to 599 random bytes, even rounds a changed good file. Every second odd
        // round also gets the right magic, so that the reader goes past its first check.
        if (i % 2) {
            bytes.resize(draw() % 600);
            for (char& c : bytes) c = static_cast<char>(draw());
            // The smaller of 8 and the size is used on both sides, so a short file keeps its
            // length: five bytes become WFREP.
            if (i % 4 == 1) bytes.replace(0, std::min<size_t>(8, bytes.size()), "WFREPLAY", 0, std::min<size_t>(8, bytes.size()));
        } else {
            bytes = good;   // a good file with a few bytes changed: mostly still readable, never unsafe
            for (int k = 0; k < 3; k++) bytes[draw() % bytes.size()] = static_cast<char>(draw());
        }
        // The result is ignored on purpose, since both accepting and refusing can be right here.
        // The test fails only if the reader crashes or a checking tool stops it.
        ReadReplayHeader(bytes, h, error);
    }
}

TEST(PlayerName, Rule) {
    struct {
        // The length limit counts characters, not bytes: sixteen wide letters take 48 bytes and
        // pass, while seventeen digits are refused. Some literals are split because a hex escape
        // takes in every hex digit after it, so the b after \x85 would become part of the escape.
        std::string raw;
        const char* name;               // nullptr: refused
        // For refused names this is a part of the expected message, with the code point where one
        // applies. The bytes E2 80 AE, for example, decode to U+202E.
        const char* reason;
    } cases[] = {
        {"alice", "alice", ""},
        {"  alice smith \t", "alice smith", ""},
        {"\xE3\x80\x80" "\xE9\xAD\x94\xE6\xB3\x95" "\xE3\x80\x80", "\xE9\xAD\x94\xE6\xB3\x95", ""},   // ideographic spaces trimmed
        {"<script>", "<script>", ""},
        {"1234567890123456", "1234567890123456", ""},
        {"\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7"
         "\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7",
         "\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7"
         "\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7\xEF\xBC\xB7", ""},   // 16 wide letters
        {"\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x9A\x80", ""},     // emoji with a joiner
        {"\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D", ""},                           // right-to-left letters
        {"", nullptr, "empty"},
        {" \t\xC2\xA0 ", nullptr, "empty"},
        {"12345678901234567", nullptr, "longer than 16"},
        {std::string(5000, 'a'), nullptr, "longer than 16"},
        {"ab\tcd", nullptr, "control character (U+0009)"},
        {std::string("a\0b", 3), nullptr, "control character (U+0000)"},
        {"a\xC2\x85" "b", nullptr, "control character (U+0085)"},
        {"abc\xE2\x80\xAE" "def", nullptr, "bidirectional control character (U+202E)"},
        {"\xE2\x81\xA6x", nullptr, "bidirectional control character (U+2066)"},
        {"a\xE2\x80\x8B" "b", nullptr, "invisible character (U+200B)"},
        {"\xEF\xBB\xBF" "abc", nullptr, "invisible character (U+FEFF)"},
        {"a\xEE\x80\x80", nullptr, "private-use character (U+E000)"},
        {"a\xEF\xBF\xBF", nullptr, "noncharacter (U+FFFF)"},
        {"\xC0\xAF", nullptr, "not valid UTF-8"},            // overlong '/'
        {"\xED\xA0\x80", nullptr, "not valid UTF-8"},        // a surrogate
        {"abc\xE2\x80", nullptr, "not valid UTF-8"},         // cut short
        {"\xFF", nullptr, "not valid UTF-8"},
    };
    for (const auto& c : cases) {
        // Both strings start empty for each case, so a result or message left from an earlier name
        // cannot satisfy the checks.
        std::string name, error;
        const int result = CheckPlayerName(c.raw, name, error);
        if (c.name) {
            EXPECT_EQ(result, 0) << c.raw << ": " << error;
            EXPECT_EQ(name, c.name);
        } else {
            EXPECT_EQ(result, -1) << c.raw;
            EXPECT_NE(error.find(c.reason), std::string::npos) << c.raw << ": " << error;
        }
    }
}

TEST(Verdict, TakesThePlayedStateAndNamesEveryDifference) {
    ReplayHeader claims;
    claims.level = 0;
    claims.loadout = 1;
    claims.practice = 1;
    claims.claimedScore = 136072;
    claims.claimedStage = 1;
    claims.frameCount = 10271;
    // The dump calls the level difficulty and the practice stage practiceStage. It also carries a
    // scene key, which has no counterpart in the claims and does not disturb the verdict.
    const std::string played =
        R"({"frame":10271,"score":136072,"currentStage":1,"difficulty":0,"loadout":1,"practiceStage":1,"scene":0})";
    VerifyResult r = JudgeFinalState(played, claims);
    EXPECT_EQ(r.outcome, Outcome::VERIFIED);
    EXPECT_EQ(r.verdict.score, 136072);
    EXPECT_EQ(r.verdict.practice, 1);

    // The claims are changed step by step and never reset, so the next check still has this wrong
    // score as well as its own two differences.
    claims.claimedScore = 900000;
    r = JudgeFinalState(played, claims);
    EXPECT_EQ(r.outcome, Outcome::REJECTED);
    EXPECT_EQ(r.verdict.reason, "claimed score 900000, played 136072");

    claims.claimedStage = 3;
    claims.frameCount = 10300;
    r = JudgeFinalState(played, claims);
    // All differences are listed, in the order frames, score, stage, whatever the order in which
    // the claims were altered.
    EXPECT_EQ(r.verdict.reason, "claimed 10300 frames, played 10271; claimed score 900000, played 136072; "
                                "claimed stage 3, reached 1");

    // A dump that cannot be read says nothing about the replay, so the outcome is FAILED and not
    // REJECTED, even though the claims are still wrong here. The last case has every key but gives
    // the frame as a string, so the type alone makes it unusable.
    for (const char* broken : {"", "[1]", "{\"frame\":1}", R"({"frame":"1","score":1,"currentStage":1,"difficulty":0,"loadout":1,"practiceStage":1})"})
        EXPECT_EQ(JudgeFinalState(broken, claims).outcome, Outcome::FAILED) << broken;
}

TEST(Limits, ALeaseOutlastsTheWallClockLimit) {
    // The frame counts lie on both sides of a full second (59 and 60) and run up to the largest
    // replay allowed; 432000 frames are two hours at 60 a second. The floor of 7.5 checks a rate
    // that is not a whole multiple.
    for (double floor : {1.0, 7.5, 10.0, 60.0})
        for (int base : {1, 10})
            for (int64_t frames : {int64_t(1), int64_t(59), int64_t(60), int64_t(10271), int64_t(432000), REPLAY_FRAME_LIMIT}) {
                VerifyLimits limits;
                limits.speedFloor = floor;
                limits.cpuBaseSeconds = base;
                // With no grace time added, the lease has to outlast the wall-clock limit by its
                // own terms.
                const Lease lease = LeaseFor(limits, 0);
                // Adding the divisor less one rounds the division up. At 600 frames a second,
                // 10271 frames give (10271 + 599) / 600 = 18 seconds, not 17.
                const int64_t leaseSeconds = lease.fixed + (frames + lease.framesPerSecond - 1) / lease.framesPerSecond;
                EXPECT_GT(leaseSeconds, WallLimitSeconds(limits, frames)) << floor << " " << base << " " << frames;
                // The right side is a floating-point value, so the limit must not be rounded below
                // it: a base of 10 and a floor of 10 give 27.1 seconds for 10271 frames, which
                // needs at least 28.
                EXPECT_GE(CpuLimitSeconds(limits, frames), base + frames / (60 * floor));
            }
}

// A board killed at any moment of a verification, the sandbox's start included, leaves nothing of
// the runner running. The runner here is a script that waits; the kills come 0 to 24 ms after the
// start, where a sandbox relying on its own parent-death signal alone left runners behind.
TEST(Verifier, NoRunnerOutlivesAKilledBoard) {
    // The process id keeps test runs that overlap apart and makes the scratch path unique, which
    // the search through /proc depends on.
    const std::string root = (std::filesystem::temp_directory_path() / ("wf-guard-" + std::to_string(getpid()))).string();
    std::filesystem::create_directories(root + "/material");
    {
        // The inner block closes the stream before the script is used: its text must be on disk,
        // and Linux refuses to execute a file that is still open for writing.
        std::ofstream script(root + "/runner");
        script << "#!/bin/sh\nsleep 30\n";
    }
    std::filesystem::permissions(root + "/runner", std::filesystem::perms::owner_all);
    VerifierConfig config;
    config.runner = root + "/runner";
    config.material = root + "/material";
    config.scratchRoot = root + "/scratch";
    config.gameVersion = "1.0";
    std::string error;
    // This runs once, before any fork, so every child inherits a configuration whose sandbox
    // choice is already settled.
    ASSERT_EQ(PrepareVerifier(config, error), 0) << error;
    ReplayHeader claims;
    claims.gameVersion = "1.0";
    claims.frameCount = 60;
    // Looks for processes by the scratch folder in their command line, since the killed board can
    // no longer tell which ones it started.
    auto left = [&] {
        std::vector<pid_t> found;
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            const std::string pid = entry.path().filename().string();
            // Process folders in /proc have purely numeric names; the other entries are passed
            // over.
            if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
            if (ReadFile("/proc/" + pid + "/cmdline").find(config.scratchRoot) != std::string::npos)
                found.push_back(std::atoi(pid.c_str()));
        }
        return found;
    };
    for (int i = 0; i < 25; i++) {
        const pid_t boardPid = fork();
        if (boardPid == 0) {
            VerifyReplay(config, "replay", claims);
            // A child that finishes before its kill leaves here, without returning into the test
            // framework or running the parent's exit handlers.
            _exit(0);
        }
        usleep(static_cast<useconds_t>(i) * 1000);
        kill(boardPid, SIGKILL);
        // Collects the killed child, so that it is surely dead before the scan and does not stay
        // behind as a zombie.
        waitpid(boardPid, nullptr, 0);
    }
    std::vector<pid_t> survivors = left();
    // The guards get up to 100 * 100 ms = 10 s to clean up. That is well below the script's 30 s
    // sleep, so a runner left behind cannot pass by simply finishing in time.
    for (int wait = 0; wait < 100 && !survivors.empty(); wait++) {
        usleep(100000);
        survivors = left();
    }
    EXPECT_TRUE(survivors.empty()) << survivors.size() << " runner processes outlived their board";
    // Any survivors are killed after the check, so a failed test does not leave processes behind.
    for (pid_t pid : survivors) kill(pid, SIGKILL);
    std::error_code ec;
    // The error code form does not throw, so trouble with the clean-up cannot change the test's
    // result.
    std::filesystem::remove_all(root, ec);
}

TEST(RateLimit, BurstThenOneTokenAtATime) {
    // The caller passes the time in, so the test moves the clock by its arguments and never has to
    // sleep.
    RateLimiter* limiter = NewRateLimiter(6);   // one every 10 s, six saved up
    int retry = 0;
    for (int i = 0; i < 6; i++) EXPECT_TRUE(TakeToken(limiter, "10.0.0.1", 100.0, retry)) << i;
    EXPECT_FALSE(TakeToken(limiter, "10.0.0.1", 100.0, retry));
    EXPECT_GE(retry, 10);
    EXPECT_TRUE(TakeToken(limiter, "10.0.0.2", 100.0, retry)) << "another address has its own bucket";
    // After 5 s only half a token has come back, which is not enough.
    EXPECT_FALSE(TakeToken(limiter, "10.0.0.1", 105.0, retry));
    // At 110.5 the bucket has gained 10.5 / 10 = 1.05 tokens since it was emptied, so the refusal
    // at 105 cost nothing. Taking one leaves 0.05, and the next call is refused.
    EXPECT_TRUE(TakeToken(limiter, "10.0.0.1", 110.5, retry));
    EXPECT_FALSE(TakeToken(limiter, "10.0.0.1", 110.5, retry));
    FreeRateLimiter(limiter);
    // IPv6 addresses are grouped by their first four groups, that is 64 bits, after normalising
    // the spelling: db8 and 0db8 are equal, and the remaining groups do not count. The next check
    // changes the fourth group and gets another key.
    EXPECT_EQ(RateKey("2001:db8:1:2:3:4:5:6"), RateKey("2001:0db8:0001:0002:ffff::1"));
    EXPECT_NE(RateKey("2001:db8:1:2::1"), RateKey("2001:db8:1:3::1"));
    // An IPv4 address written in IPv6 form shares its bucket with the plain form, so a client has
    // one allowance whichever way it connects.
    EXPECT_EQ(RateKey("::ffff:192.0.2.7"), "192.0.2.7");
    EXPECT_EQ(RateKey("192.0.2.7"), "192.0.2.7");
}

TEST(BoardPage, EscapesNamesAndLinksReplays) {
    BoardQuery q;
    q.level = 2;
    BoardPage page;
    page.total = 1;
    // The values are positional: rank, run id, name, score, stage, frames and time. The name holds
    // all five characters that HTML needs escaped.
    page.rows.push_back({1, 7, "<script>\"'&", 1031, 1, 1400, 1797336722});
    const std::string html = RenderBoardPage(q, page, "/play/");
    EXPECT_NE(html.find("<bdi>&lt;script&gt;&quot;&#39;&amp;</bdi>"), std::string::npos);
    // The quote belongs to the search text, so this finds only the raw name and not a plain script
    // tag.
    EXPECT_EQ(html.find("<script>\""), std::string::npos);
    EXPECT_NE(html.find("href=\"/runs/7.wfr\" download"), std::string::npos);
    // The replay's path is percent-encoded because it travels inside a query parameter, so each
    // slash becomes %2F.
    EXPECT_NE(html.find("href=\"/play/index.html?replay=%2Fruns%2F7.wfr\">Watch"), std::string::npos);
    // 1400 frames at 60 a second are 23.3 seconds, shown rounded down.
    EXPECT_NE(html.find("<td class=\"length\">0:23</td>"), std::string::npos);
    EXPECT_NE(html.find("aria-current=\"page\">DIFFICULT"), std::string::npos);
    // Without a player path the page leaves out the Watch link.
    EXPECT_EQ(RenderBoardPage(q, page, "").find("Watch"), std::string::npos);
}

// The store's queue, on a fresh SQLite file, or on PostgreSQL when a test database is given.
class Store : public ::testing::Test {
protected:
    std::string dir, target;
    Db db;

    void SetUp() override {
        // mkdtemp writes the final name into its argument, so this has to be an array that can be
        // changed and not a pointer to a literal.
        char pattern[] = "/tmp/wandfire-board-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        const char* pg = std::getenv("WF_TEST_POSTGRES_URL");
        // A variable that is set but empty counts as unset and selects SQLite. The folder is made
        // in both cases, so that TearDown needs no distinction.
        target = pg && *pg ? pg : dir + "/board.db";
        ASSERT_EQ(OpenDb(target, db), 0) << db.error;
        ASSERT_EQ(MigrateDb(db), 0) << db.error;
        // The PostgreSQL database is shared by the tests: each starts from empty tables.
        if (db.pg) ExecForTest("DELETE FROM runs; DELETE FROM best; DELETE FROM board_totals;");
    }
    void TearDown() override {
        // The connection is closed before the folder is removed, because the SQLite file lies in
        // it.
        CloseDb(db);
        std::filesystem::remove_all(dir);
    }
    void ExecForTest(const char* sql);
    NewRun Run(const std::string& name, int64_t score, const std::string& content) {
        NewRun run;
        // The hash is just a label made from the content, so two runs with the same content count
        // as the same submission, whatever their names and scores.
        run.hash = "hash-" + content;
        run.name = name;
        run.replay = content;
        run.header.gameVersion = "1.0";
        run.header.level = 0;
        run.header.loadout = 1;
        run.header.practice = 1;
        run.header.claimedScore = score;
        run.header.claimedStage = 1;
        run.header.frameCount = 600;
        run.now = 1000;
        return run;
    }
    Verdict Played(int64_t score) {
        Verdict v;
        // The flag decides between a verified and a rejected run. The loadout and practice stage
        // match those of Run, so the result appears on the board the tests query with both set to
        // 1.
        v.verified = true;
        v.score = score;
        v.stage = 1;
        v.frames = 600;
        v.loadout = 1;
        v.practice = 1;
        return v;
    }
};

void Store::ExecForTest(const char* sql) {
    if (db.pg) {
        // PQexec accepts several statements in one string and returns the result of the last one,
        // so the three deletes can go in a single call.
        PGresult* r = PQexec(db.pg, sql);
        ASSERT_TRUE(PQresultStatus(r) == PGRES_COMMAND_OK || PQresultStatus(r) == PGRES_TUPLES_OK) << PQerrorMessage(db.pg);
        PQclear(r);
    } else {
        ASSERT_EQ(sqlite3_exec(db.lite, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    }
}

TEST_F(Store, SubmissionsAreKeptOnceByContent) {
    int64_t first = 0, again = 0, other = 0;
    ASSERT_EQ(SubmitRun(db, Run("alice", 10, "a"), first), 0) << db.error;
    // A repeated submission returns 1 and the id of the run already stored. It changes nothing
    // there: the name read back below is still alice, not bob.
    EXPECT_EQ(SubmitRun(db, Run("bob", 10, "a"), again), 1);
    EXPECT_EQ(again, first);
    ASSERT_EQ(SubmitRun(db, Run("alice", 10, "b"), other), 0);
    EXPECT_NE(other, first);
    RunInfo info;
    ASSERT_EQ(GetRun(db, first, info), 1);
    EXPECT_EQ(info.name, "alice");
    EXPECT_EQ(info.status, "pending");
    EXPECT_FALSE(info.played);
    std::string bytes;
    ASSERT_EQ(GetReplay(db, first, bytes), 1);
    EXPECT_EQ(bytes, "a");
    // An unknown id is answered with 0, not with an error.
    EXPECT_EQ(GetRun(db, 999, info), 0);
    EXPECT_EQ(PendingCount(db), 2);
    // A second migration of the same database changes nothing.
    EXPECT_EQ(MigrateDb(db), 0);
    EXPECT_EQ(PendingCount(db), 2);
}

TEST_F(Store, AClaimIsHeldUntilItsLeaseRunsOutAndOnlyItsHolderWritesTheVerdict) {
    int64_t id = 0;
    ASSERT_EQ(SubmitRun(db, Run("alice", 10, "a"), id), 0);
    Lease lease;
    lease.fixed = 100;
    lease.framesPerSecond = 60;       // 600 frames: 10 s more
    Claim claim;
    ASSERT_EQ(ClaimRun(db, "w1#0", 1000, lease, claim), 1) << db.error;
    EXPECT_EQ(claim.id, id);
    EXPECT_EQ(claim.attempts, 1);
    // The lease ends at 1000 + 100 + 600 / 60 = 1110, so the claims at 1109 and 1111 below test
    // either side of it.
    EXPECT_EQ(claim.leaseUntil, 1110);
    EXPECT_EQ(claim.replay, "a");
    EXPECT_EQ(claim.header.claimedScore, 10);
    Claim other;
    EXPECT_EQ(ClaimRun(db, "w2#0", 1109, lease, other), 0) << "claimed while the lease holds";
    ASSERT_EQ(ClaimRun(db, "w2#0", 1111, lease, other), 1) << "the lease ran out";
    // Attempts count claims, not reported failures, so a worker that died without a word has still
    // used one up.
    EXPECT_EQ(other.attempts, 2);
    EXPECT_EQ(FinishRun(db, id, "w1#0", Played(10), 1200), 0) << "the first holder lost its claim";
    EXPECT_EQ(FinishRun(db, id, "w2#0", Played(10), 1200), 1);
    EXPECT_EQ(FinishRun(db, id, "w2#0", Played(10), 1201), 0) << "a verdict is written once";
    RunInfo info;
    ASSERT_EQ(GetRun(db, id, info), 1);
    EXPECT_EQ(info.status, "verified");
    EXPECT_EQ(info.rank, 1);
    // By now every lease is long over, but a run with a verdict never returns to the queue.
    EXPECT_EQ(ClaimRun(db, "w1#0", 5000, lease, other), 0);
}

TEST_F(Store, ReleasedClaimsAndRestartedWorkers) {
    int64_t a = 0, b = 0;
    ASSERT_EQ(SubmitRun(db, Run("alice", 10, "a"), a), 0);
    ASSERT_EQ(SubmitRun(db, Run("bob", 10, "b"), b), 0);
    Lease lease;
    Claim claim;
    ASSERT_EQ(ClaimRun(db, "box#0", 1000, lease, claim), 1);
    ASSERT_EQ(claim.id, a);
    // The last argument is the earliest time for a new claim. At 1000 the queue therefore skips
    // this run and gives out the second; at 1501 it is available again.
    ASSERT_EQ(ReleaseRun(db, a, "box#0", 1500), 0);
    ASSERT_EQ(ClaimRun(db, "box#0", 1000, lease, claim), 1);
    EXPECT_EQ(claim.id, b) << "a released run waits until its retry time";
    ASSERT_EQ(ClaimRun(db, "box#1", 1501, lease, claim), 1);
    EXPECT_EQ(claim.id, a);
    // box restarts: its own claims come back at once, another worker's stay.
    EXPECT_EQ(ReleaseClaimsOf(db, "box"), 2);
    ASSERT_EQ(ClaimRun(db, "boxer#0", 1502, lease, claim), 1);
    // The boxer worker holds a claim at this point, so a match on the bare prefix box would
    // wrongly return 1. The name has to end at the # sign.
    EXPECT_EQ(ReleaseClaimsOf(db, "box"), 0) << "boxer is not box";
}

TEST_F(Store, TheBoardRanksEachNamesBestRun) {
    struct {
        const char* name;
        int64_t score;
    } runs[] = {{"alice", 500}, {"bob", 700}, {"alice", 900}, {"carol", 700}, {"alice", 100}, {"<b>", 50}};
    Lease lease;
    std::vector<int64_t> ids;
    for (size_t i = 0; i < sizeof runs / sizeof runs[0]; i++) {
        int64_t id = 0;
        ASSERT_EQ(SubmitRun(db, Run(runs[i].name, runs[i].score, std::to_string(i)), id), 0);
        ids.push_back(id);
    }
    // Verified out of order: the board depends on scores and submission order only.
    for (int i : {3, 0, 5, 2, 1, 4}) {
        Claim claim;
        ASSERT_EQ(ClaimRun(db, "w#0", 1000, lease, claim), 1);
        int k = 0;
        while (ids[k] != claim.id) k++;
        ASSERT_EQ(FinishRun(db, claim.id, "w#0", Played(runs[k].score), 1000 + i), 1) << db.error;
    }
    BoardQuery q;
    q.loadout = 1;
    q.practice = 1;
    BoardPage page;
    ASSERT_EQ(GetBoard(db, q, page), 0) << db.error;
    // Six runs by four names give four rows, as each name counts once.
    ASSERT_EQ(page.total, 4);
    ASSERT_EQ(page.rows.size(), 4u);
    // Two names are tied at 700; bob comes first because his run was submitted earlier.
    const char* order[] = {"alice", "bob", "carol", "<b>"};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(page.rows[i].name, order[i]);
        EXPECT_EQ(page.rows[i].rank, i + 1);
    }
    EXPECT_EQ(page.rows[0].score, 900);
    EXPECT_EQ(page.rows[0].id, ids[2]);
    q.offset = 1;
    q.limit = 2;
    ASSERT_EQ(GetBoard(db, q, page), 0);
    ASSERT_EQ(page.rows.size(), 2u);
    EXPECT_EQ(page.rows[0].name, "bob");
    // Ranks count from the top of the whole board, not from the top of the page, so the first row
    // after an offset of 1 has rank 2.
    EXPECT_EQ(page.rows[0].rank, 2);
    RunInfo info;
    ASSERT_EQ(GetRun(db, ids[3], info), 1);
    EXPECT_EQ(info.rank, 3);
    ASSERT_EQ(GetRun(db, ids[0], info), 1);
    EXPECT_EQ(info.rank, 0) << "not alice's best";
    // The default query asks for a different loadout and practice stage, so the verified runs must
    // not appear in it.
    q = BoardQuery{};
    ASSERT_EQ(GetBoard(db, q, page), 0);
    EXPECT_EQ(page.total, 0) << "another board";
}

TEST_F(Store, ARejectedRunKeepsItsReasonAndNeverRanks) {
    int64_t id = 0;
    ASSERT_EQ(SubmitRun(db, Run("mallory", 900000, "m"), id), 0);
    Claim claim;
    ASSERT_EQ(ClaimRun(db, "w#0", 1000, Lease{}, claim), 1);
    // The verdict is left unverified and carries only a reason, which is what makes the store
    // record a rejection. Storing it still returns 1, as for a success.
    Verdict v;
    v.reason = "claimed score 900000, played 712450";
    ASSERT_EQ(FinishRun(db, id, "w#0", v, 1001), 1);
    RunInfo info;
    ASSERT_EQ(GetRun(db, id, info), 1);
    EXPECT_EQ(info.status, "rejected");
    EXPECT_EQ(info.reason, v.reason);
    EXPECT_EQ(info.rank, 0);
    BoardQuery q;
    q.loadout = 1;
    q.practice = 1;
    BoardPage page;
    ASSERT_EQ(GetBoard(db, q, page), 0);
    EXPECT_TRUE(page.rows.empty());
}
