// Reading the files the game is pointed at (settings, key scripts, replays, the score file, the
// message catalogue) without ever blocking: only regular files are opened, so a FIFO, a device or a
// folder in their place is named in an error instead of hanging or flooding the game, and whole
// reads stop at a size limit. Also the short, escaped excerpt in which a message may quote what
// such a file holds.
#pragma once

#include <cstddef>
#include <string>

// Opens a regular file for reading (following links), never waiting on a FIFO or a device. Returns
// the descriptor, or -1 with a one-line reason in error ("not a regular file", or the system's)
// and errno set (ENOENT for a missing file, EISDIR for a folder, EINVAL for anything else not a file).
int OpenRegularFile(const std::string& path, std::string& error);

// Reads a whole regular file of at most maxBytes into out. 0, or -1 with a one-line reason in error
// (including "larger than N bytes" for a longer file).
int ReadRegularFile(const std::string& path, size_t maxBytes, std::string& out, std::string& error);

// At most maxBytes of text for a terminal line: printable ASCII as it is, every other byte (escape
// codes, NUL, anything past ASCII) and the backslash as \xNN; "..." marks a cut.
std::string TerminalExcerpt(const std::string& text, size_t maxBytes);
