// The replay file: what a game was started with, the ten game keys of every displayed frame from
// the game's start to its end (run-length coded), and a game-state hash every 60 frames.
//
// Layout, little-endian, unsigned LEB128 varints ("v") unless a width is given:
//   "WFREPLAY"   magic, 8 bytes
//   u16          format version (REPLAY_FORMAT_VERSION)
//   v + bytes    game version text
//   u8 u8 u8     level 0-2, loadout 0-1, practice stage 0-3
//   i32          the seed StartGame used
//   i64          recording date, seconds since 1970 (UTC)
//   i32 u8       final score, stage reached 1-3
//   v x 10       hold counters of the ten game keys when the game started
//   v            the run-wide span of boss pattern 2's curves when the game started (0 = not fixed yet)
//   v            frame count
//   v, v...      run count, then per run ((length - 1) << 10 | key bits)
//   v, u32...    hash count (frame count / 60), then the hash after frames 60, 120, ...
//   u32          the hash after the last frame
// Hashes are stored folded to 32 bits (high half xor low half), which keeps an hour's game well
// under 100 KB and still makes a missed desync a one-in-four-billion chance per check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

constexpr char REPLAY_MAGIC[8] = {'W', 'F', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr int REPLAY_FORMAT_VERSION = 1;
constexpr int REPLAY_HASH_INTERVAL = 60;
constexpr int REPLAY_KEYS = 10;
// No real game comes near this (24 hours of frames); a file claiming more is damaged.
constexpr int REPLAY_MAX_FRAMES = 24 * 60 * 60 * 60;

// A replay file larger than this is not one.
constexpr size_t REPLAY_MAX_FILE_BYTES = 64u << 20;

// The game version written into replays; a replay of another version may desync.
extern const char WANDFIRE_VERSION[];

// The ten game keys in their bit order, by scan code.
extern const int REPLAY_KEY_CODES[REPLAY_KEYS];

struct ReplayRun {
    int frames;
    unsigned keys;      // bit i: REPLAY_KEY_CODES[i] down
};

struct Replay {
    std::string gameVersion;
    int level = 0, loadout = 0, practice = 0;
    int seed = 0;
    int64_t date = 0;
    int finalScore = 0;
    int finalStage = 1;
    int startHold[REPLAY_KEYS] = {};
    int bezierSpan = 0;
    int frameCount = 0;
    std::vector<ReplayRun> runs;
    std::vector<uint32_t> hashes;   // after frames 60, 120, ... (folded, see FoldHash)
    uint32_t finalHash = 0;
};

// The stored form of a game-state hash.
inline uint32_t FoldHash(uint64_t hash) { return static_cast<uint32_t>(hash ^ (hash >> 32)); }

// The 256-key snapshot of a frame's key bits.
void GameKeysFromBits(unsigned bits, char keys[256]);

// Appends one frame's keys to the run list.
void AppendReplayFrame(Replay& replay, unsigned keys);

std::string EncodeReplay(const Replay& replay);
// Reads a replay; 0 on success, or -1 with a one-line reason in error. Any byte string is safe.
int DecodeReplay(const std::string& bytes, Replay& replay, std::string& error);
// Reads a replay file (a regular file of at most REPLAY_MAX_FILE_BYTES); the error names the file.
int LoadReplayFile(const std::string& path, Replay& replay, std::string& error);
