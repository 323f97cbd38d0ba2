// Small helpers shared by the tests: temporary directories and files.
#pragma once

#include <string>

// A fresh empty directory under the system's temporary directory.
std::string MakeTempDir();
void WriteTextFile(const std::string& path, const std::string& text);
std::string ReadTextFile(const std::string& path);

struct GameWorld;
// A world built as at start-up (a fresh record), without loading assets.
GameWorld* NewBuiltWorld();
