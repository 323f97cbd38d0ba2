// Readability of enemy fire over the stage backgrounds: for every bullet, big-bullet and laser cell of
// the sheets, the share of background pixels of the 470x600 play field against which the cell's bright
// core or its outline reaches a luminance contrast of 3:1 (relative luminance as in WCAG 2,
// ratio (L1 + 0.05) / (L2 + 0.05)). Core and outline are read from the sheets themselves: the core is
// the cell's brightest nearly opaque texel, the outline its darkest clearly visible one, each laid over
// the background pixel with its own alpha, as the game blends it.
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int FIELD_WIDTH = 470;
constexpr int FIELD_HEIGHT = 600;
constexpr double REQUIRED_RATIO = 3.0;
constexpr double REQUIRED_SHARE = 0.95;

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

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s MATERIAL_DIR FRAME.png...\n"
                             "  checks every bullet and laser of the sheets against each background frame\n", argv[0]);
        return 2;
    }
    std::vector<Bullet> bullets;
    if (!ReadBullets(argv[1], bullets)) return 2;
    int failures = 0;
    for (int i = 2; i < argc; i++) {
        Image frame;
        if (!ReadPng(argv[i], frame) || frame.width < FIELD_WIDTH || frame.height < FIELD_HEIGHT) {
            std::fprintf(stderr, "readability: cannot read the frame %s\n", argv[i]);
            return 2;
        }
        double worst = 2;
        std::string worstName;
        for (const Bullet& b : bullets) {
            const double share = ReadableShare(b, frame);
            if (share < worst) worst = share, worstName = b.name;
            if (share < REQUIRED_SHARE) {
                std::printf("FAIL %s: %s readable over only %.1f %% of the field\n", argv[i], b.name.c_str(),
                            100 * share);
                failures++;
            }
        }
        std::printf("%s: worst %s, readable over %.1f %% of the field\n", argv[i], worstName.c_str(), 100 * worst);
    }
    if (failures) std::printf("readability: %d bullet/frame pairs below %.0f %%\n", failures, 100 * REQUIRED_SHARE);
    return failures ? 1 : 0;
}
