// wandfire-assetgen OUTDIR: writes every image, sound, music track and model of the game into OUTDIR.
#include <chrono>
#include <cstdio>
#include <string>

#include "assetgen.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTDIR\n", argv[0]);
        return 2;
    }
    std::string dir = argv[1];
    auto t0 = std::chrono::steady_clock::now();
    // A stamp from an earlier run must not vouch for a run that fails half-way.
    std::string stamp = dir + "/.stamp";
    std::remove(stamp.c_str());
    std::string err;
    if (!assetgen::Generate(dir, assetgen::G_ALL, err)) {
        std::fprintf(stderr, "wandfire-assetgen: %s\n", err.c_str());
        return 1;
    }
    // The stamp is written last: its presence means the whole set is complete.
    FILE* f = std::fopen(stamp.c_str(), "wb");
    bool stamped = f && std::fputs("wandfire assets complete\n", f) >= 0;
    if (f && std::fclose(f) != 0) stamped = false;
    if (!stamped) {
        std::fprintf(stderr, "wandfire-assetgen: cannot write %s\n", stamp.c_str());
        return 1;
    }
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    std::printf("wandfire-assetgen: %zu files in %s (%.1f s)\n", assetgen::Catalogue().size(), dir.c_str(), secs);
    return 0;
}
