// What the board reads of a submitted replay before it stores it: the file's whole structure is
// checked (magic, format version, the counts and that they add up, nothing after the end), and the
// header's fields are kept. The reader is bounded by the input's length and safe on any bytes; it
// never trusts a count before it has checked that the bytes are there.
//
// The layout (little-endian; "v" is an unsigned LEB128 varint):
//   "WFREPLAY", u16 format version, v + bytes game version text, u8 level, u8 loadout, u8 practice,
//   i32 seed, i64 recording date, i32 final score, u8 stage reached, v x 10 start key holds,
//   v curve span, v frame count, v run count + v per run ((length - 1) << 10 | key bits),
//   v hash count (frame count / 60) + u32 per hash, u32 final hash.
//
// Everything read here is what the file claims. The board ranks a run only by what the headless
// runner played; the claims are compared with that.
#pragma once

#include <cstdint>
#include <string>

namespace board {

constexpr int REPLAY_FORMAT = 1;
constexpr int REPLAY_KEY_COUNT = 10;
constexpr int REPLAY_HASH_EVERY = 60;
// The longest game the format allows (24 hours of frames).
constexpr int64_t REPLAY_FRAME_LIMIT = 24LL * 60 * 60 * 60;

struct ReplayHeader {
    int formatVersion = 0;
    std::string gameVersion;
    int level = 0, loadout = 0, practice = 0;
    int64_t recordedAt = 0;             // seconds since 1970, as the player's machine said
    int64_t claimedScore = 0;
    int claimedStage = 0;
    int64_t frameCount = 0;
};

// Fills header from a whole replay file; 0 on success, or -1 with a one-line reason in error.
int ReadReplayHeader(const std::string& bytes, ReplayHeader& header, std::string& error);

}  // namespace board
