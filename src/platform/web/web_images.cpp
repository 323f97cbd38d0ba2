// Images decoded with stb_image, as the page loads them: handed to the drawing core, which makes
// one texture of each file and cuts its cells.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cstdio>

#include "platform/web/web_internal.h"

namespace webbk {

namespace {

// Loads a file and cuts it into cells (cell size 0 for a whole image).
int LoadCells(const char* path, int count, int across, int down, int cellWidth, int cellHeight, int* handles) {
    const std::string full = FullPath(path);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error;
    // The game names a failing file itself, once, with the reason kept here.
    if (DecodeImageFile(full, &rgba, &w, &h, &error)) {
        error = glcore::SheetSizeError(w, h, across, down, cellWidth, cellHeight);
        if (error.empty()) error = glcore::TextureSizeError(w, h);
    }
    if (!error.empty()) {
        ReportLoadError(full, error);
        return -1;
    }
    for (int i = 0; i < count; i++) handles[i] = NewSlot(KIND_IMAGE);
    glcore::RgbaImage image;
    image.pixels = rgba.data();
    image.width = w;
    image.height = h;
    image.pitch = w * 4;
    glcore::FillImageSlots(image, handles, count, across, cellWidth, cellHeight);
    return 0;
}

}  // namespace

bool DecodeImageFile(const std::string& fullPath, std::vector<unsigned char>* rgba, int* width,
                     int* height, std::string* error) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(fullPath, &bytes)) {
        *error = "cannot open the file";
        return false;
    }
    int channels = 0;
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), width,
                                                  height, &channels, 4);
    if (!pixels) {
        *error = stbi_failure_reason();
        return false;
    }
    rgba->assign(pixels, pixels + static_cast<size_t>(*width) * *height * 4);
    stbi_image_free(pixels);
    return true;
}

}  // namespace webbk

using namespace webbk;

int LoadImage(const char* path) {
    int handle = -1;
    if (!path || !screen.open) return -1;
    return LoadCells(path, 1, 1, 1, 0, 0, &handle) == 0 ? handle : -1;
}

int LoadImageSheet(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* handles) {
    if (!handles || count <= 0) return -1;
    for (int i = 0; i < count; i++) handles[i] = -1;
    if (!screen.open || !glcore::SheetGeometryOk(path, count, across, down, cellWidth, cellHeight)) return -1;
    return LoadCells(path, count, across, down, cellWidth, cellHeight, handles);
}
