// Where a frame's keys come from, behind one record: the keyboard and pads through the bindings, a
// key script, or a replay being watched (which the player's own keys only steer: Tab fast-forwards,
// Escape leaves it). The keys go into the session's key hold counters.
#pragma once

#include <string>

#include "shell/key_script.h"
#include "shell/player_input.h"
#include "shell/replay_format.h"
#include "shell/replay_session.h"
#include "shell/replay_theatre.h"

enum InputKind { INPUT_LIVE, INPUT_SCRIPT, INPUT_REPLAY };

struct InputSource {
    InputKind kind = INPUT_LIVE;
    InputBindings bindings = DefaultBindings();     // live keys
    KeyScript script;                               // INPUT_SCRIPT
    Replay replay;                                  // INPUT_REPLAY: the replay watched
    ReplayCursor cursor;
    int watching = 0;           // the replay plays; it stops at its last frame or on Escape
    int escapeHeld = 0;         // the player's Escape in the last frame, while watching
    PlayerInput player;         // the focus pause and the window keys
};

// Reads the script or the replay an option names (INPUT_LIVE when none does). Returns 0, or -1 after
// a one-line message on stderr.
int OpenInputSource(InputSource& in, const std::string& scriptPath, const std::string& replayPath);
// Starts the replay of an INPUT_REPLAY source playing, in a session of its own.
void StartWatching(InputSource& in);

struct FrameInput {
    int windowKeys = 0;         // WINDOW_KEY_* pressed in this frame
    int fastForward = 0;        // 1 while Tab fast-forwards a replay in the window
    char theatreKeys[256] = {}; // the replay theatre's keys (ComposeTheatreKeys)
    int focusLost = 0;          // the window lost the focus in this frame
};
// Once per main-loop frame, before the scene runs: the frame's keys into the key hold counters,
// unless theatreWatching (the replay theatre plays a replay in the session, and the keys only
// steer the theatre).
FrameInput TakeFrameInput(InputSource& in, int hasWindow, int theatreWatching = 0);
// After the scene ran: a replay that has handed out its last frame stops, and in the window the
// player's session comes back at the title.
void AfterSceneInput(InputSource& in, int hasWindow);
// 1 once the source has no more keys of its own: a script that ran out, a replay that stopped, and
// always for the live keyboard (the headless runner and the benchmark stop when their keys run out).
int InputFinished(const InputSource& in);
