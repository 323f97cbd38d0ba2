// Screenshots' PNG files: what is written reads back as the picture, and a write that fails part
// way (here a file size limit standing in for a full disk) is reported and leaves no file at all.
#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/sdl/png_file.h"

namespace {

struct ScratchDir {
    std::string path;
    ScratchDir() {
        const char* tmp = std::getenv("TMPDIR");
        path = std::string(tmp && tmp[0] == '/' ? tmp : "/tmp") + "/wandfire-png-test-XXXXXX";
        if (!mkdtemp(path.data())) ADD_FAILURE() << "mkdtemp failed";
    }
    ~ScratchDir() {
        for (const std::string& name : Names()) std::remove((path + "/" + name).c_str());
        rmdir(path.c_str());
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        DIR* d = opendir(path.c_str());
        while (dirent* e = d ? readdir(d) : nullptr)
            if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
        if (d) closedir(d);
        return names;
    }
};

// A picture that compresses badly, so its PNG is far larger than the limit below.
std::vector<uint8_t> Noise(int width, int height) {
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    uint32_t x = 12345;
    for (size_t i = 0; i < rgba.size(); i++) {
        x = x * 1103515245u + 12345u;
        rgba[i] = (i % 4 == 3) ? 255 : static_cast<uint8_t>(x >> 24);
    }
    return rgba;
}

}  // namespace

TEST(PngFile, WritesThePictureWhole) {
    ScratchDir dir;
    const std::vector<uint8_t> rgba = Noise(64, 48);
    std::string error;
    const std::string path = dir.path + "/shot.png";
    ASSERT_EQ(sdlbk::WritePngFile(path, rgba.data(), 64, 48, error), 0) << error;
    SDL_Surface* back = IMG_Load(path.c_str());
    ASSERT_NE(back, nullptr) << IMG_GetError();
    EXPECT_EQ(back->w, 64);
    EXPECT_EQ(back->h, 48);
    SDL_Surface* rgbaBack = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgbaBack, nullptr);
    const uint8_t* pixels = static_cast<const uint8_t*>(rgbaBack->pixels);
    EXPECT_EQ(std::vector<uint8_t>(pixels + rgbaBack->pitch * 47, pixels + rgbaBack->pitch * 47 + 64 * 4),
              std::vector<uint8_t>(rgba.begin() + 47 * 64 * 4, rgba.begin() + 48 * 64 * 4));
    SDL_FreeSurface(rgbaBack);
    SDL_FreeSurface(back);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"shot.png"});
}

TEST(PngFile, AFailedWriteIsReportedAndLeavesNothing) {
    // F12 on a nearly full disk said "screenshot saved" and left a truncated PNG.
    ScratchDir dir;
    const std::vector<uint8_t> rgba = Noise(800, 600);
    std::signal(SIGXFSZ, SIG_IGN);   // past the limit a write fails with EFBIG instead of ending the test
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    std::string error;
    const int result = sdlbk::WritePngFile(dir.path + "/shot.png", rgba.data(), 800, 600, error);
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_EQ(result, -1);
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(dir.Names().empty()) << dir.Names().front();
}
