// Watching a replay: it plays in a session of its own, so whatever it scores is never the player's.
// The program's unexpected end (a lost display makes Xlib call exit()) saves the player's scores,
// not the replay's; ending the watch gives the player's session back as it was.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/exit_guard.h"
#include "shell/game_world.h"
#include "shell/hiscore_file.h"
#include "shell/replay_format.h"
#include "shell/replay_session.h"
#include "shell/scenes.h"
#include "test_support.h"

namespace {

// A full game that clears stage 1, which opens stage 2 for practice: the stored practice replay of
// stage 1, its keys played as a full game.
Replay FullGameClearingStageOne() {
    Replay replay;
    std::string error;
    EXPECT_EQ(LoadReplayFile(std::string(WF_SOURCE_DIR) + "/tests/replays/stage1.wfr", replay, error), 0) << error;
    replay.practice = 0;
    return replay;
}

// Plays the watched replay unseen until stage 2 is open in its session; 1 when it got there.
int WatchUntilStageTwoOpens(ReplayCursor& cursor) {
    const int level = cursor.replay->level;
    while (session.play.practiceBest[2][level] == -1 && !ReplayFinished(cursor)) {
        char keys[256];
        NextReplayKeys(cursor, keys);
        TakeFrameKeys(keys);
        RunScene(session.world, 0);
    }
    return session.play.practiceBest[2][level] == 0;
}

std::string DefaultScoresText() {
    int values[HISCORE_LINES];
    HiscoreDefaults(values);
    char text[HISCORE_LINES * 13];
    return std::string(text, FormatHiscoreText(values, text, sizeof text));
}

TEST(Watching, AnUnexpectedExitWhileWatchingSavesThePlayersScoresNotTheReplays) {
    const Replay replay = FullGameClearingStageOne();
    const std::string dir = MakeTempDir();
    const std::string path = dir + "/hiscore.dat";
    EXPECT_EXIT(
        {
            PlatformConfig config;
            PlatformInit(config);
            ResetGameState();
            SetHiscorePath(path);
            ReadHiscoreFile();      // no file yet: the defaults, stage 2 not open at any level
            GuardUnexpectedExit();
            ReplayCursor cursor;
            BeginWatching(replay, cursor);
            if (!WatchUntilStageTwoOpens(cursor)) std::_Exit(7);
            std::exit(0);           // as Xlib does when the display is lost
        },
        ::testing::ExitedWithCode(1), "saving the high scores");
    EXPECT_EQ(ReadTextFile(path), DefaultScoresText()) << "watching the replay changed hiscore.dat";
    std::filesystem::remove_all(dir);
}

TEST(Watching, EndingTheWatchGivesThePlayersSessionBack) {
    PlatformConfig config;
    ASSERT_EQ(PlatformInit(config), 0);
    ResetGameState();
    for (int d = 0; d < 3; d++) session.play.practiceBest[2][d] = session.play.practiceBest[3][d] = -1;
    session.play.hiscore[1] = 4242;
    session.menus.titleCounter = 77;
    std::unique_ptr<GameSession> before(new GameSession(session));
    const Replay replay = FullGameClearingStageOne();
    ReplayCursor cursor;
    BeginWatching(replay, cursor);
    ASSERT_TRUE(WatchingReplay());
    ASSERT_TRUE(WatchUntilStageTwoOpens(cursor));
    EXPECT_EQ(PlayerScores().practiceBest[2][replay.level], -1);
    EXPECT_EQ(PlayerScores().hiscore[1], 4242);

    EndWatching();

    EXPECT_FALSE(WatchingReplay());
    EXPECT_EQ(std::memcmp(&session, before.get(), sizeof(GameSession)), 0);
}

}  // namespace
