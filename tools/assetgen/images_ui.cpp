// Screens and menus: side-panel frame, logo, icons, boss marker, level plates, loadout previews, loading screen art.
#include <algorithm>
#include <cmath>

#include "assetgen.h"
#include "bullet_palette.h"

namespace assetgen {

// Draws the interface pictures with cairo; GenUi runs the generators, and each picture gets its
// own surface, is painted back to front and then saved. StarField and Logo are shared pieces, and
// helpers such as Blade and Beam build the scenes on the loadout cards. Those cards go through
// PreviewCard, which calls PreviewFrame, the scene and PreviewBorder in that order, because the
// clip opened by the first is closed by the last. Random layouts start from their own seeds, so
// one does not shift another's numbers.
static void StarField(cairo_t* cr, double x, double y, double w, double h, int n, uint64_t seed, double alpha) {
    Rng rng(seed);
    for (int i = 0; i < n; ++i) {
        // Each star takes four numbers in order: x, y, radius, then brightness. Another draw in
        // the loop would move the later stars in the pictures that use this.
        double sx = x + rng.Uniform() * w, sy = y + rng.Uniform() * h, r = rng.Range(0.4, 1.4);
        cairo_arc(cr, sx, sy, r, 0, 2 * PI);
        SetRgba(cr, {1, 1, 1}, alpha * rng.Range(0.3, 1.0));
        cairo_fill(cr);
    }
}

// "Wandfire" in the brush face with a golden fill, dark outline and glow, centred at (cx, cy).
static void Logo(cairo_t* cr, double cx, double cy, double px) {
    const char* word = "Wandfire";
    double w = TextWidth(cr, kBrushFace, px, word);
    double x = cx - w / 2, y = cy - px * 0.68;
    // A flat ellipse, so the glow fades out inside the image instead of ending at its top and bottom edges.
    cairo_save(cr);
    cairo_translate(cr, cx, cy);
    // Scales the glow's radius of w * 0.55 to px * 0.72 in height. For px 118 that is about 85
    // each way, so around cy 92 it spans 7 to 177 of the 200-high logo.
    cairo_scale(cr, 1.0, px * 0.72 / (w * 0.55));
    Glow(cr, 0, 0, w * 0.55, Hex(0xFF9040), 0.35);
    cairo_restore(cr);
    // a wand stroke with sparks under the word
    cairo_move_to(cr, cx - w * 0.5, cy + px * 0.42);
    cairo_curve_to(cr, cx - w * 0.15, cy + px * 0.62, cx + w * 0.2, cy + px * 0.55, cx + w * 0.52, cy + px * 0.25);
    SetRgba(cr, Hex(0xFFE0A0), 0.9);
    cairo_set_line_width(cr, px * 0.045);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_stroke(cr);
    Star(cr, cx + w * 0.53, cy + px * 0.24, px * 0.16, px * 0.06, 5, -PI / 2);
    SetRgba(cr, Hex(0xFFF6C0), 1);
    cairo_fill(cr);
    Glow(cr, cx + w * 0.53, cy + px * 0.24, px * 0.3, Hex(0xFFE080), 0.7);
    // Three passes make the lettering, each over the last: a dark copy shifted down and right as
    // shadow, the outlined gold, then a pale translucent copy shifted up and left as highlight.
    Text(cr, kBrushFace, px, word, x + px * 0.03, y + px * 0.04, Hex(0x200818), 0.8, false, px * 0.12, Hex(0x200818));
    Text(cr, kBrushFace, px, word, x, y, Hex(0xFFD870), 1.0, false, px * 0.07, Hex(0x5A1E10));
    Text(cr, kBrushFace, px, word, x - px * 0.015, y - px * 0.02, Hex(0xFFF4D0), 0.55);
}

static void GenLogo(Output& out) {
    cairo_surface_t* s = NewSurface(600, 200);
    cairo_t* cr = cairo_create(s);
    Logo(cr, 300, 92, 118);
    cairo_destroy(cr);
    Save(out, s, "title_rogo.png");
}

// Side panel over x 470-800; fully transparent over the play field. Labels sit left of where the values are drawn.
static void GenFrame(Output& out) {
    cairo_surface_t* s = NewSurface(800, 600);
    cairo_t* cr = cairo_create(s);
    cairo_rectangle(cr, 470, 0, 330, 600);
    cairo_pattern_t* bg = cairo_pattern_create_linear(470, 0, 800, 600);
    cairo_pattern_add_color_stop_rgb(bg, 0, 0.06, 0.05, 0.18);
    cairo_pattern_add_color_stop_rgb(bg, 0.5, 0.10, 0.07, 0.26);
    cairo_pattern_add_color_stop_rgb(bg, 1, 0.04, 0.04, 0.14);
    cairo_set_source(cr, bg);
    cairo_fill(cr);
    cairo_pattern_destroy(bg);
    StarField(cr, 480, 0, 320, 600, 140, 9, 0.6);
    // faint magic circle behind the gauges
    cairo_save(cr);
    cairo_rectangle(cr, 478, 0, 322, 600);
    cairo_clip(cr);
    // The circle is drawn into a group and then painted once at 0.22, so overlapping strokes fade
    // as a single layer instead of adding up where they cross.
    cairo_push_group(cr);
    MagicCircle(cr, 640, 330, 150, Hex(0x6070D0), 55, 2);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, 0.22);
    cairo_restore(cr);
    // gold pillar between the field and the panel
    cairo_rectangle(cr, 470, 0, 10, 600);
    cairo_pattern_t* gp = cairo_pattern_create_linear(470, 0, 480, 0);
    cairo_pattern_add_color_stop_rgb(gp, 0, 0.45, 0.30, 0.08);
    cairo_pattern_add_color_stop_rgb(gp, 0.45, 1.0, 0.88, 0.5);
    cairo_pattern_add_color_stop_rgb(gp, 1, 0.5, 0.33, 0.1);
    cairo_set_source(cr, gp);
    cairo_fill(cr);
    cairo_pattern_destroy(gp);
    // Ten gems, at y 30 to 570; their radius of 5 just spans the pillar, which is 10 wide.
    for (int y = 30; y < 600; y += 60) {
        RegularPolygon(cr, 475, y, 5, 4, 0);
        SetRgba(cr, Hex(0x80E0FF), 0.9);
        cairo_fill(cr);
    }
    // outer border
    RoundRect(cr, 484, 6, 310, 588, 10);
    SetRgba(cr, Hex(0xD8B060), 0.9);
    cairo_set_line_width(cr, 2);
    cairo_stroke(cr);
    RoundRect(cr, 489, 11, 300, 578, 7);
    SetRgba(cr, Hex(0xD8B060), 0.4);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
    // label rows: (label, label y, value slot x, slot y)
    struct Row { const char* label; double y; double slotX; };
    const Row rows[] = {{"Level", 35, 598}, {"Score", 75, 548}, {"Best", 110, 563}, {"Life", 175, 532},
                        {"Bomb", 210, 537}, {"M-Power", 255, 603}, {"Point", 292, 573}};
    for (const Row& r : rows) {
        // Rows are recognised by their exact y, so moving one in the table means changing these
        // tests as well. 175 and 210 are Life and Bomb.
        bool icons = r.y == 175 || r.y == 210;
        // The level slot is two lines tall: "Practice" is written under the level name in practice games.
        bool level = r.y == 35;
        bool score = r.y == 75;
        // These offsets fit the upper slots together: Level covers 32 to 74, Score 74 to 100 and
        // Best 107 to 135, above the separator at 140.
        double slotY = icons ? r.y - 14 : score ? r.y - 1 : r.y - 3;
        double slotHeight = level ? 42 : score ? 26 : 28;
        RoundRect(cr, r.slotX, slotY, 788 - r.slotX, slotHeight, 6);
        SetRgba(cr, Hex(0x000010), 0.45);
        cairo_fill_preserve(cr);
        SetRgba(cr, Hex(0x8070C0), 0.5);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        double ly = icons ? r.y - 12 : r.y - 1;
        Text(cr, kBrushFace, 19, r.label, 497, ly, Hex(0xF0D890), 1.0, false, 2.5, Hex(0x201030));
    }
    // separators
    for (double y : {140.0, 238.0, 322.0}) {
        cairo_move_to(cr, 500, y);
        cairo_line_to(cr, 778, y);
        cairo_pattern_t* lp = cairo_pattern_create_linear(500, 0, 778, 0);
        cairo_pattern_add_color_stop_rgba(lp, 0, 0.85, 0.7, 0.4, 0);
        cairo_pattern_add_color_stop_rgba(lp, 0.5, 0.85, 0.7, 0.4, 0.8);
        cairo_pattern_add_color_stop_rgba(lp, 1, 0.85, 0.7, 0.4, 0);
        cairo_set_source(cr, lp);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_pattern_destroy(lp);
    }
    // logo cartouche around (627, 475)
    RoundRect(cr, 492, 418, 290, 114, 14);
    SetRgba(cr, Hex(0x000010), 0.35);
    cairo_fill(cr);
    cairo_destroy(cr);
    Save(out, s, "frame.png");
}

static void GenIcons(Output& out) {
    {  // life: a little witch hat with a star
        cairo_surface_t* s = NewSurface(48, 48);
        cairo_t* cr = cairo_create(s);
        Glow(cr, 24, 26, 22, Hex(0xFF80C0), 0.35);
        cairo_save(cr);
        cairo_translate(cr, 24, 36);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 20, 0, 2 * PI);
        cairo_restore(cr);
        SetRgba(cr, Hex(0x3040A0), 1);
        cairo_fill_preserve(cr);
        SetRgba(cr, Hex(0x0C1030), 1);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The cone is painted after the brim and hides its back half. Its outline reuses the line
        // width of 2 set for the brim.
        cairo_move_to(cr, 12, 36);
        cairo_curve_to(cr, 16, 24, 20, 12, 32, 4);
        cairo_curve_to(cr, 30, 14, 32, 26, 36, 36);
        cairo_close_path(cr);
        SetRgba(cr, Hex(0x3848B8), 1);
        cairo_fill_preserve(cr);
        SetRgba(cr, Hex(0x0C1030), 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 13, 30, 23, 4);
        SetRgba(cr, Hex(0xF0C040), 1);
        cairo_fill(cr);
        Star(cr, 25, 22, 6, 2.6, 5, -PI / 2);
        SetRgba(cr, Hex(0xFFF0A0), 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        Save(out, s, "life.png");
    }
    {  // bomb: a glowing spell orb
        cairo_surface_t* s = NewSurface(48, 48);
        cairo_t* cr = cairo_create(s);
        Orb(cr, 24, 24, 13, Hex(0x30D070));
        Star(cr, 24, 24, 9, 3.5, 4, 0);
        SetRgba(cr, {1, 1, 1}, 0.9);
        cairo_fill(cr);
        cairo_arc(cr, 24, 24, 13, 0, 2 * PI);
        SetRgba(cr, Hex(0x0A3018), 1);
        cairo_set_line_width(cr, 1.5);
        cairo_stroke(cr);
        cairo_destroy(cr);
        Save(out, s, "bomb.png");
    }
    {  // boss marker under the play field
        cairo_surface_t* s = NewSurface(40, 16);
        cairo_t* cr = cairo_create(s);
        cairo_move_to(cr, 20, 1);
        cairo_line_to(cr, 30, 11);
        cairo_line_to(cr, 10, 11);
        cairo_close_path(cr);
        SetRgba(cr, Hex(0xFF3040), 1);
        cairo_fill_preserve(cr);
        SetRgba(cr, Hex(0x400008), 1);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_rectangle(cr, 2, 12, 36, 3);
        SetRgba(cr, Hex(0xFF8090), 1);
        cairo_fill(cr);
        cairo_destroy(cr);
        Save(out, s, "enemy_marker.png");
    }
}

static void GenLevelPlates(Output& out) {
    cairo_surface_t* s = NewSurface(500, 540);
    cairo_t* cr = cairo_create(s);
    const char* names[3] = {"EASY", "NORMAL", "DIFFICULT"};
    const uint32_t cols[3] = {0x40C070, 0x4080E0, 0xE04050};
    for (int i = 0; i < 3; ++i) {
        // One image holds the three plates in bands of 180; each plate covers 22 to 158 of its
        // band, which leaves 22 free above and below.
        double y0 = i * 180;
        Rgb c = Hex(cols[i]);
        RoundRect(cr, 14, y0 + 22, 472, 136, 22);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, y0 + 22, 0, y0 + 158);
        Rgb a = Darker(c, 0.55), b = Darker(c, 0.8);
        cairo_pattern_add_color_stop_rgba(p, 0, a.r, a.g, a.b, 0.92);
        cairo_pattern_add_color_stop_rgba(p, 1, b.r, b.g, b.b, 0.92);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetRgba(cr, Lighter(c, 0.4), 1);
        cairo_set_line_width(cr, 3);
        cairo_stroke(cr);
        RoundRect(cr, 22, y0 + 30, 456, 120, 16);
        SetRgba(cr, Lighter(c, 0.6), 0.35);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_rectangle(cr, 14, y0 + 22, 472, 136);
        cairo_clip(cr);
        cairo_push_group(cr);
        MagicCircle(cr, 420, y0 + 90, 80, Lighter(c, 0.2), 500 + i, i);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, 0.55);
        cairo_restore(cr);
        // the name fits left of the circle
        double px = std::min(70.0, 70.0 * 240.0 / TextWidth(cr, kBrushFace, 70, names[i]));
        Text(cr, kBrushFace, px, names[i], 50, y0 + 42 + (70 - px) * 0.5, {1, 1, 1}, 1.0, false, 6, Darker(c, 0.7));
        for (int k = 0; k <= i; ++k) {
            Star(cr, 60 + k * 30, y0 + 132, 11, 4.5, 5, -PI / 2);
            SetRgba(cr, Hex(0xFFE070), 1);
            cairo_fill_preserve(cr);
            SetRgba(cr, Hex(0x403010), 1);
            cairo_set_line_width(cr, 1.2);
            cairo_stroke(cr);
        }
    }
    cairo_destroy(cr);
    Save(out, s, "difficulty_select.png");
}

// Loadout previews: a framed little scene of each weapon. PreviewFrame fills the card and clips what
// follows to it, so beams and glows end at the card; PreviewBorder lifts the clip and strokes the rim on top.
static void PreviewFrame(cairo_t* cr, double w) {
    RoundRect(cr, 4, 4, w - 8, w - 8, 14);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, w);
    cairo_pattern_add_color_stop_rgba(p, 0, 0.05, 0.05, 0.2, 0.95);
    cairo_pattern_add_color_stop_rgba(p, 1, 0.1, 0.06, 0.25, 0.95);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    // This save is closed by the restore in PreviewBorder, so the two functions must be called as
    // a pair. The fill above kept the card's outline for the clip, which then uses it up.
    cairo_save(cr);
    cairo_clip(cr);
    // The width is the seed, so cards of equal size show the same stars.
    StarField(cr, 8, 8, w - 16, w - 16, 40, (uint64_t)w, 0.5);
}

static void PreviewBorder(cairo_t* cr, double w, Rgb c) {
    // Pops the save made in PreviewFrame. Scene code between the two must balance its own saves,
    // or this restores the wrong state and the clip stays on.
    cairo_restore(cr);
    RoundRect(cr, 4, 4, w - 8, w - 8, 14);
    SetRgba(cr, c, 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
}

static void MiniShip(cairo_t* cr, double x, double y, double sc) {
    DrawFigure(cr, Miravel(), x, y, sc, 0.5, false);
}

// The crescent points along +x before rotation, so an angle of -PI / 2 sends it up the screen. Its
// outline is two halves mirrored across the x axis that meet at the tip (14, 0).
static void Blade(cairo_t* cr, double x, double y, double a, double sz) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    cairo_scale(cr, sz, sz);
    Glow(cr, 2, 0, 16, Hex(PLAYER_FIRE_GOLD), 0.5);
    cairo_move_to(cr, 14, 0);
    cairo_curve_to(cr, 6, -10, -6, -13, -13, -12);
    cairo_curve_to(cr, -4, -6, 2, -2, 14, 0);
    cairo_curve_to(cr, 2, 2, -4, 6, -13, 12);
    cairo_curve_to(cr, -6, 13, 6, 10, 14, 0);
    SetRgba(cr, Hex(0xFFF4DC), 0.95);
    cairo_fill(cr);
    cairo_restore(cr);
}

static void Beam(cairo_t* cr, double x0, double y0, double x1, double y1, double w, Rgb c) {
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    // Widest first: three strokes at quarter opacity, 2, 1.5 and 1 times w, build up colour
    // towards the middle, then a white core of 0.35 w goes on top. For w = 20 the widths are 40,
    // 30, 20 and 7.
    for (int k = 3; k >= 0; --k) {
        cairo_move_to(cr, x0, y0);
        cairo_line_to(cr, x1, y1);
        SetRgba(cr, k == 0 ? Rgb{1, 1, 1} : c, k == 0 ? 1.0 : 0.25);
        cairo_set_line_width(cr, w * (k == 0 ? 0.35 : 0.5 + k * 0.5));
        cairo_stroke(cr);
    }
}

// Points along +x at angle 0, as Blade does, so an atan2 heading can be passed straight in.
static void Knife(cairo_t* cr, double x, double y, double a) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_rotate(cr, a);
    Glow(cr, 0, 0, 12, Hex(PLAYER_FIRE_GOLD), 0.5);
    cairo_move_to(cr, 12, 0);
    cairo_line_to(cr, -4, -3.5);
    cairo_line_to(cr, -4, 3.5);
    cairo_close_path(cr);
    SetRgba(cr, Hex(0xE8ECF8), 1);
    cairo_fill(cr);
    cairo_rectangle(cr, -10, -2, 6, 4);
    SetRgba(cr, Hex(0x7A4A20), 1);
    cairo_fill(cr);
    cairo_restore(cr);
}

// One loadout preview card: the framed square, the given contents, the border in the loadout's colour.
template <typename Draw>
static void PreviewCard(Output& out, const char* name, int size, Rgb border, Draw draw) {
    cairo_surface_t* s = NewSurface(size, size);
    cairo_t* cr = cairo_create(s);
    PreviewFrame(cr, size);
    draw(cr);
    PreviewBorder(cr, size, border);
    cairo_destroy(cr);
    Save(out, s, name);
}

static void GenPreviews(Output& out) {
    Rgb sword = Hex(0x70D0FF), laser = Hex(0xFF70C0);
    PreviewCard(out, "sword_shot.png", 200, sword, [&](cairo_t* cr) {
        const double offs[5] = {0, 15, -15, 22, -22};
        const double angs[5] = {0, 0, 0, 0.196, -0.196};
        for (int row = 0; row < 3; ++row)
            for (int i = 0; i < 5; ++i) {
                // offs and angs pair up by index: three straight streams and two that fan out by
                // 0.196 radians. Blades sit 40, 80 and 120 along each stream; the farthest at i =
                // 3 is at x 122 + 23.4 and y 160 - 117.7. Adding -PI / 2 turns each blade to its
                // own direction of flight.
                double d = 40 + row * 40;
                Blade(cr, 100 + offs[i] + d * std::sin(angs[i]), 160 - d * std::cos(angs[i]), -PI / 2 + angs[i], 0.8);
            }
        MiniShip(cr, 100, 170, 0.22);
    });
    PreviewCard(out, "sword_subweapon.png", 200, sword, [&](cairo_t* cr) {
        MagicCircle(cr, 70, 140, 40, Hex(PLAYER_FIRE_GOLD), 21, 0);
        cairo_arc(cr, 150, 50, 14, 0, 2 * PI);
        SetRgba(cr, Hex(0xC04060), 1);
        cairo_fill(cr);
        for (int k = 0; k < 4; ++k) {
            double t = 0.2 + k * 0.2;
            // The sine bows the path to the right and is zero at both ends: t = 0.2 gives x 86 +
            // 14.7 and y 122. Each knife aims from its own place at the target's centre, so the
            // angles change along the path.
            double x = 70 + (150 - 70) * t + 25 * std::sin(t * PI), y = 140 + (50 - 140) * t;
            Knife(cr, x, y, std::atan2(50 - y, 150 - x));
        }
    });
    PreviewCard(out, "sword_bomb.png", 240, sword, [&](cairo_t* cr) {
        cairo_save(cr);
        cairo_translate(cr, 120, 120);
        // The crescent is drawn bulging towards +x; this turn points the bulge up, with the ends
        // at (20, 160) and (220, 160), ahead of the ship.
        cairo_rotate(cr, -PI / 2);
        for (int k = 3; k >= 0; --k) {
            cairo_move_to(cr, -40, -100);
            cairo_curve_to(cr, 40 + k * 6, -40, 40 + k * 6, 40, -40, 100);
            cairo_curve_to(cr, 0 - k * 6, 40, 0 - k * 6, -40, -40, -100);
            SetRgba(cr, k == 0 ? Rgb{0.9, 0.97, 1} : sword, k == 0 ? 0.95 : 0.18);
            cairo_fill(cr);
        }
        cairo_restore(cr);
        MiniShip(cr, 120, 200, 0.25);
    });
    PreviewCard(out, "laser_shot.png", 200, laser, [&](cairo_t* cr) {
        const double offs[7] = {0, 14, -14, 17, -17, 20, -20};
        const double angs[7] = {0, 0, 0, 0.035, -0.035, 0.07, -0.07};
        // Beams start at y 160 and run to y 0, where the clip ends them at the card's edge. The
        // angle moves the far end sideways: for i = 5 it goes from x 120 to about 131.
        for (int i = 0; i < 7; ++i)
            Beam(cr, 100 + offs[i], 160, 100 + offs[i] + 160 * std::sin(angs[i]), 0, 5, Hex(PLAYER_FIRE_GOLD));
        MiniShip(cr, 100, 170, 0.22);
    });
    PreviewCard(out, "laser_subweapon.png", 200, laser, [&](cairo_t* cr) {
        MagicCircle(cr, 100, 150, 40, Hex(PLAYER_FIRE_GOLD), 21, 0);
        Beam(cr, 100, 150, 100, 8, 20, Hex(PLAYER_FIRE_GOLD));
    });
    PreviewCard(out, "laser_bomb.png", 240, laser, [&](cairo_t* cr) {
        // At w = 90 the widest stroke is 180 across, and its round cap reaches below the card,
        // where the clip cuts it. The circle follows so that the beam does not cover it.
        Beam(cr, 120, 200, 120, 8, 90, Hex(PLAYER_FIRE_GOLD));
        MagicCircle(cr, 120, 200, 34, Hex(0xFFFFFF), 21, 0);
    });
}

// Loading-screen art: a night scene over the city with the heroine and the logo.
static void GenTitleImage(Output& out) {
    cairo_surface_t* s = NewSurface(480, 300);
    cairo_t* cr = cairo_create(s);
    RoundRect(cr, 2, 2, 476, 296, 18);
    cairo_save(cr);
    // Keeps the outline as the path for the sky fill below. The clip holds until the restore
    // before the border, whose stroke would otherwise lose its outer half.
    cairo_clip_preserve(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 0, 300);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.03, 0.03, 0.15);
    cairo_pattern_add_color_stop_rgb(p, 0.7, 0.18, 0.12, 0.38);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.55, 0.3, 0.45);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    StarField(cr, 0, 0, 480, 220, 120, 77, 0.9);
    Glow(cr, 370, 80, 90, Hex(0xFFF0C0), 0.45);
    cairo_arc(cr, 370, 80, 42, 0, 2 * PI);
    SetRgba(cr, Hex(0xFFF6DC), 1);
    cairo_fill(cr);
    // skyline
    Rng rng(5);
    double x = 0;
    cairo_move_to(cr, 0, 300);
    // Buildings are at least 18 wide, so the loop ends after 27 at most. The last may run past x
    // 480, where it falls outside the image.
    while (x < 480) {
        double bw = rng.Range(18, 46), bh = rng.Range(40, 120);
        cairo_line_to(cr, x, 300 - bh);
        cairo_line_to(cr, x + bw, 300 - bh);
        x += bw;
    }
    cairo_line_to(cr, 480, 300);
    cairo_close_path(cr);
    SetRgba(cr, Hex(0x0C0A20), 1);
    cairo_fill(cr);
    // A second generator keeps the windows in place when the number of buildings changes.
    Rng win(6);
    for (int i = 0; i < 90; ++i) {
        cairo_rectangle(cr, win.Range(0, 476), win.Range(215, 296), 2, 3);
        SetRgba(cr, Hex(0xFFD880), win.Range(0.4, 0.9));
        cairo_fill(cr);
    }
    // the heroine flying across the moon
    cairo_save(cr);
    cairo_translate(cr, 360, 100);
    cairo_rotate(cr, -0.25);
    cairo_move_to(cr, -40, 16);
    cairo_line_to(cr, 40, 16);
    SetRgba(cr, Hex(0x5A3418), 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    DrawFigure(cr, Miravel(), 2, 0, 0.42, 0.8, true);
    cairo_restore(cr);
    // The trail starts near the broom's left end, which the tilt puts at about (325, 125), and
    // steps left and down while shrinking from radius 4 to 1.8. The logo goes over it.
    for (int k = 0; k < 12; ++k) Glow(cr, 320 - k * 18, 126 + k * 5 + 6 * std::sin(k), 4 - k * 0.2, Hex(0x90D8FF), 0.8);
    Logo(cr, 200, 150, 92);
    cairo_restore(cr);
    RoundRect(cr, 2, 2, 476, 296, 18);
    SetRgba(cr, Hex(0xD8B060), 1);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    Save(out, s, "title_image2.png");
}

static void GenLoadingCircle(Output& out) {
    cairo_surface_t* s = NewSurface(600, 600);
    cairo_t* cr = cairo_create(s);
    // A radius of 295 around the centre of a 600 square leaves a margin of 5.
    MagicCircle(cr, 300, 300, 295, Hex(0x4A58D0), 1234, 10);
    cairo_destroy(cr);
    Save(out, s, "真魔法陣.png");
}

void GenUi(Output& out) {
    GenLogo(out);
    GenFrame(out);
    GenIcons(out);
    GenLevelPlates(out);
    GenPreviews(out);
    GenTitleImage(out);
    GenLoadingCircle(out);
}

}  // namespace assetgen
