// Streamed MP3 sounds (see music_stream.h). libmpg123 decodes each play from the file, read at the
// play's own position through one descriptor kept open per sound, with gapless decoding on, so the encoder's delay and padding never reach the mix and a
// looped track joins its end to its start sample for sample. The main thread only flips flags
// under the mixer's lock; seeking and decoding happen in MixStreams on the audio thread.
#include "platform/sdl/music_stream.h"

#include <fcntl.h>
#include <mpg123.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

// A play's read position in the sound's file: mpg123 reads and seeks through it.
struct ByteReader {
    int fd = -1;
    off_t size = 0;
    off_t pos = 0;
};

struct StreamPlay {
    mpg123_handle* decoder = nullptr;
    ByteReader reader;
    bool active = false;
    bool loop = false;
    bool restart = false;   // seek to startFrame before the next samples are mixed
    int64_t startFrame = 0;
};

// Fixed-size scratch for one mixing pass, on the audio thread's stack.
constexpr int MIX_BLOCK = 2048;   // samples (1024 stereo frames)

struct StreamMixer {
    std::mutex mutex;             // guards every play's flags, the volumes and the sound list
    std::vector<StreamSound*> sounds;
    std::atomic<bool> hooked{false};   // read by the loader thread
    int headroom = 1;             // the streams' sum is divided by this, as the mixer's channels are
} mixer;

}  // namespace

struct StreamSound {
    int fd = -1;
    off_t size = 0;
    StreamPlay plays[STREAM_PLAYS];
    int nextPlay = 0;
    int volume = MIX_MAX_VOLUME;
};

namespace {

ssize_t ReadBytes(void* handle, void* buffer, size_t count) {
    ByteReader& r = *static_cast<ByteReader*>(handle);
    const ssize_t n = pread(r.fd, buffer, count, r.pos);
    if (n > 0) r.pos += n;
    return n;
}

off_t SeekBytes(void* handle, off_t offset, int whence) {
    ByteReader& r = *static_cast<ByteReader*>(handle);
    const off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? r.pos : r.size;
    const off_t target = base + offset;
    if (target < 0 || target > r.size) return -1;
    r.pos = target;
    return target;
}

// A decoder reading `sound`'s file through `reader`, already past the header, producing 44.1 kHz
// stereo S16; nullptr and a message when the bytes do not decode to that.
mpg123_handle* OpenDecoder(const StreamSound& sound, ByteReader& reader, std::string& error) {
    static std::once_flag initOnce;
    std::call_once(initOnce, [] { mpg123_init(); });
    int code = MPG123_OK;
    mpg123_handle* decoder = mpg123_new(nullptr, &code);
    if (!decoder) {
        error = mpg123_plain_strerror(code);
        return nullptr;
    }
    reader = ByteReader{sound.fd, sound.size, 0};
    long rate = 0;
    int channels = 0, encoding = 0;
    const bool ok = mpg123_param(decoder, MPG123_ADD_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0) == MPG123_OK &&
                    mpg123_format_none(decoder) == MPG123_OK &&
                    mpg123_format(decoder, STREAM_RATE, MPG123_STEREO, MPG123_ENC_SIGNED_16) == MPG123_OK &&
                    mpg123_replace_reader_handle(decoder, ReadBytes, SeekBytes, nullptr) == MPG123_OK &&
                    mpg123_open_handle(decoder, &reader) == MPG123_OK &&
                    mpg123_getformat(decoder, &rate, &channels, &encoding) == MPG123_OK;
    if (!ok) {
        error = std::string("not a playable MP3: ") + mpg123_strerror(decoder);
        mpg123_delete(decoder);
        return nullptr;
    }
    if (rate != STREAM_RATE || channels != 2 || encoding != MPG123_ENC_SIGNED_16) {
        error = "not a 44.1 kHz MP3";
        mpg123_delete(decoder);
        return nullptr;
    }
    return decoder;
}

// Decodes up to `count` samples of the play into `pcm`, looping or ending it at the end of the
// file; the number of samples written.
int DecodePlay(StreamPlay& play, int16_t* pcm, int count) {
    if (play.restart) {
        play.restart = false;
        off_t start = static_cast<off_t>(play.startFrame);
        if (start > 0) {
            // mpg123 counts in stereo frames here; a looped play wraps its start round the length.
            const off_t length = mpg123_length(play.decoder);
            if (length > 0 && start >= length) {
                if (!play.loop) {
                    play.active = false;
                    return 0;
                }
                start %= length;
            }
        }
        if (mpg123_seek(play.decoder, start, SEEK_SET) < 0) {
            play.active = false;
            return 0;
        }
    }
    int got = 0;
    int idle = 0;   // reads in a row that gave nothing: a file that yields no samples ends the play
    while (got < count && idle < 4) {
        size_t done = 0;
        const int code = mpg123_read(play.decoder, pcm + got, static_cast<size_t>(count - got) * sizeof(int16_t),
                                     &done);
        got += static_cast<int>(done / sizeof(int16_t));
        idle = done ? 0 : idle + 1;
        if (code == MPG123_OK || code == MPG123_NEW_FORMAT) continue;
        if (code == MPG123_DONE && play.loop && mpg123_seek(play.decoder, 0, SEEK_SET) >= 0) continue;
        play.active = false;
        break;
    }
    if (idle >= 4) play.active = false;
    return got;
}

void MixHook(void*, Uint8* stream, int len) {
    MixStreams(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)));
}

}  // namespace

bool LooksLikeMp3(const std::vector<unsigned char>& bytes) {
    if (bytes.size() < 4) return false;
    if (bytes[0] == 'I' && bytes[1] == 'D' && bytes[2] == '3') return true;
    return bytes[0] == 0xFF && (bytes[1] & 0xE0) == 0xE0;
}

StreamSound* OpenStreamSound(const std::string& path, std::string& error) {
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    if (fd < 0 || fstat(fd, &info) != 0) {
        error = std::string("cannot open: ") + std::strerror(errno);
        if (fd >= 0) close(fd);
        return nullptr;
    }
    StreamSound* sound = new StreamSound();
    sound->fd = fd;
    sound->size = info.st_size;
    // The first play's decoder doubles as the check that the file decodes.
    StreamPlay& first = sound->plays[0];
    first.decoder = OpenDecoder(*sound, first.reader, error);
    if (!first.decoder) {
        close(fd);
        delete sound;
        return nullptr;
    }
    return sound;
}

bool DecodeStreamJob(SDL_RWops* file, LoadJob& job) {
    std::vector<unsigned char> head(4);
    const bool mp3 = SDL_RWread(file, head.data(), 1, head.size()) == head.size() && LooksLikeMp3(head);
    SDL_RWseek(file, 0, RW_SEEK_SET);
    if (!mp3) return false;
    SDL_RWclose(file);
    job.stream = OpenStreamSound(job.path, job.error);
    job.ok = job.stream != nullptr;
    return true;
}

void RegisterStreamSound(StreamSound* sound) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    mixer.sounds.push_back(sound);
}

void FreeStreamSound(StreamSound* sound) {
    if (!sound) return;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        mixer.sounds.erase(std::remove(mixer.sounds.begin(), mixer.sounds.end(), sound), mixer.sounds.end());
    }
    for (StreamPlay& play : sound->plays)
        if (play.decoder) mpg123_delete(play.decoder);
    close(sound->fd);
    delete sound;
}

void PlayStream(StreamSound* sound, bool loop, int64_t startFrame) {
    int index = -1;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        for (int i = 0; i < STREAM_PLAYS && index < 0; i++)
            if (!sound->plays[i].active) index = i;
        if (index < 0) index = sound->nextPlay;   // all three sound: the oldest starts over
    }
    StreamPlay& play = sound->plays[index];
    // A play that never sounded gets its decoder here; the mixer does not look at inactive plays.
    if (!play.decoder) {
        std::string error;
        play.decoder = OpenDecoder(*sound, play.reader, error);
        if (!play.decoder) return;
    }
    std::lock_guard<std::mutex> lock(mixer.mutex);
    play.active = true;
    play.loop = loop;
    play.restart = true;
    play.startFrame = startFrame;
    sound->nextPlay = (index + 1) % STREAM_PLAYS;
}

void StopStream(StreamSound* sound) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (StreamPlay& play : sound->plays) play.active = false;
}

bool StreamPlaying(StreamSound* sound) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    for (const StreamPlay& play : sound->plays)
        if (play.active) return true;
    return false;
}

void SetStreamVolume(StreamSound* sound, int mixVolume) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    sound->volume = std::clamp(mixVolume, 0, MIX_MAX_VOLUME);
}

void MixStreams(int16_t* out, int samples) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    // Scaled like SDL_mixer scales a chunk: the sound's volume, then the master volume, each /128.
    const int master = mixer.hooked ? Mix_MasterVolume(-1) : MIX_MAX_VOLUME;
    int32_t sum[MIX_BLOCK];
    int16_t pcm[MIX_BLOCK];
    for (int start = 0; start < samples; start += MIX_BLOCK) {
        const int count = std::min(MIX_BLOCK, samples - start);
        std::fill(sum, sum + count, 0);
        for (StreamSound* sound : mixer.sounds) {
            const int volume = sound->volume * master / MIX_MAX_VOLUME;
            for (StreamPlay& play : sound->plays) {
                if (!play.active) continue;
                const int got = DecodePlay(play, pcm, count);
                for (int i = 0; i < got; i++) sum[i] += pcm[i] * volume / (MIX_MAX_VOLUME * mixer.headroom);
            }
        }
        int16_t* dst = out + start;
        for (int i = 0; i < count; i++) dst[i] = static_cast<int16_t>(std::clamp(dst[i] + sum[i], -32768, 32767));
    }
}

void SetStreamHeadroom(int divisor) {
    std::lock_guard<std::mutex> lock(mixer.mutex);
    mixer.headroom = divisor > 0 ? divisor : 1;
}

bool StartStreamMixer() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return false;
    if (rate != STREAM_RATE || channels != 2 || format != AUDIO_S16SYS) return false;
    {
        std::lock_guard<std::mutex> lock(mixer.mutex);
        mixer.sounds.reserve(64);
        mixer.hooked = true;
    }
    Mix_HookMusic(MixHook, nullptr);
    return true;
}

void StopStreamMixer() {
    if (!mixer.hooked) return;
    Mix_HookMusic(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(mixer.mutex);
    mixer.hooked = false;
}

bool StreamMixerOn() { return mixer.hooked; }

}  // namespace sdlbk
