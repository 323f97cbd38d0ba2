// The four 3D stage backgrounds as Metasequoia text models, with the small textures they use.
// Faces are ordered so that the plain cross product (v1 - v0) x (v2 - v0) points out of the visible side:
// clockwise when seen from the front in the game's view (camera at -z looking along +z, x right, y up).
#include <cmath>
#include <cstdio>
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
        V3 p[4] = {a, b, c, d};
        double uv[8] = {0, 0, uRep, 0, uRep, vRep, 0, vRep};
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

// Stage 1: a city block 1500 deep (copies repeat every 1500 along z), ground at y 0, a street along z at x 0.
Mesh City() {
    Mesh m;
    int ground = m.Mat("ground", Hex(0x5A6470), 0.8, 0.6, 0.35);
    int road = m.Mat("road", Hex(0x2E3238), 0.8, 0.6, 0.3);
    int mark = m.Mat("roadmark", Hex(0xF0E8C0), 0.8, 0.6, 0.6);
    int walls[4] = {m.Mat("wall_a", Hex(0xB8C4D8), 0.8, 0.6, 0.35, "city_window.png"),
                    m.Mat("wall_b", Hex(0xD8C8B0), 0.8, 0.6, 0.35, "city_window.png"),
                    m.Mat("wall_c", Hex(0x90A8C8), 0.8, 0.6, 0.35, "city_window.png"),
                    m.Mat("wall_d", Hex(0xC8B8D8), 0.8, 0.6, 0.35, "city_window.png")};
    int roof = m.Mat("roof", Hex(0x4A5060), 0.8, 0.6, 0.3);
    int park = m.Mat("park", Hex(0x4C8C50), 0.8, 0.6, 0.35);
    const double hz = 750;
    // Ground and road in 250-unit tiles, so per-vertex lighting from the point light stays smooth.
    std::vector<double> xs;
    for (double x = -3000; x <= -250; x += 250) xs.push_back(x);
    for (double x : {-130.0, 130.0}) xs.push_back(x);
    for (double x = 250; x <= 3000; x += 250) xs.push_back(x);
    for (size_t i = 0; i + 1 < xs.size(); ++i)
        for (double z = -hz; z < hz; z += 250) {
            bool isRoad = xs[i] == -130.0;
            m.Quad({xs[i], 0, z}, {xs[i + 1], 0, z}, {xs[i + 1], 0, z + 250}, {xs[i], 0, z + 250}, {0, 1, 0},
                   isRoad ? road : ground);
        }
    for (double z = -hz + 50; z < hz; z += 250)
        m.Quad({-6, 1, z}, {6, 1, z}, {6, 1, z + 120}, {-6, 1, z + 120}, {0, 1, 0}, mark);
    for (int s = -1; s <= 1; s += 2)
        m.Quad({s * 122.0, 1, -hz}, {s * 116.0, 1, -hz}, {s * 116.0, 1, hz}, {s * 122.0, 1, hz}, {0, 1, 0}, mark);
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
                    m.Box({std::min(a, b), 0, z}, {std::max(a, b), h, z + d}, walls[rng.Int(4)], roof, 64);
                    if (rng.Uniform() < 0.5) {  // rooftop machinery
                        double cx = (a + b) / 2, cz = z + d / 2, r = std::min(w, d) * 0.18;
                        m.Box({cx - r, h, cz - r}, {cx + r, h + r * 1.2, cz + r}, roof, roof, 64);
                    }
                }
                z += d + rng.Range(30, 80);
            }
        }
    }
    return m;
}

// Stage 2: a sea tile 4000 wide and 2000 deep with waves that repeat across tiles, a few rocks and clouds.
Mesh Sea() {
    Mesh m;
    int seaA = m.Mat("sea_deep", Hex(0x1E6AA8), 0.8, 0.6, 0.4, "sea_wave.png");
    int seaB = m.Mat("sea_light", Hex(0x3A92C8), 0.8, 0.6, 0.45, "sea_wave.png");
    int rock = m.Mat("rock", Hex(0x6A6058), 0.8, 0.6, 0.35);
    int cloud = m.Mat("cloud", Hex(0xFFFFFF), 0.6, 0.6, 0.8);
    const double W = 4000, D = 2000, step = 200;
    auto height = [](double x, double z) {
        return 14 * std::sin(2 * PI * x / 1000.0) * std::cos(2 * PI * z / 500.0) + 8 * std::sin(2 * PI * (x + z) / 2000.0);
    };
    for (double x = -W / 2; x < W / 2; x += step)
        for (double z = -D / 2; z < D / 2; z += step) {
            V3 a{x, height(x, z), z}, b{x + step, height(x + step, z), z}, c{x + step, height(x + step, z + step), z + step},
                d{x, height(x, z + step), z + step};
            int mat = (a.y + c.y > 0) ? seaB : seaA;
            m.Quad(a, b, c, d, {0, 1, 0}, mat);
        }
    Rng rng(2000);
    for (int i = 0; i < 4; ++i) {  // rocks: four-sided spires
        double x = rng.Range(-1800, 1800), z = rng.Range(-800, 800), r = rng.Range(40, 90), h = rng.Range(60, 160);
        if (std::fabs(x) < 250) x += 600;
        V3 top{x, h, z};
        V3 base[4] = {{x - r, -10, z - r}, {x + r, -10, z - r}, {x + r, -10, z + r}, {x - r, -10, z + r}};
        for (int k = 0; k < 4; ++k) {
            V3 p = base[k], q = base[(k + 1) % 4];
            V3 out{(p.x + q.x) / 2 - x, 0.3, (p.z + q.z) / 2 - z};
            m.Tri(p, q, top, out, rock);
        }
    }
    for (int i = 0; i < 10; ++i) {  // flat clouds high above, seen when the camera tilts
        double x = rng.Range(-1900, 1500), z = rng.Range(-950, 700), w = rng.Range(200, 450), d = rng.Range(120, 280);
        double y = rng.Range(700, 950);
        m.Quad({x, y, z}, {x + w, y, z}, {x + w, y, z + d}, {x, y, z + d}, {0, -1, 0}, cloud);
    }
    return m;
}

// Stage 3 corridor: an octagonal tube 3000 long around the z axis, seen from inside, with ribs and light strips.
Mesh Corridor() {
    Mesh m;
    int panel = m.Mat("panel", Hex(0x8C98B0), 0.8, 0.6, 0.35, "base_panel.png");
    int rib = m.Mat("rib", Hex(0x40485C), 0.8, 0.6, 0.3);
    int lamp = m.Mat("lamp", Hex(0x60E8FF), 0.5, 0.6, 1.0);
    int floorM = m.Mat("floor", Hex(0x5A6078), 0.8, 0.6, 0.35, "base_panel.png");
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
    return m;
}

// Stage 3 hall: a round hall (octagonal, radius 1400) around the origin, floor 300 below it, pillars and lights.
Mesh Hall() {
    Mesh m;
    int wall = m.Mat("hall_wall", Hex(0x7A84A0), 0.8, 0.6, 0.35, "base_panel.png");
    int floorM = m.Mat("hall_floor", Hex(0x505870), 0.8, 0.6, 0.35, "base_panel.png");
    int ceil = m.Mat("hall_ceiling", Hex(0x3A4058), 0.8, 0.6, 0.3);
    int pillar = m.Mat("pillar", Hex(0x9CA4B8), 0.8, 0.6, 0.35);
    int glow = m.Mat("core_glow", Hex(0xC080FF), 0.5, 0.6, 1.0);
    int lamp = m.Mat("lamp", Hex(0x60E8FF), 0.5, 0.6, 1.0);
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

// Small tileable textures the models reference.
void Textures(Output& out) {
    {
        cairo_surface_t* s = NewSurface(64, 64);
        cairo_t* cr = cairo_create(s);
        SetRgba(cr, Hex(0xE8ECF4), 1);
        cairo_paint(cr);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) {
                cairo_rectangle(cr, 6 + x * 32, 6 + y * 32, 20, 22);
                SetRgba(cr, (x + y) % 2 ? Hex(0xFFE6A0) : Hex(0x5A7090), 1);
                cairo_fill(cr);
            }
        cairo_destroy(cr);
        if (!Save(out, s, "city_window.png")) return;
    }
    {
        cairo_surface_t* s = NewSurface(128, 128);
        cairo_t* cr = cairo_create(s);
        SetRgba(cr, Hex(0xFFFFFF), 1);
        cairo_paint(cr);
        Rng rng(7);
        for (int i = 0; i < 60; ++i) {
            double x = rng.Range(0, 128), y = rng.Range(0, 128);
            cairo_move_to(cr, x, y);
            cairo_curve_to(cr, x + 6, y - 3, x + 12, y - 3, x + 18, y);
            SetRgba(cr, Hex(0xB8E0F8), 0.9);
            cairo_set_line_width(cr, 1.5);
            cairo_stroke(cr);
        }
        cairo_destroy(cr);
        if (!Save(out, s, "sea_wave.png")) return;
    }
    {
        cairo_surface_t* s = NewSurface(128, 128);
        cairo_t* cr = cairo_create(s);
        SetRgba(cr, Hex(0xF0F2F8), 1);
        cairo_paint(cr);
        SetRgba(cr, Hex(0x8890A8), 1);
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
