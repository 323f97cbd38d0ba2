// Shader bodies, model meshes, transforms and 2D corner geometry shared by the GL backends.
#include "platform/common/gl_shared.h"

#include <cmath>
#include <utility>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/platform.h"

// Positions arrive in screen pixels on an 800 by 600 canvas with y down and leave in clip space
// with y up: (0, 0) becomes (-1, 1) and (800, 600) becomes (1, -1). Resizing the canvas means
// changing both divisors here.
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

// With the flag at 0 the mix yields 1.0, so the texture's own alpha is ignored and only the vertex
// colour's alpha fades the sprite; at 1 the two alphas multiply.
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

// Normals go through the upper 3x3 of the model matrix, which keeps them perpendicular only under
// rotation and uniform scale. ModelTransform produces nothing else.
const char* const kModelVertexShader = R"(
in vec3 aPos;
in vec3 aNormal;
in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
void main() {
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = mat3(uModel) * aNormal;
    vUv = aUv;
    gl_Position = uViewProjection * world;
}
)";

// TEXTURED and OPAQUE_MATERIAL must be defined ahead of this body to take effect. Outside the
// light's range only the ambient and emissive terms remain. Diffuse 0.8 at facing 0.5 and
// attenuation 1, with ambient 0.6 and no emissive, gives 0.4 + 0.198 = 0.598; the sum is capped at
// 1 so light never brightens past the base colour.
const char* const kModelFragmentShader = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
uniform sampler2D uTexture;
uniform vec4 uColor;
uniform vec3 uMaterial;       // diffuse, ambient, emissive factors
uniform vec3 uLightPosition;
uniform float uLightRange;
uniform vec3 uAttenuation;
out vec4 fragColor;
void main() {
    vec4 base = uColor;
#ifdef TEXTURED
    base *= texture(uTexture, vUv);
#endif
#ifndef OPAQUE_MATERIAL
    if (base.a < 0.004) discard;
#endif
    vec3 toLight = uLightPosition - vWorld;
    float d = length(toLight);
    float diffuse = 0.0;
    if (d < uLightRange) {
        float attenuation = 1.0 / max(uAttenuation.x + uAttenuation.y * d + uAttenuation.z * d * d, 0.0001);
        // Faces are lit from either side: model files do not agree on winding.
        float facing = abs(dot(normalize(vNormal), toLight / max(d, 0.0001)));
        diffuse = uMaterial.x * facing * attenuation;
    }
    float light = min(diffuse + uMaterial.y * 0.33 + uMaterial.z, 1.0);
    fragColor = vec4(base.rgb * light, base.a);
}
)";

namespace {
// In radians, and measured vertically, as glm's perspective functions expect.
constexpr float FIELD_OF_VIEW = 60.0f * 3.14159265f / 180.0f;
constexpr float NEAR_PLANE = 10.0f;
constexpr float FAR_PLANE = 20000.0f;
}  // namespace

// Groups the triangles by material so that each range is one contiguous run of vertices. It scans
// the whole triangle list once per material, with pass -1 first for triangles that have none; an
// index outside the material list matches no pass and is dropped.
void BuildModelMesh(const MqoModel& mqo, std::vector<ModelVertex>* vertices, std::vector<ModelRange>* ranges) {
    const int materialCount = static_cast<int>(mqo.materials.size());
    vertices->clear();
    ranges->clear();
    vertices->reserve(mqo.triangles.size() * 3);
    for (int material = -1; material < materialCount; material++) {
        ModelRange range;
        range.first = static_cast<int>(vertices->size());
        range.material = material;
        for (const MqoTriangle& t : mqo.triangles) {
            if (t.material != material) continue;
            const glm::vec3 p0(t.position[0][0], t.position[0][1], t.position[0][2]);
            const glm::vec3 p1(t.position[1][0], t.position[1][1], t.position[1][2]);
            const glm::vec3 p2(t.position[2][0], t.position[2][1], t.position[2][2]);
            // All three corners share this face normal, so models are flat shaded and no vertex is
            // shared between triangles.
            glm::vec3 n = glm::cross(p1 - p0, p2 - p0);
            const float len = glm::length(n);
            // A triangle with no area has a zero cross product; a fixed up vector avoids dividing
            // by zero.
            n = len > 0 ? n / len : glm::vec3(0, 1, 0);
            for (int k = 0; k < 3; k++) {
                ModelVertex v;
                for (int a = 0; a < 3; a++) {
                    v.position[a] = t.position[k][a];
                    v.normal[a] = n[a];
                }
                v.uv[0] = t.uv[k][0];
                v.uv[1] = t.uv[k][1];
                vertices->push_back(v);
            }
        }
        range.count = static_cast<int>(vertices->size()) - range.first;
        // Unused materials leave no range, so a position in the output is not a material index;
        // use range.material for that.
        if (range.count == 0) continue;
        if (material >= 0) {
            const MqoMaterial& mat = mqo.materials[material];
            for (int c = 0; c < 4; c++) range.color[c] = mat.color[c];
            range.material3[0] = mat.diffuse;
            range.material3[1] = mat.ambient;
            range.material3[2] = mat.emissive;
        }
        ranges->push_back(range);
    }
}

// The matrix product applies to a vertex from right to left: rotation about x, then y, then z,
// then the move to position. Angles are in radians.
glm::mat4 ModelTransform(const glm::vec3& position, const glm::vec3& rotation) {
    glm::mat4 model = glm::translate(glm::mat4(1.0f), position);
    model = glm::rotate(model, rotation.z, glm::vec3(0, 0, 1));
    model = glm::rotate(model, rotation.y, glm::vec3(0, 1, 0));
    return glm::rotate(model, rotation.x, glm::vec3(1, 0, 0));
}

glm::mat4 CameraViewProjection(const glm::vec3& eye, const glm::vec3& target, int centerX, int centerY) {
    const glm::mat4 view = glm::lookAtLH(eye, target, glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH_NO(
        FIELD_OF_VIEW, float(SCREEN_WIDTH) / float(SCREEN_HEIGHT), NEAR_PLANE, FAR_PLANE);
    // Move the projection centre from the middle of the screen to the chosen screen point.
    const glm::vec3 shift((centerX - SCREEN_WIDTH / 2.0f) / (SCREEN_WIDTH / 2.0f),
                          -(centerY - SCREEN_HEIGHT / 2.0f) / (SCREEN_HEIGHT / 2.0f), 0.0f);
    // Translating after the projection scales the shift by w, so after the perspective divide
    // every depth moves by the same screen distance. On an 800-pixel width, centerX 200 gives (200
    // - 400) / 400 = -0.5.
    return glm::translate(glm::mat4(1.0f), shift) * projection * view;
}

// The point (x, y) is the image's centre, and corners run top left, top right, bottom right,
// bottom left as seen before rotation.
void RotatedCorners(int x, int y, int w, int h, double scale, double angle, float xs[4], float ys[4]) {
    const double hw = w * scale / 2.0, hh = h * scale / 2.0;
    const double c = std::cos(angle), sn = std::sin(angle);
    const double dx[4] = {-hw, hw, hw, -hw};
    const double dy[4] = {-hh, -hh, hh, hh};
    // With y pointing down, this rotation turns the image clockwise on screen for angle > 0.
    for (int i = 0; i < 4; i++) {
        xs[i] = static_cast<float>(x + dx[i] * c - dy[i] * sn);
        ys[i] = static_cast<float>(y + dx[i] * sn + dy[i] * c);
    }
}

void LineCorners(int x1, int y1, int x2, int y2, int thickness, float xs[4], float ys[4]) {
    // The half-pixel offset runs the line through pixel centres. From (0, 10) to (100, 10) with
    // thickness 2, the corners lie at y 11.5 and 9.5.
    const double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const double len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const double nx = -(by - ay) / len * thickness / 2.0, ny = (bx - ax) / len * thickness / 2.0;
    xs[0] = float(ax + nx), xs[1] = float(bx + nx), xs[2] = float(bx - nx), xs[3] = float(ax - nx);
    ys[0] = float(ay + ny), ys[1] = float(by + ny), ys[2] = float(by - ny), ys[3] = float(ay - ny);
}

// Writes up to four left, top, right, bottom rectangles and returns how many. Corners may come in
// either order; a box without width or height yields 0.
int BoxRects(int x1, int y1, int x2, int y2, int filled, float rects[4][4]) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return 0;
    const float l = float(x1), t = float(y1), r = float(x2), b = float(y2);
    int n = 0;
    auto add = [&](float a, float c, float d, float e) {
        rects[n][0] = a, rects[n][1] = c, rects[n][2] = d, rects[n][3] = e;
        n++;
    };
    if (filled) {
        add(l, t, r, b);
        return n;
    }
    // One-pixel edges inside the box: its last column and row are x2 - 1 and y2 - 1.
    add(l, t, r, t + 1);
    if (b - t > 1) add(l, b - 1, r, b);
    // The side edges leave out the top and bottom rows, so no pixel is covered twice, which would
    // show when blending. A box from (340, 210) to (580, 390) gets sides spanning y 211 to 389.
    if (b - t > 2) {
        add(l, t + 1, l + 1, b - 1);
        if (r - l > 1) add(r - 1, t + 1, r, b - 1);
    }
    return n;
}

// Larger circles get more segments to stay round: radius 10 gives 17, and the cap of 96 is reached
// at radius 168.
int CircleSegments(int radius) {
    const int n = 12 + radius / 2;
    return n > 96 ? 96 : n;
}
