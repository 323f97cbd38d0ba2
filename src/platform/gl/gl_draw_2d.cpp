// The drawing operations on the back buffer: images (at a point, rotated and scaled, on four
// corners), boxes, circles and lines, all handed to the batcher as triangles.
#include <cmath>
#include <utility>

#include "platform/gl/gl_core.h"

namespace glcore {

namespace {

constexpr uint32_t WHITE = 0xFFFFFF;

const AssetSlot* ReadyImage(int handle) {
    const AssetSlot* slot = FindSlot(handle, KIND_IMAGE);
    if (!slot || slot->state != ASSET_READY || slot->texture < 0) return nullptr;
    return slot;
}

void SolidRect(float x1, float y1, float x2, float y2, uint32_t color) {
    const float xs[4] = {x1, x2, x2, x1};
    const float ys[4] = {y1, y1, y2, y2};
    BatchQuad(core.whiteTexture, xs, ys, 0, 0, 1, 1, color, 0, 1);
}

// An image on the quad xs, ys. When the quad is upright and on whole pixels with one texel to a
// pixel, every pixel centre samples a texel centre, so the fully transparent margins of the image
// (which leave the screen as it was under any blend) can be left out of the quad exactly.
void ImageQuad(const AssetSlot* s, const float xs[4], const float ys[4], int transparent) {
    const GLuint texture = textures[s->texture].id;
    const bool pixelExact = xs[0] == xs[3] && xs[1] == xs[2] && ys[0] == ys[1] && ys[2] == ys[3] &&
                            WholePixel(xs[0]) && WholePixel(ys[0]) && xs[1] - xs[0] == s->width &&
                            ys[2] - ys[0] == s->height;
    if (!transparent || !pixelExact) {
        BatchQuad(texture, xs, ys, s->u0, s->v0, s->u1, s->v1, WHITE, transparent, s->allOpaque);
        return;
    }
    if (s->trimX1 <= s->trimX0 || s->trimY1 <= s->trimY0) return;   // nothing would show
    const float tw = static_cast<float>(textures[s->texture].width);
    const float th = static_cast<float>(textures[s->texture].height);
    const float l = xs[0] + s->trimX0, r = xs[0] + s->trimX1;
    const float t = ys[0] + s->trimY0, b = ys[0] + s->trimY1;
    const float txs[4] = {l, r, r, l};
    const float tys[4] = {t, t, b, b};
    const int queued =
        BatchQuad(texture, txs, tys, (s->cellX + s->trimX0) / tw, (s->cellY + s->trimY0) / th,
                  (s->cellX + s->trimX1) / tw, (s->cellY + s->trimY1) / th, WHITE, 1, s->trimOpaque);
    // An image with see-through parts can still hide what lies under its opaque block (the side
    // panel's frame hides the right of the screen), so whatever was drawn there need not be.
    if (queued && !s->trimOpaque && s->blockX1 > s->blockX0 && BlendReplaces())
        RecordCover(ScreenRect{int(xs[0]) + s->blockX0, int(ys[0]) + s->blockY0,
                               int(xs[0]) + s->blockX1, int(ys[0]) + s->blockY1});
}

BatchVertex SolidVertex(float x, float y, uint32_t color, uint8_t strength) {
    BatchVertex v{};
    v.x = x;
    v.y = y;
    v.r = static_cast<uint8_t>(color >> 16);
    v.g = static_cast<uint8_t>(color >> 8);
    v.b = static_cast<uint8_t>(color);
    v.a = strength;
    return v;
}

}  // namespace
}  // namespace glcore

using namespace glcore;

void DrawImage(int x, int y, int handle, int transparent) {
    const AssetSlot* s = ReadyImage(handle);
    if (!s) return;
    const float x1 = static_cast<float>(x), y1 = static_cast<float>(y);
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

void DrawImageQuad(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4, int handle,
                   int transparent) {
    const AssetSlot* s = ReadyImage(handle);
    if (!s) return;
    const float xs[4] = {float(x1), float(x2), float(x3), float(x4)};
    const float ys[4] = {float(y1), float(y2), float(y3), float(y4)};
    ImageQuad(s, xs, ys, transparent);
}

void DrawBox(int x1, int y1, int x2, int y2, uint32_t color, int filled) {
    float rects[4][4];
    const int n = BoxRects(x1, y1, x2, y2, filled, rects);
    for (int i = 0; i < n; i++) SolidRect(rects[i][0], rects[i][1], rects[i][2], rects[i][3], color);
}

void DrawCircle(int x, int y, int radius, uint32_t color, int filled) {
    if (radius < 0) return;
    uint8_t strength;
    int additive;
    CurrentBlend(&strength, &additive);
    if (strength == 0) return;
    const int opaque = BlendReplaces();
    // Pixel (x, y) is the centre: the disc covers the pixels within radius of it.
    const float cx = x + 0.5f, cy = y + 0.5f;
    const int n = CircleSegments(radius);
    const float outer = radius + 0.5f, inner = filled ? 0.0f : (radius > 0 ? radius - 0.5f : 0.0f);
    BatchVertex tri[6];
    for (int i = 0; i < n; i++) {
        const double a0 = 2.0 * 3.14159265358979 * i / n, a1 = 2.0 * 3.14159265358979 * (i + 1) / n;
        const float c0 = float(std::cos(a0)), s0 = float(std::sin(a0));
        const float c1 = float(std::cos(a1)), s1 = float(std::sin(a1));
        const BatchVertex o0 = SolidVertex(cx + outer * c0, cy + outer * s0, color, strength);
        const BatchVertex o1 = SolidVertex(cx + outer * c1, cy + outer * s1, color, strength);
        if (filled) {
            tri[0] = SolidVertex(cx, cy, color, strength);
            tri[1] = o0;
            tri[2] = o1;
            BatchTriangles(core.whiteTexture, tri, 3, opaque);
        } else {
            const BatchVertex i0 = SolidVertex(cx + inner * c0, cy + inner * s0, color, strength);
            const BatchVertex i1 = SolidVertex(cx + inner * c1, cy + inner * s1, color, strength);
            tri[0] = i0;
            tri[1] = o0;
            tri[2] = o1;
            tri[3] = i0;
            tri[4] = o1;
            tri[5] = i1;
            BatchTriangles(core.whiteTexture, tri, 6, opaque);
        }
    }
}

void DrawLine(int x1, int y1, int x2, int y2, uint32_t color, int thickness) {
    if (x1 == x2 && y1 == y2) return;
    if (thickness < 1) thickness = 1;
    float xs[4], ys[4];
    LineCorners(x1, y1, x2, y2, thickness, xs, ys);
    BatchQuad(core.whiteTexture, xs, ys, 0, 0, 1, 1, color, 0, 1);
}
