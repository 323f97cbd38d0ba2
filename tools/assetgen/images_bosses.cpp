// Boss sheets (two mid-bosses, three stage bosses; 8 animation cells each) and the stage bosses' rotating auras.
#include <cmath>
#include <string>

#include "assetgen.h"

namespace assetgen {

// First mid-boss: a winged clockwork sentinel with a turning gear halo and a pulsing core.
static void MidBoss1(cairo_t* cr, double x, double y, double ph) {
    // GenBosses passes ph in steps of PI / 4 from 0 to 7 * PI / 4, so motion built on sin(ph) or
    // cos(ph) runs from the last cell into the first without a jump. flap peaks in cell 2 and the
    // core's pulse in cell 0, which keeps the two out of step.
    double flap = std::sin(ph);
    Glow(cr, x, y, 68, Hex(0xFFB040), 0.3);
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Over the whole cycle this turns the gear by 2 * PI / 8, or 45 degrees. With 16 teeth spaced
    // 22.5 degrees apart that is exactly two teeth, so the loop closes; a new tooth count or
    // divisor must keep a whole number of teeth. The path outlives cairo_restore, so the shading
    // below is not rotated with it.
    cairo_rotate(cr, ph / 8);
    Star(cr, 0, 0, 46, 40, 16, 0);
    cairo_restore(cr);
    ShadedFill(cr, x, y, 46, Hex(0xB08838));
    cairo_arc(cr, x, y, 34, 0, 2 * PI);
    SetRgba(cr, Hex(0x2A2418), 1);
    cairo_fill(cr);
    for (int s = -1; s <= 1; s += 2) {  // metal wings: three blades each
        for (int k = 0; k < 3; ++k) {
            // For s = -1 the angle becomes PI minus the right-hand angle, which mirrors the blade
            // across the vertical axis. At rest the right blades point to -0.5, -0.12 and 0.26
            // radians; y grows downwards, so negative angles point up.
            double a = (s < 0 ? PI : 0) + s * (-0.5 + k * 0.38 + 0.12 * flap);
            double l = 62 - k * 8;
            double ex = x + l * std::cos(a), ey = y + l * std::sin(a);
            // (nx, ny) is the blade's normal scaled to 7, giving a base 14 wide at radius 26 that
            // tapers to a point at radius 62, 54 or 46.
            double nx = -std::sin(a) * 7, ny = std::cos(a) * 7;
            cairo_move_to(cr, x + 26 * std::cos(a) + nx, y + 26 * std::sin(a) + ny);
            cairo_line_to(cr, ex, ey);
            cairo_line_to(cr, x + 26 * std::cos(a) - nx, y + 26 * std::sin(a) - ny);
            cairo_close_path(cr);
            ShadedFill(cr, x, y, 50, Hex(0xC8CCD8));
        }
    }
    cairo_arc(cr, x, y, 24, 0, 2 * PI);
    ShadedFill(cr, x, y, 24, Hex(0x6A5A80));
    double pulse = 0.5 + 0.5 * std::cos(ph);
    Glow(cr, x, y, 20, Hex(0xFF6030), 0.7 + 0.3 * pulse);
    cairo_arc(cr, x, y, 9 + 2 * pulse, 0, 2 * PI);
    SetRgba(cr, Hex(0xFFF0C0), 1);
    cairo_fill(cr);
    for (int i = 0; i < 4; ++i) {  // rivets turning with the halo
        // The rivets advance a quarter turn per cycle, which is their own spacing, so each ends
        // where the next one began. Radius 29 keeps them on the dark band between the core (24)
        // and the disc edge (34).
        double a = ph / 4 + i * PI / 2;
        cairo_arc(cr, x + 29 * std::cos(a), y + 29 * std::sin(a), 2.5, 0, 2 * PI);
        SetRgba(cr, Hex(0xFFE090), 1);
        cairo_fill(cr);
    }
}

// Second mid-boss: a sea crystal guardian, an eye inside a shell of orbiting shards.
static void MidBoss2(cairo_t* cr, double x, double y, double ph) {
    Glow(cr, x, y, 68, Hex(0x40C0FF), 0.35);
    for (int i = 0; i < 6; ++i) {
        // Six shards sit 60 degrees apart and ph / 6 carries them 60 degrees per cycle, so the
        // ring of angles repeats. The radius varies between 44 and 52, shifted by one radian from
        // shard to shard.
        double a = ph / 6 + i * PI / 3;
        double r = 48 + 4 * std::sin(ph + i);
        double px = x + r * std::cos(a), py = y + r * std::sin(a);
        cairo_move_to(cr, px + 12 * std::cos(a), py + 12 * std::sin(a));
        cairo_line_to(cr, px + 6 * std::cos(a + PI / 2), py + 6 * std::sin(a + PI / 2));
        cairo_line_to(cr, px - 10 * std::cos(a), py - 10 * std::sin(a));
        cairo_line_to(cr, px - 6 * std::cos(a + PI / 2), py - 6 * std::sin(a + PI / 2));
        cairo_close_path(cr);
        ShadedFill(cr, px, py, 12, Hex(0x7FE8FF));
    }
    // Only the path is built under the squashed matrix. Cairo keeps the path across cairo_restore,
    // so the fill below uses plain cell coordinates on an ellipse of 34 by 28.9.
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, 0.85);
    cairo_arc(cr, 0, 0, 34, 0, 2 * PI);
    cairo_restore(cr);
    ShadedFill(cr, x, y, 34, Hex(0x1E6A9A));
    for (int k = 0; k < 7; ++k) {  // shell ridges
        // The seven ridges run from -0.9 * PI to 0.9 * PI, symmetric about the horizontal. Their
        // ends lie on a 33 by 28 ellipse, just inside the shell's edge, and one stroke paints them
        // together.
        double a = -PI * 0.9 + k * PI * 0.3;
        cairo_move_to(cr, x, y);
        cairo_line_to(cr, x + 33 * std::cos(a), y + 28 * std::sin(a));
    }
    SetRgba(cr, Hex(0x9FE0FF), 0.5);
    cairo_set_line_width(cr, 1.5);
    cairo_stroke(cr);
    // The half-rate cosine under fabs has a period of one full cycle: the eye is fully open (1.0)
    // in cell 0 and narrowest (0.6) in cell 4. The white is squashed vertically, while iris and
    // pupil shrink as circles and so stay round inside it.
    double open = 0.6 + 0.4 * std::fabs(std::cos(ph / 2));
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, 1.0, open);
    cairo_arc(cr, 0, 0, 16, 0, 2 * PI);
    cairo_restore(cr);
    SetRgba(cr, Hex(0xFFF8E8), 1);
    cairo_fill(cr);
    cairo_arc(cr, x, y, 9 * open, 0, 2 * PI);
    SetRgba(cr, Hex(0x10A080), 1);
    cairo_fill(cr);
    cairo_arc(cr, x, y, 4 * open, 0, 2 * PI);
    SetRgba(cr, Hex(0x041010), 1);
    cairo_fill(cr);
    Glow(cr, x - 4, y - 4, 4, {1, 1, 1}, 0.9);
}

// Stage boss: the character with orbiting ornaments and, for the last boss, mechanical wings.
static void StageBoss(cairo_t* cr, int stage, double x, double y, double w, double h, double ph) {
    const Character& ch = BossCharacter(stage);
    Rgb acc = Hex(ch.accent);
    // Figure and ornament sizes are given for a cell 190 high, so a 180-high sheet scales them by
    // about 0.95. bob is in plain pixels and is added to every part's y, so that wings, glow,
    // figure and ornaments rise and sink together.
    double scale = h / 190.0;
    double bob = 2.0 * std::sin(ph);
    if (stage == 3) {  // wings of light panels behind the commander
        for (int s = -1; s <= 1; s += 2) {
            for (int k = 0; k < 4; ++k) {
                // The same mirroring as the first mid-boss's blades. Four panels fan out 0.35
                // radians apart, and the sine term sways them by 0.08.
                double a = (s < 0 ? PI : 0) + s * (-0.9 + k * 0.35 + 0.08 * std::sin(ph));
                double r0 = 18 * scale, r1 = (58 - k * 5) * scale;
                double cx = x, cy = y - 25 * scale + bob;
                cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
                // Multiplying the edge offsets by s mirrors the panel's slightly uneven width too,
                // 0.06 radians on one side and 0.08 on the other.
                cairo_line_to(cr, cx + r1 * std::cos(a - s * 0.06), cy + r1 * std::sin(a - s * 0.06));
                cairo_line_to(cr, cx + r1 * std::cos(a + s * 0.08), cy + r1 * std::sin(a + s * 0.08));
                cairo_close_path(cr);
                SetRgba(cr, Lighter(acc, 0.3), 0.75);
                cairo_fill_preserve(cr);
                SetRgba(cr, Hex(0x403060), 1);
                cairo_set_line_width(cr, 1.2);
                cairo_stroke(cr);
            }
        }
    }
    Glow(cr, x, y + bob, w * 0.55, acc, 0.25);
    DrawFigure(cr, ch, x, y + 14 * scale + bob, scale, ph, true);
    // Ornaments: stage 1 swords, stage 2 water orbs, stage 3 crystals, orbiting in a flat ellipse.
    int n = stage == 2 ? 4 : 3;
    // This loop runs after DrawFigure, so ornaments pass in front of the figure even on the upper,
    // far half of their orbit.
    for (int i = 0; i < n; ++i) {
        // Dividing ph by n moves each ornament on by one spacing per cycle, 90 degrees for four
        // and 120 for three, so the last cell leads back into the first.
        double a = ph / n + i * 2 * PI / n;
        double ox = x + w * 0.42 * std::cos(a), oy = y + 10 * scale + h * 0.09 * std::sin(a) + bob;
        if (stage == 1) {
            cairo_save(cr);
            cairo_translate(cr, ox, oy);
            // Local +x is the blade direction, so -PI / 2 points it up the screen. The cosine
            // leans it outwards by up to 0.2 radians: right on the right of the orbit, left on the
            // left.
            cairo_rotate(cr, -PI / 2 + 0.2 * std::cos(a));
            cairo_move_to(cr, 14 * scale, 0);
            cairo_line_to(cr, -6 * scale, -2.5 * scale);
            cairo_line_to(cr, -6 * scale, 2.5 * scale);
            cairo_close_path(cr);
            SetRgba(cr, Hex(0xF0F0FF), 1);
            cairo_fill_preserve(cr);
            SetRgba(cr, Hex(0x402030), 1);
            cairo_set_line_width(cr, 1);
            cairo_stroke(cr);
            cairo_rectangle(cr, -9 * scale, -4 * scale, 3 * scale, 8 * scale);
            SetRgba(cr, acc, 1);
            cairo_fill(cr);
            cairo_restore(cr);
            Glow(cr, ox, oy, 8 * scale, Hex(0xFF8080), 0.5);
        } else if (stage == 2) {
            Glow(cr, ox, oy, 9 * scale, Hex(0x80E0FF), 0.8);
            cairo_arc(cr, ox, oy, 4.5 * scale, 0, 2 * PI);
            SetRgba(cr, Hex(0xE0FFFF), 0.95);
            cairo_fill(cr);
        } else {
            RegularPolygon(cr, ox, oy, 6 * scale, 4, a);
            SetRgba(cr, Lighter(acc, 0.4), 0.95);
            cairo_fill(cr);
            Glow(cr, ox, oy, 9 * scale, acc, 0.6);
        }
    }
}

static void Aura(Output& out, const std::string& name, Rgb c, uint64_t seed, int style) {
    cairo_surface_t* s = NewSurface(640, 640);
    cairo_t* cr = cairo_create(s);
    MagicCircle(cr, 320, 320, 312, c, seed, style);
    cairo_destroy(cr);
    Save(out, s, name);
}

// Paints each sheet as one row of eight cells on a single surface, then the three auras. A sheet
// that fails to save ends the run, so later sheets and the auras are not attempted.
void GenBosses(Output& out) {
    struct Sheet { const char* name; int w, h; int kind; };
    const Sheet sheets[5] = {{"bossmiddle1.png", 140, 140, 0}, {"画像boss1.png", 120, 180, 1},
                             {"bossmiddle2.png", 140, 140, 2}, {"画像boss2.png", 124, 188, 3},
                             {"画像boss3.png", 127, 180, 4}};
    for (const Sheet& sh : sheets) {
        cairo_surface_t* s = NewSurface(sh.w * 8, sh.h);
        cairo_t* cr = cairo_create(s);
        for (int f = 0; f < 8; ++f) {
            double ph = f * 2 * PI / 8;
            // Dividing by 2.0 keeps the half pixel for odd widths: a 127-wide cell is centred at
            // 63.5.
            double x = f * sh.w + sh.w / 2.0, y = sh.h / 2.0;
            cairo_save(cr);
            // The clip stops glows and wings from spilling into the neighbouring cell. Clips can
            // only shrink, so the save and restore around each cell is what lets the next one
            // draw.
            cairo_rectangle(cr, f * sh.w, 0, sh.w, sh.h);
            cairo_clip(cr);
            switch (sh.kind) {
            case 0: MidBoss1(cr, x, y, ph); break;
            case 2: MidBoss2(cr, x, y, ph); break;
            case 1: StageBoss(cr, 1, x, y, sh.w, sh.h, ph); break;
            case 3: StageBoss(cr, 2, x, y, sh.w, sh.h, ph); break;
            default: StageBoss(cr, 3, x, y, sh.w, sh.h, ph); break;
            }
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        if (!Save(out, s, sh.name)) return;
    }
    Aura(out, "boss1back.png", Hex(0xFF4050), 301, 0);
    Aura(out, "boss2back.png", Hex(0x30C8FF), 302, 1);
    Aura(out, "boss3back.png", Hex(0xB060FF), 303, 2);
}

}  // namespace assetgen
