// Readability of the play field over the stage backgrounds. Four checks:
// - Enemy fire: for every bullet, big-bullet and laser cell of the sheets, the share of background
//   pixels of the 470x600 play field against which the cell's bright core or its outline reaches a
//   luminance contrast of 3:1 must be at least 95 % (relative luminance as in WCAG 2, ratio
//   (L1 + 0.05) / (L2 + 0.05)). Core and outline are read from the sheets themselves: the core is the
//   cell's brightest nearly opaque texel, the outline its darkest clearly visible one, each laid over
//   the background pixel with its own alpha, as the game blends it.
// - Dark scenery: the mean luma of the field (0.2126 R + 0.7152 G + 0.0722 B of the 8-bit sRGB
//   values, 0..255) must be at most 40 in every background frame.
// - Player fire apart from enemy fire: the hue of every sprite of the ship's fire (blade, knife, beam,
//   magic circle, crescent) must lie at least 25 degrees from the hue of every enemy bullet, big bullet
//   and laser; and the ship's alpha-blended fire must be less opaque than any enemy bullet. A sprite's
//   hue is the circular mean of its coloured texels' HSV hues, weighted by alpha and saturation.
// - Texts over the field (--texts, from wandfire-background-frames --texts): at least 95 % of the
//   pixels right around each text's glyphs must reach 4.5:1 against the glyphs' own colour.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int FIELD_WIDTH = 470;
constexpr int FIELD_HEIGHT = 600;
constexpr double REQUIRED_RATIO = 3.0;
constexpr double REQUIRED_SHARE = 0.95;
constexpr double MAX_MEAN_LUMA = 40.0;
constexpr double MIN_HUE_DISTANCE = 25.0;     // degrees
constexpr double TEXT_RATIO = 4.5;
constexpr double TEXT_SHARE = 0.95;

struct Texel {
    double r, g, b, a;   // straight (not premultiplied) colour, 0..1
};

struct Image {
    int width = 0, height = 0;
    std::vector<Texel> texels;
    const Texel& At(int x, int y) const { return texels[static_cast<size_t>(y) * width + x]; }
};

bool ReadPng(const std::string& path, Image& image) {
    cairo_surface_t* s = cairo_image_surface_create_from_png(path.c_str());
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        return false;
    }
    cairo_surface_flush(s);
    image.width = cairo_image_surface_get_width(s);
    image.height = cairo_image_surface_get_height(s);
    const int stride = cairo_image_surface_get_stride(s);
    const unsigned char* data = cairo_image_surface_get_data(s);
    const bool alpha = cairo_image_surface_get_format(s) == CAIRO_FORMAT_ARGB32;
    image.texels.resize(static_cast<size_t>(image.width) * image.height);
    for (int y = 0; y < image.height; y++)
        for (int x = 0; x < image.width; x++) {
            uint32_t p;
            std::memcpy(&p, data + y * stride + x * 4, 4);
            const double a = alpha ? ((p >> 24) & 255) / 255.0 : 1.0;
            const double k = a > 0 ? 1.0 / (255.0 * a) : 0.0;   // cairo stores premultiplied colour
            image.texels[static_cast<size_t>(y) * image.width + x] = {
                ((p >> 16) & 255) * k, ((p >> 8) & 255) * k, (p & 255) * k, a};
        }
    cairo_surface_destroy(s);
    return true;
}

// sRGB channel to linear light, tabulated by 8-bit value (what the screen holds).
double Linear(double c) {
    static const std::vector<double> table = [] {
        std::vector<double> t(256);
        for (int i = 0; i < 256; i++) {
            const double v = i / 255.0;
            t[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        }
        return t;
    }();
    return table[static_cast<int>(std::clamp(c, 0.0, 1.0) * 255.0 + 0.5)];
}
double Luminance(double r, double g, double b) {
    return 0.2126 * Linear(r) + 0.7152 * Linear(g) + 0.0722 * Linear(b);
}
double Luminance(const Texel& t) { return Luminance(t.r, t.g, t.b); }
double Ratio(double l1, double l2) { return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05); }

// What the player sees of a texel drawn in alpha blend over a background pixel.
double OverLuminance(const Texel& t, const Texel& bg) {
    return Luminance(t.r * t.a + bg.r * (1 - t.a), t.g * t.a + bg.g * (1 - t.a), t.b * t.a + bg.b * (1 - t.a));
}

struct Bullet {
    std::string name;
    Texel core, outline;
};

// Core and outline of one sheet cell.
Bullet CellBullet(const Image& sheet, const std::string& name, int x0, int y0, int w, int h) {
    Bullet b{name, {0, 0, 0, 0}, {1, 1, 1, 0}};
    double brightest = -1, darkest = 2;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const Texel& t = sheet.At(x, y);
            const double l = Luminance(t);
            if (t.a >= 0.9 && l > brightest) brightest = l, b.core = t;
            if (t.a >= 0.5 && l < darkest) darkest = l, b.outline = t;
        }
    return b;
}

// Cells of shot.png (8 x 8 of 64), bigbullet.png (8 of 125) and laser.PNG (8 beams of 20 x 300).
bool ReadBullets(const std::string& material, std::vector<Bullet>& bullets) {
    struct Sheet { const char* file; int cellW, cellH, across, down; const char* label; };
    const Sheet sheets[] = {{"shot.png", 64, 64, 8, 8, "bullet"}, {"bigbullet.png", 125, 125, 8, 1, "big bullet"},
                            {"laser.PNG", 20, 300, 8, 1, "laser"}};
    for (const Sheet& s : sheets) {
        Image image;
        if (!ReadPng(material + "/" + s.file, image) || image.width < s.cellW * s.across ||
            image.height < s.cellH * s.down) {
            std::fprintf(stderr, "readability: cannot read the sheet %s/%s\n", material.c_str(), s.file);
            return false;
        }
        for (int row = 0; row < s.down; row++)
            for (int col = 0; col < s.across; col++) {
                char name[64];
                std::snprintf(name, sizeof name, "%s row %d colour %d", s.label, row, col);
                bullets.push_back(CellBullet(image, name, col * s.cellW, row * s.cellH, s.cellW, s.cellH));
            }
    }
    return true;
}

// Share of the field's pixels against which the bullet's core or outline reaches the required ratio.
double ReadableShare(const Bullet& b, const Image& frame) {
    long readable = 0;
    for (int y = 0; y < FIELD_HEIGHT; y++)
        for (int x = 0; x < FIELD_WIDTH; x++) {
            const Texel& bg = frame.At(x, y);
            const double lb = Luminance(bg);
            if (Ratio(OverLuminance(b.core, bg), lb) >= REQUIRED_RATIO ||
                Ratio(OverLuminance(b.outline, bg), lb) >= REQUIRED_RATIO)
                readable++;
        }
    return static_cast<double>(readable) / (FIELD_WIDTH * FIELD_HEIGHT);
}

// Mean luma (0..255) of the play field.
double MeanLuma(const Image& frame) {
    double sum = 0;
    for (int y = 0; y < FIELD_HEIGHT; y++)
        for (int x = 0; x < FIELD_WIDTH; x++) {
            const Texel& t = frame.At(x, y);
            sum += 255.0 * (0.2126 * t.r + 0.7152 * t.g + 0.0722 * t.b);
        }
    return sum / (FIELD_WIDTH * FIELD_HEIGHT);
}

struct Sprite {
    std::string name;
    double hue = -1;       // degrees, -1 when the sprite has no coloured texels
    double opacity = 0;    // 95th percentile of the alpha of its visible texels
};

// Hue (degrees) and saturation of a colour in HSV.
void HueSaturation(const Texel& t, double* hue, double* saturation) {
    const double mx = std::max({t.r, t.g, t.b}), mn = std::min({t.r, t.g, t.b}), d = mx - mn;
    *saturation = mx > 0 ? d / mx : 0;
    if (d <= 0) { *hue = 0; return; }
    double h = mx == t.r ? std::fmod((t.g - t.b) / d, 6.0) : mx == t.g ? (t.b - t.r) / d + 2 : (t.r - t.g) / d + 4;
    *hue = std::fmod(h * 60 + 360, 360);
}

Sprite MeasureSprite(const Image& sheet, const std::string& name, int x0, int y0, int w, int h) {
    Sprite s{name};
    double sx = 0, sy = 0;
    std::vector<double> alphas;
    for (int y = y0; y < y0 + h; y++)
        for (int x = x0; x < x0 + w; x++) {
            const Texel& t = sheet.At(x, y);
            if (t.a < 0.05) continue;
            alphas.push_back(t.a);
            double hue, sat;
            HueSaturation(t, &hue, &sat);
            if (sat < 0.2) continue;
            const double weight = t.a * sat;
            sx += weight * std::cos(hue * M_PI / 180);
            sy += weight * std::sin(hue * M_PI / 180);
        }
    if (sx != 0 || sy != 0) s.hue = std::fmod(std::atan2(sy, sx) * 180 / M_PI + 360, 360);
    if (!alphas.empty()) {
        std::sort(alphas.begin(), alphas.end());
        s.opacity = alphas[static_cast<size_t>(0.95 * (alphas.size() - 1))];
    }
    return s;
}

struct SheetCells { const char* file; int cellW, cellH, across, down; const char* label; };

bool ReadSprites(const std::string& material, const std::vector<SheetCells>& sheets, std::vector<Sprite>& out) {
    for (const SheetCells& c : sheets) {
        Image image;
        if (!ReadPng(material + "/" + c.file, image) || image.width < c.cellW * c.across || image.height < c.cellH * c.down) {
            std::fprintf(stderr, "readability: cannot read the sheet %s/%s\n", material.c_str(), c.file);
            return false;
        }
        for (int row = 0; row < c.down; row++)
            for (int col = 0; col < c.across; col++) {
                char name[96];
                std::snprintf(name, sizeof name, "%s %d", c.label, row * c.across + col);
                out.push_back(MeasureSprite(image, name, col * c.cellW, row * c.cellH, c.cellW, c.cellH));
            }
    }
    return true;
}

double HueDistance(double a, double b) {
    const double d = std::fabs(a - b);
    return std::min(d, 360 - d);
}

// The ship's fire against enemy fire: hue bands apart, and the alpha-blended ship fire fainter.
int CheckFireColours(const std::string& material) {
    std::vector<Sprite> enemy, player, blended;
    if (!ReadSprites(material, {{"shot.png", 64, 64, 8, 8, "bullet"}, {"bigbullet.png", 125, 125, 8, 1, "big bullet"},
                                {"laser.PNG", 20, 300, 8, 1, "laser"}}, enemy) ||
        !ReadSprites(material, {{"player_shot.png", 64, 64, 2, 1, "blade/knife"}, {"subshot_laser.png", 32, 256, 1, 1, "beam"}},
                     blended) ||
        !ReadSprites(material, {{"m_circle2.png", 640, 640, 1, 1, "magic circle"}, {"bomb1.png", 128, 512, 1, 1, "crescent"}},
                     player))
        return 2;
    player.insert(player.end(), blended.begin(), blended.end());
    int failures = 0;
    double closest = 360;
    std::string closestPair;
    for (const Sprite& p : player) {
        if (p.hue < 0) continue;   // no colour at all: white fire shares no hue band
        for (const Sprite& e : enemy) {
            if (e.hue < 0) continue;
            const double d = HueDistance(p.hue, e.hue);
            if (d < closest) closest = d, closestPair = p.name + " (" + std::to_string(int(p.hue)) + ") and " + e.name +
                                                 " (" + std::to_string(int(e.hue)) + ")";
            if (d < MIN_HUE_DISTANCE) {
                std::printf("FAIL ship fire %s (hue %.0f) and enemy %s (hue %.0f) are only %.0f degrees apart\n",
                            p.name.c_str(), p.hue, e.name.c_str(), e.hue, d);
                failures++;
            }
        }
    }
    std::printf("fire colours: closest hues %.1f degrees apart: %s\n", closest, closestPair.c_str());
    double faintestEnemy = 1, boldestPlayer = 0;
    for (const Sprite& e : enemy) faintestEnemy = std::min(faintestEnemy, e.opacity);
    for (const Sprite& p : blended) boldestPlayer = std::max(boldestPlayer, p.opacity);
    std::printf("fire opacity: ship fire at most %.2f, enemy fire at least %.2f\n", boldestPlayer, faintestEnemy);
    if (boldestPlayer >= faintestEnemy) {
        std::printf("FAIL the ship's fire is drawn as opaque as enemy fire\n");
        failures++;
    }
    return failures ? 1 : 0;
}

// How much of a text's colour a pixel of the plain drawing holds, from the backdrop to the colour.
double Coverage(const Texel& plain, const Texel& backdrop, const Texel& color) {
    const double dr = color.r - backdrop.r, dg = color.g - backdrop.g, db = color.b - backdrop.b;
    const double n = dr * dr + dg * dg + db * db;
    if (n < 1e-6) return 0;
    const double c = ((plain.r - backdrop.r) * dr + (plain.g - backdrop.g) * dg + (plain.b - backdrop.b) * db) / n;
    return std::clamp(c, 0.0, 1.0);
}

// One text group of the manifest: each text's glyph pixels (coverage at least 0.6 in the plain
// drawing) and the pixels right around them (coverage below 0.1, next to a glyph pixel); the share of
// those that reach the required contrast, in the drawing as the game makes it, against the glyphs'
// luminance there (the 90th percentile for a light text, the 10th for a dark one: the strokes' cores
// rather than their mixed edges).
int CheckTextGroup(const std::string& line, double* worstShare, std::string* worstName) {
    char name[64], color[16], backdropPath[1024], plainPath[1024], drawnPath[1024];
    int used = 0;
    if (std::sscanf(line.c_str(), "group %63s %15s %1023s %1023s %1023s%n", name, color, backdropPath, plainPath,
                    drawnPath, &used) != 5) {
        std::fprintf(stderr, "readability: bad manifest line: %s\n", line.c_str());
        return 2;
    }
    Image backdrop, plain, drawn;
    if (!ReadPng(backdropPath, backdrop) || !ReadPng(plainPath, plain) || !ReadPng(drawnPath, drawn)) {
        std::fprintf(stderr, "readability: cannot read the pictures of %s\n", line.c_str());
        return 2;
    }
    const unsigned long rgb = std::strtoul(color, nullptr, 16);
    const Texel textColor{((rgb >> 16) & 255) / 255.0, ((rgb >> 8) & 255) / 255.0, (rgb & 255) / 255.0, 1};
    const int w = backdrop.width, h = backdrop.height;
    std::vector<double> cover(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) cover[y * w + x] = Coverage(plain.At(x, y), backdrop.At(x, y), textColor);
    int failures = 0;
    const char* rest = line.c_str() + used;
    int tx, ty, th, n;
    while (std::sscanf(rest, " %d,%d,%d%n", &tx, &ty, &th, &n) == 3) {
        rest += n;
        const int x0 = std::max(0, tx - 2), x1 = std::min(w - 1, tx + 500), y0 = std::max(0, ty - 2),
                  y1 = std::min(h - 1, ty + th);
        std::vector<double> glyph;
        std::vector<int> ring;
        for (int y = y0; y <= y1; y++)
            for (int x = x0; x <= x1; x++) {
                const double c = cover[y * w + x];
                if (c >= 0.6) { glyph.push_back(Luminance(drawn.At(x, y))); continue; }
                if (c >= 0.1) continue;
                bool next = false;
                for (int dy = -1; dy <= 1 && !next; dy++)
                    for (int dx = -1; dx <= 1 && !next; dx++) {
                        const int nx = x + dx, ny = y + dy;
                        next = nx >= x0 && nx <= x1 && ny >= y0 && ny <= y1 && cover[ny * w + nx] >= 0.6;
                    }
                if (next) ring.push_back(y * w + x);
            }
        if (glyph.empty()) continue;
        // The glyphs' own colour: their fully covered pixels (thin strokes have few; edges are mixed
        // with the outline), the brightest for a light text, the darkest for a dark one.
        std::sort(glyph.begin(), glyph.end());
        const bool light = Luminance(textColor) >= 0.18;
        const double lt = glyph[static_cast<size_t>((light ? 0.9 : 0.1) * (glyph.size() - 1))];
        int readable = 0;
        for (int i : ring)
            if (Ratio(lt, Luminance(drawn.At(i % w, i / w))) >= TEXT_RATIO) readable++;
        const double share = ring.empty() ? 1.0 : static_cast<double>(readable) / ring.size();
        char what[256];
        std::snprintf(what, sizeof what, "%s text at (%d, %d) over %s", name, tx, ty, drawnPath);
        if (share < *worstShare) *worstShare = share, *worstName = what;
        if (share < TEXT_SHARE) {
            std::printf("FAIL %s: only %.1f %% of its surroundings reach %.1f:1\n", what, 100 * share, TEXT_RATIO);
            failures++;
        }
    }
    return failures ? 1 : 0;
}

int CheckTexts(const std::string& manifestPath) {
    FILE* f = std::fopen(manifestPath.c_str(), "r");
    if (!f) {
        std::fprintf(stderr, "readability: cannot read %s\n", manifestPath.c_str());
        return 2;
    }
    char buffer[8192];
    int failures = 0, groups = 0;
    double worst = 2;
    std::string worstName;
    while (std::fgets(buffer, sizeof buffer, f)) {
        std::string line(buffer);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty()) continue;
        const int r = CheckTextGroup(line, &worst, &worstName);
        if (r == 2) { std::fclose(f); return 2; }
        failures += r;
        groups++;
    }
    std::fclose(f);
    if (groups == 0) {
        std::fprintf(stderr, "readability: no text groups in %s\n", manifestPath.c_str());
        return 2;
    }
    std::printf("texts: %d groups; worst: %s, %.1f %% of its surroundings at %.1f:1\n", groups, worstName.c_str(),
                100 * worst, TEXT_RATIO);
    return failures ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> frames;
    std::string textManifest;
    int lumaOnly = 0;
    for (int i = 2; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--texts" && i + 1 < argc) textManifest = argv[++i];
        else if (a == "--luma") lumaOnly = 1;
        else frames.push_back(a);
    }
    if (argc < 3 || (frames.empty() && textManifest.empty())) {
        std::fprintf(stderr, "usage: %s MATERIAL_DIR FRAME.png... [--texts TEXTS.txt]\n"
                             "  checks every bullet and laser of the sheets and the darkness of the field in each\n"
                             "  background frame, the colours of the ship's fire against enemy fire, and with --texts\n"
                             "  the contrast of the field texts\n"
                             "       %s --luma SCREENSHOT.png...: prints the mean luma of each one's play field\n",
                     argv[0], argv[0]);
        return 2;
    }
    if (lumaOnly) {   // a measurement, no check: screenshots of whole games, for instance
        for (const std::string& path : frames) {
            Image frame;
            if (!ReadPng(path, frame) || frame.width < FIELD_WIDTH || frame.height < FIELD_HEIGHT) {
                std::fprintf(stderr, "readability: cannot read the frame %s\n", path.c_str());
                return 2;
            }
            std::printf("%s %.2f\n", path.c_str(), MeanLuma(frame));
        }
        return 0;
    }
    std::vector<Bullet> bullets;
    if (!ReadBullets(argv[1], bullets)) return 2;
    int failures = 0;
    const int colours = CheckFireColours(argv[1]);
    if (colours == 2) return 2;
    failures += colours;
    for (const std::string& path : frames) {
        const char* file = path.c_str();
        Image frame;
        if (!ReadPng(path, frame) || frame.width < FIELD_WIDTH || frame.height < FIELD_HEIGHT) {
            std::fprintf(stderr, "readability: cannot read the frame %s\n", file);
            return 2;
        }
        const double luma = MeanLuma(frame);
        if (luma > MAX_MEAN_LUMA) {
            std::printf("FAIL %s: the field's mean luma is %.1f, above %.0f\n", file, luma, MAX_MEAN_LUMA);
            failures++;
        }
        double worst = 2;
        std::string worstName;
        for (const Bullet& b : bullets) {
            const double share = ReadableShare(b, frame);
            if (share < worst) worst = share, worstName = b.name;
            if (share < REQUIRED_SHARE) {
                std::printf("FAIL %s: %s readable over only %.1f %% of the field\n", file, b.name.c_str(),
                            100 * share);
                failures++;
            }
        }
        std::printf("%s: mean luma %.1f; worst %s, readable over %.1f %% of the field\n", file, luma,
                    worstName.c_str(), 100 * worst);
    }
    if (!textManifest.empty()) {
        const int texts = CheckTexts(textManifest);
        if (texts == 2) return 2;
        failures += texts;
    }
    if (failures) std::printf("readability: %d checks failed\n", failures);
    return failures ? 1 : 0;
}
