// libFuzzer target for the replay reader: any byte string is either refused with a reason or read
// into a replay whose runs add up to its frame count, and what it reads writes back and reads again
// to the same replay.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/replay_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    Replay replay;
    std::string error;
    if (DecodeReplay(bytes, replay, error) != 0) {
        if (error.empty() || error.find('\n') != std::string::npos) std::abort();
        return 0;
    }
    long long frames = 0;
    for (const ReplayRun& run : replay.runs) {
        if (run.frames < 1 || run.keys >= (1u << REPLAY_KEYS)) std::abort();
        frames += run.frames;
    }
    if (frames != replay.frameCount || replay.hashes.size() != size_t(replay.frameCount / REPLAY_HASH_INTERVAL))
        std::abort();
    const std::string written = EncodeReplay(replay);
    Replay again;
    if (DecodeReplay(written, again, error) != 0 || EncodeReplay(again) != written) std::abort();
    return 0;
}
