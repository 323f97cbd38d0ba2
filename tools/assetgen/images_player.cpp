// The heroine and the three boss characters: figure and bust drawing, ship sheet, portraits and title silhouette.
#include <cmath>

#include "assetgen.h"

namespace assetgen {

// Builds the character pictures as cairo vector art. A Character carries colours and style
// numbers; DrawFigure turns one into a full figure, and DrawBust and the ship sheet reuse it with
// their own scale, phase and position, so a change there shows in both. The silhouette is drawn
// from its own coordinates and ignores the Character data. Shapes are painted back to front, and
// the context's current path carries an outline from FillShaded to Ink. GenPlayer runs the three
// generators, each with its own surfaces.
const Character& Miravel() {
    static const Character c{0xF4D27A, 0xFBE3D2, 0x3A7CE0, 0x2C3E8C, 0xE8C048, 0xFFFFFF, 0, 1};
    return c;
}

// Stages count from 1 and wrap after the third: stage 4 gives (4 - 1) % 3 = 0, the stage 1 boss
// again. The stage must be at least 1, because a negative remainder in C++ would index before the
// table.
const Character& BossCharacter(int stage) {
    static const Character k[3] = {
        {0xD8343C, 0xFBE0D0, 0xE0A020, 0x8C1C30, 0xF0C050, 0x302030, 1, 2},  // stage 1: crimson twin-tailed duelist
        {0x4FB8D8, 0xF6E4DC, 0x20A0A0, 0x1C5C8C, 0xA0F0FF, 0xFFFFFF, 3, 2},  // stage 2: sea priestess
        {0xE8E8F0, 0xF0DCD4, 0xC02060, 0x2A2040, 0xB080FF, 0xD0B060, 2, 3},  // stage 3: base commander
    };
    return k[(stage - 1) % 3];
}

// Fills the current path with a gradient from a lighter shade at (x0, y0) to a darker one at (x1,
// y1). The path is kept so that Ink can stroke the same outline next; without that stroke it would
// join the following shape. The context holds its own reference to the pattern, so it can be
// destroyed here.
static void FillShaded(cairo_t* cr, double x0, double y0, double x1, double y1, Rgb c, double lightT) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, y0, x1, y1);
    Rgb hi = Lighter(c, lightT), lo = Darker(c, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
}

// Strokes the current path and clears it, which ends a FillShaded and Ink pair. Colour, line width
// and round joins stay set on the context afterwards.
static void Ink(cairo_t* cr, double w) {
    SetRgba(cr, Hex(0x1A1020), 0.85);
    cairo_set_line_width(cr, w);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_stroke(cr);
}

// Paints white, iris, pupil, highlight and lash, each over the last. side is +1 for the eye at
// negative x and -1 for the other, which shifts iris and pupil about 0.3 units towards the nose.
static void AnimeEye(cairo_t* cr, double x, double y, double s, Rgb iris, double side) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, s, s);
    cairo_save(cr);
    cairo_scale(cr, 1.0, 1.35);
    cairo_arc(cr, 0, 0, 3.2, 0, 2 * PI);
    cairo_restore(cr);
    SetRgba(cr, {1, 1, 1}, 1);
    cairo_fill(cr);
    // The squash applies while the path is built and is undone before the fill, so the gradient
    // stays in eye units. The iris spans y from about -2.9 to 3.9, which the gradient from -3 to 4
    // covers.
    cairo_save(cr);
    cairo_scale(cr, 0.9, 1.3);
    cairo_arc(cr, side * 0.3, 0.4, 2.6, 0, 2 * PI);
    cairo_restore(cr);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, -3, 0, 4);
    Rgb d = Darker(iris, 0.5), l = Lighter(iris, 0.35);
    cairo_pattern_add_color_stop_rgb(p, 0, d.r, d.g, d.b);
    cairo_pattern_add_color_stop_rgb(p, 1, l.r, l.g, l.b);
    cairo_set_source(cr, p);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    cairo_arc(cr, side * 0.3, 0.6, 1.1, 0, 2 * PI);
    SetRgba(cr, Hex(0x100818), 1);
    cairo_fill(cr);
    cairo_arc(cr, side * 0.3 - 0.9, -1.0, 0.8, 0, 2 * PI);
    SetRgba(cr, {1, 1, 1}, 1);
    cairo_fill(cr);
    // upper lash
    cairo_move_to(cr, -3.6, -2.6);
    cairo_curve_to(cr, -1.5, -4.9, 1.5, -4.9, 3.8, -2.4);
    SetRgba(cr, Hex(0x1A1020), 1);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    cairo_restore(cr);
}

// Figure units: head centre at (0, -58), radius 16; hem at y +62.
void DrawFigure(cairo_t* cr, const Character& ch, double x, double y, double scale, double ph, bool armsOpen) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    Rgb hair = Hex(ch.hair), skin = Hex(ch.skin), dress = Hex(ch.dress), acc = Hex(ch.accent), trim = Hex(ch.trim);
    double sway = std::sin(ph) * 3.0;
    double lw = 1.4;
    // Back hair.
    if (ch.hairStyle == 0 || ch.hairStyle == 3) {
        cairo_move_to(cr, -16, -62);
        cairo_curve_to(cr, -24, -30, -22 + sway, 0, -18 + sway * 1.5, 18);
        for (int k = 0; k <= 6; ++k) {
            // Odd points rise by 5 to make pointed strands. The tips run from x -18 to 18, shifted
            // by the same sway * 1.5 as the end of the side curve, so the outline stays joined as
            // it moves.
            double hx = -18 + k * 6 + sway * 1.5, hy = 18 + ((k % 2) ? -5 : 0) + (ch.hairStyle == 3 ? 4 * std::sin(ph + k) : 0);
            cairo_line_to(cr, hx, hy);
        }
        cairo_curve_to(cr, 22 + sway, 0, 24, -30, 16, -62);
        cairo_close_path(cr);
        FillShaded(cr, 0, -70, 0, 20, hair, 0.3);
        Ink(cr, lw);
    } else if (ch.hairStyle == 1) {
        for (int s = -1; s <= 1; s += 2) {
            double tx = s * 20;
            cairo_move_to(cr, s * 12, -68);
            cairo_curve_to(cr, tx + s * 14, -66, tx + s * 12 + sway, -30, tx + s * 6 + sway * 2, 6);
            cairo_curve_to(cr, tx + s * 2 + sway, -20, tx - s * 2, -45, s * 10, -60);
            cairo_close_path(cr);
            FillShaded(cr, 0, -70, 0, 10, hair, 0.3);
            Ink(cr, lw);
        }
    }
    // Dress with a fluttering hem.
    cairo_move_to(cr, -10, -42);
    cairo_line_to(cr, 10, -42);
    cairo_curve_to(cr, 16, -20, 24, 20, 30 + sway, 58);
    for (int k = 0; k <= 8; ++k) {
        double hx = 30 + sway - k * 60.0 / 8, hy = 58 + 4 * std::sin(ph * 1 + k * 0.9);
        cairo_line_to(cr, hx + (k == 8 ? 0 : 0), hy);
    }
    cairo_curve_to(cr, -24, 20, -16, -20, -10, -42);
    cairo_close_path(cr);
    FillShaded(cr, -20, -40, 20, 60, dress, 0.35);
    Ink(cr, lw);
    // Trim band along the hem and a sash.
    cairo_move_to(cr, -27 + sway, 50);
    // The band goes left to right while the hem went right to left, so 8 - k picks up the hem's
    // wave at the same x: k = 0 matches the hem's last point at -30 + sway. The band stays 6 units
    // above the hem, and a change to the hem's wave must be made here too.
    for (int k = 0; k <= 8; ++k) cairo_line_to(cr, -30 + sway + k * 60.0 / 8, 54 + 4 * std::sin(ph + (8 - k) * 0.9) - 2);
    SetRgba(cr, trim, 0.9);
    cairo_set_line_width(cr, 3);
    cairo_stroke(cr);
    cairo_rectangle(cr, -12, -16, 24, 5);
    SetRgba(cr, acc, 1);
    cairo_fill_preserve(cr);
    Ink(cr, 1);
    // Arms.
    for (int s = -1; s <= 1; s += 2) {
        cairo_move_to(cr, s * 9, -38);
        if (armsOpen) cairo_curve_to(cr, s * 22, -36, s * 30, -30 - sway, s * 38, -40 - sway);
        else cairo_curve_to(cr, s * 16, -30, s * 18, -12, s * 14, 0);
        SetRgba(cr, Darker(dress, 0.1), 1);
        cairo_set_line_width(cr, 7);
        cairo_stroke(cr);
        // The hand must follow the end of the arm curve chosen above. sway is not multiplied by s,
        // so both open arms rise and fall together.
        double hx = armsOpen ? s * 39 : s * 14, hy = armsOpen ? -41 - sway : 1;
        cairo_arc(cr, hx, hy, 3.4, 0, 2 * PI);
        SetRgba(cr, skin, 1);
        cairo_fill_preserve(cr);
        Ink(cr, 1);
    }
    // Neck and head.
    cairo_rectangle(cr, -3.5, -46, 7, 6);
    SetRgba(cr, Darker(skin, 0.08), 1);
    cairo_fill(cr);
    cairo_arc(cr, 0, -58, 16, 0, 2 * PI);
    FillShaded(cr, -8, -72, 8, -42, skin, 0.2);
    Ink(cr, lw);
    AnimeEye(cr, -6.5, -55, 1.05, Hex(ch.eye), 1);
    AnimeEye(cr, 6.5, -55, 1.05, Hex(ch.eye), -1);
    cairo_move_to(cr, -1.8, -47);
    cairo_curve_to(cr, -0.6, -46, 0.6, -46, 1.8, -47);
    SetRgba(cr, Hex(0xA04040), 1);
    cairo_set_line_width(cr, 0.9);
    cairo_stroke(cr);
    Glow(cr, -10, -50, 3.5, Hex(0xFF8080), 0.35);
    Glow(cr, 10, -50, 3.5, Hex(0xFF8080), 0.35);
    // Bangs.
    cairo_move_to(cr, -17, -56);
    cairo_curve_to(cr, -18, -72, -8, -77, 0, -76);
    cairo_curve_to(cr, 8, -77, 18, -72, 17, -56);
    // Six locks from right to left, each a notch and a tip. Even k gives long tips at y -58 and x
    // about 11.3, 0 and -11.3; odd k gives short ones at y -62 and x about 5.7, -5.7 and -17. The
    // short ones thus hang above the eyes at x 6.5 and -6.5.
    for (int k = 0; k < 6; ++k) {
        double bx = 17 - (k + 1) * 34.0 / 6;
        cairo_line_to(cr, bx + 3, -66 + (k % 2) * 3);
        cairo_line_to(cr, bx, -58 - (k % 2) * 4);
    }
    cairo_close_path(cr);
    FillShaded(cr, 0, -78, 0, -56, hair, 0.35);
    Ink(cr, lw);
    // Headwear.
    if (ch.headwear == 1) {  // witch hat
        cairo_save(cr);
        cairo_translate(cr, 0, -72);
        cairo_save(cr);
        cairo_scale(cr, 1, 0.28);
        cairo_arc(cr, 0, 0, 28, 0, 2 * PI);
        cairo_restore(cr);
        FillShaded(cr, 0, -6, 0, 6, Hex(0x283070), 0.25);
        Ink(cr, lw);
        cairo_move_to(cr, -14, -2);
        cairo_curve_to(cr, -10, -20, -4, -34, 8 + sway * 0.7, -44);
        cairo_curve_to(cr, 6, -32, 10, -18, 14, -2);
        cairo_close_path(cr);
        FillShaded(cr, -10, -40, 10, 0, Hex(0x283070), 0.3);
        Ink(cr, lw);
        cairo_rectangle(cr, -13.5, -8, 27, 5);
        SetRgba(cr, acc, 1);
        cairo_fill(cr);
        Star(cr, 6, -14, 4, 1.8, 5, -PI / 2);
        SetRgba(cr, Hex(0xFFF0A0), 1);
        cairo_fill(cr);
        cairo_restore(cr);
    } else if (ch.headwear == 2) {  // tiara
        cairo_move_to(cr, -12, -70);
        cairo_line_to(cr, -6, -78);
        cairo_line_to(cr, 0, -72);
        cairo_line_to(cr, 0, -84);
        cairo_line_to(cr, 6, -72);
        cairo_line_to(cr, 6, -78);
        cairo_line_to(cr, 12, -70);
        cairo_close_path(cr);
        SetRgba(cr, acc, 1);
        cairo_fill_preserve(cr);
        Ink(cr, 1);
        Glow(cr, 0, -76, 3, {1, 1, 1}, 0.9);
    } else if (ch.headwear == 3) {  // horned crown
        for (int s = -1; s <= 1; s += 2) {
            cairo_move_to(cr, s * 8, -72);
            cairo_curve_to(cr, s * 16, -82, s * 24, -86, s * 28, -96);
            cairo_curve_to(cr, s * 20, -86, s * 14, -80, s * 13, -68);
            cairo_close_path(cr);
            FillShaded(cr, 0, -96, 0, -68, Hex(0x403050), 0.4);
            Ink(cr, 1);
        }
        cairo_arc(cr, 0, -73, 2.6, 0, 2 * PI);
        SetRgba(cr, acc, 1);
        cairo_fill(cr);
    }
    // Brooch.
    cairo_arc(cr, 0, -36, 3.2, 0, 2 * PI);
    SetRgba(cr, acc, 1);
    cairo_fill_preserve(cr);
    Ink(cr, 0.8);
    cairo_restore(cr);
}

void DrawBust(cairo_t* cr, const Character& ch, double x, double y, double w, double h) {
    cairo_save(cr);
    cairo_rectangle(cr, x, y, w, h);
    cairo_clip(cr);
    // Soft backdrop glow in the character's accent colour.
    Glow(cr, x + w / 2, y + h * 0.42, w * 0.55, Hex(ch.accent), 0.35);
    // At h = 300 the scale is 2.5 and the figure's origin lands at 156 + 145 = 301, which puts the
    // head centre at 156 and the hat tip at 301 - 290 = 11. The bottom edge then cuts the figure
    // at about its y 0.
    double scale = h / 120.0;
    // Head centre (figure y -58) goes to 52% of the height, low enough for the tip of a witch hat
    // (figure y -116) to stay inside; the figure is cut off at the waist.
    DrawFigure(cr, ch, x + w / 2, y + h * 0.52 + 58 * scale, scale, 0.6, false);
    // Fade out the lower edge so the bust sits softly on the dialogue box.
    cairo_pattern_t* p = cairo_pattern_create_linear(0, y + h * 0.82, 0, y + h);
    cairo_pattern_add_color_stop_rgba(p, 0, 0, 0, 0, 1);
    cairo_pattern_add_color_stop_rgba(p, 1, 0, 0, 0, 0);
    cairo_rectangle(cr, x, y + h * 0.82, w, h * 0.18);
    cairo_clip(cr);
    // DEST_IN multiplies what is already painted by the pattern's alpha and adds no colour, so the
    // picture itself turns transparent, from 246 to 300 for h = 300. It also thins whatever was in
    // that strip before this call.
    cairo_set_operator(cr, CAIRO_OPERATOR_DEST_IN);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_restore(cr);
}

// The setting of the ship's hit circle, at the cell's centre where the game draws its white dot of
// radius 4 over the ship: a dark ring around the dot, so it shows over white shots and bright scenery,
// ringed in turn by a faint light rim, so it shows over dark scenery too.
static void HitCircleMount(cairo_t* cr, double cx, double cy) {
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, 7.3, 0, 2 * PI);
    SetRgba(cr, Hex(0xE8F0FF), 0.5);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    // The rings overlap by 0.1 so that no gap shows: the rim covers radii 6.7 to 7.9, this one 4.0
    // to 6.8, and the white disc reaches 4.1.
    cairo_arc(cr, cx, cy, 5.4, 0, 2 * PI);
    SetRgba(cr, Hex(0x10101C), 0.95);
    cairo_set_line_width(cr, 2.8);
    cairo_stroke(cr);
    cairo_arc(cr, cx, cy, 4.1, 0, 2 * PI);
    SetRgba(cr, Hex(0xFFFFFF), 1);
    cairo_fill(cr);
}

// The ship: the heroine riding a broom. Columns: leaning left, centre, right; rows: four animation frames.
static void GenShip(Output& out) {
    cairo_surface_t* s = NewSurface(192, 256);
    cairo_t* cr = cairo_create(s);
    for (int row = 0; row < 4; ++row) {
        for (int col = 0; col < 3; ++col) {
            double cx = col * 64 + 32, cy = row * 64 + 32;
            // A quarter turn per row gives a sway of 0, 3, 0 and -3; a fifth row would repeat the
            // first, so the sheet loops.
            double ph = row * PI / 2;
            double lean = (col - 1) * 0.22;
            cairo_save(cr);
            cairo_rectangle(cr, col * 64, row * 64, 64, 64);
            cairo_clip(cr);
            cairo_translate(cr, cx, cy);
            cairo_rotate(cr, lean);
            // sparkle trail streaming down from the bristles
            for (int k = 0; k < 4; ++k) {
                // Each spark drops one unit per frame and then jumps back: for k = 1, ty is 21,
                // 22, 23 and 20 over the four rows.
                double ty = 16 + k * 4 + ((row + k) % 4);
                double tx = -20 + 2.5 * std::sin(ph + k * 1.7) - (col - 1) * 2 * k;
                Glow(cr, tx, ty, 5.0 - k * 0.9, Hex(0x90D8FF), 0.85 - k * 0.15);
            }
            // This scale just fits: the hat tip at y -116 lands at 3 - 34.8 = -31.8, within the
            // cell's half height of 32. A larger one would lose the tip to the clip.
            DrawFigure(cr, Miravel(), 1, 3, 0.30, ph, col != 1);
            // the broom across her lap: handle to the right, bristles to the left
            cairo_move_to(cr, -16, 12);
            cairo_line_to(cr, 26, 6);
            SetRgba(cr, Hex(0x7A4A24), 1);
            cairo_set_line_width(cr, 3.2);
            cairo_stroke(cr);
            cairo_move_to(cr, -14, 9.5);
            cairo_line_to(cr, -29, 6 + 1.5 * std::sin(ph));
            cairo_line_to(cr, -29, 21 + 1.5 * std::sin(ph));
            cairo_line_to(cr, -14, 15);
            cairo_close_path(cr);
            SetRgba(cr, Hex(0xE0B860), 1);
            cairo_fill_preserve(cr);
            Ink(cr, 0.8);
            cairo_move_to(cr, -14, 9.5);
            cairo_line_to(cr, -14, 15);
            SetRgba(cr, Hex(0xC03030), 1);
            cairo_set_line_width(cr, 2);
            cairo_stroke(cr);
            cairo_restore(cr);
            // Drawn after the restore has undone the lean and the shift, so it takes sheet
            // coordinates, and last, so that nothing covers it.
            HitCircleMount(cr, cx, cy);
        }
    }
    cairo_destroy(cr);
    Save(out, s, "player.png");
}

static void GenPortraits(Output& out) {
    const char* names[4] = {"miravel.png", "画像boss1カットイン.png", "画像boss2カットイン.png", "画像boss3カットイン.png"};
    for (int i = 0; i < 4; ++i) {
        cairo_surface_t* s = NewSurface(200, 300);
        cairo_t* cr = cairo_create(s);
        // The index doubles as the stage number, so names must keep the heroine first and the
        // bosses in stage order. The first failed save ends the loop and skips the remaining
        // portraits.
        DrawBust(cr, i == 0 ? Miravel() : BossCharacter(i), 0, 0, 200, 300);
        cairo_destroy(cr);
        if (!Save(out, s, names[i])) return;
    }
}

// Title silhouette: the heroine riding her broom up and to the right, in deep blue against a pale moon.
static void GenSilhouette(Output& out) {
    cairo_surface_t* s = NewSurface(300, 400);
    cairo_t* cr = cairo_create(s);
    Glow(cr, 170, 170, 128, Hex(0xF0E8C0), 0.55);  // ends inside the 300-wide image
    cairo_arc(cr, 170, 170, 95, 0, 2 * PI);
    SetRgba(cr, Hex(0xF8F0D8), 0.9);
    cairo_fill(cr);
    // No later line here sets a colour, so the shapes below share this one; being opaque, they
    // merge into a single silhouette where they overlap.
    SetRgba(cr, Hex(0x141838), 1);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // broom handle and bristles
    cairo_move_to(cr, 62, 292);
    cairo_line_to(cr, 286, 204);
    cairo_set_line_width(cr, 7);
    cairo_stroke(cr);
    cairo_move_to(cr, 70, 286);
    cairo_curve_to(cr, 50, 290, 25, 296, 4, 318);
    cairo_curve_to(cr, 22, 318, 30, 326, 12, 344);
    cairo_curve_to(cr, 40, 330, 60, 318, 76, 302);
    cairo_close_path(cr);
    cairo_fill(cr);
    // cape and skirt streaming back
    cairo_move_to(cr, 170, 206);
    cairo_curve_to(cr, 140, 214, 110, 222, 78, 250);
    cairo_curve_to(cr, 96, 248, 100, 256, 88, 270);
    cairo_curve_to(cr, 108, 262, 116, 270, 110, 282);
    cairo_curve_to(cr, 130, 268, 150, 262, 162, 258);
    cairo_close_path(cr);
    cairo_fill(cr);
    // torso leaning forward
    cairo_move_to(cr, 150, 262);
    cairo_curve_to(cr, 152, 236, 164, 214, 180, 200);
    cairo_line_to(cr, 192, 210);
    cairo_curve_to(cr, 182, 226, 174, 246, 172, 262);
    cairo_close_path(cr);
    cairo_fill(cr);
    // legs hanging side-saddle, boots forward
    cairo_move_to(cr, 156, 258);
    cairo_curve_to(cr, 172, 262, 186, 268, 190, 274);
    cairo_curve_to(cr, 186, 286, 180, 296, 178, 304);
    cairo_line_to(cr, 194, 306);
    cairo_line_to(cr, 192, 312);
    cairo_line_to(cr, 170, 310);
    cairo_curve_to(cr, 170, 296, 174, 284, 176, 278);
    cairo_curve_to(cr, 166, 276, 156, 272, 150, 268);
    cairo_close_path(cr);
    cairo_fill(cr);
    // arm reaching to the handle
    cairo_move_to(cr, 184, 208);
    cairo_curve_to(cr, 196, 220, 206, 228, 216, 232);
    cairo_set_line_width(cr, 8);
    cairo_stroke(cr);
    cairo_arc(cr, 218, 232, 5.5, 0, 2 * PI);
    cairo_fill(cr);
    // head, hair streaming back
    cairo_arc(cr, 192, 184, 14, 0, 2 * PI);
    cairo_fill(cr);
    cairo_move_to(cr, 182, 176);
    cairo_curve_to(cr, 160, 176, 140, 188, 118, 186);
    cairo_curve_to(cr, 130, 194, 126, 198, 112, 204);
    cairo_curve_to(cr, 136, 204, 150, 200, 168, 204);
    cairo_curve_to(cr, 176, 200, 180, 196, 184, 190);
    cairo_close_path(cr);
    cairo_fill(cr);
    // witch hat: wide brim, cone bent backwards with a curled tip
    cairo_save(cr);
    cairo_translate(cr, 190, 172);
    cairo_rotate(cr, -0.25);
    // The scale comes last in code and so acts on the circle first: an ellipse of 30 by 8.4, which
    // the rotation then tilts. In the other order the rotation would turn a plain circle, and the
    // brim would lie level.
    cairo_scale(cr, 1, 0.28);
    cairo_arc(cr, 0, 0, 30, 0, 2 * PI);
    cairo_restore(cr);
    cairo_fill(cr);
    cairo_move_to(cr, 176, 172);
    cairo_curve_to(cr, 172, 150, 160, 128, 140, 118);
    cairo_curve_to(cr, 130, 114, 124, 120, 128, 126);
    cairo_curve_to(cr, 134, 122, 140, 124, 146, 130);
    cairo_curve_to(cr, 160, 140, 196, 150, 206, 166);
    cairo_close_path(cr);
    cairo_fill(cr);
    // trail of sparkles behind the broom
    Rng rng(8);
    for (int i = 0; i < 14; ++i) {
        // t stops at 13 / 14, so before jitter the stars drift from (30, 330) to about (6, 386)
        // while shrinking from radius 6 to 3.2.
        double t = i / 14.0;
        Star(cr, 30 - t * 26 + rng.Range(-8, 8), 330 + t * 60 + rng.Range(-8, 8), 6 - t * 3, 2 - t, 4, 0);
        cairo_fill(cr);
    }
    cairo_destroy(cr);
    Save(out, s, "title_silhouette.png");
}

void GenPlayer(Output& out) {
    GenShip(out);
    GenPortraits(out);
    GenSilhouette(out);
}

}  // namespace assetgen
