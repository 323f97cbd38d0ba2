// Writing a picture to a PNG file the way the game writes its other files: encoded in memory, then
// written whole to a temporary file beside the target, every write and the flush to disk checked,
// and renamed over it, so a full disk never leaves a truncated picture behind a word of success.
#pragma once

#include <cstdint>
#include <string>

namespace sdlbk {

// rgba: width * height pixels of 4 bytes, rows top-down. Returns 0, or -1 with a one-line reason
// in error; on failure nothing is left at path or beside it that was not there before.
int WritePngFile(const std::string& path, const uint8_t* rgba, int width, int height, std::string& error);

}  // namespace sdlbk
