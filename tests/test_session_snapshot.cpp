// Snapshots: for each regression replay, snapshots taken at ten frames spread over the game and
// restored after the game has played to its end go on exactly as the straight playback did (every
// byte of the session, the state hash every 60 frames and the final dump), also when the frames
// after the restore are not drawn; a snapshot of another game restored in the middle of a game plays that other game; a packed
// snapshot gives back the very bytes it took.
#include <gtest/gtest.h>

#include <dirent.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menus/program_settings.h"
#include "platform/platform.h"
#include "presentation/play_screen_assets.h"
#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/replay_format.h"
#include "shell/replay_session.h"
#include "shell/scenes.h"
#include "shell/session_snapshot.h"
#include "shell/state_dump.h"
#include "shell/state_hash.h"
#include "test_support.h"

namespace {

constexpr int SNAPSHOTS = 10;

std::vector<std::string> RegressionReplays() {
    std::vector<std::string> paths;
    const std::string dir = std::string(WF_SOURCE_DIR) + "/tests/replays";
    if (DIR* d = opendir(dir.c_str())) {
        while (dirent* e = readdir(d)) {
            const std::string name = e->d_name;
            if (name.size() > 4 && name.compare(name.size() - 4, 4, ".wfr") == 0) paths.push_back(dir + "/" + name);
        }
        closedir(d);
    }
    std::sort(paths.begin(), paths.end());
    return paths;
}

// What a playback shows from some frame on: the state hash after every 60th frame, and the final dump.
struct Trace {
    std::map<int, uint64_t> hashes;
    std::string finalDump;
};

// One main-loop frame of a replay: its keys, the scene (drawn or not), the hash on every 60th frame.
void PlayFrame(ReplayCursor& cursor, int draw, Trace& trace) {
    char keys[256];
    NextReplayKeys(cursor, keys);
    TakeFrameKeys(keys);
    ClearScreen();
    RunScene(session.world, draw);
    PresentScreen();
    if (cursor.frame % REPLAY_HASH_INTERVAL == 0) trace.hashes[cursor.frame] = HashGameState(session.world);
}

void PlayToTheEnd(ReplayCursor& cursor, int draw, Trace& trace) {
    while (!ReplayFinished(cursor)) PlayFrame(cursor, draw, trace);
    trace.finalDump = DumpGameState(session.world, cursor.frame, 0);
}

struct Recorded {
    std::string name;
    std::unique_ptr<Replay> replay{new Replay()};
};

class SessionSnapshotTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        PlatformConfig config;
        ASSERT_EQ(PlatformInit(config), 0);
    }
    void SetUp() override {
        for (const std::string& path : RegressionReplays()) {
            Recorded r;
            r.name = path.substr(path.rfind('/') + 1);
            std::string error;
            ASSERT_EQ(LoadReplayFile(path, *r.replay, error), 0) << error;
            replays.push_back(std::move(r));
        }
        ASSERT_GE(replays.size(), 2u) << "no regression replays found";
    }
    void Begin(const Replay& replay, ReplayCursor& cursor) {
        ResetGameState();
        BeginWatching(replay, cursor);
    }
    std::vector<Recorded> replays;
};

// Restoring snapshot k and playing on reaches the frame of snapshot k + 1 with every byte of the
// session as the straight playback had it there (and the same hashes on the way), so from there on
// it is the straight playback again; from the last snapshot it plays on to the end, to the same final
// dump. Every other continuation is simulated without drawing.
TEST_F(SessionSnapshotTest, EachReplayGoesOnFromTenRestoredSnapshotsAsItPlayedStraight) {
    for (const Recorded& r : replays) {
        SCOPED_TRACE(r.name);
        const int frames = r.replay->frameCount;
        ReplayCursor cursor;
        Begin(*r.replay, cursor);
        Trace straight;
        std::vector<std::unique_ptr<SessionSnapshot>> snapshots;
        while (!ReplayFinished(cursor)) {
            // Snapshots at frame 0 and nine more spread over the game, one of them off the 60-frame beat.
            const int next = static_cast<int>(snapshots.size());
            if (next < SNAPSHOTS && cursor.frame == frames * next / SNAPSHOTS + (next == 5)) {
                snapshots.emplace_back(new SessionSnapshot());
                TakeSnapshot(*snapshots.back(), cursor.frame);
            }
            PlayFrame(cursor, 1, straight);
        }
        straight.finalDump = DumpGameState(session.world, cursor.frame, 0);
        ASSERT_EQ(snapshots.size(), static_cast<size_t>(SNAPSHOTS));
        // The straight playback is the recorded game.
        for (const auto& [frame, hash] : straight.hashes)
            ASSERT_EQ(FoldHash(hash), r.replay->hashes[frame / REPLAY_HASH_INTERVAL - 1]) << "frame " << frame;
        ASSERT_EQ(FoldHash(HashGameState(session.world)), r.replay->finalHash);

        for (int k = 0; k < SNAPSHOTS; k++) {
            SeekReplayCursor(cursor, RestoreSnapshot(*snapshots[k]));
            const int draw = k % 2;
            Trace again;
            if (k + 1 < SNAPSHOTS) {
                while (cursor.frame < snapshots[k + 1]->frame) PlayFrame(cursor, draw, again);
                EXPECT_EQ(std::memcmp(&session, &snapshots[k + 1]->session, sizeof(GameSession)), 0)
                    << "restored at " << snapshots[k]->frame << ", the session differs at " << cursor.frame;
            } else {
                PlayToTheEnd(cursor, draw, again);
                EXPECT_EQ(again.finalDump, straight.finalDump) << "restored at " << snapshots[k]->frame;
            }
            for (const auto& [frame, hash] : again.hashes)
                EXPECT_EQ(hash, straight.hashes.at(frame)) << "restored at " << snapshots[k]->frame << ", frame " << frame;
        }
    }
}

TEST_F(SessionSnapshotTest, ASnapshotOfAnotherGameRestoredMidGamePlaysThatGame) {
    const Replay& a = *replays[0].replay;
    const Replay& b = *replays[1].replay;
    // Game b straight, with a snapshot at a third of it.
    ReplayCursor cursorB;
    Begin(b, cursorB);
    std::unique_ptr<SessionSnapshot> snapshot(new SessionSnapshot());
    Trace straightB;
    while (!ReplayFinished(cursorB)) {
        if (cursorB.frame == b.frameCount / 3) TakeSnapshot(*snapshot, cursorB.frame);
        PlayFrame(cursorB, 0, straightB);
    }
    straightB.finalDump = DumpGameState(session.world, cursorB.frame, 0);

    // Game a halfway, then b's snapshot: from there on it is game b.
    ReplayCursor cursorA;
    Begin(a, cursorA);
    Trace ignored;
    while (cursorA.frame < a.frameCount / 2) PlayFrame(cursorA, 1, ignored);
    SeekReplayCursor(cursorB, RestoreSnapshot(*snapshot));
    Trace again;
    PlayToTheEnd(cursorB, 1, again);
    ASSERT_FALSE(again.hashes.empty());
    for (const auto& [frame, hash] : again.hashes) EXPECT_EQ(hash, straightB.hashes.at(frame)) << "frame " << frame;
    EXPECT_EQ(again.finalDump, straightB.finalDump);
    EXPECT_EQ(FoldHash(HashGameState(session.world)), b.finalHash);
}

TEST_F(SessionSnapshotTest, APackedSnapshotGivesBackTheBytesItTook) {
    const Replay& replay = *replays.front().replay;
    ReplayCursor cursor;
    Begin(replay, cursor);
    Trace ignored;
    while (cursor.frame < replay.frameCount * 2 / 3) PlayFrame(cursor, 0, ignored);
    PackedSnapshot packed;
    PackSnapshot(packed, cursor.frame);
    std::unique_ptr<GameSession> taken(new GameSession(session));
    EXPECT_LT(PackedBytes(packed), sizeof(GameSession));
    PlayToTheEnd(cursor, 0, ignored);
    EXPECT_EQ(UnpackSnapshot(packed), replay.frameCount * 2 / 3);
    EXPECT_EQ(std::memcmp(&session, taken.get(), sizeof(GameSession)), 0);
}

// Music is no game state: after a restore the scene's track plays again and the others stop, and the
// session is not touched.
TEST_F(SessionSnapshotTest, AfterARestoreTheSessionsMusicPlaysAndNoOther) {
    // Seven tracks the headless backend can load and play.
    const std::string dir = MakeTempDir();
    for (int t = 0; t < 7; t++) WriteTextFile(dir + "/music" + std::to_string(t) + ".mp3", "ID3");
    PlatformConfig config;
    config.dataDir = dir.c_str();
    ASSERT_EQ(PlatformInit(config), 0);
    for (int t = 0; t < 7; t++) MusicTable[t] = LoadSound(("music" + std::to_string(t) + ".mp3").c_str());
    std::filesystem::remove_all(dir);
    titleMusic = MusicTable[0];
    for (int i = 0; i < STAGE_THEMES; i++) playScreenAssets.stageMusic[i] = MusicTable[1 + i];
    const Replay& replay = *replays.front().replay;
    ReplayCursor cursor;
    Begin(replay, cursor);
    Trace ignored;
    while (cursor.frame < replay.frameCount / 2) PlayFrame(cursor, 0, ignored);
    ASSERT_EQ(session.play.Scene, SCENE_PLAY);
    ASSERT_TRUE(IsSoundPlaying(MusicTable[1 + session.play.currentTrack]));
    const int track = 1 + session.play.currentTrack;
    std::unique_ptr<SessionSnapshot> snapshot(new SessionSnapshot());
    TakeSnapshot(*snapshot, cursor.frame);
    ResetGameState();   // at the title: its music on, the stage theme silenced
    for (int t = 1; t < 7; t++) StopSound(MusicTable[t]);
    PlaySound(MusicTable[0], PLAY_LOOP);

    RestoreSnapshot(*snapshot);
    FollowSessionMusic();
    EXPECT_TRUE(IsSoundPlaying(MusicTable[track]));
    for (int t = 0; t < 7; t++)
        if (t != track) EXPECT_FALSE(IsSoundPlaying(MusicTable[t])) << "track " << t;
    EXPECT_EQ(std::memcmp(&session, &snapshot->session, sizeof(GameSession)), 0);

    // Back at the title: the title theme, nothing else.
    session.play.Scene = SCENE_TITLE;
    FollowSessionMusic();
    EXPECT_TRUE(IsSoundPlaying(MusicTable[0]));
    EXPECT_FALSE(IsSoundPlaying(MusicTable[track]));
}

TEST(ReplayCursor, SeekingStandsWhereHandingOutFramesWouldHaveLeftIt) {
    Replay replay;
    for (unsigned keys : {1u, 1u, 2u, 2u, 2u, 4u}) AppendReplayFrame(replay, keys);
    ReplayCursor walked;
    walked.replay = &replay;
    char keys[256];
    for (int frame = 0; frame <= replay.frameCount + 1; frame++) {
        ReplayCursor sought;
        sought.replay = &replay;
        SeekReplayCursor(sought, frame);
        EXPECT_EQ(sought.frame, walked.frame) << frame;
        EXPECT_EQ(sought.run, walked.run) << frame;
        EXPECT_EQ(sought.frameInRun, walked.frameInRun) << frame;
        NextReplayKeys(walked, keys);
    }
}

}  // namespace
