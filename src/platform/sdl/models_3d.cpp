// Metasequoia models: parsed (with their textures decoded) on the loader thread, turned into one
// static vertex buffer per model on the main thread, and drawn lit by one point light through a
// perspective camera in a left-handed space with +y up.
#include <SDL_image.h>

#include <cmath>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <sstream>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/common/gl_shared.h"
#include "platform/common/mqo_parse.h"
#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

// Carries a decoded model from DecodeModelJob to FinishModelJob. It owns the surfaces, which
// FreeData releases, and textures has the same indexes as mqo.materials.
struct ModelData {
    MqoModel mqo;
    std::vector<SDL_Surface*> textures;   // per material; nullptr when it has none
};

namespace {

// One glDrawArrays call: first and count are in vertices, and texture is an index into the shared
// textures table, or -1 for none.
struct DrawRange {
    int first = 0, count = 0;
    float color[4] = {1, 1, 1, 1};
    float material[3] = {0.8f, 0.6f, 0.0f};
    int texture = -1;
    int opaque = 1;   // colour and texture fully opaque: drawn without blending or discard
};

// Asset slots and queued draws refer to a model by its index in scene.models, so single entries
// are not erased; they are marked unused and filled again by BuildModel.
struct Model {
    int used = 0;
    GLuint vao = 0, vbo = 0;
    std::vector<DrawRange> ranges;
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};
};

// A program for each of: with or without a texture, see-through or opaque. Without the discard the
// depth test can run before the lighting, and without blending nothing is read back.
struct ModelProgram {
    GLuint program = 0;
    GLint uModel = -1, uViewProjection = -1, uColor = -1, uMaterial = -1;
    GLint uLightPosition = -1, uLightRange = -1, uAttenuation = -1;
};

// The camera and light set here are read when DrawModel is called, not when the queued draw runs.
struct Scene3D {
    GLuint program = 0;   // the see-through program; 0 when the model renderer is missing
    ModelProgram programs[4];   // by ProgramIndex
    std::vector<Model> models;
    glm::vec3 eye{400.0f, 300.0f, -519.615f};   // looks at the screen's middle, as 2D would
    glm::vec3 target{400.0f, 300.0f, 0.0f};
    int centerX = SCREEN_WIDTH / 2, centerY = SCREEN_HEIGHT / 2;
    glm::vec3 lightPosition{400.0f, 300.0f, -519.615f};
    float lightRange = 100000.0f;
    glm::vec3 attenuation{1.0f, 0.0f, 0.0f};
} scene;

// Every texel's alpha is 255.
bool SurfaceOpaque(SDL_Surface* s) {
    // Alpha is byte 3 of each 4-byte texel because ToRgba has converted the surface to RGBA32.
    // Rows are stepped by pitch, since they may be padded.
    for (int y = 0; y < s->h; y++) {
        const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; x++)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}

// Keeps the slash so that a file name can be appended: "data/m/a.mqo" gives "data/m/", and plain
// "a.mqo" gives an empty string.
std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Null for an unknown handle or one without a built model. The pointer must not be kept across
// BuildModel, which may grow the vector and move its elements.
Model* FindModel(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    if (!slot || slot->model < 0 || slot->model >= static_cast<int>(scene.models.size()))
        return nullptr;
    return &scene.models[slot->model];
}

// Needs the GL context. Resetting the entry clears used, which frees the index for reuse, and
// zeroes the GL names so they cannot be deleted twice.
void DeleteModel(Model& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    for (DrawRange& r : m.ranges) ReleaseTexture(r.texture);
    m = Model();
}

void FreeData(ModelData* data) {
    if (!data) return;
    for (SDL_Surface* s : data->textures)
        if (s) SDL_FreeSurface(s);
    delete data;
}

// Uploads the model and returns its index in scene.models. The surfaces in data remain the
// caller's to free.
int BuildModel(ModelData& data) {
    int index = -1;
    // Takes the first free entry: with used flags 1, 0, 1 the index is 1; with 1, 1, 1 a fourth
    // entry is added and the index is 3.
    for (size_t i = 0; i < scene.models.size(); i++)
        if (!scene.models[i].used) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        scene.models.emplace_back();
        index = static_cast<int>(scene.models.size()) - 1;
    }
    Model& m = scene.models[index];
    m = Model();
    m.used = 1;
    // Triangles grouped by material, each group one draw.
    std::vector<ModelVertex> vertices;
    std::vector<ModelRange> meshRanges;
    BuildModelMesh(data.mqo, &vertices, &meshRanges);
    for (const ModelRange& mesh : meshRanges) {
        DrawRange range;
        range.first = mesh.first;
        range.count = mesh.count;
        for (int c = 0; c < 4; c++) range.color[c] = mesh.color[c];
        for (int c = 0; c < 3; c++) range.material[c] = mesh.material3[c];
        // A negative material has no entry in data.textures, so the lookups below must stay behind
        // this test.
        if (mesh.material >= 0) {
            range.opaque = mesh.color[3] >= 1.0f;
            // A range is opaque only if both colour and texture are: colour alpha 1.0 with one
            // texel of alpha 200 is still blended. A texture that did not load leaves the range in
            // its plain colour.
            if (data.textures[mesh.material]) {
                range.opaque = range.opaque && SurfaceOpaque(data.textures[mesh.material]);
                range.texture = CreateTexture(data.textures[mesh.material], 1);
            }
        }
        m.ranges.push_back(range);
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    // The vertex array records the attribute setup made below, so RunModelDraw only has to bind
    // it. The buffer must be bound before the glVertexAttribPointer calls, which take their source
    // from that binding.
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(ModelVertex), vertices.data(),
                 GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ModelVertex);
    // Locations 0, 1 and 2 follow the order of the names in BuildModelProgram; change the two
    // together.
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, uv));
    glBindVertexArray(0);
    return index;
}

glm::mat4 ViewProjection() {
    return CameraViewProjection(scene.eye, scene.target, scene.centerX, scene.centerY);
}

// 0 is see-through and plain, 1 see-through and textured, 2 opaque and plain, 3 opaque and
// textured.
int ProgramIndex(bool opaque, bool textured) { return (opaque ? 2 : 0) + (textured ? 1 : 0); }

bool BuildModelProgram(ModelProgram& p, const char* fragmentShader) {
    const char* attributes[] = {"aPos", "aNormal", "aUv"};
    p.program = BuildProgram(kModelVertexShader, fragmentShader, attributes, 3, "model");
    if (!p.program) return false;
    p.uModel = glGetUniformLocation(p.program, "uModel");
    p.uViewProjection = glGetUniformLocation(p.program, "uViewProjection");
    p.uColor = glGetUniformLocation(p.program, "uColor");
    p.uMaterial = glGetUniformLocation(p.program, "uMaterial");
    p.uLightPosition = glGetUniformLocation(p.program, "uLightPosition");
    p.uLightRange = glGetUniformLocation(p.program, "uLightRange");
    p.uAttenuation = glGetUniformLocation(p.program, "uAttenuation");
    // glUniform1i writes to the program in use, so the program is selected first. The value stays
    // with the program, and unit 0 is the one RunModelDraw binds textures to.
    glUseProgram(p.program);
    glUniform1i(glGetUniformLocation(p.program, "uTexture"), 0);
    return true;
}

// Also works on a half-built set, as programs still at 0 are skipped.
void DeletePrograms() {
    for (ModelProgram& p : scene.programs) {
        if (p.program) glDeleteProgram(p.program);
        p = ModelProgram();
    }
    scene.program = 0;
}

}  // namespace

// Builds all four programs or keeps none. After a failure scene.program stays 0, which makes model
// loads fail and DrawModel do nothing.
void InitModels() {
    for (int opaque = 0; opaque < 2; opaque++)
        for (int textured = 0; textured < 2; textured++) {
            // The defines go before the shader body, and Compile then puts the #version line
            // before them, where GLSL requires it.
            const std::string shader = std::string(opaque ? "#define OPAQUE_MATERIAL\n" : "") +
                                       (textured ? "#define TEXTURED\n" : "") + kModelFragmentShader;
            if (!BuildModelProgram(scene.programs[ProgramIndex(opaque, textured)], shader.c_str())) {
                DeletePrograms();
                return;
            }
        }
    // Set last, so a nonzero value means the whole set is there. It is a second name for
    // programs[0] and is not deleted separately.
    scene.program = scene.programs[0].program;
}

// Must run while the GL context still exists. With the list empty, FindModel returns null for any
// handle left over.
void ShutdownModels() {
    for (Model& m : scene.models)
        if (m.used) DeleteModel(m);
    scene.models.clear();
    DeletePrograms();
}

// Makes no GL calls, so it can run on the loader thread. A file that cannot be opened or parsed
// leaves an error and no model data, while a missing texture is only logged.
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
        // Pushed even when null, so that the index stays equal to the material's.
        data->textures.push_back(texture);
    }
    job.model = data;
    job.ok = 1;
}

// Draws from the copied parameters alone, so camera or light changes made since the draw was
// queued do not affect it.
void RunModelDraw(const ModelDrawParams& d) {
    if (d.model < 0 || d.model >= static_cast<int>(scene.models.size())) return;
    const Model& m = scene.models[d.model];
    if (!m.used || !scene.program) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(m.vao);
    glActiveTexture(GL_TEXTURE0);
    // No ProgramIndex is -1, so the first range always sets up its program and blending.
    int current = -1;   // program in use
    for (const DrawRange& r : m.ranges) {
        // A table entry without a GL texture falls back to the untextured program.
        const bool textured = r.texture >= 0 && textures[r.texture].id;
        const int kind = ProgramIndex(r.opaque, textured);
        const ModelProgram& p = scene.programs[kind];
        // Blending can be switched along with the program because opacity is part of kind. Ranges
        // of kinds 3, 3, 1 cause two setups: 3 with blending off, then 1 with it on. The uniforms
        // are sent again each time, as every program has its own.
        if (kind != current) {
            glUseProgram(p.program);
            glUniformMatrix4fv(p.uModel, 1, GL_FALSE, d.modelMatrix);
            glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, d.viewProjection);
            glUniform3fv(p.uLightPosition, 1, d.lightPosition);
            glUniform1f(p.uLightRange, d.lightRange);
            glUniform3fv(p.uAttenuation, 1, d.attenuation);
            if (r.opaque) {
                glDisable(GL_BLEND);
            } else {
                glEnable(GL_BLEND);
                // Colour is mixed by source alpha, while the factors zero and one leave the
                // target's alpha as it was.
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            }
            current = kind;
        }
        if (textured) glBindTexture(GL_TEXTURE_2D, textures[r.texture].id);
        glUniform4fv(p.uColor, 1, r.color);
        glUniform3fv(p.uMaterial, 1, r.material);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    glDisable(GL_DEPTH_TEST);
}

// Runs on the main thread, since BuildModel calls GL. If the job does not own its handle, nothing
// is built or reported, but the decoded data is still freed.
void FinishModelJob(LoadJob& job) {
    AssetSlot* slot = JobOwnsHandle(job, 0) ? FindSlot(job.handles[0], KIND_MODEL) : nullptr;
    if (slot) {
        if (!job.ok || !scene.program) {
            ReportLoadError(job.path, job.ok ? "no model renderer" : job.error);
            slot->state = ASSET_FAILED;
        } else {
            // The index is stored before the state changes, so a ready slot has a model behind it.
            slot->model = BuildModel(*job.model);
            slot->state = ASSET_READY;
        }
    }
    FreeData(job.model);
    job.model = nullptr;
}

}  // namespace sdlbk

using namespace sdlbk;

int LoadModel(const char* path) {
    return LoadOneFile(KIND_MODEL, JOB_MODEL, path);
}

// A slot without a built model is simply released.
void FreeModel(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    if (!slot) return;
    if (Model* m = FindModel(handle)) {
        // Queued draws name the model by index, so they must run before its buffers go; later they
        // would be skipped, or draw another model that had taken the index.
        FlushBatch();
        DeleteModel(*m);
    }
    ReleaseSlot(handle);
}

// Has no effect until the model is built, and BuildModel starts from zero position and rotation,
// so call it after loading has finished.
void SetModelPosition(int handle, double x, double y, double z) {
    if (Model* m = FindModel(handle)) m->position = glm::vec3(float(x), float(y), float(z));
}

void SetModelRotation(int handle, double rx, double ry, double rz) {
    if (Model* m = FindModel(handle)) m->rotation = glm::vec3(float(rx), float(ry), float(rz));
}

// Queues the draw with copies of the matrices and light. Moving a model between two calls
// therefore draws it in both places.
void DrawModel(int handle) {
    Model* m = FindModel(handle);
    // With the eye on the target there is no viewing direction to build a camera from.
    if (!m || !scene.program || glm::length(scene.eye - scene.target) <= 0.0f) return;
    ModelDrawParams params;
    // An index stays valid if the vector grows before the draw runs; a pointer would not.
    params.model = static_cast<int>(m - scene.models.data());
    const glm::mat4 model = ModelTransform(m->position, m->rotation);
    const glm::mat4 viewProjection = ViewProjection();
    std::memcpy(params.modelMatrix, glm::value_ptr(model), sizeof params.modelMatrix);
    std::memcpy(params.viewProjection, glm::value_ptr(viewProjection), sizeof params.viewProjection);
    std::memcpy(params.lightPosition, glm::value_ptr(scene.lightPosition), sizeof params.lightPosition);
    params.lightRange = scene.lightRange;
    std::memcpy(params.attenuation, glm::value_ptr(scene.attenuation), sizeof params.attenuation);
    QueueModelDraw(params);   // after the 2D drawn so far, which lies behind the model
}

// Applies to later DrawModel calls; draws already queued keep the camera they were given.
void SetCamera(double x, double y, double z, double targetX, double targetY, double targetZ) {
    scene.eye = glm::vec3(float(x), float(y), float(z));
    scene.target = glm::vec3(float(targetX), float(targetY), float(targetZ));
}

void SetCameraCenter(int x, int y) {
    scene.centerX = x;
    scene.centerY = y;
}

// Like the camera, the light is shared by all models and is copied into each draw when it is
// queued, so set it before DrawModel.
void SetPointLight(double x, double y, double z, double range, double atten0, double atten1,
                   double atten2) {
    scene.lightPosition = glm::vec3(float(x), float(y), float(z));
    scene.lightRange = float(range);
    scene.attenuation = glm::vec3(float(atten0), float(atten1), float(atten2));
}
