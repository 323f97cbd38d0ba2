// libFuzzer target for the key-script parser: any input gives either a script whose frame counts
// add up, or one short printable error line naming the line.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "shell/key_script.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    KeyScript script;
    std::string error;
    if (ParseKeyScript(text, script, error) != 0) {
        if (error.compare(0, 5, "line ") != 0 || error.size() > 300) std::abort();
        for (char c : error)
            if (c < 0x20 || c >= 0x7F) std::abort();
        return 0;
    }
    long long total = 0;
    for (const KeyScriptSegment& s : script.segments) {
        if (s.frames < 1 || s.frames > 100000000) std::abort();
        total += s.frames;
    }
    if (total != script.totalFrames) std::abort();
    char keys[256];
    for (int i = 0; i < 1000 && !KeyScriptFinished(script); i++) NextScriptedKeys(script, keys);
    return 0;
}
