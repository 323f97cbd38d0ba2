// The peak limiter behind the sound mixer's headroom.
#include "platform/common/mix_limiter.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr double CEILING = 32000.0;                 // about -0.2 dBFS
constexpr double RELEASE = 1.0 / (0.1 * 44100.0);   // share of the way back to 1 per stereo frame

}  // namespace

void LimitMix(MixLimiter& limiter, int16_t* samples, int frames) {
    double gain = limiter.gain;
    for (int i = 0; i < frames; i++) {
        int16_t* frame = samples + i * 2;
        const double peak = std::max(std::abs(static_cast<int>(frame[0])), std::abs(static_cast<int>(frame[1]))) *
                            static_cast<double>(MIX_HEADROOM);
        gain += (1.0 - gain) * RELEASE;
        if (peak * gain > CEILING) gain = CEILING / peak;
        for (int c = 0; c < 2; c++) {
            const double v = std::round(frame[c] * MIX_HEADROOM * gain);
            frame[c] = static_cast<int16_t>(std::clamp(v, -32768.0, 32767.0));
        }
    }
    limiter.gain = gain;
}
