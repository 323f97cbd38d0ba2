// Sounds through SDL_mixer: every WAV is decoded whole into a chunk (on the worker while
// asynchronous loading is on), so each handle can sound three times at once with its own volume.
// MP3s stream from their file bytes instead (music_stream.cpp) when the device plays 44.1 kHz
// stereo; on any other device they are decoded whole into chunks too.
// Without an audio device the game runs silent: loads succeed, plays do nothing.
#include <dlfcn.h>

#include <cstdio>

#include "platform/common/mix_limiter.h"
#include "platform/sdl/music_stream.h"
#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

constexpr int MIXER_CHANNELS = 64;
constexpr int MAX_MIXER_CHANNELS = 256;

// ALSA prints several lines of its own when there is no sound card; the one line below says it.
extern "C" void QuietAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietAlsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);   // kept loaded for SDL
    if (!alsa) return;
    using SetHandler = int (*)(void (*)(const char*, int, const char*, int, const char*, ...));
    auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
    if (set) set(QuietAlsaError);
}

// What a sound handle holds: a decoded chunk, or a streamed MP3 while the stream mixer is on; the
// channels of its plays and its volume. Indexed by the slot's sound index.
struct SoundRec {
    int used = 0;
    Mix_Chunk* chunk = nullptr;
    StreamSound* stream = nullptr;
    int channels[SOUND_PLAYS] = {-1, -1, -1};
    int nextPlay = 0;
    int volume = 255;
};
std::vector<SoundRec> sounds;

// The slot's sound record, made on first use.
SoundRec& RecordOf(AssetSlot& slot) {
    if (slot.sound < 0) {
        slot.sound = static_cast<int>(sounds.size());
        for (size_t i = 0; i < sounds.size(); i++)
            if (!sounds[i].used) {
                slot.sound = static_cast<int>(i);
                break;
            }
        if (slot.sound == static_cast<int>(sounds.size())) sounds.emplace_back();
        sounds[slot.sound] = SoundRec();
        sounds[slot.sound].used = 1;
    }
    return sounds[slot.sound];
}

int MixVolume(int volume) { return volume * MIX_MAX_VOLUME / 255; }

// Channels play at a quarter of their level (see PlaySound) so that their sum cannot clip inside
// the mixer; the limiter on the mixed stream restores the level without letting it clip.
MixLimiter limiter;
int headroomOn = 0;

void LimitMixedStream(void*, Uint8* stream, int length) {
    LimitMix(limiter, reinterpret_cast<int16_t*>(stream), length / 4);
}

bool PlaysChunk(int channel, Mix_Chunk* chunk) {
    return channel >= 0 && Mix_Playing(channel) && Mix_GetChunk(channel) == chunk;
}

SoundRec* ReadySound(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_SOUND);
    if (!slot || slot->state != ASSET_READY || slot->sound < 0 || !screen.audioOpen) return nullptr;
    SoundRec& sound = sounds[slot->sound];
    return sound.chunk || sound.stream ? &sound : nullptr;
}

void FreeSlotSound(int handle, AssetSlot& slot) {
    if (slot.kind != KIND_SOUND || slot.sound < 0) return;
    SoundRec& sound = sounds[slot.sound];
    FreeStreamSound(sound.stream);
    if (sound.chunk) Mix_FreeChunk(sound.chunk);   // halts its channels first
    sound = SoundRec();
    slot.sound = -1;
}

}  // namespace

int InitSound() {
    screen.audioOpen = 0;
    QuietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "wandfire: no audio device; running silent (%s)\n", SDL_GetError());
        return 0;
    }
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        std::fprintf(stderr, "wandfire: no audio device; running silent (%s)\n", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return 0;
    }
    Mix_AllocateChannels(MIXER_CHANNELS);
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The limiter works on 16-bit stereo, which is what was asked for; anything else plays unlimited.
    if (Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS && channels == 2) {
        limiter = MixLimiter();
        headroomOn = 1;
        Mix_SetPostMix(LimitMixedStream, nullptr);
        SetStreamHeadroom(MIX_HEADROOM);   // streamed music mixes with the same headroom as channels
    }
    StartStreamMixer();
    screen.audioOpen = 1;
    return 0;
}

void ShutdownSound() {
    if (!screen.audioOpen) return;
    StopStreamMixer();
    Mix_HaltChannel(-1);
    Mix_SetPostMix(nullptr, nullptr);
    headroomOn = 0;
    glcore::ForEachSlot(FreeSlotSound);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    screen.audioOpen = 0;
}

void DecodeSoundJob(LoadJob& job) {
    SDL_RWops* file = SDL_RWFromFile(job.path.c_str(), "rb");
    if (!file) {
        job.error = SDL_GetError();
        return;
    }
    if (screen.audioOpen) {
        if (StreamMixerOn() && DecodeStreamJob(file, job)) return;
        job.chunk = Mix_LoadWAV_RW(file, 1);
        if (!job.chunk) job.error = Mix_GetError();
        job.ok = job.chunk != nullptr;
        return;
    }
    // Silent: the file only has to be there and readable.
    SDL_RWclose(file);
    job.ok = 1;
}

void FinishSoundJob(LoadJob& job) {
    const bool owned = JobOwnsHandle(job, 0);
    AssetSlot* slot = owned ? FindSlot(job.handles[0], KIND_SOUND) : nullptr;
    if (!job.ok) {
        if (slot) {
            ReportLoadError(job.path, job.error);
            slot->state = ASSET_FAILED;
        }
    } else if (slot) {
        SoundRec& sound = RecordOf(*slot);
        sound.chunk = job.chunk;
        if (job.chunk) Mix_VolumeChunk(job.chunk, MixVolume(sound.volume));
        sound.stream = job.stream;
        if (job.stream) {
            SetStreamVolume(job.stream, MixVolume(sound.volume));
            RegisterStreamSound(job.stream);
        }
        slot->state = ASSET_READY;
        job.chunk = nullptr;
        job.stream = nullptr;
    }
    if (job.chunk) Mix_FreeChunk(job.chunk);
    job.chunk = nullptr;
    FreeStreamSound(job.stream);
    job.stream = nullptr;
}

}  // namespace sdlbk

using namespace sdlbk;

int LoadSound(const char* path) {
    return LoadOneFile(KIND_SOUND, JOB_SOUND, path);
}

void FreeSound(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_SOUND);
    if (!slot) return;
    FreeSlotSound(handle, *slot);
    ReleaseSlot(handle);
}

namespace {
bool soundsHeld = false;
}  // namespace

void HoldSoundRequests(int on) { soundsHeld = on != 0; }

void PlaySound(int handle, int mode) { PlaySoundFrom(handle, mode, 0); }

// A streamed sound starts part-way; a sound decoded whole into a chunk always plays from its start.
void PlaySoundFrom(int handle, int mode, int startMs) {
    if (soundsHeld) return;
    SoundRec* slot = ReadySound(handle);
    if (!slot) return;
    if (slot->stream) {
        PlayStream(slot->stream, mode == PLAY_LOOP, startMs < 0 ? 0 : static_cast<int64_t>(startMs) * STREAM_RATE / 1000);
        return;
    }
    // A free play of the three, else the oldest one is cut off and restarted.
    int play = -1;
    for (int i = 0; i < SOUND_PLAYS; i++)
        if (!PlaysChunk(slot->channels[i], slot->chunk)) {
            play = i;
            break;
        }
    if (play < 0) {
        play = slot->nextPlay;
        Mix_HaltChannel(slot->channels[play]);
    }
    const int loops = mode == PLAY_LOOP ? -1 : 0;
    int channel = Mix_PlayChannel(-1, slot->chunk, loops);
    if (channel < 0) {
        int allocated = Mix_AllocateChannels(-1);
        if (allocated < MAX_MIXER_CHANNELS) {
            Mix_AllocateChannels(allocated + 16);
            channel = Mix_PlayChannel(-1, slot->chunk, loops);
        }
    }
    if (channel < 0) return;
    Mix_Volume(channel, headroomOn ? MIX_MAX_VOLUME / MIX_HEADROOM : MIX_MAX_VOLUME);
    slot->channels[play] = channel;
    slot->nextPlay = (play + 1) % SOUND_PLAYS;
}

void StopSound(int handle) {
    if (soundsHeld) return;
    SoundRec* slot = ReadySound(handle);
    if (!slot) return;
    if (slot->stream) StopStream(slot->stream);
    for (int& channel : slot->channels) {
        if (PlaysChunk(channel, slot->chunk)) Mix_HaltChannel(channel);
        channel = -1;
    }
}

int IsSoundPlaying(int handle) {
    SoundRec* slot = ReadySound(handle);
    if (!slot) return 0;
    if (slot->stream) return StreamPlaying(slot->stream) ? 1 : 0;
    for (int channel : slot->channels)
        if (PlaysChunk(channel, slot->chunk)) return 1;
    return 0;
}

void SetSoundVolume(int handle, int volume) {
    AssetSlot* handleSlot = FindSlot(handle, KIND_SOUND);
    if (!handleSlot) return;
    SoundRec* slot = &RecordOf(*handleSlot);
    if (volume < 0) volume = 0;
    if (volume > 255) volume = 255;
    slot->volume = volume;
    // The chunk's volume scales its current plays and every later one.
    if (slot->chunk) Mix_VolumeChunk(slot->chunk, MixVolume(volume));
    if (slot->stream) SetStreamVolume(slot->stream, MixVolume(volume));
}
