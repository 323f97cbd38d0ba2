// What a replay's header says about its game, set against what playing it shows.
#pragma once

#include <string>

#include "shell/replay_format.h"

// The stage a replay records for a game that ended at currentStage (1-3; anything else counts as 1).
int RecordedStage(int currentStage);

// After a replay has played to its last frame: "" when its header's final score and stage are
// those of the game just played (score, currentStage), else one line saying what it claims and
// what the game came to.
std::string ReplayClaimMismatch(const Replay& replay, int endScore, int endStage);

// The line to print before playing a replay that another version of the game recorded ("" for this
// version); the version text, which the file gives, is shown short and escaped.
std::string OtherVersionWarning(const Replay& replay);
