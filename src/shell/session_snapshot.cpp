// Snapshots: the session copied whole, or packed without its runs of zero words.
#include "shell/session_snapshot.h"

#include <cstring>

#include "menus/menus.h"
#include "menus/program_settings.h"
#include "platform/platform.h"
#include "presentation/play_screen_assets.h"

namespace {

// The session is packed in 64-bit words. The assertion below guarantees that no bytes are left
// over after the last word and that the session is aligned well enough to be read this way.
constexpr size_t SESSION_WORDS = sizeof(GameSession) / sizeof(uint64_t);
static_assert(sizeof(GameSession) % sizeof(uint64_t) == 0 && alignof(GameSession) >= alignof(uint64_t));

const uint64_t* SessionWords() { return reinterpret_cast<const uint64_t*>(&session); }

// The MusicTable entry the session's scene plays, or -1 for silence.
int SessionTrack() {
    const PlayState& play = session.play;
    switch (play.Scene) {
    case SCENE_TITLE:
    case SCENE_OPTION: return 0;
    case SCENE_MUSIC_ROOM: return session.menus.musicRoomPlaying;
    case SCENE_PLAY:
    case SCENE_PAUSE:
    case SCENE_CONTINUE:
        // Stage themes follow the title theme in MusicTable, hence the 1 +. The range test comes
        // before the shift, and the track's bit must be set: currentTrack 2 needs bit value 4 in
        // stageThemesOn and gives entry 3.
        return play.currentTrack >= 0 && play.currentTrack < STAGE_THEMES && (play.stageThemesOn & (1 << play.currentTrack))
                   ? 1 + play.currentTrack
                   : -1;
    case SCENE_ENDING: return EndingMusicPlays() ? 6 : -1;
    default: return -1;
    }
}

}  // namespace

void TakeSnapshot(SessionSnapshot& snapshot, int frame) {
    snapshot.session = session;
    snapshot.frame = frame;
}

int RestoreSnapshot(const SessionSnapshot& snapshot) {
    session = snapshot.session;
    return snapshot.frame;
}

// Alternates runs of zero and nonzero words. The words 0, 0, 7, 8, 0 become a header (2 skipped, 2
// kept), 7, 8, and a header (1 skipped, 0 kept).
void PackSnapshot(PackedSnapshot& snapshot, int frame) {
    const uint64_t* words = SessionWords();
    snapshot.words.clear();
    snapshot.frame = frame;
    size_t i = 0;
    while (i < SESSION_WORDS) {
        const size_t zeroStart = i;
        while (i < SESSION_WORDS && words[i] == 0) i++;
        const size_t keptStart = i;
        while (i < SESSION_WORDS && words[i] != 0) i++;
        snapshot.words.push_back(static_cast<uint64_t>(keptStart - zeroStart) << 32 | (i - keptStart));
        snapshot.words.insert(snapshot.words.end(), words + keptStart, words + i);
    }
    // Drops the spare capacity left by growing, since many packs may be held at once.
    snapshot.words.shrink_to_fit();
}

// Expects words exactly as PackSnapshot wrote them for this GameSession layout, as the counts are
// not checked against its size.
int UnpackSnapshot(const PackedSnapshot& snapshot) {
    unsigned char* bytes = reinterpret_cast<unsigned char*>(&session);
    size_t at = 0, next = 0;
    while (next < snapshot.words.size()) {
        const uint64_t header = snapshot.words[next++];
        const size_t zeroes = header >> 32, kept = header & 0xFFFFFFFFu;
        // Skipped words must be written as zeroes, because the session still holds the values of a
        // later or different game.
        std::memset(bytes + at * sizeof(uint64_t), 0, zeroes * sizeof(uint64_t));
        at += zeroes;
        std::memcpy(bytes + at * sizeof(uint64_t), snapshot.words.data() + next, kept * sizeof(uint64_t));
        at += kept;
        next += kept;
    }
    return snapshot.frame;
}

size_t PackedBytes(const PackedSnapshot& snapshot) { return snapshot.words.size() * sizeof(uint64_t); }

void FollowSessionMusic() {
    const int wanted = SessionTrack();
    // Covers entries 0 to 6, the title theme to the ending's music; with wanted at -1 all of them
    // stop.
    for (int track = 0; track < 7; track++)
        if (track != wanted) StopSound(MusicTable[track]);
    if (wanted >= 0 && !IsSoundPlaying(MusicTable[wanted])) PlaySound(MusicTable[wanted], PLAY_LOOP);
}
