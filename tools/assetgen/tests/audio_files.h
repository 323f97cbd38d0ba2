// Reading the generated sound files back for the tests: MP3 through LAME's decoder (honouring the
// encoder delay and padding of the info tag) and the 16-bit PCM WAV files, as stereo samples in [-1, 1].
#pragma once

#include <lame/lame.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

struct StereoSamples {
    int rate = 0;
    std::vector<double> l, r;
};

inline std::string ReadAudioFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

inline StereoSamples DecodeMp3Stereo(const std::string& path) {
    std::string data = ReadAudioFile(path);
    hip_t h = hip_decode_init();
    mp3data_struct md{};
    int delay = -1, pad = -1;
    std::vector<short> l, r, pl(1152 * 4), pr(1152 * 4);
    for (size_t pos = 0; pos < data.size();) {
        size_t chunk = std::min<size_t>(417, data.size() - pos);
        int got = hip_decode1_headersB(h, (unsigned char*)data.data() + pos, chunk, pl.data(), pr.data(), &md, &delay, &pad);
        pos += chunk;
        while (got > 0) {
            l.insert(l.end(), pl.begin(), pl.begin() + got);
            r.insert(r.end(), pr.begin(), pr.begin() + got);
            got = hip_decode1_headersB(h, nullptr, 0, pl.data(), pr.data(), &md, &delay, &pad);
        }
    }
    hip_decode_exit(h);
    StereoSamples s;
    s.rate = md.samplerate;
    size_t skip = (size_t)delay + 529, tail = pad > 529 ? (size_t)pad - 529 : 0;
    if (delay < 0 || l.size() < skip + tail) return s;
    for (size_t i = skip; i < l.size() - tail; ++i) {
        s.l.push_back(l[i] / 32768.0);
        s.r.push_back(r[i] / 32768.0);
    }
    return s;
}

// The generator's own WAV layout: a 44-byte header, then 16-bit stereo frames.
inline StereoSamples ReadWav16Stereo(const std::string& path) {
    std::string data = ReadAudioFile(path);
    StereoSamples s;
    if (data.size() < 44) return s;
    auto le = [&](size_t o, int n) {
        uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i) v = (v << 8) | (unsigned char)data[o + i];
        return v;
    };
    s.rate = (int)le(24, 4);
    for (size_t o = 44; o + 4 <= data.size(); o += 4) {
        s.l.push_back((int16_t)le(o, 2) / 32768.0);
        s.r.push_back((int16_t)le(o + 2, 2) / 32768.0);
    }
    return s;
}
