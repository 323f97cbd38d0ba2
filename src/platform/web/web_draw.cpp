// Images decoded with stb_image into one WebGL texture per file (sheet cells are sub-rectangles of
// it), and every 2D draw (images, boxes, circles, lines, text) batched as triangles that go to GL in
// runs sharing a texture and a blend.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/common/gl_shared.h"
#include "platform/web/web_internal.h"

namespace webbk {

// Image slots hold indices into this vector, not pointers, so it may grow and reallocate. A record
// with id 0 is free for CreateTexture to take again.
std::vector<TextureRec> textures;

namespace {

// One corner as uploaded to GL: 24 bytes, four floats and then eight bytes. InitBatcher describes
// this layout with offsetof, so a field changed here has to be matched there.
struct Vertex {
    float x, y, u, v;
    uint8_t r, g, b, a;         // tint, and the blend strength in a
    uint8_t useAlpha, pad[3];   // 255: honour the texture's alpha; 0: draw it opaque
};

// Room for 8192 quads of six vertices each, 49152 vertices in one run.
constexpr int MAX_VERTICES = 6 * 8192;

// The single run of triangles waiting to be drawn. Vertices pile up here in draw order until a
// change of texture or blend, a full array or an explicit FlushBatch sends them out.
struct Batcher {
    GLuint program = 0, vao = 0, vbo = 0;
    Vertex vertices[MAX_VERTICES];
    int count = 0;
    GLuint texture = 0;     // of the batched run
    int additive = 0;       // of the batched run
    // The mode and strength set for coming draws, as opposed to the texture and additive flag
    // above, which describe what is already queued.
    int blendMode = BLEND_NONE;
    int strength = 255;
} batch;

// Packs one corner, splitting a 0xRRGGBB colour by shifts and narrowing: 0xFF8000 gives r 255, g
// 128, b 0. The strength is copied from the batch now, so a later SetBlendMode leaves queued
// vertices as they were.
Vertex MakeVertex(float x, float y, float u, float v, uint32_t color, int useAlpha) {
    Vertex vx;
    vx.x = x;
    vx.y = y;
    vx.u = u;
    vx.v = v;
    vx.r = static_cast<uint8_t>(color >> 16);
    vx.g = static_cast<uint8_t>(color >> 8);
    vx.b = static_cast<uint8_t>(color);
    vx.a = static_cast<uint8_t>(batch.strength);
    vx.useAlpha = useAlpha ? 255 : 0;
    vx.pad[0] = vx.pad[1] = vx.pad[2] = 0;
    return vx;
}

// Room for `count` more vertices of this texture and the current blend, drawing the run so far
// when it differs.
Vertex* Reserve(GLuint texture, int count) {
    // Only additive or not matters to a run: BLEND_NONE and BLEND_ALPHA use the same GL blend
    // factors and can share one.
    const int additive = batch.blendMode == BLEND_ADD;
    // An empty batch never needs a flush, whatever texture it last held. Flushing frees the whole
    // array at most, so a single request must not exceed MAX_VERTICES.
    if (batch.count > 0 && (texture != batch.texture || additive != batch.additive ||
                            batch.count + count > MAX_VERTICES))
        FlushBatch();
    batch.texture = texture;
    batch.additive = additive;
    Vertex* out = &batch.vertices[batch.count];
    // The vertices count as queued before they are written, so the caller must fill all of them
    // before anything can flush.
    batch.count += count;
    return out;
}

// Null for an unknown handle, an image that is not ready or one without a texture; the draw calls
// then do nothing.
const AssetSlot* ReadyImage(int handle) {
    const AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot || slot->state != ASSET_READY || slot->texture < 0) return nullptr;
    return slot;
}

// White as the tint leaves the image's own colours alone. The slot's opaque flag goes along so
// that a cell without transparent texels is drawn opaque even when transparency is asked for.
void ImageQuad(const AssetSlot* s, const float xs[4], const float ys[4], int transparent) {
    BatchQuad(textures[s->texture].id, xs, ys, s->u0, s->v0, s->u1, s->v1, 0xFFFFFF, transparent, s->opaque);
}

// Corners run clockwise from the top left, the order BatchQuad expects. The white texture lets
// plain colour go through the same program and batch as images.
void SolidRect(float x1, float y1, float x2, float y2, uint32_t color) {
    const float xs[4] = {x1, x2, x2, x1};
    const float ys[4] = {y1, y1, y2, y2};
    BatchQuad(screen.whiteTexture, xs, ys, 0, 0, 1, 1, color, 0, 1);
}

// True when every texel of the cell has alpha 255. The stride is the width of the whole image in
// pixels: in a 64 wide sheet, the first texel of the cell at x 32, y 0 has its alpha at byte (0 *
// 64 + 32) * 4 + 3 = 131.
bool CellOpaque(const std::vector<unsigned char>& rgba, int stride, int x, int y, int w, int h) {
    for (int j = 0; j < h; j++)
        for (int i = 0; i < w; i++)
            if (rgba[(static_cast<size_t>(y + j) * stride + x + i) * 4 + 3] != 255) return false;
    return true;
}

// Loads a file and cuts it into cells (count 1 and cell size 0 for a whole image).
int LoadCells(const char* path, int count, int across, int cellWidth, int cellHeight, int* handles) {
    const std::string full = FullPath(path);
    std::vector<unsigned char> rgba;
    int w = 0, h = 0;
    std::string error;
    // The game names a failing file itself, once, with the reason kept here.
    if (!DecodeImageFile(full, &rgba, &w, &h, &error)) {
        ReportLoadError(full, error);
        return -1;
    }
    // The row count is rounded up: 10 cells, 4 across, need (10 + 3) / 4 = 3 rows, so cells 32
    // high need an image at least 96 high. A whole image has cell width 0 and skips the check.
    if (cellWidth > 0 && (across * cellWidth > w || (count + across - 1) / across * cellHeight > h)) {
        ReportLoadError(full, "image is " + std::to_string(w) + "x" + std::to_string(h) + ", smaller than its cells");
        return -1;
    }
    // The texture starts with one reference for each cell, since each slot made below gives back
    // one in FreeImage.
    const int texture = CreateTexture(rgba.data(), w, h, count);
    for (int i = 0; i < count; i++) {
        handles[i] = NewSlot(KIND_IMAGE);
        AssetSlot* slot = FindSlot(handles[i], KIND_IMAGE);
        int x = 0, y = 0, cw = w, ch = h;
        if (cellWidth > 0) {
            // Cells are numbered along the rows: with 4 across, cell 5 is at column 1, row 1.
            x = i % across * cellWidth;
            y = i / across * cellHeight;
            cw = cellWidth;
            ch = cellHeight;
        }
        slot->texture = texture;
        // Texture coordinates are fractions of the whole file, hence the float conversion before
        // dividing: a cell from x 32 to 64 in a 128 wide sheet gets u0 0.25 and u1 0.5.
        slot->u0 = float(x) / w;
        slot->v0 = float(y) / h;
        slot->u1 = float(x + cw) / w;
        slot->v1 = float(y + ch) / h;
        slot->width = cw;
        slot->height = ch;
        slot->opaque = CellOpaque(rgba, w, x, y, cw, ch);
        slot->state = ASSET_READY;
    }
    return 0;
}

}  // namespace

void SetTextureSampling() {
    // Nearest sampling: pixel-exact sprites, and no bleeding between neighbouring sheet cells.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

bool DecodeImageFile(const std::string& fullPath, std::vector<unsigned char>* rgba, int* width,
                     int* height, std::string* error) {
    std::vector<unsigned char> bytes;
    if (!ReadWholeFile(fullPath, &bytes)) {
        *error = "cannot open the file";
        return false;
    }
    int channels = 0;
    // The final 4 asks stb_image for RGBA whatever the file holds; channels only receives the
    // file's own count and is not used.
    unsigned char* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), width,
                                                  height, &channels, 4);
    if (!pixels) {
        *error = stbi_failure_reason();
        return false;
    }
    // The pixels are copied into the caller's vector so that stb_image's buffer can be freed here.
    // Widening to size_t first keeps the product out of int arithmetic.
    rgba->assign(pixels, pixels + static_cast<size_t>(*width) * *height * 4);
    stbi_image_free(pixels);
    return true;
}

// Uploads RGBA pixels and returns the index of their record, reusing the first free one before
// growing the vector. It leaves the new texture bound, which does not disturb the queued run
// because FlushBatch binds its own.
int CreateTexture(const unsigned char* rgba, int width, int height, int refs) {
    int index = -1;
    for (size_t i = 0; i < textures.size(); i++)
        if (textures[i].id == 0) {
            index = static_cast<int>(i);
            break;
        }
    if (index < 0) {
        textures.emplace_back();
        index = static_cast<int>(textures.size()) - 1;
    }
    // Taken only after the vector may have grown, since growth would leave an earlier reference
    // dangling.
    TextureRec& t = textures[index];
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    SetTextureSampling();
    t.width = width;
    t.height = height;
    t.refs = refs;
    return index;
}

// Drops one reference and deletes the texture with the last: for a sheet of 12 cells, the first 11
// calls return early. An index out of range is ignored.
void ReleaseTexture(int index) {
    if (index < 0 || index >= static_cast<int>(textures.size())) return;
    TextureRec& t = textures[index];
    if (--t.refs > 0) return;
    FlushBatch();   // quads batched this frame may still use it
    if (t.id) glDeleteTextures(1, &t.id);
    // The record is reset in place, not erased, so the indices held by other image slots keep
    // pointing at their own textures.
    t = TextureRec();
}

// Builds the 2D program and its vertex layout, and ends with the 2D state set. Until it has run,
// FlushBatch draws nothing.
void InitBatcher() {
    // The attribute pointers below use locations 0 to 3 in the order of this list.
    const char* attributes[] = {"aPos", "aUv", "aColor", "aFlags"};
    batch.program = BuildProgram(kSpriteVertexShader, kSpriteFragmentShader, attributes, 4, "2D");
    glUseProgram(batch.program);
    glUniform1i(glGetUniformLocation(batch.program, "uTexture"), 0);
    glGenVertexArrays(1, &batch.vao);
    glGenBuffers(1, &batch.vbo);
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    // Storage for a full batch is allocated once, without data; FlushBatch then overwrites the
    // start of it.
    glBufferData(GL_ARRAY_BUFFER, sizeof batch.vertices, nullptr, GL_STREAM_DRAW);
    const GLsizei stride = sizeof(Vertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, x));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, (void*)offsetof(Vertex, u));
    glEnableVertexAttribArray(2);
    // Normalized, so bytes 0 to 255 reach the shader as 0.0 to 1.0. The flags below are read the
    // same way, with the padding filling the other three components.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, r));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, (void*)offsetof(Vertex, useAlpha));
    Begin2D();
}

// Sets the state that FlushBatch relies on without setting it itself, so it must be called again
// after other GL code has changed any of it. The buffer is bound separately because a vertex array
// object does not record the GL_ARRAY_BUFFER binding that glBufferSubData writes through.
void Begin2D() {
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glUseProgram(batch.program);
    glBindVertexArray(batch.vao);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vbo);
    glActiveTexture(GL_TEXTURE0);
}

void FlushBatch() {
    if (batch.count == 0 || !batch.program) return;
    glBufferSubData(GL_ARRAY_BUFFER, 0, batch.count * sizeof(Vertex), batch.vertices);
    // Everything blends (an opaque texel at full strength replaces what lies beneath); the back
    // buffer's own alpha stays as cleared.
    glBlendFuncSeparate(GL_SRC_ALPHA, batch.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glDrawArrays(GL_TRIANGLES, 0, batch.count);
    // Only the count is cleared; the old vertices are simply overwritten by the next run.
    batch.count = 0;
}

// At strength 0 a blended draw would leave the picture unchanged, so the batching functions skip
// it.
bool BlendInvisible() { return batch.strength == 0 && batch.blendMode != BLEND_NONE; }

// Queues a quad whose corners come as top left, top right, bottom right, bottom left; u0, v0
// belongs to the first and u1, v1 to the third. Texture alpha counts only if useAlpha is set and
// the texels are not known to be opaque.
void BatchQuad(GLuint texture, const float xs[4], const float ys[4], float u0, float v0, float u1,
               float v1, uint32_t color, int useAlpha, int opaqueTexels) {
    if (BlendInvisible()) return;
    const float us[4] = {u0, u1, u1, u0};
    const float vs[4] = {v0, v0, v1, v1};
    static const int order[6] = {0, 1, 3, 1, 2, 3};   // (TL, TR, BL) and (TR, BR, BL)
    Vertex* out = Reserve(texture, 6);
    for (int i = 0; i < 6; i++) {
        const int c = order[i];
        out[i] = MakeVertex(xs[c], ys[c], us[c], vs[c], color, useAlpha && !opaqueTexels);
    }
}

// Takes x, y pairs, three vertices to a triangle, all in one colour. One point of the white
// texture serves them all, so the texture coordinates stay 0.
void BatchSolidTriangles(const float* xy, int vertexCount, uint32_t color) {
    if (BlendInvisible()) return;
    Vertex* out = Reserve(screen.whiteTexture, vertexCount);
    for (int i = 0; i < vertexCount; i++) out[i] = MakeVertex(xy[2 * i], xy[2 * i + 1], 0, 0, color, 0);
}

}  // namespace webbk

using namespace webbk;

// Applies to draws made after the call. Strength is clamped to 0..255, and any mode other than
// alpha or additive becomes BLEND_NONE. Nothing is flushed here: Reserve notices a changed blend
// at the next draw.
void SetBlendMode(int mode, int strength) {
    if (strength < 0) strength = 0;
    if (strength > 255) strength = 255;
    if (mode != BLEND_ALPHA && mode != BLEND_ADD) {
        mode = BLEND_NONE;
        strength = 255;   // no blending: full strength whatever was asked
    }
    batch.blendMode = mode;
    batch.strength = strength;
}

int LoadImage(const char* path) {
    int handle = -1;
    if (!path || !screen.open) return -1;
    return LoadCells(path, 1, 1, 0, 0, &handle) == 0 ? handle : -1;
}

int LoadImageSheet(const char* path, int count, int across, int down, int cellWidth, int cellHeight,
                   int* handles) {
    if (!handles || count <= 0) return -1;
    // Set before any other check, so that after a failure the caller holds only -1 and no leftover
    // values.
    for (int i = 0; i < count; i++) handles[i] = -1;
    if (!path || !screen.open || across <= 0 || down <= 0 || cellWidth <= 0 || cellHeight <= 0 ||
        count > across * down) {
        std::fprintf(stderr, "wandfire: bad sheet geometry for %s\n", path ? path : "(null)");
        return -1;
    }
    return LoadCells(path, count, across, cellWidth, cellHeight, handles);
}

// The texture reference is given back first, while the slot still holds its index. An unknown
// handle is ignored.
void FreeImage(int handle) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot) return;
    if (slot->texture >= 0) ReleaseTexture(slot->texture);
    ReleaseSlot(handle);
}

// The filter belongs to the texture, so it changes for all cells cut from the same file. The flush
// comes first because quads already queued would otherwise be drawn with the new filter.
void SetImageSmoothing(int handle, int smooth) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot || slot->state != ASSET_READY || slot->texture < 0) return;   // images load at once here
    FlushBatch();
    glBindTexture(GL_TEXTURE_2D, textures[slot->texture].id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, smooth ? GL_LINEAR : GL_NEAREST);
}

// For a sheet cell this is the size of the cell, not of the file. Either pointer may be null.
int GetImageSize(int handle, int* width, int* height) {
    AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot || slot->state != ASSET_READY) return -1;
    if (width) *width = slot->width;
    if (height) *height = slot->height;
    return 0;
}

// Corners lie on whole coordinates, so an image 32 wide at x 10 spans 10 to 42 and its texels map
// one to one.
void DrawImage(int x, int y, int handle, int transparent) {
    const AssetSlot* s = ReadyImage(handle);
    if (!s) return;
    const float x1 = float(x), y1 = float(y);
    const float xs[4] = {x1, x1 + s->width, x1 + s->width, x1};
    const float ys[4] = {y1, y1, y1 + s->height, y1 + s->height};
    ImageQuad(s, xs, ys, transparent);
}

void DrawImageRotated(int x, int y, double scale, double angle, int handle, int transparent) {
    const AssetSlot* s = ReadyImage(handle);
    if (!s) return;
    float xs[4], ys[4];
    RotatedCorners(x, y, s->width, s->height, scale, angle, xs, ys);
    ImageQuad(s, xs, ys, transparent);
}

// The points take the image's top left, top right, bottom right and bottom left in turn. The quad
// is split from the second point to the fourth, and each half is mapped as its own triangle.
void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                   int transparent) {
    const AssetSlot* s = ReadyImage(handle);
    if (!s) return;
    const float xs[4] = {float(x1), float(x2), float(x3), float(x4)};
    const float ys[4] = {float(y1), float(y2), float(y3), float(y4)};
    ImageQuad(s, xs, ys, transparent);
}

// BoxRects turns the box, filled or outlined, into at most four rectangles, each given as two
// opposite corners.
void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, int filled) {
    float rects[4][4];
    const int n = BoxRects(x1, y1, x2, y2, filled, rects);
    for (int i = 0; i < n; i++) SolidRect(rects[i][0], rects[i][1], rects[i][2], rects[i][3], color);
}

void DrawCircle(int x, int y, int radius, uint32_t color, int filled) {
    if (radius < 0) return;
    // Pixel (x, y) is the centre: the disc covers the pixels within radius of it.
    const float cx = x + 0.5f, cy = y + 0.5f;
    const int n = CircleSegments(radius);
    // An outline is one pixel wide: radius 5 gives a ring from 4.5 to 5.5. Radius 0 would make the
    // inner edge negative, so it is held at 0.
    const float outer = radius + 0.5f, inner = filled ? 0.0f : (radius > 0 ? radius - 0.5f : 0.0f);
    for (int i = 0; i < n; i++) {
        // The last segment ends at a full turn, which closes the circle.
        const double a0 = 2.0 * M_PI * i / n, a1 = 2.0 * M_PI * (i + 1) / n;
        const float c0 = float(std::cos(a0)), s0 = float(std::sin(a0));
        const float c1 = float(std::cos(a1)), s1 = float(std::sin(a1));
        // A ring segment as two triangles; the inner edge shrinks to the centre for a disc.
        const float ring[12] = {cx + inner * c0, cy + inner * s0, cx + outer * c0, cy + outer * s0,
                                cx + outer * c1, cy + outer * s1, cx + inner * c0, cy + inner * s0,
                                cx + outer * c1, cy + outer * s1, cx + inner * c1, cy + inner * s1};
        // For a disc the inner edge is the centre, so the second triangle has no area and only the
        // first three vertices are sent.
        BatchSolidTriangles(ring, filled ? 3 : 6, color);
    }
}

// A line whose ends coincide draws nothing, and a thickness below 1 counts as 1. The line becomes
// a solid quad from LineCorners, so it batches with boxes and circles.
void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    if (x1 == x2 && y1 == y2) return;
    if (thickness < 1) thickness = 1;
    float xs[4], ys[4];
    LineCorners(x1, y1, x2, y2, thickness, xs, ys);
    BatchQuad(screen.whiteTexture, xs, ys, 0, 0, 1, 1, color, 0, 1);
}
