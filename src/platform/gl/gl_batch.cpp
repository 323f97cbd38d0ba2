// The 2D batcher: every image, box, circle, line and text quad of a frame goes into one vertex array
// as triangles; the frame queue sends them to GL in one upload and draws them in runs that share a
// texture and a blend.
#include <cmath>
#include <cstring>

#include "platform/gl/gl_core.h"

namespace glcore {

namespace {

constexpr int MAX_VERTICES = 6 * 16384;

// Position in screen pixels, texture coordinates, tint (blend strength in alpha) and flags (x: 1
// honours the texture's alpha).
const char* const kSpriteVertexShader = R"(
in vec2 aPos;
in vec2 aUv;
in vec4 aColor;
in vec4 aFlags;
out vec2 vUv;
out vec4 vColor;
out float vUseAlpha;
void main() {
    vUv = aUv;
    vColor = aColor;
    vUseAlpha = aFlags.x;
    gl_Position = vec4(aPos.x / 400.0 - 1.0, 1.0 - aPos.y / 300.0, 0.0, 1.0);
}
)";

const char* const kSpriteFragmentShader = R"(
in vec2 vUv;
in vec4 vColor;
in float vUseAlpha;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 t = texture(uTexture, vUv);
    fragColor = vec4(t.rgb * vColor.rgb, mix(1.0, t.a, vUseAlpha) * vColor.a);
}
)";

// GL state the last 2D draw left, so that runs only change what differs.
constexpr int BLEND_UNKNOWN = -1;
constexpr int BLEND_OFF = 0;
constexpr int BLEND_OVER = 1;
constexpr int BLEND_PLUS = 2;

struct Batcher {
    GLuint program = 0, vao = 0, vbo = 0;
    BatchVertex vertices[MAX_VERTICES];
    int count = 0;
    int blendMode = BLEND_NONE;
    int strength = 255;
    GLuint boundTexture = 0;
    int glBlend = BLEND_UNKNOWN;
} batch;

// Whole-pixel bounds of a coordinate, kept within a range an int holds; a NaN bounds nothing.
int PixelBound(float v, bool upper) {
    constexpr float LIMIT = 1.0e6f;
    if (v != v) return upper ? static_cast<int>(LIMIT) : -static_cast<int>(LIMIT);
    v = v < -LIMIT ? -LIMIT : v > LIMIT ? LIMIT : v;
    return static_cast<int>(upper ? std::ceil(v) : std::floor(v));
}

}  // namespace

bool WholePixel(float v) { return v == std::floor(v) && v > -1.0e6f && v < 1.0e6f; }

void InitBatcher() {
    const char* attributes[] = {"aPos", "aUv", "aColor", "aFlags"};
    batch.program = BuildProgram(kSpriteVertexShader, kSpriteFragmentShader, attributes, 4, "2D");
    glUseProgram(batch.program);
    glUniform1i(glGetUniformLocation(batch.program, "uTexture"), 0);
    glGenVertexArrays(1, &batch.vao);
    glGenBuffers(1, &batch.vbo);
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BatchVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BatchVertex, u));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(BatchVertex, r));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          (void*)offsetof(BatchVertex, useAlpha));
    glBindVertexArray(0);
    batch.count = 0;
    batch.blendMode = BLEND_NONE;
    batch.strength = 255;
}

void ShutdownBatcher() {
    if (batch.vbo) glDeleteBuffers(1, &batch.vbo);
    if (batch.vao) glDeleteVertexArrays(1, &batch.vao);
    if (batch.program) glDeleteProgram(batch.program);
    batch.vbo = batch.vao = batch.program = 0;
    batch.count = 0;
}

int BatchedVertexCount() { return batch.program ? batch.count : 0; }

void UploadBatchedVertices() {
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    glBufferData(GL_ARRAY_BUFFER, batch.count * sizeof(BatchVertex), batch.vertices, GL_STREAM_DRAW);
    drawCounters.uploads++;
}

void ClearBatchedVertices() { batch.count = 0; }

void Begin2D() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glUseProgram(batch.program);
    glBindVertexArray(batch.vao);
    glActiveTexture(GL_TEXTURE0);
    batch.boundTexture = 0;
    batch.glBlend = BLEND_UNKNOWN;
}

void DrawBatchRange(int first, int count, GLuint texture, int additive, int opaque) {
    // An opaque run replaces what it covers, which blending at full strength would do too.
    const int blend = opaque ? BLEND_OFF : additive ? BLEND_PLUS : BLEND_OVER;
    if (blend != batch.glBlend) {
        if (blend == BLEND_OFF) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
            // The back buffer's own alpha stays as cleared; only colour is blended.
            glBlendFuncSeparate(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                                GL_ONE);
        }
        batch.glBlend = blend;
    }
    if (texture != batch.boundTexture) {
        glBindTexture(GL_TEXTURE_2D, texture);
        batch.boundTexture = texture;
    }
    glDrawArrays(GL_TRIANGLES, first, count);
    drawCounters.drawCalls++;
}

void CurrentBlend(uint8_t* strength, int* additive) {
    *strength = static_cast<uint8_t>(batch.strength);
    *additive = batch.blendMode == BLEND_ADD;
}

int BlendReplaces() {
    return batch.blendMode == BLEND_NONE || (batch.blendMode == BLEND_ALPHA && batch.strength == 255);
}

int BatchTriangles(GLuint texture, const BatchVertex* vertices, int count, int opaque) {
    if (count <= 0 || count > MAX_VERTICES || !batch.program) return 0;
    if (batch.count + count > MAX_VERTICES || QueueFull()) FlushBatch();
    const int first = batch.count;
    std::memcpy(&batch.vertices[first], vertices, count * sizeof(BatchVertex));
    batch.count += count;
    float x0 = vertices[0].x, x1 = x0, y0 = vertices[0].y, y1 = y0;
    for (int i = 1; i < count; i++) {
        x0 = std::fmin(x0, vertices[i].x);
        x1 = std::fmax(x1, vertices[i].x);
        y0 = std::fmin(y0, vertices[i].y);
        y1 = std::fmax(y1, vertices[i].y);
    }
    // Every pixel whose centre lies inside the triangles lies inside these whole-pixel bounds.
    const ScreenRect bounds{PixelBound(x0, false), PixelBound(y0, false), PixelBound(x1, true),
                            PixelBound(y1, true)};
    QueueTriangles(texture, batch.blendMode == BLEND_ADD, opaque, first, count, bounds);
    return 1;
}

int BatchQuad(GLuint texture, const float xs[4], const float ys[4], float u0, float v0, float u1,
               float v1, uint32_t color, int useAlpha, int opaqueTexels) {
    if (batch.strength == 0 && batch.blendMode != BLEND_NONE) return 0;   // nothing would show
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    // Corners top-left, top-right, bottom-right, bottom-left as the triangles (TL, TR, BL) and
    // (TR, BR, BL).
    static const int order[6] = {0, 1, 3, 1, 2, 3};
    BatchVertex quad[6];
    for (int i = 0; i < 6; i++) {
        int c = order[i];
        BatchVertex& v = quad[i];
        v.x = xs[c];
        v.y = ys[c];
        v.u = us[c];
        v.v = vs[c];
        v.r = static_cast<uint8_t>(color >> 16);
        v.g = static_cast<uint8_t>(color >> 8);
        v.b = static_cast<uint8_t>(color);
        v.a = static_cast<uint8_t>(batch.strength);
        v.useAlpha = useAlpha ? 255 : 0;
        v.pad[0] = v.pad[1] = v.pad[2] = 0;
    }
    const int opaque = BlendReplaces() && (!useAlpha || opaqueTexels);
    // An opaque upright rectangle on whole pixels paints exactly the pixels inside it: it hides
    // what lies beneath, and in one plain colour it is a clear of that rectangle.
    const bool upright = xs[0] == xs[3] && xs[1] == xs[2] && ys[0] == ys[1] && ys[2] == ys[3];
    const bool onPixels = upright && WholePixel(xs[0]) && WholePixel(xs[1]) && WholePixel(ys[0]) &&
                          WholePixel(ys[2]) && xs[0] < xs[1] && ys[0] < ys[2];
    if (!opaque || !onPixels) return BatchTriangles(texture, quad, 6, opaque);
    const ScreenRect rect{int(xs[0]), int(ys[0]), int(xs[1]), int(ys[2])};
    if (texture == core.whiteTexture && !useAlpha && batch.program) {
        if (QueueFull()) FlushBatch();
        QueueFill(rect, color);
        RecordCover(rect);
        return 1;
    }
    if (!BatchTriangles(texture, quad, 6, opaque)) return 0;
    RecordCover(rect);
    return 1;
}

}  // namespace glcore

void SetBlendMode(int mode, int strength) {
    using glcore::batch;
    if (strength < 0) strength = 0;
    if (strength > 255) strength = 255;
    if (mode != BLEND_ALPHA && mode != BLEND_ADD) {
        mode = BLEND_NONE;
        strength = 255;   // no blending: full strength whatever was asked
    }
    batch.blendMode = mode;
    batch.strength = strength;
}
