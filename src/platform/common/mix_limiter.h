// Keeps the sound mix from clipping: the mixer adds its channels at a quarter of their level, so
// even the loudest stack of effects over music stays inside 16 bits, and this limiter brings the
// sum back to full level, turning it down only for as long as it would go past full scale.
#pragma once

#include <cstdint>

// The mixer plays every channel at 1 / MIX_HEADROOM of its volume (-12 dB).
constexpr int MIX_HEADROOM = 4;

struct MixLimiter {
    double gain = 1.0;   // current gain on top of MIX_HEADROOM; 1 when nothing is limited
};

// Scales interleaved stereo samples (mixed with the headroom) back up by MIX_HEADROOM, lowering the
// gain at once where a sample would pass the ceiling and letting it recover over about 0.1 s.
// Quiet passages come out exactly MIX_HEADROOM times louder; no sample ever clips.
void LimitMix(MixLimiter& limiter, int16_t* samples, int frames);
