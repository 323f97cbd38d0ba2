// The sound mixer's limiter: quiet mixes come back at full level unchanged, and a stack of loud
// sounds (which clipped when channels were added at full volume) never reaches full scale.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/common/mix_limiter.h"

namespace {

// What the mixer makes of `sources` full-level waves at 1 / MIX_HEADROOM each, 16-bit stereo.
std::vector<int16_t> HeadroomMix(int sources, double level, int frames) {
    std::vector<int16_t> out(static_cast<size_t>(frames) * 2);
    for (int i = 0; i < frames; i++) {
        double sum = 0;
        for (int s = 0; s < sources; s++) sum += level * std::sin(i * (0.01 + 0.013 * s) + s);
        const int v = static_cast<int>(sum * 32767 / MIX_HEADROOM);
        out[i * 2] = out[i * 2 + 1] = static_cast<int16_t>(std::max(-32768, std::min(32767, v)));
    }
    return out;
}

}  // namespace

TEST(MixLimiter, QuietMixComesBackAtFullLevelUnchanged) {
    std::vector<int16_t> mix = HeadroomMix(2, 0.3, 44100);
    std::vector<int16_t> original = mix;
    MixLimiter limiter;
    LimitMix(limiter, mix.data(), 44100);
    for (size_t i = 0; i < mix.size(); i++) ASSERT_EQ(mix[i], original[i] * MIX_HEADROOM) << i;
    EXPECT_EQ(limiter.gain, 1.0);
}

TEST(MixLimiter, LoudStackNeverClipsAndRecoversAfterwards) {
    // Music near full scale and three effects at full level: a plain sum is more than 3 times full scale.
    std::vector<int16_t> mix = HeadroomMix(4, 0.9, 44100);
    int wouldClip = 0;
    for (int16_t s : mix) wouldClip += std::abs(s * MIX_HEADROOM) > 32767;
    EXPECT_GT(wouldClip, 1000);
    MixLimiter limiter;
    LimitMix(limiter, mix.data(), 44100);
    for (int16_t s : mix) ASSERT_LE(std::abs(static_cast<int>(s)), 32000);
    EXPECT_LT(limiter.gain, 0.5);
    // Then a quiet second: the gain comes back to (almost) 1 within a fraction of it.
    std::vector<int16_t> quiet = HeadroomMix(1, 0.2, 44100);
    LimitMix(limiter, quiet.data(), 44100);
    EXPECT_GT(limiter.gain, 0.999);
}
