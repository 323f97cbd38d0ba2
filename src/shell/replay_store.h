// Where replays are kept: written whole or not at all (temporary file, fsync, rename), and the
// replay folder pruned to the 20 most recent games plus the best of each level and practice stage.
#pragma once

#include <cstddef>
#include <string>

#include "shell/replay_format.h"

constexpr int REPLAYS_KEPT_RECENT = 20;
// In the replay folder: the scores the game recorded for the replays it saved there.
constexpr char REPLAY_INDEX_FILE[] = ".scores";
constexpr size_t REPLAY_INDEX_MAX_BYTES = 1u << 20;

// The default replay folder: UserDataDir() + "/replays"; "" when there is no home to put it in.
std::string DefaultReplayDir();

// Writes the replay to path atomically. 0 on success, or -1 with a one-line reason in error; on
// failure nothing is left at path that was not there before.
int WriteReplayFile(const std::string& path, const Replay& replay, std::string& error);

// Saves a finished game into the folder (created when missing) under a name made of its date,
// level, loadout and practice stage, then prunes the folder. Returns the path written, or "" with
// a one-line reason in error.
std::string SaveReplayToDir(const std::string& dir, const Replay& replay, std::string& error);

// Deletes the replays of the folder that are neither among the REPLAYS_KEPT_RECENT most recent nor
// the best score of their level and practice stage. Only replays the game saved there itself (listed
// in REPLAY_INDEX_FILE, and unchanged since) are counted, by the score it recorded; any other file,
// a replay copied in or changed since included, is left alone. Temporary files of saves that
// were killed are removed once they are a minute old.
void PruneReplayDir(const std::string& dir);
