// The recorder and the playback cursor.
#include "shell/replay_session.h"

#include <cstring>
#include <ctime>
#include <memory>

#include "bosses/attack_helpers.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/scenes.h"
#include "shell/session_snapshot.h"
#include "menus/program_settings.h"
#include "shell/state_hash.h"

namespace {

// The player's session while a replay plays in the session.
std::unique_ptr<GameSession> playerSession;

}  // namespace

// The pause, continue and ending scenes count as part of a running game, not just play itself.
int InGameScene(int scene) {
    return scene == SCENE_PLAY || scene == SCENE_PAUSE || scene == SCENE_CONTINUE || scene == SCENE_ENDING;
}

// Takes the starting conditions from the live session, so call it once the game is set up and
// before its first frame is recorded. An earlier recording in the same recorder is discarded.
void StartRecording(ReplayRecorder& recorder) {
    recorder = ReplayRecorder{};
    recorder.active = 1;
    Replay& r = recorder.replay;
    r.gameVersion = WANDFIRE_VERSION;
    r.level = session.play.Difficulty;
    r.loadout = session.play.Loadout;
    r.practice = session.play.practiceStage;
    r.seed = session.shell.lastGameSeed;
    r.date = static_cast<int64_t>(std::time(nullptr));
    for (int i = 0; i < REPLAY_KEYS; i++) r.startHold[i] = session.KeyHoldTable[REPLAY_KEY_CODES[i]];
    r.bezierSpan = session.bosses.bezierSpan;
}

// Reads the hold counters, not a key snapshot, so they must already be updated for this frame.
void RecordFrameKeys(ReplayRecorder& recorder) {
    if (!recorder.active) return;
    unsigned bits = 0;
    for (int i = 0; i < REPLAY_KEYS; i++)
        if (session.KeyHoldTable[REPLAY_KEY_CODES[i]] > 0) bits |= 1u << i;
    AppendReplayFrame(recorder.replay, bits);
}

void RecordFrameState(ReplayRecorder& recorder, const GameWorld& world) {
    // Call this after RecordFrameKeys: a frame count of 0 also divides evenly by 60 and would add
    // a hash that the decoder's count check rejects.
    if (recorder.active && recorder.replay.frameCount % REPLAY_HASH_INTERVAL == 0)
        recorder.replay.hashes.push_back(FoldHash(HashGameState(world)));
}

void FinishRecording(ReplayRecorder& recorder, const GameWorld& world) {
    if (!recorder.active) return;
    // Clearing the flag makes a second call do nothing, so the first ending's score and hash
    // stand.
    recorder.active = 0;
    recorder.replay.finalScore = session.play.score;
    recorder.replay.finalStage = session.play.currentStage >= 1 && session.play.currentStage <= 3 ? session.play.currentStage : 1;
    recorder.replay.finalHash = FoldHash(HashGameState(world));
}

void BeginWatching(const Replay& replay, ReplayCursor& cursor) {
    // Saved only when no copy exists; starting another replay while one is being watched must not
    // overwrite the player's session with the replay's.
    if (!playerSession) playerSession.reset(new GameSession(session));
    cursor = ReplayCursor{};
    // The cursor keeps a pointer, so the replay must outlive it.
    cursor.replay = &replay;
    PlayState& play = session.play;
    play.Difficulty = replay.level;
    play.Loadout = replay.loadout;
    play.practiceStage = replay.practice;
    // Clears the counters of keys outside the ten as well, so what the player is holding does not
    // leak into the playback.
    for (int& hold : session.KeyHoldTable) hold = 0;
    for (int i = 0; i < REPLAY_KEYS; i++) session.KeyHoldTable[REPLAY_KEY_CODES[i]] = replay.startHold[i];
    // Seed and span are set before BeginGame, so they are in place when the game starts.
    session.shell.fixedSeedSet = 1;
    session.shell.fixedSeed = replay.seed;
    session.bosses.bezierSpan = replay.bezierSpan;
    BeginGame(session.world);
    play.Scene = SCENE_PLAY;
}

void EndWatching() {
    if (!playerSession) return;
    // Brings back the whole session, including the seed settings, hold counters and scores that
    // BeginWatching changed. Dropping the copy is what makes WatchingReplay answer 0.
    session = *playerSession;
    playerSession.reset();
    FollowSessionMusic();
}

int WatchingReplay() { return playerSession != nullptr; }

// During playback the live scores belong to the replay, so the saved ones are returned. That
// reference ends with EndWatching.
const PlayState& PlayerScores() { return playerSession ? playerSession->play : session.play; }

void NextReplayKeys(ReplayCursor& cursor, char keys[256]) {
    std::memset(keys, 0, 256);
    // Past the last frame the snapshot stays all zero, with no key down.
    if (ReplayFinished(cursor)) return;
    const ReplayRun& run = cursor.replay->runs[cursor.run];
    GameKeysFromBits(run.keys, keys);
    cursor.frame++;
    // With runs of 2 and 1 frames, two calls use run 0 and the third uses run 1.
    if (++cursor.frameInRun >= run.frames) {
        cursor.run++;
        cursor.frameInRun = 0;
    }
}

int ReplayFinished(const ReplayCursor& cursor) {
    // A cursor without a replay counts as finished, which also guards the run lookup in
    // NextReplayKeys.
    return !cursor.replay || cursor.frame >= cursor.replay->frameCount;
}

// Call it after the frame just handed out has been played. The result is the number of the frame
// that differs, or 0 when the hashes agree or none is due; cursor.replay must be set.
int CheckReplayFrame(const ReplayCursor& cursor, const GameWorld& world) {
    const Replay& r = *cursor.replay;
    const int n = cursor.frame;
    if (n > 0 && n % REPLAY_HASH_INTERVAL == 0) {
        // Hashes start at frame 60, so frame 60 compares with index 0 and frame 120 with index 1.
        if (FoldHash(HashGameState(world)) != r.hashes[n / REPLAY_HASH_INTERVAL - 1]) return n;
    }
    if (n == r.frameCount && FoldHash(HashGameState(world)) != r.finalHash) return n;
    return 0;
}

// Moves the cursor alone; the game state has to be brought to the same frame separately.
void SeekReplayCursor(ReplayCursor& cursor, int frame) {
    const Replay* replay = cursor.replay;
    cursor = ReplayCursor{};
    cursor.replay = replay;
    if (!replay) return;
    if (frame > replay->frameCount) frame = replay->frameCount;
    int left = frame;
    // With runs of 5 and 3 frames, frame 6 gives run 1 with 1 frame used. Frame 5 gives run 1 with
    // 0 used, the same place NextReplayKeys would leave it.
    while (cursor.run < replay->runs.size() && left >= replay->runs[cursor.run].frames) {
        left -= replay->runs[cursor.run].frames;
        cursor.run++;
    }
    cursor.frameInRun = left;
    cursor.frame = frame;
}
