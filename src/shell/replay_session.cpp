// The recorder and the playback cursor.
#include "shell/replay_session.h"

#include <cstring>
#include <ctime>

#include "bosses/attack_helpers.h"
#include "menus/menus.h"
#include "platform/platform.h"
#include "play/play_state.h"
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
    r.level = Difficulty;
    r.loadout = Loadout;
    r.practice = practiceStage;
    r.seed = lastGameSeed;
    r.date = static_cast<int64_t>(std::time(nullptr));
    for (int i = 0; i < REPLAY_KEYS; i++) r.startHold[i] = KeyHoldTable[REPLAY_KEY_CODES[i]];
    r.bezierSpan = bezierSpan;
}

void RecordFrameKeys(ReplayRecorder& recorder) {
    if (!recorder.active) return;
    unsigned bits = 0;
    for (int i = 0; i < REPLAY_KEYS; i++)
        if (KeyHoldTable[REPLAY_KEY_CODES[i]] > 0) bits |= 1u << i;
    AppendReplayFrame(recorder.replay, bits);
}

void RecordFrameState(ReplayRecorder& recorder, const GameWorld& world) {
    if (recorder.active && recorder.replay.frameCount % REPLAY_HASH_INTERVAL == 0)
        recorder.replay.hashes.push_back(FoldHash(HashGameState(world)));
}

void FinishRecording(ReplayRecorder& recorder, const GameWorld& world) {
    if (!recorder.active) return;
    recorder.active = 0;
    recorder.replay.finalScore = score;
    recorder.replay.finalStage = currentStage >= 1 && currentStage <= 3 ? currentStage : 1;
    recorder.replay.finalHash = FoldHash(HashGameState(world));
}

void BeginReplayGame(GameWorld& world, const Replay& replay, ReplayCursor& cursor) {
    saved.fixedSeedSet = fixedSeedSet;
    saved.fixedSeed = fixedSeed;
    saved.bezierSpan = bezierSpan;
    std::memcpy(saved.hiscore, hiscore, sizeof hiscore);
    std::memcpy(saved.practiceBest, practiceBest, sizeof practiceBest);
    cursor = ReplayCursor{};
    cursor.replay = &replay;
    Difficulty = replay.level;
    Loadout = replay.loadout;
    practiceStage = replay.practice;
    for (int& hold : KeyHoldTable) hold = 0;
    for (int i = 0; i < REPLAY_KEYS; i++) KeyHoldTable[REPLAY_KEY_CODES[i]] = replay.startHold[i];
    fixedSeedSet = 1;
    fixedSeed = replay.seed;
    bezierSpan = replay.bezierSpan;
    BeginGame(world);
    Scene = SCENE_PLAY;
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
    fixedSeedSet = saved.fixedSeedSet;
    fixedSeed = saved.fixedSeed;
    bezierSpan = saved.bezierSpan;
    std::memcpy(hiscore, saved.hiscore, sizeof hiscore);
    std::memcpy(practiceBest, saved.practiceBest, sizeof practiceBest);
    if (!toTitle || !InGameScene(Scene)) return;
    // Leaves the game as the pause menu's return to title would, and silences its music.
    Scene = SCENE_TITLE;
    pauseCursor = pauseConfirm = continueCursor = continueConfirm = 0;
    endingFrame = corridorScroll = 0;
    for (int track = 1; track < 7; track++) StopSound(MusicTable[track]);
}
