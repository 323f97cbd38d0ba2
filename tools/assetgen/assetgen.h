// Shared declarations of the asset generator: output context, drawing helpers and the per-subject generators.
#pragma once

#include <cairo.h>
#include <cstdint>
#include <string>
#include <vector>

namespace assetgen {

// Deterministic generator (xorshift64*), so every run draws the same pictures and notes.
struct Rng {
    uint64_t s;
    explicit Rng(uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 0x1234567ull) {}
    uint64_t Next() {
        s ^= s >> 12; s ^= s << 25; s ^= s >> 27;
        return s * 0x2545F4914F6CDD1Dull;
    }
    double Uniform() { return (double)(Next() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double a, double b) { return a + (b - a) * Uniform(); }
    int Int(int n) { return (int)(Next() % (uint64_t)n); }  // 0..n-1
};

struct Rgb { double r, g, b; };
Rgb Hex(uint32_t c);
Rgb Mix(Rgb a, Rgb b, double t);
Rgb Lighter(Rgb a, double t);  // towards white
Rgb Darker(Rgb a, double t);   // towards black

constexpr double PI = 3.14159265358979323846;

// ---- images (png_sheet.cpp) ----
cairo_surface_t* NewSurface(int w, int h);
// Writes the surface as PNG; returns false with a message on failure.
bool WritePng(cairo_surface_t* s, const std::string& path);
void SetRgba(cairo_t* cr, Rgb c, double a);
// Radial glow: opaque-ish core colour fading to transparent at radius r.
void Glow(cairo_t* cr, double x, double y, double r, Rgb c, double a);
// Soft round bullet body: white core, coloured rim, soft outer halo.
void Orb(cairo_t* cr, double x, double y, double r, Rgb c);
// Fills the current path lit from the top-left (highlight to shadow over radius r around (x, y)), then inks its edge.
void ShadedFill(cairo_t* cr, double x, double y, double r, Rgb c);
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r);
// A beam's cross-section across x0..x0+w: transparent edges, coloured body, white core; the same on every row.
void BeamFill(cairo_t* cr, double x0, double w, double h, Rgb c);
void Star(cairo_t* cr, double x, double y, double rOut, double rIn, int points, double rot);
void RegularPolygon(cairo_t* cr, double x, double y, double r, int n, double rot);
// Lettering through pango. family: kBrushFace or kPlainFace. Draws with top-left at (x, y) unless centred.
extern const char* kBrushFace;
extern const char* kPlainFace;
void Text(cairo_t* cr, const char* family, double px, const std::string& s, double x, double y, Rgb c,
          double a, bool centreX = false, double outline = 0.0, Rgb outlineColour = {0, 0, 0});
double TextWidth(cairo_t* cr, const char* family, double px, const std::string& s);
// A ring of rune glyphs (small strokes) around (x, y) at radius r.
void RuneRing(cairo_t* cr, double x, double y, double r, double size, int count, uint64_t seed);
// Magic circle: rings, polygons, runes; drawn into the square of the given radius.
void MagicCircle(cairo_t* cr, double cx, double cy, double r, Rgb c, uint64_t seed, int style);
// Fails the run with a clear message when a font family does not resolve to itself.
bool CheckFonts(std::string& err);

// ---- generators: each writes its files into dir and returns false with err set on failure ----
struct Output {
    std::string dir;   // with trailing '/'
    std::string err;
    std::vector<std::string> written;
};
bool Save(Output& out, cairo_surface_t* s, const std::string& name);  // destroys s

void GenBullets(Output& out);    // shot.png, bigbullet.png, laser.PNG, sparks, effect.PNG, item.png
void GenWeapons(Output& out);    // player_shot, subshot_laser, bomb1, m_circle2, boss_hp, boss_shoot_effect
void GenEnemies(Output& out);    // enemy1..14
void GenBosses(Output& out);     // boss sheets and auras
void GenPlayer(Output& out);     // player.png, portraits, silhouette
void GenUi(Output& out);         // frame, logo, icons, plates, previews, loading screen
void GenSounds(Output& out);     // *.wav
// *.mp3 (all when only is empty); tracks whose index mod parts equals part, so several threads can share the work.
void GenMusic(Output& out, const std::vector<std::string>& only, int part = 0, int parts = 1);
void GenModels(Output& out);     // *.mqo and their textures

// One generator group per subject; the test generates a few of them twice to check determinism.
enum Group : unsigned {
    G_BULLETS = 1, G_WEAPONS = 2, G_ENEMIES = 4, G_BOSSES = 8, G_PLAYER = 16, G_UI = 32,
    G_SOUNDS = 64, G_MUSIC = 128, G_MODELS = 256, G_ALL = 511
};
// Generates the given groups into dir (created when missing). music limits the tracks made (empty: all).
bool Generate(const std::string& dir, unsigned groups, std::string& err,
              const std::vector<std::string>& music = {});

// ---- audio helpers (sound_synth.cpp) ----
bool WriteWav(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
              int rate);
bool EncodeMp3(const std::string& path, const std::vector<float>& left, const std::vector<float>& right,
               int rate, int kbps);

// Every file the game reads from its material directory, with its expected geometry (0 = any size).
struct CatalogueEntry {
    const char* name;
    char kind;   // 'i' image, 'w' wav, 'm' mp3, 'q' mqo
    int width, height;
};
const std::vector<CatalogueEntry>& Catalogue();

}  // namespace assetgen

namespace assetgen {
// Characters shared by the ship sprite, the boss sheets, the portraits and the silhouette.
struct Character {
    uint32_t hair, skin, eye, dress, accent, trim;
    int hairStyle;   // 0 long straight, 1 twin tails, 2 short, 3 long wavy
    int headwear;    // 0 none, 1 witch hat, 2 tiara, 3 horned crown
};
const Character& Miravel();
const Character& BossCharacter(int stage);  // 1..3
// Full figure, about 150 units tall at scale 1 (head at top), centred on (x, y). ph animates hair, hem and ornaments.
void DrawFigure(cairo_t* cr, const Character& ch, double x, double y, double scale, double ph, bool armsOpen);
// Bust portrait filling a w x h box at (x, y).
void DrawBust(cairo_t* cr, const Character& ch, double x, double y, double w, double h);
}  // namespace assetgen
