// Streamed MP3 sounds: each play reads the compressed file and decodes it a block at a time on the
// audio thread, so a minute of music costs a decoder's state instead of 10 MB of samples.
// A streamed sound keeps the semantics of a chunk-backed one: up to three overlapping plays, each
// from the start, once or looped without a gap at the seam, with one volume for all of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct SDL_RWops;

namespace sdlbk {

struct StreamSound;
struct LoadJob;

constexpr int STREAM_RATE = 44100;   // what every streamed play is decoded to: 44.1 kHz stereo S16
constexpr int STREAM_PLAYS = 3;

// Whether the bytes look like an MPEG audio file (an ID3 tag or a frame sync at the start).
bool LooksLikeMp3(const std::vector<unsigned char>& bytes);
// Opens the file and checks that it decodes to 44.1 kHz stereo; nullptr and a message if not. The
// file stays open until FreeStreamSound. Any thread. The sound is silent until RegisterStreamSound.
StreamSound* OpenStreamSound(const std::string& path, std::string& error);
// The loader's step for a sound file while the stream mixer is on: an MP3 is opened as a streamed
// sound into job.stream (true, the file closed); anything else is left for the chunk
// decoder (false, the file rewound).
bool DecodeStreamJob(SDL_RWops* file, LoadJob& job);
// Adds the sound to (and removes it from) the sounds the mixer reads; main thread.
void RegisterStreamSound(StreamSound* sound);
// Stops its plays, takes it out of the mix and frees it.
void FreeStreamSound(StreamSound* sound);

// Starts a play startFrame stereo frames into the sound (0: from the beginning; a looped play
// wraps round, a single one starting past the end stays silent): a free one of the three, else the
// oldest is cut off.
void PlayStream(StreamSound* sound, bool loop, int64_t startFrame = 0);
void StopStream(StreamSound* sound);
bool StreamPlaying(StreamSound* sound);
// 0..128 (SDL_mixer's scale); acts on the current plays and every later one.
void SetStreamVolume(StreamSound* sound, int mixVolume);

// Adds every registered sound's plays into `out` (interleaved stereo S16, `samples` values), with
// saturation. The mixer hook calls it on the audio thread; tests call it directly.
void MixStreams(int16_t* out, int samples);

// Hooks the streams into SDL_mixer when the opened device plays 44.1 kHz stereo S16; false (and
// nothing hooked) otherwise, and MP3 files are then decoded whole into chunks as before.
bool StartStreamMixer();
void StopStreamMixer();
// Plays the streams at 1/divisor of their level, the headroom the mixer's limiter restores.
void SetStreamHeadroom(int divisor);
bool StreamMixerOn();

}  // namespace sdlbk
