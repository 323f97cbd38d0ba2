// Writing and reading the replay file. The reader trusts nothing: every count is bounded before it
// is used and the runs must add up to the frame count.
#include "shell/replay_format.h"

#include <cstdio>
#include <cstring>

#include "platform/platform.h"
#include "play/regular_file.h"

// Packs a Replay into a compact byte string and unpacks it again under strict checks. EncodeReplay
// and DecodeReplay must handle the fields in the same order and widths, since the bytes carry no
// field names. Reader holds the position and the first error, which lets the decoder run through
// the fields and judge the result at the end. AppendReplayFrame builds the runs that get encoded,
// and GameKeysFromBits turns their key bits back into a keyboard snapshot.
const char WANDFIRE_VERSION[] = "1.0";

// The position in this list is the bit number in stored runs and the index into startHold.
// Reordering it would change what existing replays mean.
const int REPLAY_KEY_CODES[REPLAY_KEYS] = {KEY_UP, KEY_DOWN, KEY_LEFT, KEY_RIGHT, KEY_LSHIFT,
                                           KEY_Z,  KEY_X,    KEY_A,    KEY_S,     KEY_ESCAPE};

namespace {

// The low ten bits, 0x3FF, which hold the keys in a packed run.
constexpr unsigned KEY_MASK = (1u << REPLAY_KEYS) - 1;
constexpr size_t MAX_VERSION_TEXT = 64;

// Writes the low byte first: 0x0102 in two bytes becomes 02 01.
void PutFixed(std::string& out, uint64_t value, int bytes) {
    for (int i = 0; i < bytes; i++) out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Seven bits per byte, lowest first, with the top bit set while more follow: 300 becomes AC 02.
void PutVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out.push_back(static_cast<char>((value & 0x7F) | 0x80));
        value >>= 7;
    }
    out.push_back(static_cast<char>(value));
}

// Read methods return 1 on success and 0 on failure. The position never passes the end of the
// bytes, so bytes.size() - at cannot wrap around.
struct Reader {
    const std::string& bytes;
    size_t at = 0;
    std::string error;

    int Fail(const std::string& why) {
        // Later failures are often consequences of the first, so the first message is kept.
        if (error.empty()) error = why;
        return 0;
    }
    int Fixed(uint64_t& value, int width, const char* what) {
        if (bytes.size() - at < static_cast<size_t>(width)) return Fail(std::string("truncated in ") + what);
        value = 0;
        for (int i = 0; i < width; i++) value |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += width;
        return 1;
    }
    int Varint(uint64_t& value, uint64_t max, const char* what) {
        value = 0;
        // Ten groups of seven bits cover 64 bits; a continuation bit still set on the tenth byte
        // is refused.
        for (int shift = 0; shift < 64; shift += 7) {
            if (at >= bytes.size()) return Fail(std::string("truncated in ") + what);
            unsigned char b = static_cast<unsigned char>(bytes[at++]);
            value |= uint64_t(b & 0x7F) << shift;
            if (!(b & 0x80)) {
                if (value > max) return Fail(std::string("impossible ") + what + " " + std::to_string(value));
                return 1;
            }
        }
        return Fail(std::string("malformed number in ") + what);
    }
    int Small(int& value, int max, const char* what) {
        uint64_t v;
        if (!Fixed(v, 1, what)) return 0;
        if (v > static_cast<uint64_t>(max))
            return Fail(std::string("impossible ") + what + " " + std::to_string(v));
        value = static_cast<int>(v);
        return 1;
    }
};

}  // namespace

void GameKeysFromBits(unsigned bits, char keys[256]) {
    std::memset(keys, 0, 256);
    for (int i = 0; i < REPLAY_KEYS; i++)
        if (bits & (1u << i)) keys[REPLAY_KEY_CODES[i]] = 1;
}

// Equal neighbouring frames share a run: keys 1, 1, 4 give runs of 2 and 1 frames, and frameCount
// becomes 3.
void AppendReplayFrame(Replay& replay, unsigned keys) {
    if (!replay.runs.empty() && replay.runs.back().keys == keys) replay.runs.back().frames++;
    else replay.runs.push_back({1, keys});
    replay.frameCount++;
}

std::string EncodeReplay(const Replay& r) {
    std::string out(REPLAY_MAGIC, sizeof REPLAY_MAGIC);
    PutFixed(out, REPLAY_FORMAT_VERSION, 2);
    // Cut to the length the decoder accepts; a longer text would make the file unreadable.
    const std::string version = r.gameVersion.substr(0, MAX_VERSION_TEXT);
    PutVarint(out, version.size());
    out += version;
    PutFixed(out, r.level, 1);
    PutFixed(out, r.loadout, 1);
    PutFixed(out, r.practice, 1);
    PutFixed(out, static_cast<uint32_t>(r.seed), 4);
    PutFixed(out, static_cast<uint64_t>(r.date), 8);
    PutFixed(out, static_cast<uint32_t>(r.finalScore), 4);
    PutFixed(out, r.finalStage, 1);
    // A negative int converted to uint64_t would become a huge varint, so it is written as 0.
    for (int hold : r.startHold) PutVarint(out, hold < 0 ? 0 : hold);
    PutVarint(out, r.bezierSpan < 0 ? 0 : r.bezierSpan);
    PutVarint(out, r.frameCount);
    PutVarint(out, r.runs.size());
    // A run has at least one frame, so length minus one is stored above the ten key bits: 3 frames
    // with keys 5 give (2 << 10) | 5 = 2053.
    for (const ReplayRun& run : r.runs) PutVarint(out, (uint64_t(run.frames - 1) << REPLAY_KEYS) | run.keys);
    PutVarint(out, r.hashes.size());
    for (uint32_t h : r.hashes) PutFixed(out, h, 4);
    PutFixed(out, r.finalHash, 4);
    return out;
}

// Reading goes on after a failed field, but the first error stays in the Reader and the loops and
// allocations below check for it. On failure r is reset, so a caller never gets a half-filled
// replay.
int DecodeReplay(const std::string& bytes, Replay& r, std::string& error) {
    r = Replay{};
    Reader in{bytes, 0, std::string()};
    uint64_t v = 0;
    if (bytes.size() < sizeof REPLAY_MAGIC || std::memcmp(bytes.data(), REPLAY_MAGIC, sizeof REPLAY_MAGIC) != 0) {
        error = bytes.empty() ? "empty file, not a replay" : "not a Wandfire replay (wrong magic)";
        return -1;
    }
    in.at = sizeof REPLAY_MAGIC;
    if (in.Fixed(v, 2, "format version") && v != REPLAY_FORMAT_VERSION)
        in.Fail("replay format version " + std::to_string(v) + " is not supported (this game reads version " +
                std::to_string(REPLAY_FORMAT_VERSION) + ")");
    if (in.error.empty() && in.Varint(v, MAX_VERSION_TEXT, "game version length")) {
        if (bytes.size() - in.at < v) in.Fail("truncated in game version");
        else {
            r.gameVersion = bytes.substr(in.at, v);
            in.at += v;
        }
    }
    in.Small(r.level, 2, "level");
    in.Small(r.loadout, 1, "loadout");
    in.Small(r.practice, 3, "practice stage");
    // The unsigned 32-bit step restores the sign that was dropped in encoding: FFFFFFFF becomes
    // -1.
    if (in.Fixed(v, 4, "seed")) r.seed = static_cast<int32_t>(static_cast<uint32_t>(v));
    if (in.Fixed(v, 8, "date")) r.date = static_cast<int64_t>(v);
    if (in.Fixed(v, 4, "final score")) r.finalScore = static_cast<int32_t>(static_cast<uint32_t>(v));
    if (in.Small(r.finalStage, 3, "stage reached") && r.finalStage < 1) in.Fail("impossible stage reached 0");
    for (int& hold : r.startHold)
        if (in.Varint(v, REPLAY_MAX_FRAMES, "start key state")) hold = static_cast<int>(v);
    if (in.Varint(v, 1000, "curve span")) r.bezierSpan = static_cast<int>(v);
    if (in.Varint(v, REPLAY_MAX_FRAMES, "frame count")) r.frameCount = static_cast<int>(v);
    uint64_t runCount = 0;
    // A run takes at least one byte, so a count above the bytes left cannot be true. Checking this
    // first keeps a false count from driving the reserve below.
    if (in.Varint(runCount, static_cast<uint64_t>(r.frameCount), "run count") && runCount > bytes.size() - in.at)
        in.Fail("truncated in key runs");
    long long framesInRuns = 0;
    if (in.error.empty()) r.runs.reserve(runCount);
    for (uint64_t i = 0; in.error.empty() && i < runCount; i++) {
        if (!in.Varint(v, (uint64_t(REPLAY_MAX_FRAMES) << REPLAY_KEYS) | KEY_MASK, "key runs")) break;
        // The limit on v keeps the length at REPLAY_MAX_FRAMES + 1 or less, which fits an int.
        ReplayRun run{static_cast<int>((v >> REPLAY_KEYS) + 1), static_cast<unsigned>(v & KEY_MASK)};
        framesInRuns += run.frames;
        // Tested while adding up, so an overlong run ends the loop at once.
        if (framesInRuns > r.frameCount) in.Fail("the key runs hold more frames than the frame count");
        r.runs.push_back(run);
    }
    if (in.error.empty() && framesInRuns != r.frameCount)
        in.Fail("the key runs hold fewer frames than the frame count");
    // Whole intervals count: 150 frames need 2 hashes, and the last 30 are covered by the final
    // hash.
    const uint64_t wantHashes = static_cast<uint64_t>(r.frameCount / REPLAY_HASH_INTERVAL);
    if (in.Varint(v, REPLAY_MAX_FRAMES, "hash count") && v != wantHashes)
        in.Fail("hash count " + std::to_string(v) + " does not match " + std::to_string(r.frameCount) + " frames");
    // The extra one is the final hash, also four bytes. This comes before the resize so that
    // memory is taken only for hashes the file has room for.
    if (in.error.empty() && (bytes.size() - in.at) / 4 < wantHashes + 1) in.Fail("truncated in state hashes");
    if (in.error.empty()) r.hashes.resize(wantHashes);
    for (uint64_t i = 0; in.error.empty() && i < wantHashes; i++)
        if (in.Fixed(v, 4, "state hashes")) r.hashes[i] = static_cast<uint32_t>(v);
    if (in.Fixed(v, 4, "final hash")) r.finalHash = static_cast<uint32_t>(v);
    // Leftover bytes mean the layout was not what the counts said, so they are an error too.
    if (in.error.empty() && in.at != bytes.size())
        in.Fail(std::to_string(bytes.size() - in.at) + " unexpected bytes after the end of the replay");
    if (!in.error.empty()) {
        error = in.error;
        r = Replay{};
        return -1;
    }
    return 0;
}

int LoadReplayFile(const std::string& path, Replay& replay, std::string& error) {
    std::string bytes, why;
    // A replay is at most a few megabytes; a larger file is not one.
    if (ReadRegularFile(path, REPLAY_MAX_FILE_BYTES, bytes, why) != 0) {
        error = "cannot read the replay '" + path + "': " + why;
        return -1;
    }
    if (DecodeReplay(bytes, replay, error) != 0) {
        // DecodeReplay's reason does not know the path, so it is put in front here.
        error = path + ": " + error;
        return -1;
    }
    return 0;
}
