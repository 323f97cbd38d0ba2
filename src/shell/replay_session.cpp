// The recorder and the playback cursor.
#include "shell/replay_session.h"

#include <cstring>
#include <ctime>

#include "bosses/attack_helpers.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/scenes.h"
#include "menus/program_settings.h"
#include "shell/state_hash.h"

namespace {

// What a playback puts aside and gives back.
struct Saved {
    int fixedSeedSet, fixedSeed;
    int bezierSpan;
    int hiscore[3];
    int practiceBest[4][3];
};
Saved saved;

}  // namespace

int InGameScene(int scene) {
    return scene == SCENE_PLAY || scene == SCENE_PAUSE || scene == SCENE_CONTINUE || scene == SCENE_ENDING;
}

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

void RecordFrameKeys(ReplayRecorder& recorder) {
    if (!recorder.active) return;
    unsigned bits = 0;
    for (int i = 0; i < REPLAY_KEYS; i++)
        if (session.KeyHoldTable[REPLAY_KEY_CODES[i]] > 0) bits |= 1u << i;
    AppendReplayFrame(recorder.replay, bits);
}

void RecordFrameState(ReplayRecorder& recorder, const GameWorld& world) {
    if (recorder.active && recorder.replay.frameCount % REPLAY_HASH_INTERVAL == 0)
        recorder.replay.hashes.push_back(FoldHash(HashGameState(world)));
}

void FinishRecording(ReplayRecorder& recorder, const GameWorld& world) {
    if (!recorder.active) return;
    recorder.active = 0;
    recorder.replay.finalScore = session.play.score;
    recorder.replay.finalStage = session.play.currentStage >= 1 && session.play.currentStage <= 3 ? session.play.currentStage : 1;
    recorder.replay.finalHash = FoldHash(HashGameState(world));
}

void BeginReplayGame(GameWorld& world, const Replay& replay, ReplayCursor& cursor) {
    saved.fixedSeedSet = session.shell.fixedSeedSet;
    saved.fixedSeed = session.shell.fixedSeed;
    saved.bezierSpan = session.bosses.bezierSpan;
    std::memcpy(saved.hiscore, session.play.hiscore, sizeof session.play.hiscore);
    std::memcpy(saved.practiceBest, session.play.practiceBest, sizeof session.play.practiceBest);
    cursor = ReplayCursor{};
    cursor.replay = &replay;
    session.play.Difficulty = replay.level;
    session.play.Loadout = replay.loadout;
    session.play.practiceStage = replay.practice;
    for (int& hold : session.KeyHoldTable) hold = 0;
    for (int i = 0; i < REPLAY_KEYS; i++) session.KeyHoldTable[REPLAY_KEY_CODES[i]] = replay.startHold[i];
    session.shell.fixedSeedSet = 1;
    session.shell.fixedSeed = replay.seed;
    session.bosses.bezierSpan = replay.bezierSpan;
    BeginGame(world);
    session.play.Scene = SCENE_PLAY;
}

void NextReplayKeys(ReplayCursor& cursor, char keys[256]) {
    std::memset(keys, 0, 256);
    if (ReplayFinished(cursor)) return;
    const ReplayRun& run = cursor.replay->runs[cursor.run];
    GameKeysFromBits(run.keys, keys);
    cursor.frame++;
    if (++cursor.frameInRun >= run.frames) {
        cursor.run++;
        cursor.frameInRun = 0;
    }
}

int ReplayFinished(const ReplayCursor& cursor) {
    return !cursor.replay || cursor.frame >= cursor.replay->frameCount;
}

int CheckReplayFrame(const ReplayCursor& cursor, const GameWorld& world) {
    const Replay& r = *cursor.replay;
    const int n = cursor.frame;
    if (n > 0 && n % REPLAY_HASH_INTERVAL == 0) {
        if (FoldHash(HashGameState(world)) != r.hashes[n / REPLAY_HASH_INTERVAL - 1]) return n;
    }
    if (n == r.frameCount && FoldHash(HashGameState(world)) != r.finalHash) return n;
    return 0;
}

void EndReplayGame(int toTitle) {
    session.shell.fixedSeedSet = saved.fixedSeedSet;
    session.shell.fixedSeed = saved.fixedSeed;
    session.bosses.bezierSpan = saved.bezierSpan;
    std::memcpy(session.play.hiscore, saved.hiscore, sizeof session.play.hiscore);
    std::memcpy(session.play.practiceBest, saved.practiceBest, sizeof session.play.practiceBest);
    if (!toTitle || !InGameScene(session.play.Scene)) return;
    // Leaves the game as the pause menu's return to title would, and silences its music.
    session.play.Scene = SCENE_TITLE;
    session.menus.pauseCursor = session.menus.pauseConfirm = session.menus.continueCursor = session.menus.continueConfirm = 0;
    session.menus.endingFrame = session.menus.corridorScroll = 0;
    for (int track = 1; track < 7; track++) StopSound(MusicTable[track]);
}

void SeekReplayCursor(ReplayCursor& cursor, int frame) {
    const Replay* replay = cursor.replay;
    cursor = ReplayCursor{};
    cursor.replay = replay;
    if (!replay) return;
    if (frame > replay->frameCount) frame = replay->frameCount;
    int left = frame;
    while (cursor.run < replay->runs.size() && left >= replay->runs[cursor.run].frames) {
        left -= replay->runs[cursor.run].frames;
        cursor.run++;
    }
    cursor.frameInRun = left;
    cursor.frame = frame;
}
