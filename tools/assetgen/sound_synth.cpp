// Sound effects synthesized from oscillators, noise and filters, plus the WAV and MP3 writers.
#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assetgen.h"

namespace assetgen {

// Builds each effect sample by sample into a stereo float buffer, levels it and writes it as a
// 16-bit WAV file; a separate encoder turns float channels into a constant bit rate MP3. GenSounds
// runs the generators in turn, and each one ends with Finish, which sets the final loudness, so
// the gains inside a generator matter only relative to each other. The random generators start
// from fixed seeds, which keeps the noise repeatable. Oscillators add up their phase step by step,
// so a changing pitch causes no jumps in the wave.
static void Put16(std::string& b, int v) { b += (char)(v & 255); b += (char)((v >> 8) & 255); }
static void Put32(std::string& b, uint32_t v) { for (int i = 0; i < 4; ++i) b += (char)((v >> (8 * i)) & 255); }

static int16_t ToPcm(float v) {
    // Clamping comes first because a value beyond full scale would not fit in 16 bits: 1.5 becomes
    // 32767 and -1.5 becomes -32767.
    double x = std::max(-1.0, std::min(1.0, (double)v));
    return (int16_t)std::lrint(x * 32767.0);
}

// The length comes from left alone, so right must hold at least as many samples.
bool WriteWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate) {
    uint32_t n = (uint32_t)left.size();
    std::string b;
    b.reserve(44 + n * 4);
    b += "RIFF";
    // The RIFF size leaves out the first 8 bytes of the file: the 44-byte header counts as 36,
    // plus 4 bytes per stereo frame.
    Put32(b, 36 + n * 4);
    b += "WAVEfmt ";
    Put32(b, 16);
    Put16(b, 1);          // PCM
    Put16(b, 2);          // stereo
    Put32(b, (uint32_t)rate);
    // Bytes per second: two channels of two bytes each, so 44100 Hz gives 176400.
    Put32(b, (uint32_t)rate * 4);
    Put16(b, 4);
    Put16(b, 16);
    b += "data";
    Put32(b, n * 4);
    for (uint32_t i = 0; i < n; ++i) {
        Put16(b, ToPcm(left[i]));
        Put16(b, ToPcm(right[i]));
    }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(b.data(), 1, b.size(), f) == b.size();
    // fclose stands first so that the file is closed even after a short write, and an error while
    // flushing still counts as failure.
    return std::fclose(f) == 0 && ok;
}

bool EncodeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right, int rate,
               int kbps) {
    lame_global_flags* gf = lame_init();
    if (!gf) return false;
    lame_set_in_samplerate(gf, rate);
    lame_set_out_samplerate(gf, rate);
    lame_set_num_channels(gf, 2);
    lame_set_mode(gf, JOINT_STEREO);
    lame_set_VBR(gf, vbr_off);
    lame_set_brate(gf, kbps);
    lame_set_quality(gf, 7);
    // The Info tag carries the encoder delay and padding, so gapless decoders loop the track without a gap.
    lame_set_bWriteVbrTag(gf, 1);
    if (lame_init_params(gf) < 0) { lame_close(gf); return false; }
    std::vector<unsigned char> mp3;
    const int chunk = 8192;
    // LAME's worst case for one call is 1.25 times the samples plus 7200 bytes, here 17440.
    std::vector<unsigned char> buf(chunk * 5 / 4 + 7200);
    for (size_t i = 0; i < left.size(); i += chunk) {
        int n = (int)std::min<size_t>(chunk, left.size() - i);
        // Zero bytes is a normal result while LAME is still gathering samples; only a negative
        // value is an error.
        int w = lame_encode_buffer_ieee_float(gf, left.data() + i, right.data() + i, n, buf.data(), (int)buf.size());
        if (w < 0) { lame_close(gf); return false; }
        mp3.insert(mp3.end(), buf.begin(), buf.begin() + w);
    }
    int w = lame_encode_flush(gf, buf.data(), (int)buf.size());
    if (w < 0) { lame_close(gf); return false; }
    mp3.insert(mp3.end(), buf.begin(), buf.begin() + w);
    // The tag can only be completed after the flush, when the totals are known. It then replaces
    // the frame LAME reserved at the start of the stream.
    size_t tagSize = lame_get_lametag_frame(gf, buf.data(), buf.size());
    if (tagSize > 0 && tagSize <= mp3.size()) std::memcpy(mp3.data(), buf.data(), tagSize);
    lame_close(gf);
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(mp3.data(), 1, mp3.size(), f) == mp3.size();
    return std::fclose(f) == 0 && ok;
}

namespace {

constexpr int kRate = 44100;

// Chamberlin state-variable filter: low-, band- and high-pass outputs.
struct Svf {
    // This state carries over from sample to sample, so every separate signal needs its own
    // filter; sharing one between left and right would mix them.
    double low = 0, band = 0;
    double Run(double in, double cutoff, double q, int mode) {
        // The cutoff is capped at 7350 Hz, where f reaches 2 * sin(PI / 6) = 1, to keep the
        // feedback stable. A smaller q damps less and rings more.
        double f = 2.0 * std::sin(PI * std::min(cutoff, kRate / 6.0) / kRate);
        low += f * band;
        double high = in - low - q * band;
        band += f * high;
        return mode == 0 ? low : (mode == 1 ? band : high);
    }
};

struct Buf {
    std::vector<float> l, r;
    explicit Buf(double secs) : l((size_t)(secs * kRate)), r((size_t)(secs * kRate)) {}
    size_t N() const { return l.size(); }
};

// Every effect is levelled 3 dB below its own peak figure, so effects stacked over music (which
// peaks near -2 dBFS) leave the game's mixer limiter little to do.
constexpr double EFFECTS_LEVEL = 0.7;

// Short fades at both ends so no effect starts or stops with a click; peak normalised.
void Finish(Buf& b, double peak) {
    // Starting just above zero avoids a division by zero when the buffer is silent.
    double m = 1e-9;
    for (size_t i = 0; i < b.N(); ++i) m = std::max(m, (double)std::max(std::fabs(b.l[i]), std::fabs(b.r[i])));
    double g = peak * EFFECTS_LEVEL / m;
    // At 44100 Hz this is 110 samples of fade-in, about 2.5 ms, and 441 of fade-out, 10 ms.
    size_t fin = kRate / 400, fout = kRate / 100;
    for (size_t i = 0; i < b.N(); ++i) {
        double e = 1.0;
        if (i < fin) e = (double)i / fin;
        // The last sample gets exactly 0, and taking the minimum lets the two fades overlap in a
        // very short buffer.
        if (i + fout > b.N()) e = std::min(e, (double)(b.N() - 1 - i) / fout);
        b.l[i] = (float)(b.l[i] * g * e);
        b.r[i] = (float)(b.r[i] * g * e);
    }
}

double Noise(Rng& rng) { return rng.Uniform() * 2.0 - 1.0; }

Buf Hit() {
    Buf b(0.09);
    Rng rng(11);
    Svf f;
    double ph = 0;
    for (size_t i = 0; i < b.N(); ++i) {
        double t = (double)i / kRate;
        double env = std::exp(-t * 55.0);
        // The pitch slides from 1900 down to 1000 Hz over the length of the sound.
        ph += 2 * PI * (1900 - 900 * t / 0.09) / kRate;
        double v = 0.6 * std::sin(ph) * env + 0.7 * f.Run(Noise(rng), 3500, 0.6, 1) * std::exp(-t * 90.0);
        b.l[i] = b.r[i] = (float)v;
    }
    Finish(b, 0.45);
    return b;
}

Buf Destroy() {
    Buf b(0.8);
    Rng rng(12);
    Svf fl, fr;
    double ph = 0;
    for (size_t i = 0; i < b.N(); ++i) {
        double t = (double)i / kRate;
        double thump = std::sin(ph) * std::exp(-t * 9.0);
        // The thump falls from 150 Hz towards 40 Hz.
        ph += 2 * PI * (40 + 110 * std::exp(-t * 14.0)) / kRate;
        double cut = 300 + 5000 * std::exp(-t * 6.0);
        double crackle = (rng.Uniform() < 0.004 * std::exp(-t * 4)) ? Noise(rng) * 2.0 : 0.0;
        // Each side filters its own noise for width, while the crackle is shared and stays in the
        // middle.
        double nl = fl.Run(Noise(rng) + crackle, cut, 0.7, 0), nr = fr.Run(Noise(rng) + crackle, cut, 0.7, 0);
        double env = std::exp(-t * 5.0) * std::min(1.0, t * 300);
        b.l[i] = (float)(0.9 * thump + nl * env * 1.2);
        b.r[i] = (float)(0.9 * thump + nr * env * 1.2);
    }
    Finish(b, 0.85);
    return b;
}

Buf Charge() {
    const double len = 1.1;
    Buf b(len);
    Rng rng(13);
    Svf f;
    double p1 = 0, p2 = 0, p3 = 0;
    for (size_t i = 0; i < b.N(); ++i) {
        double t = (double)i / kRate, u = t / len;
        // Squaring u makes the rise start slowly: 180 Hz at first, 455 Hz halfway and 1280 Hz at
        // the end.
        double fr = 180 + 1100 * u * u;
        p1 += 2 * PI * fr / kRate;
        p2 += 2 * PI * fr * 1.503 / kRate;
        p3 += 2 * PI * fr * 2.01 / kRate;
        // Because the rate inside the sine grows while it is multiplied by t, the tremolo really
        // speeds up from 6 to 46 Hz.
        double trem = 0.75 + 0.25 * std::sin(2 * PI * (6 + 20 * u) * t);
        // Full level is reached a third of the way in, and the last tenth falls to zero: u = 0.95
        // gives 0.5.
        double env = std::min(1.0, u * 3) * (u > 0.9 ? (1 - u) / 0.1 : 1.0);
        double shimmer = f.Run(Noise(rng), 4000 + 6000 * u, 0.3, 1) * 0.25 * u;
        double v = (0.5 * std::sin(p1) + 0.25 * std::sin(p2) + 0.15 * std::sin(p3)) * trem * env + shimmer * env;
        b.l[i] = (float)(v * (0.9 + 0.1 * std::sin(2 * PI * 3 * t)));
        b.r[i] = (float)(v * (0.9 - 0.1 * std::sin(2 * PI * 3 * t)));
    }
    Finish(b, 0.6);
    return b;
}

Buf ItemGet() {
    Buf b(0.2);
    const double notes[2] = {1318.5, 1975.5};
    double ph[2] = {0, 0};
    for (size_t i = 0; i < b.N(); ++i) {
        double t = (double)i / kRate;
        double v = 0;
        for (int k = 0; k < 2; ++k) {
            double start = k * 0.05;
            // The second note waits 50 ms, and its phase stands still until then, so it begins at
            // zero without a click.
            if (t < start) continue;
            ph[k] += 2 * PI * notes[k] / kRate;
            double e = std::exp(-(t - start) * 22.0) * std::min(1.0, (t - start) * 800);
            v += e * (std::sin(ph[k]) + 0.3 * std::sin(2 * ph[k]) + 0.12 * std::sin(3 * ph[k]));
        }
        b.l[i] = b.r[i] = (float)v;
    }
    Finish(b, 0.4);
    return b;
}

Buf Slash() {
    const double len = 1.4;
    Buf b(len);
    Rng rng(14);
    Svf fl, fr;
    const double partials[4] = {620, 1013, 1507, 2210};
    double ph[4] = {0, 0, 0, 0};
    for (size_t i = 0; i < b.N(); ++i) {
        double t = (double)i / kRate;
        // The filter sweeps from 400 Hz up to 5400 Hz at 0.25 s and is back at 400 Hz by 0.5 s.
        double sweep = 400 + 5000 * std::sin(PI * std::min(1.0, t / 0.5));
        double wenv = std::sin(PI * std::min(1.0, t / 0.55)) * (t < 0.55 ? 1.0 : 0.0);
        double wl = fl.Run(Noise(rng), sweep, 0.35, 1) * wenv;
        double wr = fr.Run(Noise(rng), sweep * 1.1, 0.35, 1) * wenv;
        double ring = 0;
        // The ring sets in while the whoosh is still rising. Its partials are not whole multiples
        // of one pitch, which makes it sound metallic.
        if (t > 0.12) {
            for (int k = 0; k < 4; ++k) {
                ph[k] += 2 * PI * partials[k] / kRate;
                ring += std::sin(ph[k]) / (k + 1.5);
            }
            ring *= std::exp(-(t - 0.12) * 3.5) * std::min(1.0, (t - 0.12) * 400);
        }
        // Over half a second the whoosh crosses from left to right: the gains go from 1.2 and 0.2
        // to 0.2 and 1.2.
        double pan = std::min(1.0, t / 0.5);
        b.l[i] = (float)(wl * (1.2 - pan) + 0.5 * ring);
        b.r[i] = (float)(wr * (0.2 + pan) + 0.5 * ring);
    }
    Finish(b, 0.85);
    return b;
}

Buf LaserBomb() {
    const double len = 2.6;
    Buf b(len);
    Rng rng(15);
    Svf fl, fr, fn;
    double ph[4] = {0, 0, 0, 0};
    const double ratio[4] = {1.0, 1.498, 2.0, 0.5};
    for (size_t i = 0; i < b.N(); ++i) {
        double t = (double)i / kRate;
        // The pitch climbs from 110 to 410 Hz, then holds around 409.2 Hz with a vibrato of 6 Hz
        // either way.
        double base = t < 0.35 ? 110 + 300 * (t / 0.35) : 110 * 3.72 + 6 * std::sin(2 * PI * 5 * t);
        double saw = 0;
        for (int k = 0; k < 4; ++k) {
            ph[k] += base * ratio[k] / kRate;
            // Phase is counted in whole cycles here, so wrapping it to 0..1 lets the next line
            // turn it straight into a sawtooth from -1 to 1.
            ph[k] -= std::floor(ph[k]);
            saw += (2 * ph[k] - 1) * (k == 3 ? 0.8 : 0.5);
        }
        // Rises over 0.35 s, holds until 1.8 s, then falls evenly to zero at 2.6 s; at 2.2 s it is
        // 0.5.
        double env = std::min(1.0, t / 0.35) * (t > 1.8 ? std::max(0.0, (len - t) / (len - 1.8)) : 1.0);
        double cut = 800 + 3000 * std::min(1.0, t / 0.4);
        double roar = fn.Run(Noise(rng), 1200, 0.8, 0) * (t > 0.33 ? 1.0 : 0.2);
        double vl = fl.Run(saw, cut, 0.5, 0) + roar * 0.6, vr = fr.Run(saw, cut * 1.05, 0.5, 0) + roar * 0.6;
        b.l[i] = (float)(vl * env);
        b.r[i] = (float)(vr * env);
    }
    Finish(b, 0.85);
    return b;
}

}  // namespace

// Stops at the first file that cannot be written; sounds finished before that stay on disk and in
// out.written, so callers should check out.err.
void GenSounds(Output& out) {
    struct S { const char* name; Buf (*fn)(); };
    const S list[] = {{"destroy.wav", Destroy}, {"hit.wav", Hit}, {"tamesound.wav", Charge},
                      {"itemget.wav", ItemGet}, {"bombslash.wav", Slash}, {"bomblaser.wav", LaserBomb}};
    for (const S& s : list) {
        Buf b = s.fn();
        if (!WriteWav(out.dir + s.name, b.l, b.r, kRate)) {
            out.err = std::string("cannot write sound ") + out.dir + s.name;
            return;
        }
        out.written.push_back(s.name);
    }
}

}  // namespace assetgen
