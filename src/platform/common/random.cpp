// The game's random numbers: a Mersenne Twister with our own mapping to 0..n, so the same seed
// gives the same draws on every machine and standard library.
#include <cstdint>
#include <cstring>
#include <random>
#include <type_traits>

#include "platform/platform.h"

namespace {
std::mt19937 generator(static_cast<uint32_t>(START_RANDOM_SEED));
}

void SeedRandom(int seed) { generator.seed(static_cast<uint32_t>(seed)); }

static_assert(sizeof(std::mt19937) <= sizeof(RandomState::bytes) && std::is_trivially_copyable_v<std::mt19937>);

void SaveRandomState(RandomState& state) { std::memcpy(state.bytes, &generator, sizeof generator); }

void RestoreRandomState(const RandomState& state) { std::memcpy(&generator, state.bytes, sizeof generator); }

int RandInt(int n) {
    if (n <= 0) return 0;
    // Rejection sampling keeps every value of 0..n equally likely.
    const uint64_t range = static_cast<uint64_t>(n) + 1;
    const uint64_t limit = (uint64_t{1} << 32) / range * range;
    uint64_t draw;
    do {
        draw = generator();
    } while (draw >= limit);
    return static_cast<int>(draw % range);
}
