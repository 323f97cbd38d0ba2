// Shared state of the browser backend (WebAssembly, WebGL2, Web Audio, the page's canvas): the page,
// file reading and decoding, fonts and sounds. Drawing is the drawing core's (platform/gl/gl_core.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/gl/gl_core.h"
#include "platform/platform.h"

namespace webbk {

using namespace glcore;

struct Screen {
    int open = 0;
    int quit = 0;
    int asyncLoading = 0;
};
extern Screen screen;

// Reads a whole file of the data; false when it cannot be read.
bool ReadWholeFile(const std::string& fullPath, std::vector<unsigned char>* bytes);
// Decodes a PNG or JPEG file to RGBA (rows width * 4 bytes apart); false with a reason.
bool DecodeImageFile(const std::string& fullPath, std::vector<unsigned char>* rgba, int* width,
                     int* height, std::string* error);

// ---- Text, sound -----------------------------------------------------------------------------------

int InitText();
// Shift-JIS to UTF-8 into out (always terminated), through the browser's decoder.
void SjisToUtf8(const char* sjis, char* out, size_t outSize);

int InitSound();
void ShutdownSound();
// A sound's load state: decoding finishes in the browser's own time.
int SoundAssetState(int handle);

}  // namespace webbk
