// The streamed MP3 path against the whole-file decode it replaces: the same samples, loops that join
// end to start without a gap, three overlapping plays, stop and volume. Mixed by hand through
// MixStreams, so no sound card is needed (SDL's dummy driver only opens the mixer for the reference).
#include <SDL.h>
#include <unistd.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/sdl/music_stream.h"

using namespace sdlbk;

namespace {

const std::string kTrack = std::string(WF_BINARY_DIR) + "/data/skyvane material/STGEnding.mp3";

std::vector<unsigned char> FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A folder of the test's own under the temporary folder, removed with its files at the end, so
// runs at the same time never share a file.
struct ScratchDir {
    std::string path;
    std::vector<std::string> files;
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/wandfire-music-XXXXXX";
        if (!mkdtemp(path.data())) ADD_FAILURE() << "mkdtemp failed";
    }
    ~ScratchDir() {
        for (const std::string& f : files) std::remove(f.c_str());
        rmdir(path.c_str());
    }
    std::string Write(const std::string& name, const std::vector<unsigned char>& bytes) {
        const std::string file = path + "/" + name;
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        files.push_back(file);
        return file;
    }
};

// The file decoded whole by SDL_mixer into a 44.1 kHz stereo S16 chunk, as the game did before.
std::vector<int16_t> ChunkDecode(const std::string& path) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    EXPECT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    Mix_Init(MIX_INIT_MP3);
    EXPECT_EQ(Mix_OpenAudio(STREAM_RATE, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    EXPECT_NE(chunk, nullptr) << Mix_GetError();
    std::vector<int16_t> samples;
    if (chunk) {
        const int16_t* data = reinterpret_cast<const int16_t*>(chunk->abuf);
        samples.assign(data, data + chunk->alen / sizeof(int16_t));
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return samples;
}

// Mixes `total` samples in blocks of uneven sizes, as an audio callback of any buffer size would.
std::vector<int16_t> Mix(int total) {
    std::vector<int16_t> out(total, 0);
    static const int kBlocks[] = {4096, 2, 882, 7000, 2048, 1};
    int pos = 0;
    for (int i = 0; pos < total; i++) {
        const int n = std::min(kBlocks[i % 6], total - pos);
        MixStreams(out.data() + pos, n);
        pos += n;
    }
    return out;
}

class MusicStream : public ::testing::Test {
protected:
    static void SetUpTestSuite() { reference = new std::vector<int16_t>(ChunkDecode(kTrack)); }
    static void TearDownTestSuite() { delete reference; }
    void SetUp() override {
        ASSERT_GT(reference->size(), 44100u * 2 * 30) << "the generated track is missing or short: " << kTrack;
        std::string error;
        sound = OpenStreamSound(kTrack, error);
        ASSERT_NE(sound, nullptr) << error;
        RegisterStreamSound(sound);
    }
    void TearDown() override { FreeStreamSound(sound); }

    static std::vector<int16_t>* reference;
    StreamSound* sound = nullptr;
};
std::vector<int16_t>* MusicStream::reference = nullptr;

TEST_F(MusicStream, OnePlayMatchesTheWholeDecodeSampleForSampleThenEnds) {
    const std::vector<int16_t>& ref = *reference;
    PlayStream(sound, false);
    EXPECT_TRUE(StreamPlaying(sound));
    const std::vector<int16_t> out = Mix(static_cast<int>(ref.size()) + 10000);
    EXPECT_FALSE(StreamPlaying(sound));
    ASSERT_TRUE(std::equal(ref.begin(), ref.end(), out.begin()));
    EXPECT_TRUE(std::all_of(out.begin() + ref.size(), out.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MusicStream, LoopJoinsTheEndToTheStartWithoutAGap) {
    const std::vector<int16_t>& ref = *reference;
    const int len = static_cast<int>(ref.size()), tail = 44100;   // a quarter second past the seam
    PlayStream(sound, true);
    const std::vector<int16_t> out = Mix(2 * len + tail);
    EXPECT_TRUE(StreamPlaying(sound));
    for (int lap = 0; lap < 2; lap++)
        ASSERT_TRUE(std::equal(ref.begin(), ref.end(), out.begin() + lap * len)) << "lap " << lap;
    ASSERT_TRUE(std::equal(ref.begin(), ref.begin() + tail, out.begin() + 2 * len));

    // Around the seam the signal moves no more than it does anywhere in the track: no silence
    // inserted, no click from a dropped or doubled block.
    std::vector<int> steps;
    for (int i = 2; i < len; i++) steps.push_back(std::abs(out[i] - out[i - 2]));   // same channel
    std::sort(steps.begin(), steps.end());
    const int typical = steps[steps.size() * 999 / 1000];
    const int seamStep = std::max(std::abs(out[len] - out[len - 2]), std::abs(out[len + 1] - out[len - 1]));
    int silentRun = 0, longestSilence = 0;
    for (int i = len - 2000; i < len + 2000; i++) {
        silentRun = out[i] == 0 ? silentRun + 1 : 0;
        longestSilence = std::max(longestSilence, silentRun);
    }
    std::printf("loop seam: step %d across the seam, %d at the track's 99.9th percentile, %d silent samples"
                " at most around it\n", seamStep, typical, longestSilence);
    EXPECT_LE(seamStep, typical) << "a jump at the loop seam";
    EXPECT_LT(longestSilence, 8) << "silence at the loop seam";

    StopStream(sound);
    EXPECT_FALSE(StreamPlaying(sound));
    const std::vector<int16_t> after = Mix(5000);
    EXPECT_TRUE(std::all_of(after.begin(), after.end(), [](int16_t s) { return s == 0; }));
}

// Started part-way (a replay's music after a seek): the samples from that frame on; a looped play
// starting past the end wraps round, a single one stays silent.
TEST_F(MusicStream, APlayStartedPartWayGoesOnFromThatFrame) {
    const std::vector<int16_t>& ref = *reference;
    const int frames = static_cast<int>(ref.size()) / 2;
    for (const int start : {1, 44100 * 7 + 123, frames - 1000}) {
        SCOPED_TRACE(start);
        PlayStream(sound, false, start);
        const std::vector<int16_t> out = Mix(2 * (frames - start) + 2000);
        EXPECT_FALSE(StreamPlaying(sound));
        ASSERT_TRUE(std::equal(ref.begin() + 2 * start, ref.end(), out.begin()));
    }
    PlayStream(sound, true, frames + 5000);
    const std::vector<int16_t> wrapped = Mix(20000);
    EXPECT_TRUE(StreamPlaying(sound));
    EXPECT_TRUE(std::equal(ref.begin() + 2 * 5000, ref.begin() + 2 * 5000 + 20000, wrapped.begin()));
    StopStream(sound);
    PlayStream(sound, false, frames + 5000);
    const std::vector<int16_t> past = Mix(4000);
    EXPECT_FALSE(StreamPlaying(sound));
    EXPECT_TRUE(std::all_of(past.begin(), past.end(), [](int16_t s) { return s == 0; }));
}

TEST_F(MusicStream, ThreePlaysOverlapAndAFourthRestartsTheOldest) {
    const std::vector<int16_t>& ref = *reference;
    const int volume = 40, gap = 30000, n = 4 * gap;   // quiet enough that the sum never saturates
    SetStreamVolume(sound, volume);
    std::vector<int16_t> out;
    std::vector<int> starts;   // where each play of the expected mix began, -1 when it was cut off
    for (int play = 0; play < 4; play++) {
        PlayStream(sound, false);
        if (play == 3) starts[0] = -1;   // the oldest is cut off and starts over
        starts.push_back(play * gap);
        const std::vector<int16_t> part = Mix(gap);
        out.insert(out.end(), part.begin(), part.end());
    }
    ASSERT_EQ(static_cast<int>(out.size()), n);
    for (int i = 0; i < n; i++) {
        int expected = 0;
        for (size_t p = 0; p < starts.size(); p++) {
            const int start = p == 0 && starts[0] < 0 ? 0 : starts[p];
            const int end = p == 0 && starts[0] < 0 ? 3 * gap : n;   // play 0 ran until the restart
            if (i >= start && i < end) expected += ref[i - start] * volume / MIX_MAX_VOLUME;
        }
        ASSERT_EQ(out[i], expected) << "sample " << i;
    }
}

TEST_F(MusicStream, VolumeActsOnThePlayAlreadySounding) {
    const std::vector<int16_t>& ref = *reference;
    PlayStream(sound, false);
    const std::vector<int16_t> loud = Mix(20000);
    SetStreamVolume(sound, 64);
    const std::vector<int16_t> half = Mix(20000);
    for (int i = 0; i < 20000; i++) {
        ASSERT_EQ(loud[i], ref[i]);
        ASSERT_EQ(half[i], ref[20000 + i] * 64 / MIX_MAX_VOLUME);
    }
}

TEST(MusicStreamFiles, AnythingButAPlayableMp3IsRefused) {
    std::string error;
    ScratchDir scratch;
    EXPECT_FALSE(LooksLikeMp3({'R', 'I', 'F', 'F', 0, 0}));
    EXPECT_TRUE(LooksLikeMp3({'I', 'D', '3', 4, 0, 0}));
    std::vector<unsigned char> junk(4000, 0x55);
    junk[0] = 0xFF;
    junk[1] = 0xFB;
    EXPECT_EQ(OpenStreamSound(scratch.Write("junk.mp3", junk), error), nullptr);
    EXPECT_FALSE(error.empty());
    std::vector<unsigned char> cut = FileBytes(kTrack);
    cut.resize(300);   // the header and not one whole frame
    EXPECT_EQ(OpenStreamSound(scratch.Write("cut.mp3", cut), error), nullptr);
    EXPECT_EQ(OpenStreamSound(scratch.path + "/no such file.mp3", error), nullptr);
}

}  // namespace
