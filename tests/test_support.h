// Small helpers shared by the tests: temporary directories and files.
#pragma once

#include <string>

// A fresh empty directory under the temporary directory ($TMPDIR, else /tmp), removed with all it
// holds when the test program ends.
std::string MakeTempDir();
// Ends the test program (SIGALRM) when its scope lasts longer than the given seconds, so a call
// that hangs fails at once instead of holding up the whole run.
struct HangGuard {
    explicit HangGuard(unsigned seconds);
    ~HangGuard();
};
void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

struct GameWorld;
// A zeroed world built as at start-up (slots reset, dialogue buffers allocated), without loading assets.
GameWorld* NewBuiltWorld();
