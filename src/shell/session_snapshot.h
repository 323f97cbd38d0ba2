// Snapshots of a game, to go back to: take one at any frame boundary (between two RunScene calls),
// restore it later and go on, and the game plays exactly as it did from that frame. A snapshot is a
// copy of the whole session (every game record, the random generator, the key hold counters) and the
// frame count of the caller's input (for a replay, the frames its cursor has handed out:
// SeekReplayCursor puts a cursor back there). Asset handles, the message catalogue and the platform
// are not in it: restoring never copies or frees them and replays no sound (FollowSessionMusic puts
// the music the session wants back on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "play/game_session.h"

struct SessionSnapshot {
    GameSession session;
    int frame = 0;
};

// Whole copies: sizeof(SessionSnapshot) bytes each, so keep them on the heap.
void TakeSnapshot(SessionSnapshot& snapshot, int frame);
// Returns the frame the snapshot was taken at.
int RestoreSnapshot(const SessionSnapshot& snapshot);

// The same snapshot packed: the session's bytes with every run of zero words left out. Restoring
// gives back exactly the bytes that were taken. A fresh stage is mostly zeroes, so a pack holds a
// small part of the session; its size is that of `words`.
struct PackedSnapshot {
    std::vector<uint64_t> words;    // per run: a header (zero words skipped, words kept), then the kept words
    int frame = 0;
};
void PackSnapshot(PackedSnapshot& snapshot, int frame);
int UnpackSnapshot(const PackedSnapshot& snapshot);
size_t PackedBytes(const PackedSnapshot& snapshot);

// After a restore: the music the session's scene plays (the title theme at the title and in the
// options, the music room's track, the stage theme in play, pause and continue, the ending's music
// until its farewell) plays, and every other track stops. A track already playing goes on; one
// that was not starts from its beginning. Sound only: the session is not changed.
void FollowSessionMusic();
