// What the two GL backends (SDL2/OpenGL and the browser's WebGL2) share: the shader bodies (each
// backend puts its own #version line in front), the vertices of a Metasequoia model grouped by
// material, the camera and model transforms, and the corner geometry of the 2D draws.
#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "platform/common/mqo_parse.h"

// ---- Shaders ---------------------------------------------------------------------------------

// The 2D batcher: position in screen pixels, texture coordinates, tint (blend strength in alpha)
// and flags (x: 1 honours the texture's alpha).
extern const char* const kSpriteVertexShader;
extern const char* const kSpriteFragmentShader;
// Models lit by one point light. The fragment shader takes TEXTURED and OPAQUE_MATERIAL defines.
extern const char* const kModelVertexShader;
extern const char* const kModelFragmentShader;

// ---- Models ----------------------------------------------------------------------------------

struct ModelVertex {
    float position[3];
    float normal[3];
    float uv[2];
};

// One material's triangles: vertices first..first+count-1, drawn with one call.
struct ModelRange {
    int first = 0, count = 0;
    int material = -1;                 // index into the model's materials, -1 for none
    float color[4] = {1, 1, 1, 1};
    float material3[3] = {0.8f, 0.6f, 0.0f};   // diffuse, ambient, emissive factors
};

// Triangles grouped by material (-1, no material, first) with flat normals.
void BuildModelMesh(const MqoModel& mqo, std::vector<ModelVertex>* vertices, std::vector<ModelRange>* ranges);

// Rotation about x, then y, then z; then the position.
glm::mat4 ModelTransform(const glm::vec3& position, const glm::vec3& rotation);
// A left-handed perspective camera, +y up, whose centre projects onto screen point (centerX, centerY).
glm::mat4 CameraViewProjection(const glm::vec3& eye, const glm::vec3& target, int centerX, int centerY);

// ---- 2D corner geometry (top-left, top-right, bottom-right, bottom-left) ----------------------

// A w x h image centred at (x, y), scaled and turned clockwise on screen by angle (radians).
void RotatedCorners(int x, int y, int w, int h, double scale, double angle, float xs[4], float ys[4]);
// A line through the pixel centres of its ends, widened on both sides by half the thickness.
void LineCorners(int x1, int y1, int x2, int y2, int thickness, float xs[4], float ys[4]);
// The rectangles (l, t, r, b) that draw a box from (x1, y1) to (x2, y2), right and bottom
// exclusive: one when filled, its one-pixel edges inside it when not. Returns how many (0 to 4).
int BoxRects(int x1, int y1, int x2, int y2, int filled, float rects[4][4]);
// Segments of a circle of this radius.
int CircleSegments(int radius);
