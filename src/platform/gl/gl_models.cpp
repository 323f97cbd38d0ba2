// Metasequoia models (parsed and their textures decoded by the backend): one static vertex buffer
// per model, drawn lit by one point light through a perspective camera in a left-handed space with
// +y up. No fragment is ever discarded, so the depth test always runs before the fragment's work
// and hidden see-through layers (clouds behind the nearest sky wall) cost no shading. At low detail the textures are folded into the vertex colours and the see-through layers
// are left out, so every fragment only writes an interpolated colour.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "platform/common/mqo_parse.h"
#include "platform/gl/gl_core.h"

namespace glcore {

namespace {

// Lit per vertex: the light changes slowly over the models' faces (large ones are cut into tiles),
// and the fragments, the bulk of the work on a software rasteriser, only modulate a colour.
const char* const kModelVertexShader = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
in vec4 aColor;
in vec4 aMaterial;            // diffuse, ambient, emissive factors; 1 where the texture applies
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uLightPosition;
uniform float uLightRange;
uniform vec3 uAttenuation;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 toLight = uLightPosition - world.xyz;
    float d = length(toLight);
    float diffuse = 0.0;
    if (d < uLightRange) {
        float attenuation = 1.0 / max(uAttenuation.x + uAttenuation.y * d + uAttenuation.z * d * d, 0.0001);
        // Faces are lit from either side: model files do not agree on winding.
        float facing = abs(dot(normalize(mat3(uModel) * aNormal), toLight / max(d, 0.0001)));
        diffuse = aMaterial.x * facing * attenuation;
    }
    float light = min(diffuse + aMaterial.y * 0.33 + aMaterial.z, 1.0);
    vColor = vec4(aColor.rgb * light, aColor.a);
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// See-through fragments blend (a clear texel leaves the pixel as it was) and write no depth.
const char* const kModelFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 base = vColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
    fragColor = base;
}
)";

struct ModelVertex {
    float position[3];
    float normal[3];
    float uv[2];
    float color[4];
    float material[4];   // diffuse, ambient, emissive; the fourth is unused
};

// Triangles drawn with one texture (or none), either all opaque (colour and texels fully opaque:
// drawn without blending or discard) or all see-through, with the box that holds them.
struct DrawRange {
    int first = 0, count = 0;
    int texture = -1;
    int opaque = 1;
    glm::vec3 boxMin{0, 0, 0}, boxMax{0, 0, 0};
};

struct Model {
    int used = 0;
    GLuint vao = 0, vbo = 0;
    std::vector<DrawRange> ranges;
    glm::vec3 position{0, 0, 0};
    glm::vec3 rotation{0, 0, 0};
};

// A program with a texture and one without; opaque ranges draw without blending, so nothing is
// read back.
struct ModelProgram {
    GLuint program = 0;
    GLint uModel = -1, uViewProjection = -1;
    GLint uLightPosition = -1, uLightRange = -1, uAttenuation = -1;
};

struct Scene3D {
    GLuint program = 0;   // the see-through program; 0 when the model renderer is missing
    ModelProgram programs[2];   // by ProgramIndex
    std::vector<Model> models;
    glm::vec3 eye{400.0f, 300.0f, -519.615f};   // looks at the screen's middle, as 2D would
    glm::vec3 target{400.0f, 300.0f, 0.0f};
    int centerX = SCREEN_WIDTH / 2, centerY = SCREEN_HEIGHT / 2;
    glm::vec3 lightPosition{400.0f, 300.0f, -519.615f};
    float lightRange = 100000.0f;
    glm::vec3 attenuation{1.0f, 0.0f, 0.0f};
} scene;

constexpr float FIELD_OF_VIEW = 60.0f * 3.14159265f / 180.0f;
constexpr float NEAR_PLANE = 10.0f;
constexpr float FAR_PLANE = 20000.0f;
// Opaque triangles of one texture whose nearest points lie further apart than this along the depth
// axis go into separate ranges.
constexpr float RANGE_GAP = 2000.0f;
// Ranges drawn in one run of model draws, at most.
constexpr int MAX_RANGE_DRAWS = 4096;

Model* FindModel(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    if (!slot || slot->model < 0 || slot->model >= static_cast<int>(scene.models.size()))
        return nullptr;
    return &scene.models[slot->model];
}

void DeleteModel(Model& m) {
    if (m.vbo) glDeleteBuffers(1, &m.vbo);
    if (m.vao) glDeleteVertexArrays(1, &m.vao);
    for (DrawRange& r : m.ranges) ReleaseTexture(r.texture);
    m = Model();
}

// The pictures a model's materials use (nullptr for none), as the backend decoded them.
struct ModelData {
    const MqoModel& mqo;
    const std::vector<const RgbaImage*>& textures;
};

// Sums of a texture's texels over any rectangle in constant time (a summed-area table), for the
// colours low detail puts in the vertices.
struct TexelSums {
    int width = 0, height = 0;
    std::vector<double> sums;   // (width + 1) x (height + 1) x 4 channels

    explicit TexelSums(const RgbaImage& image) : width(image.width), height(image.height) {
        sums.assign(static_cast<size_t>(width + 1) * (height + 1) * 4, 0.0);
        for (int y = 0; y < height; y++) {
            const uint8_t* row = image.pixels + static_cast<size_t>(y) * image.pitch;
            double line[4] = {0, 0, 0, 0};
            for (int x = 0; x < width; x++)
                for (int c = 0; c < 4; c++) {
                    line[c] += row[x * 4 + c] / 255.0;
                    At(x + 1, y + 1)[c] = At(x + 1, y)[c] + line[c];
                }
        }
    }
    double* At(int x, int y) { return &sums[(static_cast<size_t>(y) * (width + 1) + x) * 4]; }

    // The mean colour of texels x0..x1-1, y0..y1-1 (clamped to the texture, at least one texel).
    void Mean(int x0, int y0, int x1, int y1, float out[4]) {
        x0 = std::clamp(x0, 0, width - 1);
        y0 = std::clamp(y0, 0, height - 1);
        x1 = std::clamp(x1, x0 + 1, width);
        y1 = std::clamp(y1, y0 + 1, height);
        const double area = double(x1 - x0) * (y1 - y0);
        for (int c = 0; c < 4; c++)
            out[c] = float((At(x1, y1)[c] - At(x0, y1)[c] - At(x1, y0)[c] + At(x0, y0)[c]) / area);
    }
};

// The triangles of a model as vertices with their material, each triangle's face normal.
struct TriangleVertices {
    ModelVertex v[3];
    int texture = -1;   // the first material that uses its texture file, or -1
    int material = -1;
    int opaque = 1;
    float nearZ = 0;    // its nearest point along the depth axis
};

// For each material, the first material whose texture is the same file (itself when none before
// it is), or -1 without a texture: materials that share a picture share one GL texture and range.
std::vector<int> TextureSources(const ModelData& data) {
    const int count = static_cast<int>(data.mqo.materials.size());
    std::vector<int> source(count, -1);
    for (int i = 0; i < count; i++) {
        if (!data.textures[i]) continue;
        source[i] = i;
        for (int j = 0; j < i; j++)
            if (data.textures[j] && data.mqo.materials[j].texture == data.mqo.materials[i].texture) {
                source[i] = j;
                break;
            }
    }
    return source;
}

TriangleVertices MakeTriangle(const ModelData& data, const MqoTriangle& t,
                              const std::vector<int>& opaqueTexture, const std::vector<int>& textureSource) {
    TriangleVertices tri;
    glm::vec3 p0 = glm::make_vec3(t.position[0]), p1 = glm::make_vec3(t.position[1]),
              p2 = glm::make_vec3(t.position[2]);
    glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
    const float len = glm::length(n);
    n = len > 0 ? n / len : glm::vec3(0, 1, 0);
    float color[4] = {1, 1, 1, 1};
    float material[4] = {0.8f, 0.6f, 0.0f, 0.0f};
    tri.material = t.material;
    if (t.material >= 0) {
        const MqoMaterial& mat = data.mqo.materials[t.material];
        for (int c = 0; c < 4; c++) color[c] = mat.color[c];
        material[0] = mat.diffuse;
        material[1] = mat.ambient;
        material[2] = mat.emissive;
        tri.opaque = mat.color[3] >= 1.0f;
        if (textureSource[t.material] >= 0) {
            tri.texture = textureSource[t.material];
            tri.opaque = tri.opaque && opaqueTexture[tri.texture];
        }
    }
    for (int k = 0; k < 3; k++) {
        ModelVertex& v = tri.v[k];
        for (int a = 0; a < 3; a++) {
            v.position[a] = t.position[k][a];
            v.normal[a] = n[a];
        }
        v.uv[0] = t.uv[k][0];
        v.uv[1] = t.uv[k][1];
        std::memcpy(v.color, color, sizeof color);
        std::memcpy(v.material, material, sizeof material);
    }
    tri.nearZ = std::min({p0.z, p1.z, p2.z});
    return tri;
}

// Low detail: the texture under each textured triangle goes into its vertices' colours, each the
// mean of the texels around the vertex (a box half the triangle's extent in the texture), so that
// gradients and the overall tone stay while the fragments stop sampling. Returns the triangle as
// untextured.
void FoldTextureIntoVertices(TriangleVertices& tri, TexelSums& sums) {
    float u0 = tri.v[0].uv[0], u1 = u0, v0 = tri.v[0].uv[1], v1 = v0;
    for (const ModelVertex& v : tri.v) {
        u0 = std::min(u0, v.uv[0]);
        u1 = std::max(u1, v.uv[0]);
        v0 = std::min(v0, v.uv[1]);
        v1 = std::max(v1, v.uv[1]);
    }
    const float halfU = std::max(0.5f, (u1 - u0) * sums.width / 2.0f);
    const float halfV = std::max(0.5f, (v1 - v0) * sums.height / 2.0f);
    for (ModelVertex& v : tri.v) {
        const float cu = v.uv[0] * sums.width, cv = v.uv[1] * sums.height;
        float mean[4];
        sums.Mean(int(std::floor(cu - halfU)), int(std::floor(cv - halfV)), int(std::ceil(cu + halfU)),
                  int(std::ceil(cv + halfV)), mean);
        for (int c = 0; c < 4; c++) v.color[c] *= mean[c];
    }
    tri.texture = -1;
}

int BuildModelData(const ModelData& data) {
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
    const int materialCount = static_cast<int>(data.mqo.materials.size());
    const std::vector<int> textureSource = TextureSources(data);
    std::vector<int> opaqueTexture(materialCount, 1), textureOf(materialCount, -1);
    for (int i = 0; i < materialCount; i++)
        if (textureSource[i] == i) opaqueTexture[i] = ImageOpaque(*data.textures[i]);
    std::vector<TriangleVertices> triangles;
    triangles.reserve(data.mqo.triangles.size());
    for (const MqoTriangle& t : data.mqo.triangles)
        triangles.push_back(MakeTriangle(data, t, opaqueTexture, textureSource));
    if (core.lowDetail) {
        // See-through layers (the clouds) are left out; the opaque rest loses its textures.
        std::vector<TexelSums> sums;
        std::vector<int> sumsOf(materialCount, -1);
        std::vector<TriangleVertices> kept;
        kept.reserve(triangles.size());
        for (TriangleVertices& t : triangles) {
            if (!t.opaque) continue;
            if (t.texture >= 0) {
                if (sumsOf[t.texture] < 0) {
                    sumsOf[t.texture] = static_cast<int>(sums.size());
                    sums.emplace_back(*data.textures[t.texture]);
                }
                FoldTextureIntoVertices(t, sums[sumsOf[t.texture]]);
            }
            kept.push_back(t);
        }
        triangles.swap(kept);
    }
    std::vector<ModelVertex> vertices;
    vertices.reserve(triangles.size() * 3);
    auto addRange = [&](const std::vector<const TriangleVertices*>& chosen, int texture, int opaque) {
        if (chosen.empty()) return;
        DrawRange range;
        range.first = static_cast<int>(vertices.size());
        range.texture = texture;
        range.opaque = opaque;
        range.boxMin = range.boxMax = glm::make_vec3(chosen[0]->v[0].position);
        for (const TriangleVertices* t : chosen)
            for (const ModelVertex& v : t->v) {
                vertices.push_back(v);
                range.boxMin = glm::min(range.boxMin, glm::make_vec3(v.position));
                range.boxMax = glm::max(range.boxMax, glm::make_vec3(v.position));
            }
        range.count = static_cast<int>(vertices.size()) - range.first;
        m.ranges.push_back(range);
    };
    // Opaque triangles: one range per texture (and one for the untextured), sorted nearest first
    // along the depth axis the camera mostly looks down, so the depth test rejects what lies behind
    // before it is lit; a range is cut where its triangles leave a wide gap along that axis, so that
    // parts far apart (a sky wall far ahead, scenery near by) are ordered apart in the frame. The
    // order of opaque triangles does not change the picture.
    std::vector<int> rangeTextures;   // material whose texture a range binds; -1 none
    for (const TriangleVertices& t : triangles)
        if (t.opaque && std::find(rangeTextures.begin(), rangeTextures.end(), t.texture) == rangeTextures.end())
            rangeTextures.push_back(t.texture);
    for (int texture : rangeTextures) {
        std::vector<const TriangleVertices*> chosen;
        for (const TriangleVertices& t : triangles)
            if (t.opaque && t.texture == texture) chosen.push_back(&t);
        std::stable_sort(chosen.begin(), chosen.end(), [](const TriangleVertices* a, const TriangleVertices* b) {
            return a->nearZ < b->nearZ;
        });
        std::vector<const TriangleVertices*> part;
        for (const TriangleVertices* t : chosen) {
            if (!part.empty() && t->nearZ - part.back()->nearZ > RANGE_GAP) {
                addRange(part, texture, 1);
                part.clear();
            }
            part.push_back(t);
        }
        addRange(part, texture, 1);
    }
    // See-through triangles keep the model's material order and are drawn after them.
    for (int material = -1; material < materialCount; material++) {
        std::vector<const TriangleVertices*> chosen;
        for (size_t i = 0; i < triangles.size(); i++)
            if (!triangles[i].opaque && triangles[i].material == material) chosen.push_back(&triangles[i]);
        addRange(chosen, material >= 0 ? textureSource[material] : -1, 0);
    }
    // Each texture once on the GL side, shared by the ranges that bind it.
    for (DrawRange& r : m.ranges) {
        if (r.texture < 0) continue;
        const int material = r.texture;
        if (textureOf[material] < 0) textureOf[material] = CreateTexture(*data.textures[material], 0);
        r.texture = textureOf[material];
        if (r.texture >= 0) textures[r.texture].refs++;
    }
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, vertices.size() * sizeof(ModelVertex), vertices.data(),
                 GL_STATIC_DRAW);
    drawCounters.uploads++;
    const GLsizei stride = sizeof(ModelVertex);
    const struct {
        int size;
        size_t offset;
    } attributes[] = {{3, offsetof(ModelVertex, position)}, {3, offsetof(ModelVertex, normal)},
                      {2, offsetof(ModelVertex, uv)}, {4, offsetof(ModelVertex, color)},
                      {4, offsetof(ModelVertex, material)}};
    for (GLuint a = 0; a < 5; a++) {
        glEnableVertexAttribArray(a);
        glVertexAttribPointer(a, attributes[a].size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(attributes[a].offset));
    }
    glBindVertexArray(0);
    return index;
}

glm::mat4 ViewProjection() {
    glm::mat4 view = glm::lookAtLH(scene.eye, scene.target, glm::vec3(0, 1, 0));
    glm::mat4 projection = glm::perspectiveLH_NO(
        FIELD_OF_VIEW, float(SCREEN_WIDTH) / float(SCREEN_HEIGHT), NEAR_PLANE, FAR_PLANE);
    // Move the projection centre from the middle of the screen to the chosen screen point.
    glm::vec3 shift((scene.centerX - SCREEN_WIDTH / 2.0f) / (SCREEN_WIDTH / 2.0f),
                    -(scene.centerY - SCREEN_HEIGHT / 2.0f) / (SCREEN_HEIGHT / 2.0f), 0.0f);
    return glm::translate(glm::mat4(1.0f), shift) * projection * view;
}

int ProgramIndex(bool textured) { return textured ? 1 : 0; }

bool BuildModelProgram(ModelProgram& p, const char* fragmentShader) {
    const char* attributes[] = {"aPos", "aNormal", "aUv", "aColor", "aMaterial"};
    p.program = BuildProgram(kModelVertexShader, fragmentShader, attributes, 5, "model");
    if (!p.program) return false;
    p.uModel = glGetUniformLocation(p.program, "uModel");
    p.uViewProjection = glGetUniformLocation(p.program, "uViewProjection");
    p.uLightPosition = glGetUniformLocation(p.program, "uLightPosition");
    p.uLightRange = glGetUniformLocation(p.program, "uLightRange");
    p.uAttenuation = glGetUniformLocation(p.program, "uAttenuation");
    glUseProgram(p.program);
    glUniform1i(glGetUniformLocation(p.program, "uTexture"), 0);
    return true;
}

void DeletePrograms() {
    for (ModelProgram& p : scene.programs) {
        if (p.program) glDeleteProgram(p.program);
        p = ModelProgram();
    }
    scene.program = 0;
}

}  // namespace

void InitModels() {
    for (int textured = 0; textured < 2; textured++) {
        const std::string shader = std::string(textured ? "#define TEXTURED\n" : "") + kModelFragmentShader;
        if (!BuildModelProgram(scene.programs[ProgramIndex(textured)], shader.c_str())) {
            DeletePrograms();
            return;
        }
    }
    scene.program = scene.programs[0].program;
}

void ShutdownModels() {
    for (Model& m : scene.models)
        if (m.used) DeleteModel(m);
    scene.models.clear();
    DeletePrograms();
}

bool ModelRendererReady() { return scene.program != 0; }

int BuildModel(const MqoModel& mqo, const std::vector<const RgbaImage*>& materialTextures) {
    return BuildModelData(ModelData{mqo, materialTextures});
}

namespace {

// One range of one model draw, placed in the camera's view.
struct RangeDraw {
    const ModelDrawParams* draw;
    const DrawRange* range;
    GLuint vao;
    float nearDepth;   // the nearest corner of the range's box along the view direction
    int order;         // in the order the models and their ranges came
};

// The range's box in clip space: false when every corner lies beyond one plane of the view
// volume (then no point of the range can be seen); nearDepth gets the nearest corner's depth.
bool RangeInView(const DrawRange& r, const glm::mat4& modelViewProjection, float* nearDepth) {
    int outside[6] = {0, 0, 0, 0, 0, 0};
    float nearest = 0;
    for (int k = 0; k < 8; k++) {
        const glm::vec3 corner(k & 1 ? r.boxMax.x : r.boxMin.x, k & 2 ? r.boxMax.y : r.boxMin.y,
                               k & 4 ? r.boxMax.z : r.boxMin.z);
        const glm::vec4 c = modelViewProjection * glm::vec4(corner, 1.0f);
        // A hair of slack, so rounding never drops a triangle that touches the edge.
        const float w = c.w + 0.001f * std::fabs(c.w) + 0.001f;
        outside[0] += c.x < -w;
        outside[1] += c.x > w;
        outside[2] += c.y < -w;
        outside[3] += c.y > w;
        outside[4] += c.z < -w;
        outside[5] += c.z > w;
        nearest = k == 0 ? c.w : std::min(nearest, c.w);
    }
    *nearDepth = nearest;
    for (int plane = 0; plane < 6; plane++)
        if (outside[plane] == 8) return false;
    return true;
}

struct DrawState {
    int program = -1;
    GLuint vao = 0;
    const ModelDrawParams* uniformsFor[2] = {nullptr, nullptr};   // by program
};

void DrawOneRange(const RangeDraw& item, DrawState& state) {
    const ModelDrawParams& d = *item.draw;
    const DrawRange& r = *item.range;
    const bool textured = r.texture >= 0 && textures[r.texture].id;
    const int kind = ProgramIndex(textured);
    const ModelProgram& p = scene.programs[kind];
    if (kind != state.program) {
        glUseProgram(p.program);
        state.program = kind;
    }
    if (state.uniformsFor[kind] != &d) {
        glUniformMatrix4fv(p.uModel, 1, GL_FALSE, d.modelMatrix);
        glUniformMatrix4fv(p.uViewProjection, 1, GL_FALSE, d.viewProjection);
        glUniform3fv(p.uLightPosition, 1, d.lightPosition);
        glUniform1f(p.uLightRange, d.lightRange);
        glUniform3fv(p.uAttenuation, 1, d.attenuation);
        state.uniformsFor[kind] = &d;
    }
    if (item.vao != state.vao) {
        glBindVertexArray(item.vao);
        state.vao = item.vao;
    }
    if (textured) glBindTexture(GL_TEXTURE_2D, textures[r.texture].id);
    glDrawArrays(GL_TRIANGLES, r.first, r.count);
    drawCounters.drawCalls++;
}

// Every range of the draws in view, opaque ones or see-through ones, in the order they came.
int GatherRanges(const ModelDrawParams* const* draws, int count, bool opaque, RangeDraw* items, int capacity) {
    int n = 0;
    for (int i = 0; i < count; i++) {
        const ModelDrawParams& d = *draws[i];
        if (d.model < 0 || d.model >= static_cast<int>(scene.models.size())) continue;
        const Model& m = scene.models[d.model];
        if (!m.used) continue;
        const glm::mat4 mvp = glm::make_mat4(d.viewProjection) * glm::make_mat4(d.modelMatrix);
        for (const DrawRange& r : m.ranges) {
            float nearDepth = 0;
            if ((r.opaque != 0) != opaque || n == capacity || !RangeInView(r, mvp, &nearDepth)) continue;
            items[n] = {&d, &r, m.vao, nearDepth, n};
            n++;
        }
    }
    return n;
}

}  // namespace

void RunModelDraws(const ModelDrawParams* const* draws, int count) {
    if (!scene.program || count <= 0) return;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glDisable(GL_CULL_FACE);
    glActiveTexture(GL_TEXTURE0);
    static RangeDraw items[MAX_RANGE_DRAWS];
    DrawState state;
    // Opaque parts cover what lies behind them whatever the order: the nearest range first, so the
    // depth test turns away hidden fragments before they are lit; between parts equally near (the
    // same wall in copies side by side), the nearer model first, whose picture then shows. Ranges
    // wholly out of view are left out; they could not have drawn a pixel.
    int n = GatherRanges(draws, count, true, items, MAX_RANGE_DRAWS);
    std::sort(items, items + n, [](const RangeDraw& a, const RangeDraw& b) {
        if (a.nearDepth != b.nearDepth) return a.nearDepth < b.nearDepth;
        if (a.draw->distance != b.draw->distance) return a.draw->distance < b.draw->distance;
        return a.order < b.order;
    });
    glDisable(GL_BLEND);
    for (int i = 0; i < n; i++) DrawOneRange(items[i], state);
    // See-through parts blend over what is behind them, in the order the models were drawn (the
    // farther layers first), tested against the opaque parts' depth without writing their own.
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glDepthMask(GL_FALSE);
    n = GatherRanges(draws, count, false, items, MAX_RANGE_DRAWS);
    for (int i = 0; i < n; i++) DrawOneRange(items[i], state);
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

}  // namespace glcore

using namespace glcore;

void FreeModel(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_MODEL);
    if (!slot) return;
    if (Model* m = FindModel(handle)) {
        FlushBatch();
        DeleteModel(*m);
    }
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
    ModelDrawParams params;
    params.model = static_cast<int>(m - scene.models.data());
    params.distance = glm::length(m->position - scene.eye);
    // Rotation about x, then y, then z; then the position.
    glm::mat4 model = glm::translate(glm::mat4(1.0f), m->position);
    model = glm::rotate(model, m->rotation.z, glm::vec3(0, 0, 1));
    model = glm::rotate(model, m->rotation.y, glm::vec3(0, 1, 0));
    model = glm::rotate(model, m->rotation.x, glm::vec3(1, 0, 0));
    const glm::mat4 viewProjection = ViewProjection();
    std::memcpy(params.modelMatrix, glm::value_ptr(model), sizeof params.modelMatrix);
    std::memcpy(params.viewProjection, glm::value_ptr(viewProjection), sizeof params.viewProjection);
    std::memcpy(params.lightPosition, glm::value_ptr(scene.lightPosition), sizeof params.lightPosition);
    params.lightRange = scene.lightRange;
    std::memcpy(params.attenuation, glm::value_ptr(scene.attenuation), sizeof params.attenuation);
    QueueModelDraw(params);   // after the 2D drawn so far, which lies behind the model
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
