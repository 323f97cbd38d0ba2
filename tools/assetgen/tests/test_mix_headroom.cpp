// Effects over music at the game's default volumes (both full): the mixer adds every channel and
// clamps the sum to 16 bits, so it adds them at a quarter level (the game's MIX_HEADROOM) and a
// limiter restores the level; the loudest moment of play must fit below full scale at that level. That moment is taken as
// a music track at its loudest sample plus the hit, destroy and pick-up effects each sounding three
// times at once (started on three consecutive frames, as rapid hits do), a charge and a bomb; the music position and the
// moment within the effects are independent, so the worst sum is the peaks added together.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "audio_files.h"
#ifdef WITH_MIX_LIMITER
#include "platform/common/mix_limiter.h"
#else
constexpr int MIX_HEADROOM = 4;   // as in the game's src/platform/common/mix_limiter.h
#endif

namespace {

const std::string DIR = std::string(ASSETGEN_TEST_SET) + "/";
constexpr int FRAME = 44100 / 60;   // one displayed frame in samples

struct Peaks {
    double high = -1e9, low = 1e9;   // most positive and most negative sample of either channel
    double Abs() const { return std::max(high, -low); }
};

Peaks PeaksOf(const StereoSamples& s) {
    Peaks p;
    for (size_t i = 0; i < s.l.size(); ++i) {
        p.high = std::max({p.high, s.l[i], s.r[i]});
        p.low = std::min({p.low, s.l[i], s.r[i]});
    }
    return p;
}

// The effects of one loudest moment, summed sample by sample.
StereoSamples EffectsStack(const char* bomb) {
    StereoSamples sum;
    auto add = [&](const StereoSamples& e, size_t at) {
        if (sum.l.size() < at + e.l.size()) {
            sum.l.resize(at + e.l.size());
            sum.r.resize(at + e.r.size());
        }
        for (size_t i = 0; i < e.l.size(); ++i) {
            sum.l[at + i] += e.l[i];
            sum.r[at + i] += e.r[i];
        }
    };
    for (const char* name : {"hit.wav", "destroy.wav", "itemget.wav"}) {
        StereoSamples e = ReadWav16Stereo(DIR + name);
        for (int k = 0; k < 3; ++k) add(e, k * FRAME);
    }
    add(ReadWav16Stereo(DIR + "tamesound.wav"), 0);   // one charge at a time
    add(ReadWav16Stereo(DIR + bomb), 0);
    return sum;
}

// Each theme decoded once for all the tests of this file.
const StereoSamples& Theme(const std::string& name) {
    static std::map<std::string, StereoSamples> decoded;
    auto found = decoded.find(name);
    if (found == decoded.end()) found = decoded.emplace(name, DecodeMp3Stereo(DIR + name)).first;
    return found->second;
}

double Db(double x) { return 20 * std::log10(std::max(x, 1e-9)); }

}  // namespace

TEST(MixHeadroom, EffectsOverMusicAtDefaultVolumesDoNotClip) {
    double worst = 0;
    for (const char* bomb : {"bombslash.wav", "bomblaser.wav"}) {
        Peaks effects = PeaksOf(EffectsStack(bomb));
        std::printf("effects stack with %s: peak %.3f (%.1f dBFS)\n", bomb, effects.Abs(), Db(effects.Abs()));
        for (const char* track : {"bgm1.mp3", "bgm2.mp3", "bgm3.mp3", "STGBGMstage1boss.mp3", "STGBGMstage3boss.mp3"}) {
            Peaks music = PeaksOf(Theme(track));
            const double sum = std::max(music.high + effects.high, -(music.low + effects.low));
            std::printf("  %-22s music peak %.3f (%.1f dBFS), worst sum %.3f (%.1f dBFS)\n", track, music.Abs(),
                        Db(music.Abs()), sum, Db(sum));
            worst = std::max(worst, sum);
            // The mixer adds channels at 1 / MIX_HEADROOM of their level; the sum must fit there.
            EXPECT_LT(sum / MIX_HEADROOM, 1.0) << track << " with " << bomb;
        }
    }
    std::printf("worst sum %.3f (%.1f dBFS)\n", worst, Db(worst));
}

TEST(MixHeadroom, NoEffectAloneComesNearFullScale) {
    for (const char* name : {"hit.wav", "destroy.wav", "itemget.wav", "tamesound.wav", "bombslash.wav", "bomblaser.wav"}) {
        const double peak = PeaksOf(ReadWav16Stereo(DIR + name)).Abs();
        std::printf("%-14s peak %.3f (%.1f dBFS)\n", name, peak, Db(peak));
        EXPECT_GT(peak, 0.2) << name;    // still well heard
        EXPECT_LT(peak, 0.61) << name;   // at least 4 dB below full scale
    }
}

#ifdef WITH_MIX_LIMITER
// A minute of busy play over each stage and boss theme: a hit every 6th frame, a destruction every
// 45th, a pick-up every 30th, a charge every 5 s and a bomb every 10 s, each handle sounding at most
// three times at once. Mixed as the old mixer did (every channel at full volume, clamped to 16
// bits) it clips; mixed at a quarter level with the limiter on the sum, nothing clips.
TEST(MixHeadroom, BusyPlayClipsWithoutHeadroomAndNeverWithIt) {
    struct Effect {
        const char* name;
        int every, offset;   // frames
        StereoSamples samples;
        std::vector<size_t> starts;
    };
    std::vector<Effect> effects = {{"hit.wav", 6, 0, {}, {}},      {"destroy.wav", 45, 3, {}, {}},
                                   {"itemget.wav", 30, 5, {}, {}}, {"tamesound.wav", 300, 11, {}, {}},
                                   {"bombslash.wav", 600, 17, {}, {}}};
    for (Effect& e : effects) e.samples = ReadWav16Stereo(DIR + e.name);
    long clippedBefore = 0, clampedInside = 0, clippedAfter = 0, limited = 0, total = 0;
    double lowestGain = 1.0;
    for (const char* track : {"bgm1.mp3", "bgm2.mp3", "bgm3.mp3", "STGBGMstage1boss.mp3", "STGBGMstage3boss.mp3"}) {
        const StereoSamples& music = Theme(track);
        const size_t n = std::min<size_t>(music.l.size(), 60 * 44100);
        std::vector<double> l(music.l.begin(), music.l.begin() + n), r(music.r.begin(), music.r.begin() + n);
        for (Effect& e : effects) {
            e.starts.clear();
            for (size_t frame = e.offset; frame * FRAME < n; frame += e.every) {
                const size_t at = frame * FRAME;
                // Three voices per handle: a fourth start waits for the oldest to end.
                if (e.starts.size() >= 3 && e.starts[e.starts.size() - 3] + e.samples.l.size() > at) continue;
                e.starts.push_back(at);
                for (size_t i = 0; i < e.samples.l.size() && at + i < n; ++i) {
                    l[at + i] += e.samples.l[i];
                    r[at + i] += e.samples.r[i];
                }
            }
        }
        std::vector<int16_t> mixed(n * 2);
        for (size_t i = 0; i < n; ++i) {
            for (int c = 0; c < 2; ++c) {
                const double v = (c ? r[i] : l[i]) * 32768.0;
                clippedBefore += std::fabs(v) > 32767.0;
                const double quarter = v / MIX_HEADROOM;
                clampedInside += std::fabs(quarter) > 32767.0;
                mixed[i * 2 + c] = (int16_t)std::clamp(quarter, -32768.0, 32767.0);
            }
        }
        MixLimiter limiter;
        for (size_t i = 0; i < n; i += 1024) {
            const int frames = (int)std::min<size_t>(1024, n - i);
            LimitMix(limiter, mixed.data() + i * 2, frames);
            lowestGain = std::min(lowestGain, limiter.gain);
            limited += limiter.gain < 0.891 ? frames : 0;   // more than 1 dB down
        }
        for (int16_t v : mixed) clippedAfter += std::abs((int)v) >= 32767;
        total += (long)n;
    }
    std::printf("busy play, %ld s: %ld clipped samples at full volume; with the headroom %ld clamped in the "
                "mixer, %ld clipped after the limiter; more than 1 dB of limiting %.1f%% of the time, lowest gain %.2f (%.1f dB)\n",
                total / 44100, clippedBefore, clampedInside, clippedAfter, 100.0 * limited / total, lowestGain,
                Db(lowestGain));
    EXPECT_GT(clippedBefore, 0);
    EXPECT_EQ(clampedInside, 0);
    EXPECT_EQ(clippedAfter, 0);
}
#endif
