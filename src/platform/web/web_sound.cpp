// Sounds through Web Audio: every WAV or MP3 is decoded whole by the browser into a buffer, and each
// handle sounds up to three times at once through its own gain (the volume). Browsers hold sound
// back until the player clicks or presses a key: the page asks for that before the game starts.
// Music is not packed with the rest of the data, so the page does not wait for it: a track the
// packed files lack is fetched from music/ beside the page when it is first played, and starts
// once it is decoded (unless it was stopped meanwhile).
// Without Web Audio the game runs silent: loads succeed, plays do nothing.
#include <emscripten.h>

#include <sys/stat.h>

#include <cstdio>
#include <map>

#include "platform/web/web_internal.h"

namespace webbk {

namespace {

std::map<int, std::string> soundPaths;   // sound index -> full path, for a late decoding failure

// Creates the audio context; while the browser holds it back, shows the page's "click to start"
// and waits for the click or key that lets it run.
EM_ASYNC_JS(int, OpenAudio, (), {
    const page = Module.wandfire;
    page.sounds = [];
    page.pendingSounds = 0;
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) {
        console.error('wandfire: this browser has no Web Audio; running silent');
        return -1;
    }
    page.audio = new Context();
    if (page.audio.state !== 'running') {
        const prompt = document.getElementById('start');
        if (prompt) prompt.hidden = false;
        await new Promise(resolve => {
            const go = () => {
                window.removeEventListener('pointerdown', go, true);
                window.removeEventListener('keydown', go, true);
                resolve();
            };
            window.addEventListener('pointerdown', go, true);
            window.addEventListener('keydown', go, true);
        });
        if (prompt) prompt.hidden = true;
        // A browser without an output device may never start the clock: the game does not wait on it.
        await Promise.race([page.audio.resume(), new Promise(resolve => setTimeout(resolve, 1000))]);
    }
    page.audioUnlocked = true;
    return 0;
});

EM_JS(void, CloseAudio, (), {
    const page = Module.wandfire;
    if (page.audio) page.audio.close();
    page.audio = null;
    page.sounds = [];
});

// Starts decoding a file's bytes; the sound's index. state: 1 decoding, 0 ready, -1 failed.
EM_JS(int, StartDecode, (const unsigned char* bytes, int size), {
    const page = Module.wandfire;
    const sound = {state: 1, buffer: null, gain: null, plays: [null, null, null], next: 0, volume: 1};
    page.sounds.push(sound);
    if (!page.audio) {
        sound.state = 0;
        return page.sounds.length - 1;
    }
    sound.gain = page.audio.createGain();
    sound.gain.connect(page.audio.destination);
    page.pendingSounds++;
    sound.decoding = page.audio.decodeAudioData(HEAPU8.slice(bytes, bytes + size).buffer)
        .then(buffer => { sound.buffer = buffer; sound.state = 0; },
              error => { sound.state = -1; sound.error = String(error); })
        .finally(() => { page.pendingSounds--; });
    return page.sounds.length - 1;
});

// A track fetched from the page's music/ folder on its first play; the sound's index. It counts as
// loaded at once (state 0): the loading screen does not wait for music.
EM_JS(int, AddFetchedSound, (const char* name), {
    const page = Module.wandfire;
    const sound = {state: 0, buffer: null, gain: null, plays: [null, null, null], next: 0, volume: 1,
                   url: 'music/' + encodeURIComponent(UTF8ToString(name)), fetching: null, wantedLoop: -1};
    page.sounds.push(sound);
    if (page.audio) {
        sound.gain = page.audio.createGain();
        sound.gain.connect(page.audio.destination);
    }
    return page.sounds.length - 1;
});

EM_ASYNC_JS(void, AwaitDecode, (int index), {
    const sound = Module.wandfire.sounds[index];
    if (sound && sound.decoding) await sound.decoding;
});

EM_JS(int, SoundState, (int index), {
    const sound = Module.wandfire.sounds[index];
    return sound ? sound.state : -1;
});

EM_JS(int, PendingDecodes, (), { return Module.wandfire.pendingSounds || 0; });

EM_JS(void, StopPlays, (int index), {
    const sound = Module.wandfire.sounds[index];
    if (!sound) return;
    sound.wantedLoop = -1;   // a track still being fetched does not start
    for (let k = 0; k < 3; k++) {
        const play = sound.plays[k];
        if (!play) continue;
        play.onended = null;
        play.stop();
        sound.plays[k] = null;
    }
});

EM_JS(void, ForgetSound, (int index), { Module.wandfire.sounds[index] = null; });

// Plays a sound, from offset seconds on: a free play of the three, else the oldest is cut off and
// starts again.
EM_JS(void, StartPlay, (int index, int loop, double offset), {
    const page = Module.wandfire;
    const sound = page.sounds[index];
    if (!sound || !page.audio) return;
    if (!sound.buffer && sound.url) {
        // First play of a track not yet fetched: it starts once it is here and decoded.
        sound.wantedLoop = loop ? 1 : 0;
        if (!sound.fetching) {
            sound.fetching = fetch(sound.url)
                .then(response => {
                    if (!response.ok) throw new Error('HTTP ' + response.status);
                    return response.arrayBuffer();
                })
                .then(bytes => page.audio.decodeAudioData(bytes))
                .then(buffer => {
                    sound.buffer = buffer;
                    const wanted = sound.wantedLoop;
                    sound.wantedLoop = -1;
                    if (wanted >= 0) page.startPlay(sound, wanted, 0);
                }, error => {
                    console.warn('wandfire: cannot fetch the music ' + sound.url + ' (' + error + '); it stays silent');
                    sound.wantedLoop = -1;
                    sound.url = null;
                });
        }
        return;
    }
    if (!sound.buffer) return;
    page.startPlay(sound, loop, offset);
});

// The page's own play starter, shared by a first play and a play once a fetched track arrives.
EM_JS(void, DefineStartPlay, (), {
    const page = Module.wandfire;
    // A free play of the three, else the oldest is cut off and starts again.
    page.startPlay = (sound, loop, offset) => {
        let k = sound.plays.indexOf(null);
        if (k < 0) {
            k = sound.next;
            sound.plays[k].onended = null;
            sound.plays[k].stop();
        }
        const play = page.audio.createBufferSource();
        play.buffer = sound.buffer;
        play.loop = !!loop;
        play.connect(sound.gain);
        play.onended = () => { if (sound.plays[k] === play) sound.plays[k] = null; };
        // A looped play starting part-way wraps round; a single one starting past its end stays silent.
        let at = offset > 0 ? offset : 0;
        if (at >= play.buffer.duration) {
            if (!loop) return;
            at %= play.buffer.duration;
        }
        play.start(0, at);
        sound.plays[k] = play;
        sound.next = (k + 1) % 3;
    };
});

EM_JS(int, AnyPlaying, (int index), {
    const sound = Module.wandfire.sounds[index];
    return sound && (sound.wantedLoop >= 0 || sound.plays.some(play => play)) ? 1 : 0;
});

EM_JS(void, SetGain, (int index, double gain), {
    const sound = Module.wandfire.sounds[index];
    if (sound && sound.gain) sound.gain.gain.value = gain;
});

// An MP3 the packed data does not hold: the page serves it from its music/ folder.
bool IsFetchedMusic(const std::string& fullPath) {
    const size_t dot = fullPath.rfind('.');
    if (dot == std::string::npos) return false;
    std::string extension = fullPath.substr(dot);
    for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    struct stat info;
    return extension == ".mp3" && stat(fullPath.c_str(), &info) != 0;
}

AssetSlot* LiveSound(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_SOUND);
    if (!slot || slot->sound < 0) return nullptr;
    if (slot->state == ASSET_LOADING) {   // the decoder's answer, once it came
        const int state = SoundState(slot->sound);
        if (state == 0) slot->state = ASSET_READY;
        if (state < 0) {
            slot->state = ASSET_FAILED;
            ReportLoadError(soundPaths[slot->sound], "the browser cannot decode it");
        }
    }
    return slot;
}

}  // namespace

int InitSound() {
    DefineStartPlay();
    return OpenAudio();
}

void ShutdownSound() { CloseAudio(); }

// The sound's state for AssetState: decoding finishes in the browser's own time.
int SoundAssetState(int handle) {
    AssetSlot* slot = LiveSound(handle);
    return slot ? slot->state : ASSET_FAILED;
}

}  // namespace webbk

using namespace webbk;

int PendingLoadCount() { return PendingDecodes(); }

int LoadSound(const char* path) {
    if (!path || !screen.open) return -1;
    const std::string full = FullPath(path);
    if (IsFetchedMusic(full)) {
        const int handle = NewSlot(KIND_SOUND);
        AssetSlot* slot = FindSlot(handle, KIND_SOUND);
        slot->sound = AddFetchedSound(full.substr(full.rfind('/') + 1).c_str());
        soundPaths[slot->sound] = full;
        slot->state = ASSET_READY;
        return handle;
    }
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(full, &bytes)) {
        ReportLoadError(full, "cannot open the file");
        return -1;
    }
    const int handle = NewSlot(KIND_SOUND);
    AssetSlot* slot = FindSlot(handle, KIND_SOUND);
    slot->sound = StartDecode(bytes.data(), static_cast<int>(bytes.size()));
    soundPaths[slot->sound] = full;
    if (!screen.asyncLoading) {
        AwaitDecode(slot->sound);
        if (LiveSound(handle)->state == ASSET_FAILED) {
            ReleaseSlot(handle);
            return -1;
        }
    }
    return handle;
}

void FreeSound(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_SOUND);
    if (!slot) return;
    if (slot->sound >= 0) {
        StopPlays(slot->sound);
        ForgetSound(slot->sound);
        soundPaths.erase(slot->sound);
    }
    ReleaseSlot(handle);
}

namespace {
bool soundsHeld = false;
}  // namespace

void HoldSoundRequests(int on) { soundsHeld = on != 0; }

void PlaySoundFrom(int handle, int mode, int startMs) {
    if (soundsHeld) return;
    AssetSlot* slot = LiveSound(handle);
    if (slot && slot->state == ASSET_READY) StartPlay(slot->sound, mode == PLAY_LOOP, startMs / 1000.0);
}

void PlaySound(int handle, int mode) { PlaySoundFrom(handle, mode, 0); }

void StopSound(int handle) {
    if (soundsHeld) return;
    if (AssetSlot* slot = LiveSound(handle)) StopPlays(slot->sound);
}

int IsSoundPlaying(int handle) {
    AssetSlot* slot = LiveSound(handle);
    return slot ? AnyPlaying(slot->sound) : 0;
}

void SetSoundVolume(int handle, int volume) {
    AssetSlot* slot = LiveSound(handle);
    if (!slot) return;
    if (volume < 0) volume = 0;
    if (volume > 255) volume = 255;
    SetGain(slot->sound, volume / 255.0);
}
