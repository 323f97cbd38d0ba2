// Recording the game as it is played, and feeding a replay's keys back to the main loop frame by
// frame. Both work on the keys of a displayed frame as the game sees them, just before they reach
// KeyHoldTable.
#pragma once

#include <cstdint>

#include "play/game_session.h"
#include "shell/replay_format.h"

// ---- Recording -------------------------------------------------------------------------------

struct ReplayRecorder {
    int active = 0;
    Replay replay;
};

// The scenes that belong to a game in progress; a recording ends when the game leaves them.
int InGameScene(int scene);
// Starts recording the game StartGame has just set up: level, loadout, practice stage, the seed it
// used, the date, the game keys' hold counters of this moment and the one piece of boss state that
// lasts for the whole program run (pattern 2's curve span, fixed by the first game that needs it).
void StartRecording(ReplayRecorder& recorder);
// Once per displayed frame of the game, after KeyHoldTable was updated and before the scene runs:
// the game keys as the game sees them (after any remapping), read from KeyHoldTable.
void RecordFrameKeys(ReplayRecorder& recorder);
// Once per displayed frame of the game, after the scene ran: the state hash every 60 frames.
void RecordFrameState(ReplayRecorder& recorder, const GameWorld& world);
// Ends the recording: the final score, stage and hash. The replay stays in recorder.replay.
void FinishRecording(ReplayRecorder& recorder, const GameWorld& world);

// ---- Playback --------------------------------------------------------------------------------

struct ReplayCursor {
    const Replay* replay = nullptr;
    size_t run = 0;
    int frameInRun = 0;
    int frame = 0;          // frames handed out so far
};

// ---- Watching -------------------------------------------------------------------------------
// A replay plays in a session of its own: the player's session waits aside, untouched, and comes
// back when watching ends, so watching never changes the player's scores, settings or anything else.

// The player's session goes aside and the replay's game is set up in the session exactly as its
// recording began: level, loadout, practice stage, seed, the game keys' hold counters and pattern
// 2's curve span, then StartGame and Scene = SCENE_PLAY. The fixed seed stays in force in that
// session, so a retry within the replay stays reproducible.
void BeginWatching(const Replay& replay, ReplayCursor& cursor);
// The player's session back as it was (at the title when watching began there), with its music
// (FollowSessionMusic): the replay's stage or ending music stops. Nothing when no replay is being watched.
void EndWatching();
// 1 while a replay plays in the session.
int WatchingReplay();
// The scores that are the player's: the session's, or while a replay plays, those of the player's
// session waiting aside. Whatever saves "hiscore.dat" saves these.
const PlayState& PlayerScores();

// Keys of the replay's next frame into keys[256]; none once it has ended.
void NextReplayKeys(ReplayCursor& cursor, char keys[256]);
int ReplayFinished(const ReplayCursor& cursor);
// After the frame the cursor handed out last has run: 0 while the state matches the recording, else
// the frame number at which it does not.
int CheckReplayFrame(const ReplayCursor& cursor, const GameWorld& world);
// Puts the cursor at frame `frame` of its replay (0 = the start), as if NextReplayKeys had handed out
// that many frames; past the end it stands at the end.
void SeekReplayCursor(ReplayCursor& cursor, int frame);
