// The replay theatre: seeking lands on exactly the state of straight playback (back and forward,
// 10 s and 60 s, near the start and the end, past the snapshots taken so far) and plays on from it
// as the recording did; pause and step move exactly one frame; every speed plays its number of game
// frames per displayed frame; a seek asks for no effect and starts the music where its track has got
// to; the list reads the folder newest first, keeps unreadable files with their reason and marks the
// best of each level; S sends the highlighted row to a board on loopback and the row shows the
// board's status (or that no board is configured, with nothing sent); leaving gives the player's
// session back byte for byte.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "enemies/enemy_assets.h"
#include "fake_http_server.h"
#include "menus/program_settings.h"
#include "platform/headless/headless_control.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "play/language.h"
#include "player/player.h"
#include "presentation/play_screen_assets.h"
#include "shell/asset_catalogue.h"
#include "shell/board_client.h"
#include "shell/game_world.h"
#include "shell/replay_format.h"
#include "shell/replay_session.h"
#include "shell/replay_store.h"
#include "shell/replay_theatre.h"
#include "shell/scenes.h"
#include "shell/state_hash.h"
#include "test_support.h"

namespace {

Replay LoadRegressionReplay(const char* name) {
    Replay replay;
    std::string error;
    const std::string path = std::string(WF_SOURCE_DIR) + "/tests/replays/" + name;
    EXPECT_EQ(LoadReplayFile(path, replay, error), 0) << error;
    return replay;
}

// The state hash of straight playback after each frame whose entry in `wanted` is set ([0]: before
// the first frame); 0 for the others. Hashing every frame would take longer than the playback.
std::vector<uint64_t> StraightHashes(const Replay& replay, const std::vector<bool>& wanted) {
    ResetGameState();
    ReplayCursor cursor;
    BeginWatching(replay, cursor);
    std::vector<uint64_t> hashes(replay.frameCount + 1, 0);
    auto note = [&] {
        if (wanted[cursor.frame]) hashes[cursor.frame] = HashGameState(session.world);
    };
    note();
    while (!ReplayFinished(cursor)) {
        char keys[256];
        NextReplayKeys(cursor, keys);
        TakeFrameKeys(keys);
        RunScene(session.world, 0);
        note();
    }
    EndWatching();
    return hashes;
}

// Every frame from each of the frames given to `after` frames later.
std::vector<bool> FramesFrom(const Replay& replay, std::initializer_list<int> starts, int after) {
    std::vector<bool> wanted(replay.frameCount + 1, false);
    for (int start : starts)
        for (int f = std::max(start, 0); f <= std::min(start + after, replay.frameCount); f++) wanted[f] = true;
    return wanted;
}

// One displayed frame of the theatre with the given keys down.
void Frame(Theatre& t, std::initializer_list<int> down = {}) {
    char keys[256] = {};
    for (int k : down) keys[k] = 1;
    ClearScreen();
    TheatreFrame(t, keys);
    PresentScreen();
}

class ReplayTheatreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // Sound files the headless backend can open, for the music and effect checks.
        static const std::string dataDir = [] {
            std::string dir = MakeTempDir();
            for (const char* name : {"hit.wav", "edestroy.wav", "pdestroy.wav", "m1.mp3", "m2.mp3", "m3.mp3", "m4.mp3",
                                     "m5.mp3", "ending.mp3"})
                WriteTextFile(dir + "/" + name, "RIFF");
            return dir;
        }();
        PlatformConfig config;
        config.dataDir = dataDir.c_str();
        ASSERT_EQ(PlatformInit(config), 0);
        enemyAssets.hitSound = LoadSound("hit.wav");
        enemyAssets.destroySound = LoadSound("edestroy.wav");
        playerAssets.destroySound = LoadSound("pdestroy.wav");
        for (int i = 0; i < STAGE_THEMES; i++)
            MusicTable[1 + i] = playScreenAssets.stageMusic[i] = LoadSound(("m" + std::to_string(i + 1) + ".mp3").c_str());
        MusicTable[6] = LoadSound("ending.mp3");
    }
    void SetUp() override { ResetGameState(); }
};

TEST_F(ReplayTheatreTest, SeeksLandOnTheStateOfStraightPlaybackAndPlayOnAsRecorded) {
    for (const char* name : {"stage1.wfr", "stage3.wfr", "continue.wfr"}) {
        SCOPED_TRACE(name);
        const Replay replay = LoadRegressionReplay(name);
        const int end = replay.frameCount;
        // Target frames reached in turn, each by a seek from the last (and 61 frames played on): forward
        // past every snapshot taken so far, back, near both ends, on and off the 10 s beat.
        auto at = [end](int frame) { return std::clamp(frame, 0, end); };
        const std::initializer_list<int> targets = {
            at(100 + THEATRE_SEEK_SHORT), at(761 + THEATRE_SEEK_LONG), at(4422 - THEATRE_SEEK_SHORT),
            at(3883 - THEATRE_SEEK_LONG), 5, 0, THEATRE_SEEK_SHORT, at(end - 10), end, at(end - THEATRE_SEEK_SHORT),
            at(end - 1 - THEATRE_SEEK_LONG), at(1234), at(1200), at(1199), at(1201)};
        const std::vector<uint64_t> straight = StraightHashes(replay, FramesFrom(replay, targets, 61));
        ResetGameState();
        Theatre t;
        t.verify = 1;
        OpenTheatreOnReplay(t, replay);
        for (int i = 0; i < 100; i++) PlayTheatreFrame(t, 0);
        for (int target : targets) {
            SCOPED_TRACE(target);
            SeekTheatre(t, target);
            ASSERT_EQ(t.playback.frame, target);
            ASSERT_EQ(HashGameState(session.world), straight[target]);
            // On from there, as the recording went (and its 60-frame hashes are checked on the way).
            for (int i = 0; i < 61 && t.playback.frame < end; i++) {
                PlayTheatreFrame(t, i % 2);
                ASSERT_EQ(HashGameState(session.world), straight[t.playback.frame]) << "frame " << t.playback.frame;
            }
        }
        // Out of range: clamped to the replay.
        SeekTheatre(t, -50);
        EXPECT_EQ(t.playback.frame, 0);
        SeekTheatre(t, end + 5000);
        EXPECT_EQ(t.playback.frame, end);
        EXPECT_EQ(HashGameState(session.world), straight[end]);
        EXPECT_EQ(t.desyncFrame, 0);
        // A snapshot every 10 s of game time, from the start to where the replay has been.
        EXPECT_EQ(static_cast<int>(t.snapshots.size()), end / THEATRE_SNAPSHOT_FRAMES + 1);
        CloseTheatre(t);
    }
}

// Left and Right by key seek 10 s, with Shift 60 s; the frame shown is the one sought.
TEST_F(ReplayTheatreTest, ArrowKeysSeekTenAndSixtySeconds) {
    const Replay replay = LoadRegressionReplay("stage2.wfr");
    const std::vector<uint64_t> straight = StraightHashes(replay, FramesFrom(replay, {203}, 0));
    ResetGameState();
    Theatre t;
    OpenTheatreOnReplay(t, replay);
    for (int i = 0; i < 200; i++) Frame(t);
    ASSERT_EQ(t.playback.frame, 200);
    Frame(t, {KEY_RIGHT});
    EXPECT_EQ(t.playback.frame, 200 + THEATRE_SEEK_SHORT);
    Frame(t, {KEY_LSHIFT});
    Frame(t, {KEY_LSHIFT, KEY_RIGHT});
    EXPECT_EQ(t.playback.frame, 801 + THEATRE_SEEK_LONG);
    Frame(t, {KEY_LSHIFT});
    Frame(t, {KEY_LSHIFT, KEY_LEFT});
    EXPECT_EQ(t.playback.frame, 802);
    Frame(t);
    Frame(t, {KEY_LEFT});
    EXPECT_EQ(t.playback.frame, 803 - THEATRE_SEEK_SHORT);
    EXPECT_EQ(HashGameState(session.world), straight[t.playback.frame]);
    Frame(t, {KEY_LEFT});    // held: no repeat yet
    EXPECT_EQ(t.playback.frame, 204);
    CloseTheatre(t);
}

TEST_F(ReplayTheatreTest, PauseHoldsTheFrameAndRightStepsExactlyOne) {
    const Replay replay = LoadRegressionReplay("stage1.wfr");
    const std::vector<uint64_t> straight = StraightHashes(replay, FramesFrom(replay, {50}, 5));
    ResetGameState();
    Theatre t;
    OpenTheatreOnReplay(t, replay);
    for (int i = 0; i < 50; i++) Frame(t);
    Frame(t, {KEY_SPACE});
    ASSERT_TRUE(t.paused);
    const int at = t.playback.frame;
    for (int i = 0; i < 30; i++) Frame(t);
    EXPECT_EQ(t.playback.frame, at);
    EXPECT_EQ(HashGameState(session.world), straight[at]);
    Frame(t, {KEY_RIGHT});
    EXPECT_EQ(t.playback.frame, at + 1);
    EXPECT_EQ(t.framesLastShown, 1);
    EXPECT_EQ(HashGameState(session.world), straight[at + 1]);
    // Held, Right repeats as the menus do: at 1, then every 20 frames from the 40th.
    for (int i = 2; i <= 80; i++) Frame(t, {KEY_RIGHT});
    EXPECT_EQ(t.playback.frame, at + 1 + 3);
    EXPECT_EQ(HashGameState(session.world), straight[at + 4]);
    Frame(t);
    Frame(t, {KEY_Z});      // Z resumes as Space does
    EXPECT_FALSE(t.paused);
    EXPECT_EQ(t.playback.frame, at + 5);
    CloseTheatre(t);
}

TEST_F(ReplayTheatreTest, EverySpeedPlaysItsFramesPerDisplayedFrame) {
    const Replay replay = LoadRegressionReplay("stage1.wfr");
    ResetGameState();
    Theatre t;
    OpenTheatreOnReplay(t, replay);
    Frame(t);
    // Down to 1/4, then up through every speed: 16 displayed frames each.
    for (int i = 0; i < 3; i++) {
        Frame(t, {KEY_DOWN});
        Frame(t);
    }
    ASSERT_EQ(t.speed, 0);
    const int expected[THEATRE_SPEEDS] = {4, 8, 16, 32, 64, 128};
    for (int speed = 0; speed < THEATRE_SPEEDS; speed++) {
        SCOPED_TRACE(TheatreSpeedName(speed));
        ASSERT_EQ(t.speed, speed);
        const int before = t.playback.frame;
        for (int i = 0; i < 16; i++) Frame(t);
        EXPECT_EQ(t.playback.frame - before, expected[speed]);
        Frame(t, {KEY_UP});
    }
    EXPECT_EQ(t.speed, THEATRE_SPEEDS - 1);    // no speed above 8x
    // Tab holds 4x whatever the speed.
    for (int i = 0; i < 5; i++) Frame(t, {KEY_DOWN}), Frame(t);
    ASSERT_EQ(t.speed, 0);
    const int before = t.playback.frame;
    for (int i = 0; i < 10; i++) Frame(t, {KEY_TAB});
    EXPECT_EQ(t.playback.frame - before, 40);
    EXPECT_EQ(t.framesLastShown, 4);
    CloseTheatre(t);
}

// Effects asked for while seeking are never played; the music starts where its track has got to.
TEST_F(ReplayTheatreTest, SeekingAsksForNoEffectAndResumesTheTrackWhereItIs) {
    const Replay replay = LoadRegressionReplay("stage1.wfr");
    ResetGameState();
    Theatre t;
    OpenTheatreOnReplay(t, replay);
    const int effects[] = {enemyAssets.hitSound, enemyAssets.destroySound, playerAssets.destroySound};
    int before[3];
    for (int i = 0; i < 3; i++) before[i] = HeadlessSoundPlayCount(effects[i]);
    SeekTheatre(t, 3000);
    for (int i = 0; i < 3; i++) EXPECT_EQ(HeadlessSoundPlayCount(effects[i]), before[i]) << "effect " << i;
    // The stage theme that plays at frame 3000 started with the stage, at the replay's first frame.
    const int track = session.play.currentTrack;
    ASSERT_GE(track, 0);
    const int music = playScreenAssets.stageMusic[track];
    EXPECT_TRUE(IsSoundPlaying(music));
    EXPECT_EQ(HeadlessSoundStartMs(music), (3000 - t.music.startFrame) * 1000 / 60);
    EXPECT_LE(t.music.startFrame, 1);
    // Paused, the music stops; resumed, it starts again where the game is.
    Frame(t, {KEY_SPACE});
    EXPECT_FALSE(IsSoundPlaying(music));
    Frame(t);
    Frame(t, {KEY_SPACE});
    EXPECT_TRUE(IsSoundPlaying(music));
    EXPECT_EQ(HeadlessSoundStartMs(music), (3000 - t.music.startFrame) * 1000 / 60);
    // Effects of frames played at normal speed are heard as ever.
    for (int i = 0; i < 600; i++) Frame(t);
    int heard = 0;
    for (int i = 0; i < 3; i++) heard += HeadlessSoundPlayCount(effects[i]) - before[i];
    EXPECT_GT(heard, 0);
    CloseTheatre(t);
    EXPECT_FALSE(IsSoundPlaying(music));
}

// Watching gives back the player's session exactly as it was, scores included.
TEST_F(ReplayTheatreTest, LeavingGivesThePlayersSessionBackUntouched) {
    const Replay replay = LoadRegressionReplay("stage1.wfr");
    ResetGameState();
    session.play.hiscore[replay.level] = 1;
    auto before = std::make_unique<GameSession>(session);
    Theatre t;
    OpenTheatreOnReplay(t, replay);
    SeekTheatre(t, replay.frameCount);
    ASSERT_GT(session.play.score, 1);
    CloseTheatre(t);
    EXPECT_EQ(std::memcmp(&session, before.get(), sizeof(GameSession)), 0);
    // Left by its key, the same.
    OpenTheatreOnReplay(t, replay);
    SeekTheatre(t, replay.frameCount);
    Frame(t);
    Frame(t, {KEY_X});
    EXPECT_EQ(t.mode, THEATRE_CLOSED);
    EXPECT_EQ(session.play.hiscore[replay.level], 1);
    EXPECT_EQ(std::memcmp(&session, before.get(), sizeof(GameSession)), 0);
}

class ReplayListTest : public ReplayTheatreTest {
protected:
    void SetUp() override {
        ReplayTheatreTest::SetUp();
        dir = MakeTempDir();
    }
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }
    void Save(const std::string& name, Replay replay, int64_t date, int score) {
        replay.date = date;
        replay.finalScore = score;
        std::string error;
        ASSERT_EQ(WriteReplayFile(dir + "/" + name, replay, error), 0) << error;
    }
    void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir + "/" + name, std::ios::binary) << bytes;
    }
    std::vector<std::string> Files() {
        std::vector<std::string> names;
        std::string listing;
        FILE* ls = popen(("ls -a '" + dir + "'").c_str(), "r");
        char line[256];
        while (fgets(line, sizeof line, ls)) names.push_back(line);
        pclose(ls);
        return names;
    }
    std::string dir;
};

TEST_F(ReplayListTest, NewestFirstBestMarkedUnreadableKeptWithTheirReason) {
    setenv("TZ", "UTC", 1);
    tzset();
    const Replay stage1 = LoadRegressionReplay("stage1.wfr");
    const Replay continued = LoadRegressionReplay("continue.wfr");
    Save("a.wfr", stage1, 1700000000, 500);
    Save("b.wfr", stage1, 1700000300, 900);     // best of its level, newest of the three
    Save("c.wfr", stage1, 1700000100, 100);
    Save("d.wfr", continued, 1600000000, 50);
    Write("broken.wfr", "WFREPLAY\x01");
    Write("empty.wfr", "");
    Write("notes.txt", "not a replay");
    Write(".wfr-partial-abc", "partial");
    const std::vector<std::string> filesBefore = Files();
    Theatre t;
    OpenTheatreList(t, dir);
    ASSERT_EQ(t.rows.size(), 6u);
    // The four replays newest first; the unreadable files (dated by the file) come before them.
    std::vector<std::string> readable;
    for (const ReplayListRow& row : t.rows)
        if (row.readable) readable.push_back(row.when);
    ASSERT_EQ(readable.size(), 4u);
    EXPECT_EQ(readable[0], "2023-11-14 22:18");
    EXPECT_EQ(readable[1], "2023-11-14 22:15");
    EXPECT_EQ(readable[2], "2023-11-14 22:13");
    EXPECT_EQ(readable[3], "2020-09-13 12:26");
    int unreadable = 0;
    for (const ReplayListRow& row : t.rows) {
        if (row.readable) continue;
        unreadable++;
        EXPECT_NE(row.reason[0], 0) << row.file;
        EXPECT_TRUE(std::string(row.file) == "broken.wfr" || std::string(row.file) == "empty.wfr") << row.file;
    }
    EXPECT_EQ(unreadable, 2);
    // Best: b of stage1's level; d alone in its level is its best too (when they differ).
    const ReplayListRow& newest = t.rows[2];
    EXPECT_STREQ(newest.when, "2023-11-14 22:18");
    EXPECT_EQ(newest.score, 900);
    EXPECT_EQ(newest.best, 1);
    EXPECT_EQ(newest.frames, stage1.frameCount);
    EXPECT_EQ(newest.stage, stage1.finalStage);
    int marked = 0;
    for (const ReplayListRow& row : t.rows) marked += row.best;
    EXPECT_EQ(marked, stage1.level == continued.level && stage1.practice == continued.practice ? 1 : 2);
    // Watching an unreadable row does nothing; a readable one starts.
    EXPECT_EQ(WatchListRow(t, 0), -1);
    EXPECT_EQ(WatchListRow(t, 2), 0);
    EXPECT_EQ(t.mode, THEATRE_WATCHING);
    EXPECT_EQ(t.replay->finalScore, 900);
    Frame(t, {KEY_ESCAPE});
    EXPECT_EQ(t.mode, THEATRE_LIST);
    CloseTheatre(t);
    // Nothing in the folder was deleted or written.
    EXPECT_EQ(Files(), filesBefore);
}

TEST_F(ReplayListTest, ListKeysWrapScrollWatchAndGoBack) {
    const Replay stage1 = LoadRegressionReplay("stage1.wfr");
    for (int i = 0; i < 15; i++) Save("r" + std::to_string(100 + i) + ".wfr", stage1, 1700000000 + 60 * i, i);
    Theatre t;
    OpenTheatreList(t, dir);
    Frame(t, {KEY_R});      // the key that opened it
    Frame(t, {KEY_UP});     // wraps to the last row, scrolled into view
    EXPECT_EQ(t.cursor, 14);
    EXPECT_EQ(t.top, 14 - REPLAY_LIST_ROWS_SHOWN + 1);
    Frame(t, {KEY_DOWN});
    EXPECT_EQ(t.cursor, 0);
    EXPECT_EQ(t.top, 0);
    Frame(t);
    Frame(t, {KEY_DOWN});
    Frame(t, {KEY_Z});
    ASSERT_EQ(t.mode, THEATRE_WATCHING);
    EXPECT_EQ(t.replay->finalScore, 13);    // the second newest
    EXPECT_EQ(t.playback.frame, 1);
    Frame(t, {KEY_X});
    EXPECT_EQ(t.mode, THEATRE_LIST);
    EXPECT_EQ(t.cursor, 1);
    Frame(t);
    Frame(t, {KEY_X});
    EXPECT_EQ(t.mode, THEATRE_CLOSED);
}

TEST_F(ReplayListTest, SSendsTheHighlightedRowToTheBoardAndTheRowShowsWhatTheBoardSays) {
    session.settings.gameLanguage = LANGUAGE_JAPANESE;
    const Replay stage1 = LoadRegressionReplay("stage1.wfr");
    Save("a.wfr", stage1, 1700000000, 500);
    Save("b.wfr", stage1, 1700000300, 900);
    int posts = 0;
    FakeHttpServer board([&](const FakeRequest& q) {
        if (q.method == "POST") return FakeResponse{202, "{\"id\": " + std::to_string(++posts) + "}", ""};
        return FakeResponse{200, R"({"status": "verified", "score": 900, "stage": 1, "rank": 2})", ""};
    });
    const struct {
        BoardAccount account;
        const char* status;     // the row's last status, UTF-8
        int tone, posts;
    } cases[] = {
        {{board.Url(), "Ann"}, "\xe6\xa4\x9c\xe8\xa8\xbc\xe6\xb8\x88\xe3\x81\xbf 2\xe4\xbd\x8d", ROW_BOARD_VERIFIED, 1},
        {{"", "Ann"}, "\xe3\x83\x9c\xe3\x83\xbc\xe3\x83\x89\xe3\x81\x8c\xe8\xa8\xad\xe5\xae\x9a\xe3\x81\x95"
                      "\xe3\x82\x8c\xe3\x81\xa6\xe3\x81\x84\xe3\x81\xbe\xe3\x81\x9b\xe3\x82\x93",
         ROW_BOARD_FAILED, 0},
    };
    for (const auto& c : cases) {
        posts = 0;
        const int accepted = board.Accepted();
        auto sends = std::make_unique<BoardSends>();
        int64_t now = 1000;
        Theatre t;
        OpenTheatreList(t, dir);
        auto frame = [&](std::initializer_list<int> down) {
            FollowTheatreSends(t, *sends, c.account, now);
            Frame(t, down);
            PollBoardSends(*sends, now += 16);
        };
        frame({});
        frame({KEY_DOWN});
        frame({KEY_S});
        frame({KEY_S});     // again while it is on its way: not sent twice
        EXPECT_STREQ(t.rows[0].board, "") << "only the highlighted row is sent";
        EXPECT_NE(t.rows[1].board[0], 0);
        for (int i = 0; i < 3000 && FindBoardSend(*sends, t.entries[1].path)->following; i++) {
            frame({});
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // The row and the key hint as the list draws them.
        SetTextCapture(1);
        frame({});
        std::vector<std::string> drawn;
        for (int i = 0; i < CapturedTextCount(); i++) drawn.push_back(CapturedText(i));
        SetTextCapture(0);
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), c.status), drawn.end()) << c.status;
        EXPECT_NE(std::find(drawn.begin(), drawn.end(), "S: \xe3\x83\x9c\xe3\x83\xbc\xe3\x83\x89\xe3\x81\xab"
                                                        "\xe9\x80\x81\xe4\xbf\xa1"),
                  drawn.end());
        EXPECT_EQ(t.rows[1].boardTone, c.tone);
        EXPECT_STREQ(t.rows[0].board, "");
        EXPECT_EQ(posts, c.posts);
        EXPECT_EQ(board.Accepted() > accepted, c.posts > 0) << "without a board nothing reaches the network";
        CloseTheatre(t);
    }
}

TEST_F(ReplayListTest, AnEmptyOrMissingFolderShowsNoRows) {
    Theatre t;
    OpenTheatreList(t, dir);
    EXPECT_EQ(t.rows.size(), 0u);
    Frame(t);
    Frame(t, {KEY_Z});      // nothing to watch
    EXPECT_EQ(t.mode, THEATRE_LIST);
    OpenTheatreList(t, dir + "/not-there");
    EXPECT_EQ(t.rows.size(), 0u);
    OpenTheatreList(t, "");
    EXPECT_EQ(t.rows.size(), 0u);
    CloseTheatre(t);
}

}  // namespace
