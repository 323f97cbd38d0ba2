// The bounded reader of a submitted replay: every step checks the bytes left before it reads.
#include "replay_header.h"

#include <cstring>

namespace board {

namespace {

// Walks the submitted bytes front to back with one cursor and fills the header from them, or
// rejects the whole file. A failed read stores its reason in the cursor, and from then on the
// cursor's reads return false, so the reads can stand in file order without a test after each one.
// Steps that move the cursor themselves look for a stored reason first. On failure the caller gets
// the first reason and a header set back to its defaults.
constexpr char MAGIC[8] = {'W', 'F', 'R', 'E', 'P', 'L', 'A', 'Y'};
constexpr size_t VERSION_TEXT_LIMIT = 64;
constexpr uint64_t KEY_MASK = (1u << REPLAY_KEY_COUNT) - 1;

struct Cursor {
    const std::string& bytes;
    size_t at = 0;
    std::string error;

    // Keeps the first reason, so a follow-on failure can't hide where the file went wrong, and
    // returns false for callers to pass on.
    bool Fail(const std::string& why) {
        if (error.empty()) error = why;
        return false;
    }
    // The subtraction is unsigned, so the position must not pass the end: each advance comes after
    // a length check.
    size_t Left() const { return bytes.size() - at; }
    bool Fixed(uint64_t& value, int width, const char* what) {
        if (!error.empty()) return false;
        if (Left() < static_cast<size_t>(width)) return Fail(std::string("truncated in ") + what);
        value = 0;
        // Lowest byte first: 2C 01 gives 0x2C + (0x01 << 8) = 300. The cast to unsigned char keeps
        // bytes above 7F from sign-extending over the higher bits.
        for (int i = 0; i < width; i++) value |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += width;
        return true;
    }
    bool Varint(uint64_t& value, uint64_t max, const char* what) {
        if (!error.empty()) return false;
        value = 0;
        // Seven bits a byte, lowest group first, ten bytes at most: 83 28 gives 3 + (40 << 7) =
        // 5123.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) return Fail(std::string("truncated in ") + what);
            const unsigned char b = static_cast<unsigned char>(bytes[at++]);
            value |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (value > max) return Fail(std::string("impossible ") + what + " " + std::to_string(value));
                return true;
            }
        }
        return Fail(std::string("malformed number in ") + what);
    }
    bool Byte(int& value, int max, const char* what) {
        uint64_t v = 0;
        if (!Fixed(v, 1, what)) return false;
        if (v > static_cast<uint64_t>(max)) return Fail(std::string("impossible ") + what + " " + std::to_string(v));
        value = static_cast<int>(v);
        return true;
    }
};

}  // namespace

int ReadReplayHeader(const std::string& bytes, ReplayHeader& h, std::string& error) {
    h = ReplayHeader{};
    if (bytes.empty()) {
        error = "empty file, not a replay";
        return -1;
    }
    if (bytes.size() < sizeof MAGIC || std::memcmp(bytes.data(), MAGIC, sizeof MAGIC) != 0) {
        error = "not a Wandfire replay (wrong magic)";
        return -1;
    }
    Cursor in{bytes, sizeof MAGIC, {}};
    uint64_t v = 0;
    if (in.Fixed(v, 2, "format version")) {
        h.formatVersion = static_cast<int>(v);
        if (v != REPLAY_FORMAT)
            in.Fail("replay format version " + std::to_string(v) + " is not supported (this board reads version " +
                    std::to_string(REPLAY_FORMAT) + ")");
    }
    if (in.Varint(v, VERSION_TEXT_LIMIT, "game version length")) {
        if (in.Left() < v) in.Fail("truncated in game version");
        else {
            h.gameVersion = bytes.substr(in.at, v);
            in.at += v;
        }
    }
    in.Byte(h.level, 2, "level");
    in.Byte(h.loadout, 1, "loadout");
    in.Byte(h.practice, 3, "practice stage");
    in.Fixed(v, 4, "seed");
    if (in.Fixed(v, 8, "date")) h.recordedAt = static_cast<int64_t>(v);
    // Narrowed to 32 bits first so that a negative score keeps its sign: FFFFFFFF becomes -1, not
    // 4294967295.
    if (in.Fixed(v, 4, "final score")) h.claimedScore = static_cast<int32_t>(static_cast<uint32_t>(v));
    if (in.Byte(h.claimedStage, 3, "stage reached") && h.claimedStage < 1) in.Fail("impossible stage reached 0");
    // These values and the curve span are not kept; reading them checks their ranges and leads to
    // the fields behind them.
    for (int i = 0; i < REPLAY_KEY_COUNT; i++) in.Varint(v, REPLAY_FRAME_LIMIT, "start key state");
    in.Varint(v, 1000, "curve span");
    if (in.Varint(v, REPLAY_FRAME_LIMIT, "frame count")) h.frameCount = static_cast<int64_t>(v);
    uint64_t runs = 0;
    // Each run takes at least one byte: a count beyond the bytes left is a lie.
    if (in.Varint(runs, static_cast<uint64_t>(h.frameCount), "run count") && runs > in.Left())
        in.Fail("truncated in key runs");
    int64_t framesInRuns = 0;
    for (uint64_t i = 0; in.error.empty() && i < runs; i++) {
        // The length less one sits above ten key bits: 5123 is 5 << 10 | 3, so it adds 5 + 1 = 6
        // frames.
        if (!in.Varint(v, (uint64_t(REPLAY_FRAME_LIMIT) << REPLAY_KEY_COUNT) | KEY_MASK, "key runs")) break;
        framesInRuns += static_cast<int64_t>(v >> REPLAY_KEY_COUNT) + 1;
        if (framesInRuns > h.frameCount) in.Fail("the key runs hold more frames than the frame count");
    }
    if (in.error.empty() && framesInRuns != h.frameCount) in.Fail("the key runs hold fewer frames than the frame count");
    const uint64_t hashes = static_cast<uint64_t>(h.frameCount / REPLAY_HASH_EVERY);
    if (in.Varint(v, REPLAY_FRAME_LIMIT, "hash count") && v != hashes)
        in.Fail("hash count " + std::to_string(v) + " does not match " + std::to_string(h.frameCount) + " frames");
    // 125 frames need 125 / 60 = 2 hashes plus the final one, 12 bytes in all.
    if (in.error.empty() && in.Left() / 4 < hashes + 1) in.Fail("truncated in state hashes");
    if (in.error.empty()) in.at += hashes * 4 + 4;
    if (in.error.empty() && in.at != bytes.size())
        in.Fail(std::to_string(bytes.size() - in.at) + " unexpected bytes after the end of the replay");
    if (in.error.empty() && h.frameCount == 0) in.Fail("the replay holds no frames");
    if (!in.error.empty()) {
        error = in.error;
        h = ReplayHeader{};
        return -1;
    }
    return 0;
}

}  // namespace board
