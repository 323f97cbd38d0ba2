// Helpers shared by the tests.
#include "test_support.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

std::string MakeTempDir() {
    char pattern[] = "/tmp/wandfire-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    if (!dir) throw std::runtime_error("mkdtemp failed");
    return dir;
}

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
