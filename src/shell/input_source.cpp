// The frame's keys from the keyboard and pads, a key script or a replay.
#include "shell/input_source.h"

#include <cstdio>

#include "platform/platform.h"
#include "play/game_session.h"
#include "shell/replay_check.h"
#include "shell/scenes.h"

int OpenInputSource(InputSource& in, const std::string& scriptPath, const std::string& replayPath) {
    std::string error;
    if (!scriptPath.empty()) {
        in.kind = INPUT_SCRIPT;
        if (LoadKeyScript(scriptPath, in.script, error) == 0) return 0;
    } else if (!replayPath.empty()) {
        in.kind = INPUT_REPLAY;
        if (LoadReplayFile(replayPath, in.replay, error) == 0) return 0;
    } else {
        return 0;
    }
    std::fprintf(stderr, "wandfire: %s\n", error.c_str());
    return -1;
}

void StartWatching(InputSource& in) {
    if (const std::string other = OtherVersionWarning(in.replay); !other.empty())
        std::fprintf(stderr, "wandfire: %s\n", other.c_str());
    BeginWatching(in.replay, in.cursor);
    in.watching = 1;
}

FrameInput TakeFrameInput(InputSource& in, int hasWindow, int theatreWatching) {
    FrameInput frame;
    char keyboard[256], keys[256], pad[PAD_BUTTON_COUNT] = {};
    GetKeyboardState(keyboard);
    if (in.watching && hasWindow) {
        // The player's own keys only steer the playback: Tab fast-forwards, Escape leaves it.
        if (keyboard[KEY_ESCAPE] && !in.escapeHeld) {
            EndWatching();
            in.watching = 0;
        }
        in.escapeHeld = keyboard[KEY_ESCAPE];
        frame.fastForward = keyboard[KEY_TAB] != 0;
    }
    const int scripted = in.kind == INPUT_SCRIPT;
    if (in.watching) {
        NextReplayKeys(in.cursor, keys);
    } else {
        if (scripted) NextScriptedKeys(in.script, keys);
        else ReadBoundKeys(in.bindings, keyboard, keys, pad);
        frame.focusLost = scripted ? in.script.focusLost : WindowFocusLost();
    }
    // The theatre's keys: a script's own, else the keyboard's and the bound game keys.
    ComposeTheatreKeys(scripted ? keys : keyboard, keys, pad[PAD_BACK], frame.theatreKeys);
    if (!theatreWatching) {
        if (!in.watching) PauseOnFocusLoss(in.player, frame.focusLost, keys);
        TakeFrameKeys(keys);
    }
    frame.windowKeys = TakeWindowKeys(in.player, keyboard);
    return frame;
}

void AfterSceneInput(InputSource& in, int hasWindow) {
    if (!in.watching || !ReplayFinished(in.cursor)) return;
    // The window goes on at the title; the headless runner stops here and keeps the replay's game
    // in the session for its final dump.
    in.watching = 0;
    if (hasWindow) EndWatching();
}

int InputFinished(const InputSource& in) {
    switch (in.kind) {
    case INPUT_SCRIPT: return KeyScriptFinished(in.script);
    case INPUT_REPLAY: return !in.watching;
    default: return 1;
    }
}
