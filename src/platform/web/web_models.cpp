// Metasequoia models in WebGL2: parsed with the shared reader, one static vertex buffer per model,
// drawn at once (after the 2D batched so far) lit by one point light through a perspective camera
// in a left-handed space with +y up. Also the GLSL ES 3.00 program builder.
#include <cmath>
#include <cstdio>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/common/gl_shared.h"
#include "platform/common/mqo_parse.h"
#include "platform/web/web_internal.h"

namespace webbk {

namespace {

struct DrawRange {
    int first = 0, count = 0;
    float color[4] = {1, 1, 1, 1};
    float material[3] = {0.8f, 0.6f, 0.0f};
    int texture = -1;
};

struct Model {
    int used = 0;
    GLuint vao = 0, vbo = 0;
    std::vector<DrawRange> ranges;
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};
};

// A program without and one with a texture.
struct ModelProgram {
    GLuint program = 0;
    GLint uModel = -1, uViewProjection = -1, uColor = -1, uMaterial = -1;
    GLint uLightPosition = -1, uLightRange = -1, uAttenuation = -1;
};

struct Scene3D {
    GLuint program = 0;   // 0 when the model renderer is missing
    ModelProgram programs[2];
    std::vector<Model> models;
    glm::vec3 eye{400.0f, 300.0f, -519.615f};   // looks at the screen's middle, as 2D would
    glm::vec3 target{400.0f, 300.0f, 0.0f};
    int centerX = SCREEN_WIDTH / 2, centerY = SCREEN_HEIGHT / 2;
    glm::vec3 lightPosition{400.0f, 300.0f, -519.615f};
    float lightRange = 100000.0f;
    glm::vec3 attenuation{1.0f, 0.0f, 0.0f};
} scene;

GLuint Compile(GLenum type, const char* body, const char* what) {
    const std::string source = std::string("#version 300 es\nprecision highp float;\n") + body;
    const char* text = source.c_str();
    GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        std::fprintf(stderr, "wandfire: %s shader does not compile: %s\n", what, log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

Model* FindModel(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    if (!slot || slot->model < 0 || slot->model >= static_cast<int>(scene.models.size())) return nullptr;
    return &scene.models[slot->model];
}

void DeleteModel(Model& m) {
    FlushBatch();
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    for (DrawRange& r : m.ranges) ReleaseTexture(r.texture);
    m = Model();
}

std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int MaterialTexture(const std::string& modelPath, const MqoMaterial& m) {
    if (m.texture.empty()) return -1;
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error;
    const std::string path = DirectoryOf(modelPath) + m.texture;
    if (!DecodeImageFile(path, &rgba, &w, &h, &error)) {
        std::fprintf(stderr, "wandfire: model %s: cannot load texture %s (%s)\n", modelPath.c_str(),
                     m.texture.c_str(), error.c_str());
        return -1;
    }
    return CreateTexture(rgba.data(), w, h, 1);
}

int BuildModel(const MqoModel& mqo, const std::string& path) {
    int index = -1;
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
    BuildModelMesh(mqo, &vertices, &meshRanges);
    for (const ModelRange& mesh : meshRanges) {
        DrawRange range;
        range.first = mesh.first;
        range.count = mesh.count;
        for (int c = 0; c < 4; c++) range.color[c] = mesh.color[c];
        for (int c = 0; c < 3; c++) range.material[c] = mesh.material3[c];
        if (mesh.material >= 0) range.texture = MaterialTexture(path, mqo.materials[mesh.material]);
        m.ranges.push_back(range);
    }
    FlushBatch();
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(ModelVertex), vertices.data(), GL_STATIC_DRAW);
    const GLsizei stride = sizeof(ModelVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, position));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, normal));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(ModelVertex, uv));
    Begin2D();
    return index;
}

bool BuildModelProgram(ModelProgram& p, bool textured) {
    const std::string fragment = std::string(textured ? "#define TEXTURED\n" : "") + kModelFragmentShader;
    const char* attributes[] = {"aPos", "aNormal", "aUv"};
    p.program = BuildProgram(kModelVertexShader, fragment.c_str(), attributes, 3, "model");
    if (!p.program) return false;
    p.uModel = glGetUniformLocation(p.program, "uModel");
    p.uViewProjection = glGetUniformLocation(p.program, "uViewProjection");
    p.uColor = glGetUniformLocation(p.program, "uColor");
    p.uMaterial = glGetUniformLocation(p.program, "uMaterial");
    p.uLightPosition = glGetUniformLocation(p.program, "uLightPosition");
    p.uLightRange = glGetUniformLocation(p.program, "uLightRange");
    p.uAttenuation = glGetUniformLocation(p.program, "uAttenuation");
    glUseProgram(p.program);
    glUniform1i(glGetUniformLocation(p.program, "uTexture"), 0);
    return true;
}

}  // namespace

GLuint BuildProgram(const char* vertexBody, const char* fragmentBody, const char* const* attributes,
                    int attributeCount, const char* what) {
    GLuint vs = Compile(GL_VERTEX_SHADER, vertexBody, what);
    GLuint fs = Compile(GL_FRAGMENT_SHADER, fragmentBody, what);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    for (int i = 0; i < attributeCount; i++) glBindAttribLocation(program, i, attributes[i]);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[1024] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        std::fprintf(stderr, "wandfire: %s shaders do not link: %s\n", what, log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

void InitModels() {
    if (BuildModelProgram(scene.programs[0], false) && BuildModelProgram(scene.programs[1], true))
        scene.program = scene.programs[0].program;
    Begin2D();
}

}  // namespace webbk

using namespace webbk;

int LoadModel(const char* path) {
    if (!path || !screen.open) return -1;
    const std::string full = FullPath(path);
    std::vector<unsigned char> bytes;
    MqoModel mqo;
    std::string error;
    if (!ReadWholeFile(full, &bytes)) error = "cannot open the file";
    else if (!ParseMqo(std::string(bytes.begin(), bytes.end()), &mqo, &error)) {}
    else if (!scene.program) error = "no model renderer";
    if (!error.empty()) {   // the game names the file itself, once, with this reason
        ReportLoadError(full, error);
        return -1;
    }
    const int handle = NewSlot(KIND_MODEL);
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    slot->model = BuildModel(mqo, full);
    slot->state = ASSET_READY;
    return handle;
}

void FreeModel(int handle) {
    if (!FindSlot(handle, KIND_MODEL)) return;
    if (Model* m = FindModel(handle)) DeleteModel(*m);
    ReleaseSlot(handle);
}

void SetModelPosition(int handle, double x, double y, double z) {
    if (Model* m = FindModel(handle)) m->position = glm::vec3(float(x), float(y), float(z));
}

void SetModelRotation(int handle, double rx, double ry, double rz) {
    if (Model* m = FindModel(handle)) m->rotation = glm::vec3(float(rx), float(ry), float(rz));
}

void DrawModel(int handle) {
    Model* m = FindModel(handle);
    if (!m || !scene.program || glm::length(scene.eye - scene.target) <= 0.0f) return;
    FlushBatch();   // the 2D drawn so far lies behind the model
    const glm::mat4 model = ModelTransform(m->position, m->rotation);
    const glm::mat4 viewProjection =
        CameraViewProjection(scene.eye, scene.target, scene.centerX, scene.centerY);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindVertexArray(m->vao);
    glActiveTexture(GL_TEXTURE0);
    int current = -1;   // program in use
    for (const DrawRange& r : m->ranges) {
        const bool textured = r.texture >= 0 && textures[r.texture].id;
        const ModelProgram& p = scene.programs[textured ? 1 : 0];
        if (current != (textured ? 1 : 0)) {
            current = textured ? 1 : 0;
            glUseProgram(p.program);
            glUniformMatrix4fv(p.uModel, 1, GL_FALSE, glm::value_ptr(model));
            glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
            glUniform3fv(p.uLightPosition, 1, glm::value_ptr(scene.lightPosition));
            glUniform1f(p.uLightRange, scene.lightRange);
            glUniform3fv(p.uAttenuation, 1, glm::value_ptr(scene.attenuation));
        }
        if (textured) glBindTexture(GL_TEXTURE_2D, textures[r.texture].id);
        glUniform4fv(p.uColor, 1, r.color);
        glUniform3fv(p.uMaterial, 1, r.material);
        glDrawArrays(GL_TRIANGLES, r.first, r.count);
    }
    Begin2D();
}

void SetCamera(double x, double y, double z, double targetX, double targetY, double targetZ) {
    scene.eye = glm::vec3(float(x), float(y), float(z));
    scene.target = glm::vec3(float(targetX), float(targetY), float(targetZ));
}

void SetCameraCenter(int x, int y) {
    scene.centerX = x;
    scene.centerY = y;
}

void SetPointLight(double x, double y, double z, double range, double atten0, double atten1,
                   double atten2) {
    scene.lightPosition = glm::vec3(float(x), float(y), float(z));
    scene.lightRange = float(range);
    scene.attenuation = glm::vec3(float(atten0), float(atten1), float(atten2));
}
