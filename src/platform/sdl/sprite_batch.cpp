// The 2D batcher: every image, box, circle, line and text quad goes into one vertex buffer as
// triangles, drawn in one GL call until the texture or the additive/non-additive blend changes.
#include <cstring>

#include "platform/sdl/sdl_internal.h"

namespace sdlbk {

namespace {

// Drawing calls only queue vertices on the CPU; the GL sees them when FlushBatch runs.
// SetBlendMode stores the mode and strength, BatchQuad writes the strength into six vertices, and
// BatchTriangles appends them, flushing first when they cannot share a draw with those waiting.
// InitBatcher needs a current GL context. Anything that draws by itself, or changes or deletes a
// queued texture, has to flush beforehand to keep the picture right.
const char* const kVertexShader = R"(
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

// With vUseAlpha 0 the mix gives 1.0, so the texture's alpha is ignored and the vertex alpha alone
// decides; with 1 the two are multiplied.
const char* const kFragmentShader = R"(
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

constexpr int MAX_VERTICES = 6 * 8192;

struct Batcher {
    GLuint program = 0, vao = 0, vbo = 0;
    BatchVertex vertices[MAX_VERTICES];
    int count = 0;
    GLuint texture = 0;
    int additive = 0;          // of the pending vertices
    // For vertices still to come, whereas additive describes those already queued.
    int blendMode = BLEND_NONE;
    int strength = 255;
    int drawCalls = 0;
} batch;

}  // namespace

void InitBatcher() {
    // The attribute pointers below use locations 0 to 3 in this order.
    const char* attributes[] = {"aPos", "aUv", "aColor", "aFlags"};
    batch.program = BuildProgram(kVertexShader, kFragmentShader, attributes, 4, "2D");
    glUseProgram(batch.program);
    glUniform1i(glGetUniformLocation(batch.program, "uTexture"), 0);
    glGenVertexArrays(1, &batch.vao);
    glGenBuffers(1, &batch.vbo);
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    glBufferData(GL_ARRAY_BUFFER, sizeof batch.vertices, nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(BatchVertex);
    glEnableVertexAttribArray(0);
    // The vertex array records the buffer bound at this moment, so both have to be bound before
    // the pointers are set.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BatchVertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(BatchVertex, u));
    glEnableVertexAttribArray(2);
    // GL_TRUE scales bytes to 0.0-1.0, so 255 reaches the shader as 1.0.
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
    // The zeroed program makes a later FlushBatch drop its vertices instead of drawing.
    batch.vbo = batch.vao = batch.program = 0;
    batch.count = 0;
}

void FlushBatch() {
    if (batch.count == 0 || !batch.program) {
        batch.count = 0;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, screen.frameBuffer);
    glViewport(0, 0, SCREEN_WIDTH, SCREEN_HEIGHT);
    // Quads have no depth of their own, and a mirrored one winds the other way, so either test
    // could discard it.
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    // Stays on for BLEND_NONE too: at strength 255 a quad without useAlpha replaces what is
    // beneath, while one with it keeps its transparent texels.
    glEnable(GL_BLEND);
    // The back buffer's own alpha stays as cleared; only colour is blended.
    glBlendFuncSeparate(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO,
                        GL_ONE);
    glUseProgram(batch.program);
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    // Fresh storage spares waiting for an earlier draw that may still be reading the old contents.
    glBufferData(GL_ARRAY_BUFFER, sizeof batch.vertices, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, batch.count * sizeof(BatchVertex), batch.vertices);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, 0, batch.count);
    glBindVertexArray(0);
    batch.count = 0;
    batch.drawCalls++;
}

void CurrentBlend(uint8_t* strength, int* additive) {
    *strength = static_cast<uint8_t>(batch.strength);
    *additive = batch.blendMode == BLEND_ADD;
}

// The vertices are copied, so the caller's array may be temporary. The count should be a multiple
// of three, or later triangles in the batch would be misaligned. The strength is not applied here:
// it must already be in the vertex alpha.
void BatchTriangles(GLuint texture, const BatchVertex* vertices, int count) {
    if (count <= 0 || count > MAX_VERTICES) return;
    int additive = batch.blendMode == BLEND_ADD;
    // With 49149 vertices waiting, six more would pass 49152, so those waiting are drawn first.
    // This must precede the assignments below, because FlushBatch reads the old texture and
    // additive flag.
    if (batch.count > 0 &&
        (texture != batch.texture || additive != batch.additive || batch.count + count > MAX_VERTICES))
        FlushBatch();
    batch.texture = texture;
    batch.additive = additive;
    std::memcpy(&batch.vertices[batch.count], vertices, count * sizeof(BatchVertex));
    batch.count += count;
}

void BatchQuad(GLuint texture, const float xs[4], const float ys[4], float u0, float v0, float u1,
               float v1, uint32_t color, int useAlpha) {
    if (batch.strength == 0 && batch.blendMode != BLEND_NONE) return;   // nothing would show
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    // Corners top-left, top-right, bottom-right, bottom-left as the triangles (TL, TR, BL) and
    // (TR, BR, BL).
    static const int order[6] = {0, 1, 3, 1, 2, 3};
    BatchVertex quad[6];
    for (int i = 0; i < 6; i++) {
        int c = order[i];
        BatchVertex& v = quad[i];
        // Positions are pixels with y downwards: the vertex shader maps (0, 0) to (-1, 1) and
        // (800, 600) to (1, -1).
        v.x = xs[c];
        v.y = ys[c];
        v.u = us[c];
        v.v = vs[c];
        // 0xFF8040 gives 255, 128, 64; bits above the red byte are dropped.
        v.r = static_cast<uint8_t>(color >> 16);
        v.g = static_cast<uint8_t>(color >> 8);
        v.b = static_cast<uint8_t>(color);
        v.a = static_cast<uint8_t>(batch.strength);
        v.useAlpha = useAlpha ? 255 : 0;
        v.pad[0] = v.pad[1] = v.pad[2] = 0;
    }
    BatchTriangles(texture, quad, 6);
}

int DrawCallCount() { return batch.drawCalls; }
void ResetDrawCallCount() { batch.drawCalls = 0; }

}  // namespace sdlbk

void SetBlendMode(int mode, int strength) {
    using sdlbk::batch;
    if (strength < 0) strength = 0;
    if (strength > 255) strength = 255;
    if (mode != BLEND_ALPHA && mode != BLEND_ADD) {
        mode = BLEND_NONE;
        strength = 255;   // no blending: full strength whatever was asked
    }
    // No flush is needed: queued vertices carry their own strength, and BatchTriangles notices a
    // change to or from additive.
    batch.blendMode = mode;
    batch.strength = strength;
}
