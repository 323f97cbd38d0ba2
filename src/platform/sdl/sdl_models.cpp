// Metasequoia models: parsed, with their textures decoded, on the loader thread; handed to the
// drawing core on the main thread.
#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "platform/common/mqo_parse.h"
#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

// Turns a model file into a slot's drawable model in two steps, joined by the ModelData that the
// job carries. DecodeModelJob reads and parses the file and loads the material textures without
// touching the slot; FinishModelJob builds the model from them if the job still owns its handle.
// The finisher also frees the decoded data, so it has to run for a job whose handle is gone too.
struct ModelData {
    MqoModel mqo;
    std::vector<SDL_Surface*> textures;   // per material; nullptr when it has none
};

namespace {

// Keeps the trailing slash so a texture name can be appended directly: "models/a.mqo" gives
// "models/", and a bare "a.mqo" gives an empty prefix.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

void FreeData(ModelData* data) {
    if (!data) return;
    for (SDL_Surface* s : data->textures)
        if (s) SDL_FreeSurface(s);
    delete data;
}

}  // namespace

void DecodeModelJob(LoadJob& job) {
    std::ifstream file(job.path, std::ios::binary);
    if (!file) {
        job.error = "cannot open the file";
        return;
    }
    std::stringstream contents;
    contents << file.rdbuf();
    ModelData* data = new ModelData;
    if (!ParseMqo(contents.str(), &data->mqo, &job.error)) {
        delete data;
        return;
    }
    const std::string directory = DirectoryOf(job.path);
    for (const MqoMaterial& m : data->mqo.materials) {
        SDL_Surface* texture = nullptr;
        if (!m.texture.empty()) {
            texture = ToRgba(IMG_Load((directory + m.texture).c_str()));
            if (!texture)
                std::fprintf(stderr, "wandfire: model %s: cannot load texture %s (%s)\n",
                             job.path.c_str(), m.texture.c_str(), IMG_GetError());
        }
        // A missing texture still takes its place as nullptr, so index i here remains material i;
        // the model loads without it.
        data->textures.push_back(texture);
    }
    job.model = data;
    job.ok = 1;
}

void FinishModelJob(LoadJob& job) {
    AssetSlot* slot = JobOwnsHandle(job, 0) ? FindSlot(job.handles[0], KIND_MODEL) : nullptr;
    if (slot) {
        if (!job.ok || !glcore::ModelRendererReady()) {
            ReportLoadError(job.path, job.ok ? "no model renderer" : job.error);
            slot->state = ASSET_FAILED;
        } else {
            std::vector<glcore::RgbaImage> images(job.model->textures.size());
            // These point into images, which is sized beforehand and must not grow while they are
            // in use.
            std::vector<const glcore::RgbaImage*> textures(images.size(), nullptr);
            for (size_t i = 0; i < images.size(); i++)
                if (job.model->textures[i]) {
                    images[i] = SurfacePixels(job.model->textures[i]);
                    textures[i] = &images[i];
                }
            slot->model = glcore::BuildModel(job.model->mqo, textures);
            slot->state = ASSET_READY;
        }
    }
    FreeData(job.model);
    job.model = nullptr;
}

}  // namespace sdlbk

int LoadModel(const char* path) {
    return sdlbk::LoadOneFile(sdlbk::KIND_MODEL, sdlbk::JOB_MODEL, path);
}
