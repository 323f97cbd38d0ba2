// The ship's weapon pictures and the boss gauge/charge pictures: blade, knife, beams, crescent, magic circles.
#include <algorithm>
#include <cmath>

#include "assetgen.h"
#include "bullet_palette.h"

namespace assetgen {

// Cell 0: the Sword blade; cell 1: the homing knife. Both point along +x (drawn rotated by their heading).
// The ship's fire is gold with warm white cores (enemy fire keeps out of that hue band), and drawn
// less opaque than enemy bullets so that those stay on top to the eye.
static void GenPlayerShot(Output& out) {
    cairo_surface_t* s = NewSurface(128, 64);
    cairo_t* cr = cairo_create(s);
    const Rgb gold = Hex(PLAYER_FIRE_GOLD);
    // Blade: a thin arc of light, tip at the right, whose tail fades out within a short way.
    {
        double x = 32, y = 32;
        Glow(cr, x + 12, y, 12, gold, 0.3);
        cairo_move_to(cr, x + 22, y);
        cairo_curve_to(cr, x + 12, y - 9, x, y - 12, x - 8, y - 12);
        cairo_curve_to(cr, x + 2, y - 7, x + 8, y - 3, x + 22, y);
        cairo_move_to(cr, x + 22, y);
        cairo_curve_to(cr, x + 12, y + 9, x, y + 12, x - 8, y + 12);
        cairo_curve_to(cr, x + 2, y + 7, x + 8, y + 3, x + 22, y);
        cairo_pattern_t* p = cairo_pattern_create_linear(x - 8, 0, x + 22, 0);
        cairo_pattern_add_color_stop_rgba(p, 0, gold.r, gold.g, gold.b, 0.0);
        cairo_pattern_add_color_stop_rgba(p, 0.45, gold.r, gold.g, gold.b, 0.25);
        cairo_pattern_add_color_stop_rgba(p, 0.85, 1, 0.93, 0.72, 0.62);
        cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.98, 0.9, 0.72);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        // Cutting edge near the tip only.
        cairo_move_to(cr, x + 22, y);
        cairo_curve_to(cr, x + 14, y - 5, x + 8, y - 7, x + 4, y - 8);
        cairo_move_to(cr, x + 22, y);
        cairo_curve_to(cr, x + 14, y + 5, x + 8, y + 7, x + 4, y + 8);
        SetRgba(cr, {1, 0.97, 0.88}, 0.6);
        cairo_set_line_width(cr, 1.0);
        cairo_stroke(cr);
        Glow(cr, x + 18, y, 5, {1, 0.97, 0.88}, 0.6);
    }
    // Knife: a thin silver-gold blade with a dark hilt and a short gold trail behind.
    {
        double x = 96, y = 32;
        Glow(cr, x, y, 14, gold, 0.3);
        cairo_pattern_t* trail = cairo_pattern_create_linear(x - 26, 0, x - 8, 0);
        cairo_pattern_add_color_stop_rgba(trail, 0, gold.r, gold.g, gold.b, 0);
        cairo_pattern_add_color_stop_rgba(trail, 1, gold.r, gold.g, gold.b, 0.45);
        cairo_set_source(cr, trail);
        cairo_move_to(cr, x - 26, y);
        cairo_line_to(cr, x - 8, y - 3);
        cairo_line_to(cr, x - 8, y + 3);
        cairo_close_path(cr);
        cairo_fill(cr);
        cairo_pattern_destroy(trail);
        cairo_move_to(cr, x + 18, y);
        cairo_line_to(cr, x - 2, y - 4);
        cairo_line_to(cr, x - 2, y + 4);
        cairo_close_path(cr);
        SetRgba(cr, Hex(0x4A3418), 0.75);
        cairo_set_line_width(cr, 1.2);
        cairo_stroke_preserve(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y - 4, 0, y + 4);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 0.98, 0.9, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 0.5, 0.95, 0.82, 0.5, 0.85);
        cairo_pattern_add_color_stop_rgba(p, 1, 0.7, 0.55, 0.3, 0.85);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        cairo_rectangle(cr, x - 4, y - 6, 3, 12);
        SetRgba(cr, Hex(0xE0B050), 0.85);
        cairo_fill(cr);
        cairo_rectangle(cr, x - 12, y - 2, 8, 4);
        SetRgba(cr, Hex(0x6A4020), 0.85);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    Save(out, s, "player_shot.png");
}

// The ship's beam, for the main lasers (10 wide), the upper laser (up to 20) and the Luna blaster
// (500): a narrow warm white core in a gold glow that falls off smoothly to nothing at the sides.
// The image's vertical axis runs along the beam and every row is the same, so any length stretches
// cleanly; the game draws the wide beam with smooth sampling, so the falloff stays smooth there too.
static void GenSubshotLaser(Output& out) {
    const int w = 32, h = 256;
    cairo_surface_t* s = NewSurface(w, h);
    cairo_t* cr = cairo_create(s);
    const Rgb gold = Hex(PLAYER_FIRE_GOLD);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, w, 0);
    for (int i = 0; i <= 32; ++i) {
        const double t = i / 32.0, d = std::fabs(t - 0.5) * 2;        // 0 at the centre, 1 at the edges
        const double glow = std::exp(-d * d * 5.0) * (1 - d * d);     // soft falloff, exactly 0 at the edge
        const double core = std::exp(-d * d * 60.0);                  // the narrow white core
        const Rgb c = Mix(gold, Rgb{1, 0.98, 0.92}, core);
        cairo_pattern_add_color_stop_rgba(p, t, c.r, c.g, c.b, std::min(1.0, 0.62 * glow + 0.2 * core));
    }
    cairo_set_source(cr, p);
    cairo_rectangle(cr, 0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    Save(out, s, "subshot_laser.png");
}

// Crescent slash: drawn with the image's x axis along the heading (front at the right) and y across the sweep.
static void GenCrescent(Output& out) {
    cairo_surface_t* s = NewSurface(128, 512);
    cairo_t* cr = cairo_create(s);
    auto crescent = [&](double grow) {
        cairo_move_to(cr, 6, 4);
        cairo_curve_to(cr, 110 + grow, 120, 110 + grow, 392, 6, 508);
        cairo_curve_to(cr, 70 - grow, 380, 70 - grow, 132, 6, 4);
        cairo_close_path(cr);
    };
    // soft outer glow layers
    for (int k = 3; k >= 1; --k) {
        crescent(k * 8.0);
        SetRgba(cr, Hex(PLAYER_FIRE_GOLD), 0.12);
        cairo_fill(cr);
    }
    crescent(0);
    cairo_pattern_t* p = cairo_pattern_create_linear(30, 0, 110, 0);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.9, 0.6, 0.2, 0.3);
    cairo_pattern_add_color_stop_rgba(p, 0.6, 1.0, 0.82, 0.42, 0.8);
    cairo_pattern_add_color_stop_rgba(p, 1, 1, 0.97, 0.88, 0.95);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    // bright cutting edge
    cairo_move_to(cr, 10, 12);
    cairo_curve_to(cr, 108, 124, 108, 388, 10, 500);
    SetRgba(cr, {1, 1, 1}, 0.95);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Save(out, s, "bomb1.png");
}

// Deployment and bomb circle, drawn additively at scale 0.25 to 0.38.
static void GenMCircle(Output& out) {
    cairo_surface_t* s = NewSurface(640, 640);
    cairo_t* cr = cairo_create(s);
    MagicCircle(cr, 320, 320, 315, Hex(PLAYER_FIRE_GOLD), 21, 0);
    cairo_destroy(cr);
    Save(out, s, "m_circle2.png");
}

// Boss gauge segment: the top edge is the outer radius of the ring.
static void GenBossHp(Output& out) {
    cairo_surface_t* s = NewSurface(16, 32);
    cairo_t* cr = cairo_create(s);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 32);
    cairo_pattern_add_color_stop_rgba(p, 0, 1.0, 0.95, 0.7, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.4, 1.0, 0.55, 0.2, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.85, 0.1, 0.1, 1);
    cairo_set_source(cr, p);
    // soft side edges so neighbouring segments blend into one ring
    cairo_pattern_t* edge = cairo_pattern_create_linear(0, 0, 16, 0);
    cairo_pattern_add_color_stop_rgba(edge, 0, 0, 0, 0, 0.6);
    cairo_pattern_add_color_stop_rgba(edge, 0.25, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(edge, 0.75, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(edge, 1, 0, 0, 0, 0.6);
    cairo_mask(cr, edge);
    cairo_pattern_destroy(edge);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    Save(out, s, "boss_hp.png");
}

// Charge ring that spins in toward a boss before an attack.
static void GenBossShootEffect(Output& out) {
    cairo_surface_t* s = NewSurface(256, 256);
    cairo_t* cr = cairo_create(s);
    Rgb c = Hex(0xFF5090);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int pass = 0; pass < 2; ++pass) {
        SetRgba(cr, pass ? Lighter(c, 0.6) : c, pass ? 1.0 : 0.4);
        double w = pass ? 1.0 : 3.0;
        cairo_set_line_width(cr, 3 * w);
        cairo_arc(cr, 128, 128, 120, 0, 2 * PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.5 * w);
        cairo_arc(cr, 128, 128, 106, 0, 2 * PI);
        cairo_stroke(cr);
        for (int i = 0; i < 3; ++i) {
            cairo_arc(cr, 128, 128, 92, i * 2 * PI / 3, i * 2 * PI / 3 + 1.4);
            cairo_stroke(cr);
        }
        RegularPolygon(cr, 128, 128, 106, 3, -PI / 2);
        cairo_stroke(cr);
        RegularPolygon(cr, 128, 128, 106, 3, PI / 2);
        cairo_stroke(cr);
        cairo_set_line_width(cr, 1.2 * w);
        RuneRing(cr, 128, 128, 113, 8, 20, 77);
    }
    cairo_destroy(cr);
    Save(out, s, "boss_shoot_effect.png");
}

void GenWeapons(Output& out) {
    GenPlayerShot(out);
    GenSubshotLaser(out);
    GenCrescent(out);
    GenMCircle(out);
    GenBossHp(out);
    GenBossShootEffect(out);
}

}  // namespace assetgen
