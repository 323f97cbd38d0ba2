// "hiscore.dat": the best full-game score per level and the best practice score per stage and level.
#pragma once

#include <cstddef>
#include <string>

#include "play/game_session.h"

constexpr int HISCORE_LINES = 12;
constexpr int HISCORE_LINE_BUFFER = 256;   // each line is read through a 256-byte buffer
constexpr char DEFAULT_HISCORE_PATH[] = "hiscore.dat";

// Where ReadHiscoreFile and WriteHiscoreFile keep the file: "hiscore.dat" in the working directory
// unless set. Writing makes a missing parent folder; "" means there is nowhere to keep it (read
// gives the defaults, write says so on stderr).
void SetHiscorePath(const std::string& path);
// Fills hiscore and practiceBest from the file, or with the defaults when it cannot be read.
void ReadHiscoreFile();
// Writes the given hiscore and practiceBest (the session's unless said); a failed write leaves the
// old file as it was. Returns 0, or -1 after saying on stderr why the scores were not saved.
int WriteHiscoreFile(const PlayState& scores = session.play);
// Removes what an interrupted save left behind: regular files named "hiscore.dat." and six letters
// or digits (the temporary names the save creates), nothing else. Returns how many were removed.
int RemoveStaleHiscoreTemporaries();

// The same, for a file at any path. Reading returns the number of lines read (0 for a missing or
// empty file); writing returns 0, or -1 when the file could not be replaced (it is left as it was).
int ReadHiscoreFileAt(const char* path);
int WriteHiscoreFileAt(const char* path, const PlayState& scores = session.play);
int RemoveStaleHiscoreTemporariesAt(const char* path);

// The twelve values in file order: hiscore[0..2], then practiceBest by level, and within a level by stage.
void HiscoreDefaults(int values[HISCORE_LINES]);
// Parses file contents: each line (up to its first 255 bytes) as a C decimal number, clamped to
// the int range; lines past the end keep what values held. Returns the number of lines found.
int ParseHiscoreText(const char* data, size_t size, int values[HISCORE_LINES]);
// Writes the twelve "%d\n" lines into out (at least 12 * 12 bytes); returns the length.
int FormatHiscoreText(const int values[HISCORE_LINES], char* out, size_t capacity);
