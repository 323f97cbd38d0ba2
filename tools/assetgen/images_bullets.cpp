// Enemy and boss projectiles and their effects: bullet sheet, big bullets, laser sheet, sparks, explosions, items.
#include <cmath>
#include <string>

#include "assetgen.h"
#include "bullet_palette.h"

namespace assetgen {

// Thin dark outline so a bullet also reads over the bright stage backgrounds.
static void Outline(cairo_t* cr, Rgb c, double w) {
    SetRgba(cr, Darker(c, 0.6), 0.75);
    cairo_set_line_width(cr, w);
    cairo_stroke_preserve(cr);
}

static void FillBody(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    Rgb mid = Lighter(c, 0.75);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, mid.r, mid.g, mid.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 1);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Shape of bullet row `row` in colour c centred at (x, y), pointing along +x.
// Rows follow the collision radii the patterns give them: 5, 15, 5, 4-5, 7, 10, 5, 15.
static void BulletShape(cairo_t* cr, int row, double x, double y, Rgb c) {
    switch (row) {
    case 0:  // small orb, radius 5
        Glow(cr, x, y, 14, c, 0.7);
        cairo_arc(cr, x, y, 6.5, 0, 2 * PI);
        Outline(cr, c, 1.5);
        FillBody(cr, x, y, 6.5, c);
        break;
    case 1:  // large orb, radius 15
        Glow(cr, x, y, 30, c, 0.65);
        cairo_arc(cr, x, y, 17, 0, 2 * PI);
        Outline(cr, c, 2.0);
        FillBody(cr, x, y, 17, c);
        break;
    case 2: {  // rice grain along +x, radius 5
        Glow(cr, x, y, 14, c, 0.6);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, 1.0, 0.55);
        cairo_arc(cr, 0, 0, 10, 0, 2 * PI);
        cairo_restore(cr);
        Outline(cr, c, 1.5);
        FillBody(cr, x, y, 10, c);
        break;
    }
    case 3: {  // kunai / arrowhead pointing +x, radius 4-5
        Glow(cr, x, y, 13, c, 0.6);
        cairo_move_to(cr, x + 13, y);
        cairo_line_to(cr, x - 1, y - 6);
        cairo_line_to(cr, x - 6, y - 2);
        cairo_line_to(cr, x - 6, y + 2);
        cairo_line_to(cr, x - 1, y + 6);
        cairo_close_path(cr);
        Outline(cr, c, 1.4);
        FillBody(cr, x + 1, y, 10, c);
        break;
    }
    case 4:  // ringed orb, radius 7
        Glow(cr, x, y, 19, c, 0.65);
        cairo_arc(cr, x, y, 9, 0, 2 * PI);
        Outline(cr, c, 1.6);
        FillBody(cr, x, y, 9, c);
        SetRgba(cr, Lighter(c, 0.3), 0.9);
        cairo_set_line_width(cr, 1.6);
        cairo_arc(cr, x, y, 6, 0, 2 * PI);
        cairo_stroke(cr);
        break;
    case 5: {  // ring bullet with a bright core, radius 10
        Glow(cr, x, y, 24, c, 0.6);
        cairo_arc(cr, x, y, 12, 0, 2 * PI);
        Outline(cr, c, 1.8);
        SetRgba(cr, c, 1.0);
        cairo_fill(cr);
        cairo_arc(cr, x, y, 8.5, 0, 2 * PI);
        FillBody(cr, x, y, 8.5, Lighter(c, 0.4));
        break;
    }
    case 6:  // small star, radius 5 (spins in flight)
        Glow(cr, x, y, 14, c, 0.6);
        Star(cr, x, y, 9.5, 4.2, 5, 0);
        Outline(cr, c, 1.4);
        FillBody(cr, x, y, 9.5, c);
        break;
    default:  // large eight-petal flower, radius 15
        Glow(cr, x, y, 30, c, 0.6);
        Star(cr, x, y, 20, 12, 8, 0);
        Outline(cr, c, 2.0);
        FillBody(cr, x, y, 20, c);
        cairo_arc(cr, x, y, 8, 0, 2 * PI);
        SetRgba(cr, {1, 1, 1}, 0.95);
        cairo_fill(cr);
        break;
    }
}

static void GenShotSheet(Output& out) {
    cairo_surface_t* s = NewSurface(512, 512);
    cairo_t* cr = cairo_create(s);
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 8; ++col) BulletShape(cr, row, col * 64 + 32, row * 64 + 32, BulletColour(col));
    cairo_destroy(cr);
    Save(out, s, "shot.png");
}

static void GenBigBullets(Output& out) {
    cairo_surface_t* s = NewSurface(1000, 125);
    cairo_t* cr = cairo_create(s);
    for (int col = 0; col < 8; ++col) {
        Rgb c = BulletColour(col);
        double x = col * 125 + 62.5, y = 62.5;
        Glow(cr, x, y, 62, c, 0.75);
        cairo_arc(cr, x, y, 50, 0, 2 * PI);
        Outline(cr, c, 3.0);
        FillBody(cr, x, y, 50, c);
        // A swirl of lighter bands gives the big bullet some depth.
        SetRgba(cr, {1, 1, 1}, 0.35);
        cairo_set_line_width(cr, 3);
        for (int k = 0; k < 3; ++k) {
            cairo_arc(cr, x, y, 24 + k * 9, -PI * 0.9 + k * 0.7, -PI * 0.2 + k * 0.7);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    Save(out, s, "bigbullet.png");
}

// Beams: the image's vertical axis runs along the beam, so every row is identical and 6-pixel slices join.
static void GenLaserSheet(Output& out) {
    cairo_surface_t* s = NewSurface(160, 300);
    cairo_t* cr = cairo_create(s);
    for (int col = 0; col < 8; ++col) BeamFill(cr, col * 20, 20, 300, BulletColour(col));
    cairo_destroy(cr);
    Save(out, s, "laser.PNG");
}

// Spark sheets: 8 frames of 64x64. Kind 0 is the hit spark, kinds 1-7 the flash of a cancelled bullet.
static void SparkFrame(cairo_t* cr, double x, double y, int f, Rgb c, bool hit, uint64_t seed) {
    double t = (f + 0.5) / 8.0;
    double fade = std::sqrt(1.0 - t);  // stays bright for most of its life, then vanishes
    Rng rng(seed);
    if (hit) {
        Glow(cr, x, y, 10 + 18 * t, Lighter(c, 0.5), 0.9 * fade);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        for (int i = 0; i < 8; ++i) {
            double a = i * PI / 4 + rng.Range(-0.3, 0.3);
            double r0 = 4 + 22 * t, r1 = r0 + 10 * fade + 2;
            SetRgba(cr, Lighter(c, 0.6), fade);
            cairo_set_line_width(cr, 2.5 * fade + 0.5);
            cairo_move_to(cr, x + r0 * std::cos(a), y + r0 * std::sin(a));
            cairo_line_to(cr, x + r1 * std::cos(a), y + r1 * std::sin(a));
            cairo_stroke(cr);
        }
    } else {
        Glow(cr, x, y, 8 + 10 * (1 - t), Lighter(c, 0.4), fade);
        SetRgba(cr, Lighter(c, 0.15), fade);
        cairo_set_line_width(cr, 3.0 * fade + 0.6);
        cairo_arc(cr, x, y, 5 + 22 * t, 0, 2 * PI);
        cairo_stroke(cr);
        SetRgba(cr, Lighter(c, 0.7), 0.8 * fade);
        for (int i = 0; i < 6; ++i) {
            double a = i * PI / 3 + f * 0.2;
            double r = 6 + 20 * t;
            cairo_arc(cr, x + r * std::cos(a), y + r * std::sin(a), 2.2 * fade + 0.3, 0, 2 * PI);
            cairo_fill(cr);
        }
    }
}

static void GenSparks(Output& out) {
    for (int kind = 0; kind < 8; ++kind) {
        cairo_surface_t* s = NewSurface(512, 64);
        cairo_t* cr = cairo_create(s);
        Rgb c = kind == 0 ? Hex(0xFFE8A0) : BulletColour(kind - 1);
        for (int f = 0; f < 8; ++f) SparkFrame(cr, f * 64 + 32, 32, f, c, kind == 0, 100 + kind);
        cairo_destroy(cr);
        Save(out, s, kind == 0 ? std::string("hiteffect.png") : "shotdeleteeffect" + std::to_string(kind) + ".png");
    }
}

// Explosion sprites (50x40 each), drawn additively, grown and turned by the game. Cell 4 is the white ring
// the ship's hit effect grows five times over.
static void GenEffect(Output& out) {
    cairo_surface_t* s = NewSurface(400, 40);
    cairo_t* cr = cairo_create(s);
    const uint32_t cols[8] = {0xFF8A30, 0xFFC040, 0xFF5030, 0x60C0FF, 0xFFFFFF, 0xFFA0E0, 0xA0FF80, 0xFFE060};
    for (int i = 0; i < 8; ++i) {
        double x = i * 50 + 25, y = 20;
        Rgb c = Hex(cols[i]);
        cairo_save(cr);
        cairo_rectangle(cr, i * 50, 0, 50, 40);
        cairo_clip(cr);
        Rng rng(40 + i);
        static const int kStyle[8] = {0, 1, 2, 3, 2, 1, 0, 3};  // 0 fireball, 1 flare, 2 ring, 3 rays
        switch (kStyle[i]) {
        case 0:  // fireball with flecks
            Glow(cr, x, y, 19, c, 0.9);
            for (int k = 0; k < 7; ++k)
                Glow(cr, x + rng.Range(-10, 10), y + rng.Range(-8, 8), rng.Range(4, 8), Lighter(c, 0.5), 0.8);
            Glow(cr, x, y, 11, Lighter(c, 0.7), 1.0);
            break;
        case 1:  // four-point flare
            Glow(cr, x, y, 12, c, 0.8);
            Star(cr, x, y, 19, 3, 4, 0);
            SetRgba(cr, Lighter(c, 0.5), 0.85);
            cairo_fill(cr);
            break;
        case 2:  // shock ring
            for (int k = 0; k < 3; ++k) {
                SetRgba(cr, c, 0.35 + 0.25 * k);
                cairo_set_line_width(cr, 5 - k * 1.5);
                cairo_arc(cr, x, y, 15, 0, 2 * PI);
                cairo_stroke(cr);
            }
            Glow(cr, x, y, 10, c, 0.4);
            break;
        default:  // burst of rays
            Glow(cr, x, y, 10, c, 0.9);
            cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
            for (int k = 0; k < 10; ++k) {
                double a = k * PI / 5 + rng.Range(-0.2, 0.2), r = rng.Range(12, 19);
                SetRgba(cr, Lighter(c, 0.4), 0.8);
                cairo_set_line_width(cr, 2);
                cairo_move_to(cr, x + 4 * std::cos(a), y + 4 * std::sin(a));
                cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
                cairo_stroke(cr);
            }
            break;
        }
        cairo_restore(cr);
    }
    cairo_destroy(cr);
    Save(out, s, "effect.PNG");
}

// Items: 0 power, 1 point, 2 bomb, 3 life; each a small gem tag with its letter. Cell 4 is the point
// item again with a star for a sign instead of the Japanese word, for the English texts.
static void GenItems(Output& out) {
    cairo_surface_t* s = NewSurface(125, 35);
    cairo_t* cr = cairo_create(s);
    const uint32_t cols[5] = {0xE02828, 0x2860E8, 0x20A040, 0xE040B0, 0x2860E8};
    const char* letters[5] = {"P", "点", "B", "1UP", ""};
    for (int i = 0; i < 5; ++i) {
        Rgb c = Hex(cols[i]);
        double x = i * 25 + 12.5, y = 17.5;
        Glow(cr, x, y, 14, Lighter(c, 0.3), 0.5);
        // rounded tag
        double w = 19, h = 25, r = 5;
        double x0 = x - w / 2, y0 = y - h / 2;
        RoundRect(cr, x0, y0, w, h, r);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0, 0, y0 + h);
        Rgb top = Lighter(c, 0.45), bot = Darker(c, 0.2);
        cairo_pattern_add_color_stop_rgba(p, 0, top.r, top.g, top.b, 1);
        cairo_pattern_add_color_stop_rgba(p, 1, bot.r, bot.g, bot.b, 1);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetRgba(cr, {1, 1, 1}, 0.95);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        if (i == 4) {   // a five-pointed star, inked like the letters
            Star(cr, x, y, 7.5, 3.2, 5, -PI / 2);
            SetRgba(cr, Darker(c, 0.5), 1);
            cairo_set_line_width(cr, 2.0);
            cairo_stroke_preserve(cr);
            SetRgba(cr, {1, 1, 1}, 1);
            cairo_fill(cr);
            continue;
        }
        double px = i == 3 ? 8.5 : 15;
        Text(cr, kPlainFace, px, letters[i], x, y - px * 0.62, {1, 1, 1}, 1.0, true, 2.0, Darker(c, 0.5));
    }
    cairo_destroy(cr);
    Save(out, s, "item.png");
}

void GenBullets(Output& out) {
    GenShotSheet(out);
    GenBigBullets(out);
    GenLaserSheet(out);
    GenSparks(out);
    GenEffect(out);
    GenItems(out);
}

}  // namespace assetgen
