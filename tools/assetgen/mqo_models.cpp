// The four 3D stage backgrounds as Metasequoia text models, with the small textures they use.
// Faces are ordered so that the plain cross product (v1 - v0) x (v2 - v0) points out of the visible side:
// clockwise when seen from the front in the game's view (camera at -z looking along +z, x right, y up).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "assetgen.h"

namespace assetgen {
namespace {

struct V3 { double x, y, z; };
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 Cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
double Dot(V3 a, V3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

struct Material {
    std::string name;
    Rgb col;
    double dif, amb, emi;
    std::string tex;
};

struct Face { int n; int v[4]; int mat; double uv[8]; };

struct Mesh {
    std::vector<Material> mats;
    std::vector<V3> verts;
    std::vector<Face> faces;
    int Mat(const std::string& name, Rgb c, double dif, double amb, double emi, const std::string& tex = "") {
        mats.push_back({name, c, dif, amb, emi, tex});
        return (int)mats.size() - 1;
    }
    // Quad from four corners in cyclic order; flipped when needed so that its front faces along `normal`.
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 normal, int mat, double uRep = 1, double vRep = 1) {
        const double uv[8] = {0, 0, uRep, 0, uRep, vRep, 0, vRep};
        QuadUv(a, b, c, d, normal, mat, uv);
    }
    // The same with texture coordinates given per corner (u, v pairs in corner order).
    void QuadUv(V3 a, V3 b, V3 c, V3 d, V3 normal, int mat, const double (&cornerUv)[8]) {
        V3 p[4] = {a, b, c, d};
        double uv[8];
        for (int i = 0; i < 8; ++i) uv[i] = cornerUv[i];
        if (Dot(Cross(b - a, c - a), normal) < 0) {
            std::swap(p[1], p[3]);
            std::swap(uv[2], uv[6]);
            std::swap(uv[3], uv[7]);
        }
        Face f{4, {0, 0, 0, 0}, mat, {}};
        for (int i = 0; i < 4; ++i) {
            verts.push_back(p[i]);
            f.v[i] = (int)verts.size() - 1;
        }
        for (int i = 0; i < 8; ++i) f.uv[i] = uv[i];
        faces.push_back(f);
    }
    // Triangle, flipped when needed so that its front faces along `normal`.
    void Tri(V3 a, V3 b, V3 c, V3 normal, int mat) {
        V3 p[3] = {a, b, c};
        double uv[6] = {0, 1, 0.5, 0, 1, 1};
        if (Dot(Cross(b - a, c - a), normal) < 0) {
            std::swap(p[1], p[2]);
            std::swap(uv[2], uv[4]);
            std::swap(uv[3], uv[5]);
        }
        Face f{3, {0, 0, 0, 0}, mat, {}};
        for (int i = 0; i < 3; ++i) {
            verts.push_back(p[i]);
            f.v[i] = (int)verts.size() - 1;
        }
        for (int i = 0; i < 6; ++i) f.uv[i] = uv[i];
        faces.push_back(f);
    }
    // Axis-aligned box with outward faces; the bottom is optional.
    void Box(V3 lo, V3 hi, int sideMat, int topMat, double texScale, bool bottom = false) {
        double sx = (hi.x - lo.x) / texScale, sy = (hi.y - lo.y) / texScale, sz = (hi.z - lo.z) / texScale;
        Quad({lo.x, hi.y, lo.z}, {hi.x, hi.y, lo.z}, {hi.x, lo.y, lo.z}, {lo.x, lo.y, lo.z}, {0, 0, -1}, sideMat, sx, sy);
        Quad({hi.x, hi.y, hi.z}, {lo.x, hi.y, hi.z}, {lo.x, lo.y, hi.z}, {hi.x, lo.y, hi.z}, {0, 0, 1}, sideMat, sx, sy);
        Quad({lo.x, hi.y, hi.z}, {lo.x, hi.y, lo.z}, {lo.x, lo.y, lo.z}, {lo.x, lo.y, hi.z}, {-1, 0, 0}, sideMat, sz, sy);
        Quad({hi.x, hi.y, lo.z}, {hi.x, hi.y, hi.z}, {hi.x, lo.y, hi.z}, {hi.x, lo.y, lo.z}, {1, 0, 0}, sideMat, sz, sy);
        Quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0}, topMat);
        if (bottom)
            Quad({lo.x, lo.y, lo.z}, {hi.x, lo.y, lo.z}, {hi.x, lo.y, hi.z}, {lo.x, lo.y, hi.z}, {0, -1, 0}, topMat);
    }
};

bool WriteMqo(const std::string& path, const Mesh& m, const std::string& objName) {
    std::string s;
    char line[512];
    s += "Metasequoia Document\nFormat Text Ver 1.0\n\n";
    s += "Scene {\n\tpos 0.0000 0.0000 1500.0000\n\tlookat 0.0000 0.0000 0.0000\n\thead -0.5236\n\tpich 0.5236\n"
         "\tortho 0\n\tzoom2 5.0000\n\tamb 0.250 0.250 0.250\n}\n";
    std::snprintf(line, sizeof line, "Material %zu {\n", m.mats.size());
    s += line;
    for (const Material& mt : m.mats) {
        std::snprintf(line, sizeof line,
                      "\t\"%s\" shader(3) col(%.3f %.3f %.3f 1.000) dif(%.3f) amb(%.3f) emi(%.3f) spc(0.000) power(5.00)",
                      mt.name.c_str(), mt.col.r, mt.col.g, mt.col.b, mt.dif, mt.amb, mt.emi);
        s += line;
        if (!mt.tex.empty()) s += " tex(\"" + mt.tex + "\")";
        s += "\n";
    }
    s += "}\n";
    s += "Object \"" + objName + "\" {\n\tdepth 0\n\tfolding 0\n\tscale 1.000000 1.000000 1.000000\n"
         "\trotation 0.000000 0.000000 0.000000\n\ttranslation 0.000000 0.000000 0.000000\n\tvisible 15\n"
         "\tlocking 0\n\tshading 0\n\tfacet 59.5\n\tcolor 0.898 0.498 0.698\n\tcolor_type 0\n";
    std::snprintf(line, sizeof line, "\tvertex %zu {\n", m.verts.size());
    s += line;
    for (const V3& v : m.verts) {
        std::snprintf(line, sizeof line, "\t\t%.4f %.4f %.4f\n", v.x, v.y, v.z);
        s += line;
    }
    s += "\t}\n";
    std::snprintf(line, sizeof line, "\tface %zu {\n", m.faces.size());
    s += line;
    for (const Face& f : m.faces) {
        if (f.n == 3) {
            std::snprintf(line, sizeof line, "\t\t3 V(%d %d %d) M(%d) UV(%.5f %.5f %.5f %.5f %.5f %.5f)\n", f.v[0],
                          f.v[1], f.v[2], f.mat, f.uv[0], f.uv[1], f.uv[2], f.uv[3], f.uv[4], f.uv[5]);
            s += line;
            continue;
        }
        std::snprintf(line, sizeof line, "\t\t4 V(%d %d %d %d) M(%d) UV(%.5f %.5f %.5f %.5f %.5f %.5f %.5f %.5f)\n",
                      f.v[0], f.v[1], f.v[2], f.v[3], f.mat, f.uv[0], f.uv[1], f.uv[2], f.uv[3], f.uv[4], f.uv[5],
                      f.uv[6], f.uv[7]);
        s += line;
    }
    s += "\t}\n}\nEof\n";
    FILE* fp = std::fopen(path.c_str(), "wb");
    if (!fp) return false;
    bool ok = std::fwrite(s.data(), 1, s.size(), fp) == s.size();
    return std::fclose(fp) == 0 && ok;
}

// The sky of the outdoor stages, inside their models. Every copy of a model carries the same far wall
// with a dusk gradient and soft clouds painted on it, and a layer or two of see-through clouds a little
// in front of it. The wall stands so far out that only the nearest copy's wall lies within the camera's
// far clipping distance (20000): the flat fill behind the scene is covered, and the sky is drawn about
// once. The see-through layers stand nearer than the wall by less than the spacing of the copies, so
// only the nearest copy's layers show, drawn over the wall they belong to whichever way the copies
// are ordered. camY is the camera's height in the model's own coordinates: the gradient puts the
// horizon there.
struct SkyPlan {
    double wallZ;        // the front wall's distance along +z from the copy's origin
    double backZ;        // the back wall's distance along -z; 0 for none
    double leftX, rightX;   // the walls reach from x = -leftX to x = rightX
    bool sides;          // side walls at x = -leftX and x = rightX, for a camera that turns
    double camY;         // camera height in model coordinates
    double cloudNear;    // how much nearer than the wall the nearest cloud layer stands (< copy spacing)
    int cloudLayers;     // see-through cloud layers in front of each wall
    double cloudTop;     // how high above the camera those layers reach
};
constexpr double SKY_ABOVE = 11700, SKY_BELOW = 3000;   // wall extent above and below the camera height
constexpr int SKY_WIDTH = 16;   // the sky texture's width: the gradient is the same in every column
// The see-through cloud texture, and the tiles its layers are cut into: a layer carries only the
// tiles where the texture shows something, so the empty sky between the streaks costs no drawing.
constexpr int CLOUD_WIDTH = 512, CLOUD_HEIGHT = 256, CLOUD_TILE_W = 16, CLOUD_TILE_H = 8;
bool CloudTileShows(int column, int row);

// A rectangle of cloud tiles, columns column0..column1-1 and rows row0..row1-1.
struct CloudRect {
    int column0, column1, row0, row1;
};

// The tiles that show something, as few rectangles: each row's runs of neighbouring tiles, a run
// joined with the run below it when both span the same columns. A software rasteriser pays for
// every triangle it sets up, so a few large faces draw much cheaper than many small tiles.
const std::vector<CloudRect>& CloudRects() {
    static std::vector<CloudRect> rects;
    if (!rects.empty()) return rects;
    const int columns = CLOUD_WIDTH / CLOUD_TILE_W, rows = CLOUD_HEIGHT / CLOUD_TILE_H;
    std::vector<CloudRect> open;   // runs of the row above, still growing downward
    for (int row = 0; row < rows; ++row) {
        std::vector<CloudRect> runs;
        for (int column = 0; column < columns; ++column) {
            if (!CloudTileShows(column, row)) continue;
            int end = column + 1;
            while (end < columns && CloudTileShows(end, row)) ++end;
            runs.push_back({column, end, row, row + 1});
            column = end;
        }
        std::vector<CloudRect> next;
        for (CloudRect run : runs) {
            for (CloudRect& above : open)
                if (above.column0 == run.column0 && above.column1 == run.column1) {
                    run.row0 = above.row0;
                    above.row1 = -1;   // taken over by this run
                }
            next.push_back(run);
        }
        for (const CloudRect& above : open)
            if (above.row1 >= 0) rects.push_back(above);
        open.swap(next);
    }
    rects.insert(rects.end(), open.begin(), open.end());
    return rects;
}

// A sky face whose texture row follows height: the top of the gradient at camY + SKY_ABOVE, its bottom
// at camY - SKY_BELOW; u runs 0 to 1 from the first corner to the second.
void SkyFace(Mesh& m, V3 a, V3 b, V3 c, V3 d, V3 normal, int mat, double camY, double uMax = 1) {
    auto v = [&](const V3& p) { return (camY + SKY_ABOVE - p.y) / (SKY_ABOVE + SKY_BELOW); };
    const double uv[8] = {0, v(a), uMax, v(b), uMax, v(c), 0, v(d)};
    m.QuadUv(a, b, c, d, normal, mat, uv);
}

void AddSky(Mesh& m, const SkyPlan& p) {
    // Drawn after the scenery, so the depth test spares the wall wherever the scenery covers it.
    int sky = m.Mat("sky", Hex(0xFFFFFF), 0.0, 0.0, 1.0, "sky_dusk.png");
    int clouds = m.Mat("sky_clouds", Hex(0xFFFFFF), 0.0, 0.0, 1.0, "sky_clouds.png");
    const double top = p.camY + SKY_ABOVE, bottom = p.camY - SKY_BELOW;
    const double walls[2] = {p.wallZ, -p.backZ};
    for (double z : walls) {
        if (z == 0) continue;
        const double n = z > 0 ? -1 : 1;
        SkyFace(m, {-p.leftX, top, z}, {p.rightX, top, z}, {p.rightX, bottom, z}, {-p.leftX, bottom, z}, {0, 0, n}, sky,
                p.camY);
    }
    // Side walls for a camera that turns, a little inside the ends of the far walls so that no seam opens
    // at the corners: one 1500-long piece every 7500 along z, so that the five copies (1500 apart) join
    // their pieces into one unbroken wall on each side without drawing any stretch twice. Each piece is
    // only as tall as the view needs at that distance.
    if (p.sides) {
        auto reach = [&](double z, double most) { return std::min(most, 0.65 * (std::fabs(z) + 5000)); };
        for (int side = -1; side <= 1; side += 2)
            for (int j = -3; j <= 3; ++j) {
                const double x = side < 0 ? -p.leftX + 200 : p.rightX - 200, z0 = 7500.0 * j - 750, z1 = z0 + 1500;
                const double zFar = std::max(std::fabs(z0), std::fabs(z1));
                const double up = p.camY + reach(zFar, SKY_ABOVE), down = p.camY - reach(zFar, SKY_BELOW);
                SkyFace(m, {x, up, z0}, {x, up, z1}, {x, down, z1}, {x, down, z0}, {-(double)side, 0, 0}, sky, p.camY);
            }
    }
    // See-through cloud bands from a little above the horizon upward, the farther one first; every
    // other layer shows the texture mirrored, so the layers do not repeat each other.
    for (double z : walls) {
        if (z == 0) continue;
        const double n = z > 0 ? -1 : 1;
        for (int layer = 0; layer < p.cloudLayers; ++layer) {
            const double cz = z + n * p.cloudNear * (layer + 1) / p.cloudLayers;
            const double cTop = p.camY + p.cloudTop, cBottom = p.camY + 300 + 250 * layer;
            const double inset = p.sides ? 400 : 0;   // inside the side walls
            double x0 = -p.leftX + inset, x1 = p.rightX - inset;
            if (layer % 2) std::swap(x0, x1);
            // The layer's rectangle maps the whole texture (u along x0 to x1, v from top to bottom);
            // each face keeps its share of that rectangle and of the texture.
            for (const CloudRect& r : CloudRects()) {
                const double u0 = double(r.column0 * CLOUD_TILE_W) / CLOUD_WIDTH, u1 = double(r.column1 * CLOUD_TILE_W) / CLOUD_WIDTH;
                const double v0 = double(r.row0 * CLOUD_TILE_H) / CLOUD_HEIGHT, v1 = double(r.row1 * CLOUD_TILE_H) / CLOUD_HEIGHT;
                const double xa = x0 + (x1 - x0) * u0, xb = x0 + (x1 - x0) * u1;
                const double ya = cTop + (cBottom - cTop) * v0, yb = cTop + (cBottom - cTop) * v1;
                const double uv[8] = {u0, v0, u1, v0, u1, v1, u0, v1};
                m.QuadUv({xa, ya, cz}, {xb, ya, cz}, {xb, yb, cz}, {xa, yb, cz}, {0, 0, n}, clouds, uv);
            }
        }
    }
}

// One wall face split into tiles of about `tile` units, each showing the whole texture once
// (textures are clamped, not repeated). Corners: top-left, top-right along the face, then down to y0.
void TiledWall(Mesh& m, V3 a, V3 b, double y0, double y1, V3 normal, int mat, double tile) {
    const double len = std::hypot(b.x - a.x, b.z - a.z);
    const int nu = std::max(1, (int)std::lround(len / tile)), nv = std::max(1, (int)std::lround((y1 - y0) / tile));
    for (int i = 0; i < nu; ++i)
        for (int j = 0; j < nv; ++j) {
            double t0 = (double)i / nu, t1 = (double)(i + 1) / nu;
            double ya = y1 - (y1 - y0) * j / nv, yb = y1 - (y1 - y0) * (j + 1) / nv;
            V3 p0{a.x + (b.x - a.x) * t0, ya, a.z + (b.z - a.z) * t0}, p1{a.x + (b.x - a.x) * t1, ya, a.z + (b.z - a.z) * t1};
            m.Quad(p0, p1, {p1.x, yb, p1.z}, {p0.x, yb, p0.z}, normal, mat);
        }
}

// A building: four facades tiled with windows and a flat roof.
void Building(Mesh& m, V3 lo, V3 hi, int wall, int roof) {
    const double tile = 300;
    TiledWall(m, {lo.x, 0, lo.z}, {hi.x, 0, lo.z}, lo.y, hi.y, {0, 0, -1}, wall, tile);
    TiledWall(m, {hi.x, 0, hi.z}, {lo.x, 0, hi.z}, lo.y, hi.y, {0, 0, 1}, wall, tile);
    TiledWall(m, {lo.x, 0, hi.z}, {lo.x, 0, lo.z}, lo.y, hi.y, {-1, 0, 0}, wall, tile);
    TiledWall(m, {hi.x, 0, lo.z}, {hi.x, 0, hi.z}, lo.y, hi.y, {1, 0, 0}, wall, tile);
    m.Quad({lo.x, hi.y, hi.z}, {hi.x, hi.y, hi.z}, {hi.x, hi.y, lo.z}, {lo.x, hi.y, lo.z}, {0, 1, 0}, roof);
}

// Stage 1: a city block 1500 deep (copies repeat every 1500 along z), ground at y 0, a street along z at x 0.
// Muted dusk colours, so the scenery stays behind the bullets.
Mesh City() {
    Mesh m;
    // Buildings first: drawn before the ground, they spare it the work wherever they stand in front.
    // Dark, greyed dusk colours: the scenery recedes behind the bullets, lit windows keep it a city.
    int walls[4] = {m.Mat("wall_a", Hex(0x5A6272), 0.8, 0.6, 0.25, "city_window.png"),
                    m.Mat("wall_b", Hex(0x625E58), 0.8, 0.6, 0.25, "city_window.png"),
                    m.Mat("wall_c", Hex(0x545E6A), 0.8, 0.6, 0.25, "city_window.png"),
                    m.Mat("wall_d", Hex(0x5C5866), 0.8, 0.6, 0.25, "city_window.png")};
    int roof = m.Mat("roof", Hex(0x262A32), 0.8, 0.6, 0.2);
    int park = m.Mat("park", Hex(0x22302A), 0.8, 0.6, 0.2);
    int ground = m.Mat("ground", Hex(0x262B33), 0.8, 0.6, 0.2);
    int road = m.Mat("road", Hex(0x17191E), 0.8, 0.6, 0.2);
    int mark = m.Mat("roadmark", Hex(0x5E5A4E), 0.8, 0.6, 0.25);
    const double hz = 750;
    Rng rng(1500);
    for (int side = -1; side <= 1; side += 2) {
        for (int row = 0; row < 4; ++row) {
            double x0 = 200 + row * 420;
            double z = -hz + 30;
            while (z < hz - 160) {
                double d = rng.Range(150, 300);
                if (z + d > hz - 30) d = hz - 30 - z;
                double w = rng.Range(180, 340);
                double h = rng.Range(120, 420) * (row == 0 ? 1.0 : 1.5 + row * 0.6);
                if (rng.Uniform() < 0.12) {  // a little park instead of a building
                    m.Quad({side * x0, 2, z}, {side * (x0 + w), 2, z}, {side * (x0 + w), 2, z + d}, {side * x0, 2, z + d},
                           {0, 1, 0}, park);
                } else {
                    double a = side * x0, b = side * (x0 + w);
                    Building(m, {std::min(a, b), 0, z}, {std::max(a, b), h, z + d}, walls[rng.Int(4)], roof);
                    if (rng.Uniform() < 0.5) {  // rooftop machinery
                        double cx = (a + b) / 2, cz = z + d / 2, r = std::min(w, d) * 0.18;
                        m.Box({cx - r, h, cz - r}, {cx + r, h + r * 1.2, cz + r}, roof, roof, 64);
                    }
                }
                z += d + rng.Range(30, 80);
            }
        }
    }
    // Ground and road in 500-unit tiles, so per-vertex lighting from the point light stays smooth.
    std::vector<double> xs;
    for (double x = -3000; x <= -500; x += 500) xs.push_back(x);
    for (double x : {-130.0, 130.0}) xs.push_back(x);
    for (double x = 500; x <= 3000; x += 500) xs.push_back(x);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (double z = -hz; z < hz; z += 500) {
            bool isRoad = xs[i] == -130.0;
            m.Quad({xs[i], 0, z}, {xs[i + 1], 0, z}, {xs[i + 1], 0, z + 500}, {xs[i], 0, z + 500}, {0, 1, 0},
                   isRoad ? road : ground);
        }
    for (double z = -hz + 50; z < hz; z += 250)
        m.Quad({-5, 1, z}, {5, 1, z}, {5, 1, z + 110}, {-5, 1, z + 110}, {0, 1, 0}, mark);
    for (int s = -1; s <= 1; s += 2)
        m.Quad({s * 121.0, 1, -hz}, {s * 117.0, 1, -hz}, {s * 117.0, 1, hz}, {s * 121.0, 1, hz}, {0, 1, 0}, mark);
    // The camera stands at height 300; copies 1500 apart. It turns 30 degrees and back, and late in the
    // stage all the way round: the nearest walls stand 17000 to 18500 ahead and behind and reach 5200 to
    // either side, so that no corner of them passes the far clipping distance while it turns (the next
    // copy's wall then sometimes shows within it, hidden behind the nearest).
    AddSky(m, {20800, 20300, 5200, 5200, true, 300, 1300, 2, 7600});
    return m;
}

// Stage 2: a sea tile 4000 wide and 2000 deep with waves that repeat across tiles, a few rocks, and the sky.
Mesh Sea() {
    Mesh m;
    int rock = m.Mat("rock", Hex(0x34383C), 0.9, 0.6, 0.1);
    int rockTop = m.Mat("rock_top", Hex(0x464A4E), 0.9, 0.6, 0.1);
    int sea = m.Mat("sea", Hex(0xFFFFFF), 1.0, 0.6, 0.15, "sea_wave.png");
    const double W = 4000, D = 2000, step = 400;
    auto height = [](double x, double z) {
        return 14 * std::sin(2 * PI * x / 1000.0) * std::cos(2 * PI * z / 500.0) + 8 * std::sin(2 * PI * (x + z) / 2000.0);
    };
    Rng rng(2000);
    // Rocks: low, lumpy boulders of two or three stones, each a ring of uneven facets under a
    // slanted, broken top, so that the light catches them unevenly.
    auto boulder = [&](double x, double z, double r, double h) {
        const int n = 7;
        V3 base[n], mid[n], top[n];
        for (int k = 0; k < n; ++k) {
            const double a = 2 * PI * k / n + rng.Range(-0.25, 0.25), rr = r * rng.Range(0.8, 1.15);
            base[k] = {x + rr * std::cos(a), -10, z + rr * std::sin(a)};
            const double rm = rr * rng.Range(0.75, 0.95), hm = h * rng.Range(0.45, 0.7);
            mid[k] = {x + rm * std::cos(a + 0.2), hm, z + rm * std::sin(a + 0.2)};
            const double rt = rr * rng.Range(0.3, 0.55), ht = h * rng.Range(0.8, 1.0);
            top[k] = {x + rt * std::cos(a + 0.35), ht, z + rt * std::sin(a + 0.35)};
        }
        const V3 peak{x + rng.Range(-0.2, 0.2) * r, h * rng.Range(0.95, 1.1), z + rng.Range(-0.2, 0.2) * r};
        for (int k = 0; k < n; ++k) {
            const int j = (k + 1) % n;
            auto out = [&](V3 p, V3 q) { return V3{(p.x + q.x) / 2 - x, 0.4, (p.z + q.z) / 2 - z}; };
            m.Tri(base[k], base[j], mid[j], out(base[k], base[j]), rock);
            m.Tri(base[k], mid[j], mid[k], out(base[k], base[j]), rock);
            m.Tri(mid[k], mid[j], top[j], out(mid[k], mid[j]), rock);
            m.Tri(mid[k], top[j], top[k], out(mid[k], mid[j]), rock);
            m.Tri(top[k], top[j], peak, {0, 1, 0}, rockTop);
        }
    };
    for (int i = 0; i < 4; ++i) {
        double x = rng.Range(-1800, 1800), z = rng.Range(-800, 800), r = rng.Range(40, 90), h = rng.Range(50, 110);
        if (std::fabs(x) < 250) x += 600;
        boulder(x, z, r, h);
        const int stones = 1 + rng.Int(2);   // smaller stones beside it
        for (int k = 0; k < stones; ++k) {
            const double a = rng.Range(0, 2 * PI);
            boulder(x + 1.3 * r * std::cos(a), z + 1.3 * r * std::sin(a), r * rng.Range(0.35, 0.6), h * rng.Range(0.3, 0.55));
        }
    }
    for (double x = -W / 2; x < W / 2; x += step)
        for (double z = -D / 2; z < D / 2; z += step) {
            V3 a{x, height(x, z), z}, b{x + step, height(x + step, z), z}, c{x + step, height(x + step, z + step), z + step},
                d{x, height(x, z + step), z + step};
            m.Quad(a, b, c, d, {0, 1, 0}, sea);
        }
    // The sea model sits 100 below the camera's look-at height of 300.
    // Copies 2000 apart in three overlapping columns: one low cloud layer, as each layer is drawn three times.
    AddSky(m, {22790, 0, 14000, 14000, false, 200, 1800, 1, 3000});
    return m;
}

// Stage 3 corridor: an octagonal tube 3000 long around the z axis, seen from inside, with ribs and light strips.
Mesh Corridor() {
    Mesh m;
    // Dark metal that fades into the distance (little ambient and emissive light, so the point light
    // at the look-at point does most of the work), dim lamp strips.
    int panel = m.Mat("panel", Hex(0x7A8498), 1.0, 0.5, 0.08, "base_panel.png");
    int rib = m.Mat("rib", Hex(0x30363F), 1.0, 0.5, 0.06);
    int lamp = m.Mat("lamp", Hex(0x2E7A8C), 0.5, 0.6, 0.8);
    int floorM = m.Mat("floor", Hex(0x5A6070), 1.0, 0.5, 0.08, "base_panel.png");
    const int sides = 8;
    const double R = 360, len = 3000, seg = 250;
    auto corner = [&](int k, double r, double z) {
        double a = PI / sides + k * 2 * PI / sides;
        return V3{r * std::cos(a), r * std::sin(a), z};
    };
    for (double z = -len / 2; z < len / 2; z += seg) {
        for (int k = 0; k < sides; ++k) {
            V3 a = corner(k, R, z), b = corner(k + 1, R, z), c = corner(k + 1, R, z + seg), d = corner(k, R, z + seg);
            V3 inward{-(a.x + b.x) / 2, -(a.y + b.y) / 2, 0};
            bool isFloor = (a.y + b.y) / 2 < -R * 0.8;
            m.Quad(a, b, c, d, inward, isFloor ? floorM : panel, 1, 2);
            // rib: a band standing 20 in from the wall at the start of each segment
            V3 ra = corner(k, R - 24, z), rb = corner(k + 1, R - 24, z);
            m.Quad(a, b, rb, ra, {0, 0, -1}, rib);
            V3 ra2 = corner(k, R - 24, z + 30), rb2 = corner(k + 1, R - 24, z + 30);
            m.Quad(ra, rb, rb2, ra2, inward, rib);
            m.Quad(ra2, rb2, corner(k + 1, R, z + 30), corner(k, R, z + 30), {0, 0, 1}, rib);
            // light strip along every other edge
            if (k % 2 == 0) {
                V3 e0 = corner(k, R - 2, z + 50), e1 = corner(k, R - 2, z + seg - 20);
                double a0 = PI / sides + k * 2 * PI / sides + PI / 2;
                V3 t{12 * std::cos(a0), 12 * std::sin(a0), 0};
                m.Quad({e0.x - t.x, e0.y - t.y, e0.z}, {e0.x + t.x, e0.y + t.y, e0.z}, {e1.x + t.x, e1.y + t.y, e1.z},
                       {e1.x - t.x, e1.y - t.y, e1.z}, {-e0.x, -e0.y, 0}, lamp);
            }
        }
    }
    // The dark end of the tube. The copies 3000 apart make one tube that ends some 5500 to 8500
    // ahead, and the stage's fill shows through its open end. Each copy carries an end wall 13500
    // ahead of it: the nearest of these walls lies right on the tube's far end and closes it, the
    // others lie beyond it, hidden, and none inside the tube. A wall a little wider than the tube
    // is enough to close it; walls 3000 wide, drawn five times, were rasterised over much of the
    // field only for the depth test to turn them away.
    int end = m.Mat("far_end", Hex(0x06080C), 0.0, 0.0, 1.0);
    const double endZ = 13500, endR = R + 40;
    for (int k = 0; k < sides; ++k) {
        const V3 a = corner(k, endR, endZ), b = corner(k + 1, endR, endZ);
        m.Tri(a, b, {0, 0, endZ}, {0, 0, -1}, end);
    }
    return m;
}

// Stage 3 hall: a round hall (octagonal, radius 1400) around the origin, floor 300 below it, pillars and lights.
Mesh Hall() {
    Mesh m;
    int wall = m.Mat("hall_wall", Hex(0x6A7288), 1.0, 0.5, 0.1, "base_panel.png");
    int floorM = m.Mat("hall_floor", Hex(0x4A5062), 1.0, 0.5, 0.1, "base_panel.png");
    int ceil = m.Mat("hall_ceiling", Hex(0x22262F), 1.0, 0.5, 0.08);
    int pillar = m.Mat("pillar", Hex(0x5A6274), 1.0, 0.5, 0.1);
    int glow = m.Mat("core_glow", Hex(0x6A3C96), 0.5, 0.6, 0.8);
    int lamp = m.Mat("lamp", Hex(0x2E7A8C), 0.5, 0.6, 0.8);
    const int sides = 16;
    const double R = 1400, yF = -300, yC = 900;
    auto at = [&](int k, double r, double y) {
        double a = k * 2 * PI / sides;
        return V3{r * std::cos(a), y, r * std::sin(a)};
    };
    for (int k = 0; k < sides; ++k) {
        V3 a = at(k, R, yC), b = at(k + 1, R, yC), c = at(k + 1, R, yF), d = at(k, R, yF);
        V3 inward{-(a.x + b.x) / 2, 0, -(a.z + b.z) / 2};
        m.Quad(a, b, c, d, inward, wall, 4, 4);
        // floor and ceiling as rings of quads around a small centre fan
        const double rings[5] = {150, 400, 700, 1050, R};
        m.Tri(at(k, rings[0], yF), at(k + 1, rings[0], yF), {0, yF, 0}, {0, 1, 0}, floorM);
        m.Tri(at(k, rings[0], yC), at(k + 1, rings[0], yC), {0, yC, 0}, {0, -1, 0}, ceil);
        for (int i = 0; i < 4; ++i) {
            m.Quad(at(k, rings[i], yF), at(k + 1, rings[i], yF), at(k + 1, rings[i + 1], yF), at(k, rings[i + 1], yF),
                   {0, 1, 0}, floorM, 2, 2);
            m.Quad(at(k, rings[i], yC), at(k + 1, rings[i], yC), at(k + 1, rings[i + 1], yC), at(k, rings[i + 1], yC),
                   {0, -1, 0}, ceil);
        }
        // glowing floor rings and a lamp band along the wall
        for (double r : {300.0, 700.0})
            m.Quad(at(k, r, yF + 1), at(k + 1, r, yF + 1), at(k + 1, r + 30, yF + 1), at(k, r + 30, yF + 1), {0, 1, 0},
                   glow);
        V3 l0 = at(k, R - 3, 500), l1 = at(k + 1, R - 3, 500), l2 = at(k + 1, R - 3, 530), l3 = at(k, R - 3, 530);
        m.Quad(l0, l1, l2, l3, inward, lamp);
        if (k % 2 == 0) {  // pillars
            V3 p = at(k, 1050, 0);
            m.Box({p.x - 45, yF, p.z - 45}, {p.x + 45, yC, p.z + 45}, pillar, pillar, 200);
        }
    }
    return m;
}

// The textures the models reference. The renderer clamps texture coordinates, so each is drawn once per face.
// Fades a surface's alpha to nothing toward each edge over the given widths (smoothly, ease in and
// out), so a see-through layer shows no rectangle.
void FadeEdges(cairo_t* cr, int width, int height, double top, double bottom, double sides) {
    // Each ramp runs from the edge (nothing) inward (all); painted whole, it keeps everything beyond.
    struct Edge { double x0, y0, x1, y1; };
    const Edge edges[4] = {{0, 0, 0, top}, {0, (double)height, 0, height - bottom}, {0, 0, sides, 0},
                           {(double)width, 0, width - sides, 0}};
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    for (const Edge& e : edges) {
        cairo_pattern_t* mask = cairo_pattern_create_linear(e.x0, e.y0, e.x1, e.y1);
        for (int i = 0; i <= 8; ++i) {
            const double t = i / 8.0;
            cairo_pattern_add_color_stop_rgba(mask, t, 0, 0, 0, t * t * (3 - 2 * t));
        }
        cairo_set_source(cr, mask);
        cairo_paint(cr);
        cairo_pattern_destroy(mask);
    }
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
}

// Soft, flat, dim cloud streaks across a band of rows: each a few overlapping glows, lit a little
// from above. Long and low, so that they lie along the horizon like dusk stratus.
void CloudBanks(cairo_t* cr, int width, double y0, double y1, int count, double alpha, uint64_t seed) {
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        const double y = rng.Range(y0, y1), x = rng.Range(0, width);
        const double size = 0.45 + 0.55 * (y1 - y) / (y1 - y0);   // smaller toward the horizon
        const double rx = rng.Range(60, 150) * size, ry = rng.Range(5, 10) * size;
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, rx / ry, 1.0);
        Glow(cr, 0, ry * 0.3, ry, Hex(0x242E42), alpha);
        Glow(cr, 0, -ry * 0.15, ry * 0.8, Hex(0x4A5670), alpha * 0.8);
        cairo_restore(cr);
    }
}

// See-through cloud streaks that thin out to nothing toward every edge of the layer: a few, in the
// lower part of the layer near the horizon, so that the blended layers stay cheap to draw (the sea's
// one layer is not hidden by any wall, and the city's turns show the whole band).
cairo_surface_t* CloudSurface() {
    cairo_surface_t* s = NewSurface(CLOUD_WIDTH, CLOUD_HEIGHT);
    cairo_t* cr = cairo_create(s);
    CloudBanks(cr, CLOUD_WIDTH, 96, 236, 28, 0.5, 19);
    FadeEdges(cr, CLOUD_WIDTH, CLOUD_HEIGHT, 90, 60, 110);
    cairo_destroy(cr);
    // Texels of alpha 1 (of 255) go clear: the renderer blends every texel of a face, and these,
    // a glow's last fringe, would not change a pixel by a grey level.
    cairo_surface_flush(s);
    unsigned char* data = cairo_image_surface_get_data(s);
    const int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < CLOUD_HEIGHT; ++y)
        for (int x = 0; x < CLOUD_WIDTH; ++x) {
            uint32_t pixel;
            std::memcpy(&pixel, data + y * stride + x * 4, 4);
            if ((pixel >> 24) <= 1) std::memset(data + y * stride + x * 4, 0, 4);
        }
    cairo_surface_mark_dirty(s);
    return s;
}

// Whether a tile of the cloud texture, or a texel next to it, is other than clear (CloudSurface
// leaves no texel of alpha 1). The neighbours count so that a pixel sampled across a tile's edge
// is never lost.
bool CloudTileShows(int column, int row) {
    static std::vector<uint8_t> shows;
    if (shows.empty()) {
        cairo_surface_t* s = CloudSurface();
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        const int columns = CLOUD_WIDTH / CLOUD_TILE_W, rows = CLOUD_HEIGHT / CLOUD_TILE_H;
        shows.assign(columns * rows, 0);
        for (int y = 0; y < CLOUD_HEIGHT; ++y)
            for (int x = 0; x < CLOUD_WIDTH; ++x) {
                uint32_t pixel;
                std::memcpy(&pixel, data + y * stride + x * 4, 4);
                if ((pixel >> 24) <= 1) continue;
                for (int ty = std::max(0, (y - 1) / CLOUD_TILE_H); ty <= std::min(rows - 1, (y + 1) / CLOUD_TILE_H); ++ty)
                    for (int tx = std::max(0, (x - 1) / CLOUD_TILE_W); tx <= std::min(columns - 1, (x + 1) / CLOUD_TILE_W); ++tx)
                        shows[ty * columns + tx] = 1;
            }
        cairo_surface_destroy(s);
    }
    return shows[row * (CLOUD_WIDTH / CLOUD_TILE_W) + column] != 0;
}

void SkyTextures(Output& out) {
    {  // dusk gradient, deep overhead, with a dim haze at the camera's height. Nothing is painted on
        // it: the far walls of successive copies take turns at each wrap of the scroll, about 8 %
        // nearer or farther, so a painted shape would jump; a smooth gradient around the horizon does
        // not show it. The same plain gradient on the side walls leaves no seam at the corners.
        const int w = SKY_WIDTH, h = 512;
        cairo_surface_t* s = NewSurface(w, h);
        cairo_t* cr = cairo_create(s);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, h);
        const double horizon = SKY_ABOVE / (SKY_ABOVE + SKY_BELOW);
        const struct { double at; uint32_t c; } stops[] = {
            {0.0, 0x06080E}, {0.2, 0x080C16}, {0.5, 0x0C1322}, {0.72, 0x131C30},
            {horizon - 0.06, 0x1C263A}, {horizon - 0.01, 0x283044}, {horizon, 0x2A3244},
            {horizon + 0.01, 0x1A2230}, {horizon + 0.03, 0x0E161F}, {1.0, 0x0C121A}};
        for (const auto& st : stops) {
            Rgb c = Hex(st.c);
            cairo_pattern_add_color_stop_rgb(p, st.at, c.r, c.g, c.b);
        }
        cairo_set_source(cr, p);
        cairo_paint(cr);
        cairo_pattern_destroy(p);
        cairo_destroy(cr);
        if (!Save(out, s, "sky_dusk.png")) return;
    }
    Save(out, CloudSurface(), "sky_clouds.png");
}

void Textures(Output& out) {
    SkyTextures(out);
    if (!out.err.empty()) return;
    {  // one facade tile: two floors of two windows, a few of them lit
        cairo_surface_t* s = NewSurface(64, 64);
        cairo_t* cr = cairo_create(s);
        SetRgba(cr, Hex(0x868A92), 1);
        cairo_paint(cr);
        SetRgba(cr, Hex(0x6E727C), 1);
        cairo_rectangle(cr, 0, 29, 64, 3);
        cairo_rectangle(cr, 0, 61, 64, 3);
        cairo_fill(cr);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                cairo_rectangle(cr, 8 + x * 30, 7 + y * 32, 18, 18);
                SetRgba(cr, (x == 1 && y == 0) ? Hex(0xB8904E) : Hex(0x1E2430), 1);
                cairo_fill(cr);
                cairo_rectangle(cr, 8 + x * 30, 7 + y * 32, 18, 4);
                SetRgba(cr, Hex(0x2E3442), 0.8);
                cairo_fill(cr);
            }
        cairo_destroy(cr);
        if (!Save(out, s, "city_window.png")) return;
    }
    {  // water: a dark swell broken into many small, soft ripples (no long streaks), a glint here
        // and there; low contrast, so the far sea reads as one calm surface
        cairo_surface_t* s = NewSurface(128, 128);
        cairo_t* cr = cairo_create(s);
        SetRgba(cr, Hex(0x14283A), 1);
        cairo_paint(cr);
        Rng rng(7);
        for (int i = 0; i < 40; ++i) {   // broad, soft light and dark patches of the swell
            const double x = rng.Range(0, 128), y = rng.Range(0, 128), r = rng.Range(10, 24);
            const Rgb c = i % 2 ? Hex(0x1C3850) : Hex(0x0E1E2C);
            for (double wx : {-128.0, 0.0, 128.0})
                for (double wy : {-128.0, 0.0, 128.0}) {
                    cairo_save(cr);
                    cairo_translate(cr, x + wx, y + wy);
                    cairo_scale(cr, 2.2, 1.0);
                    Glow(cr, 0, 0, r / 2.2, c, 0.5);
                    cairo_restore(cr);
                }
        }
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 70; ++i) {   // short ripples: a dark trough under a faint lit edge
            const double x = rng.Range(0, 128), y = rng.Range(0, 128), len = rng.Range(5, 12);
            for (double wx : {-128.0, 0.0, 128.0})
                for (double wy : {-128.0, 0.0, 128.0}) {
                    const double x0 = x + wx, y0 = y + wy;
                    cairo_move_to(cr, x0, y0 + 1.0);
                    cairo_curve_to(cr, x0 + len / 3, y0 + 1.8, x0 + 2 * len / 3, y0 + 0.4, x0 + len, y0 + 1.0);
                    SetRgba(cr, Hex(0x0A1622), 0.45);
                    cairo_set_line_width(cr, 1.2);
                    cairo_stroke(cr);
                    cairo_move_to(cr, x0, y0);
                    cairo_curve_to(cr, x0 + len / 3, y0 + 0.6, x0 + 2 * len / 3, y0 - 0.6, x0 + len, y0);
                    SetRgba(cr, Hex(0x3E6282), i % 9 == 0 ? 0.6 : 0.35);
                    cairo_set_line_width(cr, 0.8);
                    cairo_stroke(cr);
                }
        }
        cairo_destroy(cr);
        if (!Save(out, s, "sea_wave.png")) return;
    }
    {
        cairo_surface_t* s = NewSurface(128, 128);
        cairo_t* cr = cairo_create(s);
        SetRgba(cr, Hex(0x6A7080), 1);
        cairo_paint(cr);
        SetRgba(cr, Hex(0x3A404E), 1);
        cairo_set_line_width(cr, 3);
        cairo_rectangle(cr, 1.5, 1.5, 125, 125);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5);
        cairo_rectangle(cr, 16, 16, 96, 40);
        cairo_stroke(cr);
        for (int i = 0; i < 4; ++i) {
            cairo_rectangle(cr, 16 + i * 26, 72, 18, 40);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        Save(out, s, "base_panel.png");
    }
}

}  // namespace

void GenModels(Output& out) {
    Textures(out);
    if (!out.err.empty()) return;
    struct M { const char* file; const char* obj; Mesh (*fn)(); };
    const M list[] = {{"back_city.mqo", "city", City}, {"back_sea.mqo", "sea", Sea},
                      {"back_basecorridor.mqo", "corridor", Corridor}, {"back_base.mqo", "hall", Hall}};
    for (const M& e : list) {
        if (!WriteMqo(out.dir + e.file, e.fn(), e.obj)) {
            out.err = std::string("cannot write model ") + out.dir + e.file;
            return;
        }
        out.written.push_back(e.file);
    }
}

}  // namespace assetgen
