// The game's random numbers: a Mersenne Twister with our own mapping to 0..n, so the same seed
// gives the same draws on every machine and standard library. The generator lives in the caller's
// RandomState, which is the twister's own bytes.
#include <cstdint>
#include <new>
#include <random>
#include <type_traits>

#include "platform/platform.h"

static_assert(sizeof(std::mt19937) <= sizeof(RandomState::bytes) && alignof(std::mt19937) <= alignof(RandomState) &&
              std::is_trivially_copyable_v<std::mt19937> && std::is_trivially_destructible_v<std::mt19937>);

namespace {

std::mt19937& Generator(RandomState& state) { return *std::launder(reinterpret_cast<std::mt19937*>(state.bytes)); }

}  // namespace

void SeedRandomState(RandomState& state, int seed) {
    ::new (static_cast<void*>(state.bytes)) std::mt19937(static_cast<uint32_t>(seed));
}

int DrawRandom(RandomState& state, int n) {
    if (n <= 0) return 0;
    std::mt19937& generator = Generator(state);
    // Rejection sampling keeps every value of 0..n equally likely.
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t limit = (uint64_t{1} << 32) / range * range;
    uint64_t draw;
    do {
        draw = generator();
    } while (draw >= limit);
    return static_cast<int>(draw % range);
}
