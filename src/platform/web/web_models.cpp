// Metasequoia models, read and parsed with the shared reader as the page loads them, their textures
// decoded with stb_image; the drawing core builds and draws them.
#include <cstdio>

#include "platform/common/mqo_parse.h"
#include "platform/web/web_internal.h"

namespace {

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

using namespace webbk;

int LoadModel(const char* path) {
    if (!path || !screen.open) return -1;
    const std::string full = FullPath(path);
    std::vector<unsigned char> bytes;
    MqoModel mqo;
    std::string error;
    if (!ReadWholeFile(full, &bytes)) error = "cannot open the file";
    else if (!ParseMqo(std::string(bytes.begin(), bytes.end()), &mqo, &error)) {}
    else if (!glcore::ModelRendererReady()) error = "no model renderer";
    if (!error.empty()) {   // the game names the file itself, once, with this reason
        ReportLoadError(full, error);
        return -1;
    }
    // Each material's picture, decoded (none where it has no texture or the file is unreadable).
    std::vector<std::vector<unsigned char>> pixels(mqo.materials.size());
    std::vector<glcore::RgbaImage> images(mqo.materials.size());
    std::vector<const glcore::RgbaImage*> textures(mqo.materials.size(), nullptr);
    for (size_t i = 0; i < mqo.materials.size(); i++) {
        const MqoMaterial& m = mqo.materials[i];
        if (m.texture.empty()) continue;
        int w = 0, h = 0;
        std::string why;
        if (!DecodeImageFile(DirectoryOf(full) + m.texture, &pixels[i], &w, &h, &why)) {
            std::fprintf(stderr, "wandfire: model %s: cannot load texture %s (%s)\n", full.c_str(),
                         m.texture.c_str(), why.c_str());
            continue;
        }
        images[i].pixels = pixels[i].data();
        images[i].width = w;
        images[i].height = h;
        images[i].pitch = w * 4;
        textures[i] = &images[i];
    }
    const int handle = NewSlot(KIND_MODEL);
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    slot->model = glcore::BuildModel(mqo, textures);
    slot->state = ASSET_READY;
    return handle;
}
