// Helpers shared by the tests.
#include "test_support.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace {

std::mutex madeLock;
std::vector<std::string> made;   // every folder MakeTempDir made, removed when the program ends

int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) {
    // A test may have taken the write bit from a folder or file: give it back so it can go.
    chmod(path, 0700);
    remove(path);
    return 0;
}

void RemoveMadeDirs() {
    std::lock_guard<std::mutex> hold(madeLock);
    for (const std::string& dir : made) {
        chmod(dir.c_str(), 0700);
        nftw(dir.c_str(), RemoveEntry, 16, FTW_DEPTH | FTW_PHYS);
    }
    made.clear();
}

}  // namespace

std::string MakeTempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/wandfire-test-XXXXXX";
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    std::lock_guard<std::mutex> hold(madeLock);
    if (made.empty()) std::atexit(RemoveMadeDirs);
    made.push_back(pattern);
    return pattern;
}

HangGuard::HangGuard(unsigned seconds) { alarm(seconds); }
HangGuard::~HangGuard() { alarm(0); }

void WriteTextFile(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string ReadTextFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

#include "shell/game_world.h"

GameWorld* NewBuiltWorld() {
    GameWorld* world = new GameWorld();
    BuildGameWorld(*world);
    return world;
}
