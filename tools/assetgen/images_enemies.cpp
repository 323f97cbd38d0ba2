// Enemy sheets enemy1.png-enemy14.png: 8 animation cells each (wings beating, parts turning, cores pulsing).
#include <cmath>
#include <string>

#include "assetgen.h"

namespace assetgen {

// A wing on the right side (mirrored for the left by sx = -1), opened by `open` (0..1).
static void Wing(cairo_t* cr, double x, double y, double span, double sx, double open, Rgb c, int style) {
    cairo_save(cr);
    cairo_translate(cr, x, y);
    cairo_scale(cr, sx, 1);
    // lift runs from -0.45 to 0.45 of the span as open goes from 0 to 1, so a span of 24 swings
    // 10.8 either way. It is subtracted from y below, and a larger open therefore raises the wing.
    double lift = (open - 0.5) * span * 0.9;
    if (style == 0) {  // feathered / insect wing
        cairo_move_to(cr, 0, 0);
        // The tip and the upper edge take the full lift, the first control point of the lower edge
        // takes half, and the points at x = 0 take none. The wing therefore bends from a fixed
        // root instead of sliding up and down.
        cairo_curve_to(cr, span * 0.3, -span * 0.2 - lift, span * 0.8, -span * 0.45 - lift, span, -span * 0.25 - lift);
        cairo_curve_to(cr, span * 0.8, span * 0.05 - lift * 0.5, span * 0.4, span * 0.2, 0, span * 0.12);
        cairo_close_path(cr);
        cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, span, -span * 0.3);
        Rgb e = Lighter(c, 0.6);
        cairo_pattern_add_color_stop_rgba(p, 0, c.r, c.g, c.b, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, e.r, e.g, e.b, 0.55);
        cairo_set_source(cr, p);
        cairo_fill_preserve(cr);
        cairo_pattern_destroy(p);
        SetRgba(cr, Darker(c, 0.6), 0.9);
        // The constant added to the proportional part keeps the outline visible on a small wing;
        // at a span of 24 the width is 1.56.
        cairo_set_line_width(cr, span * 0.04 + 0.6);
        cairo_stroke(cr);
        SetRgba(cr, Lighter(c, 0.7), 0.6);
        cairo_set_line_width(cr, span * 0.025 + 0.4);
        for (int k = 1; k <= 3; ++k) {
            cairo_move_to(cr, span * 0.05, 0);
            // The veins must follow the flap as well. Their ends take 0.6, 0.8 and 1.0 of the
            // lift, the outermost at 0.95 of the span, so they bend with the wing surface.
            cairo_line_to(cr, span * (0.35 + 0.2 * k), -span * (0.05 + 0.1 * k) - lift * (0.4 + 0.2 * k));
        }
        cairo_stroke(cr);
    } else {  // bat / membrane wing with bony fingers
        // The lift is folded into tipY, and the finger joints and scalloped lower edge are offsets
        // from it, so the outer membrane moves as one piece. The last curve leads back to root
        // points that don't depend on tipY, which stretches the skin near the body.
        double tipY = -span * 0.35 - lift;
        cairo_move_to(cr, 0, -span * 0.05);
        cairo_line_to(cr, span * 0.55, tipY);
        cairo_line_to(cr, span, tipY + span * 0.15);
        cairo_curve_to(cr, span * 0.85, tipY + span * 0.35, span * 0.75, tipY + span * 0.4, span * 0.7, tipY + span * 0.5);
        cairo_curve_to(cr, span * 0.55, tipY + span * 0.45, span * 0.45, tipY + span * 0.5, span * 0.4, tipY + span * 0.6);
        cairo_curve_to(cr, span * 0.25, span * 0.1, span * 0.1, span * 0.15, 0, span * 0.12);
        cairo_close_path(cr);
        SetRgba(cr, c, 0.95);
        cairo_fill_preserve(cr);
        SetRgba(cr, Darker(c, 0.65), 1);
        cairo_set_line_width(cr, span * 0.05 + 0.6);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

static void Eye(cairo_t* cr, double x, double y, double r, Rgb iris) {
    // Every measure is a fraction of r, so the eye scales as a whole. Iris and pupil sit 0.1 and
    // 0.15 of r below the centre, which makes the eye look down, and the highlight comes last so
    // that it lies over both.
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    SetRgba(cr, Hex(0xFFF8F0), 1);
    cairo_fill_preserve(cr);
    SetRgba(cr, Hex(0x201018), 1);
    cairo_set_line_width(cr, r * 0.18);
    cairo_stroke(cr);
    cairo_arc(cr, x, y + r * 0.1, r * 0.55, 0, 2 * PI);
    SetRgba(cr, iris, 1);
    cairo_fill(cr);
    cairo_arc(cr, x, y + r * 0.15, r * 0.25, 0, 2 * PI);
    SetRgba(cr, Hex(0x100008), 1);
    cairo_fill(cr);
    cairo_arc(cr, x - r * 0.25, y - r * 0.2, r * 0.15, 0, 2 * PI);
    SetRgba(cr, {1, 1, 1}, 1);
    cairo_fill(cr);
}

// Ring of n parts turning with phase ph.
static void SpinParts(cairo_t* cr, double x, double y, double r, int n, double ph, double size, Rgb c, int shape) {
    for (int i = 0; i < n; ++i) {
        // For a smooth loop the caller must pass a phase that grows by 2 * PI / n over the eight
        // cells, so that each part ends where the next one began. The calls in Enemy do this by
        // dividing ph by n: 4, 3 and 2.
        double a = ph + i * 2 * PI / n;
        double px = x + r * std::cos(a), py = y + r * std::sin(a) * 0.9;
        if (shape == 0) {
            cairo_arc(cr, px, py, size, 0, 2 * PI);
        } else if (shape == 1) {
            RegularPolygon(cr, px, py, size, 4, a);
        } else {
            // A blade with its base at radius r - size, 0.25 radians to either side, and its tip
            // at about r + size. The drone passes 19 and 6 units, so the bases lie at 13, under
            // the 14-unit disc drawn afterwards.
            cairo_move_to(cr, x + (r - size) * std::cos(a - 0.25), y + (r - size) * std::sin(a - 0.25) * 0.9);
            cairo_line_to(cr, px + size * std::cos(a), py + size * std::sin(a));
            cairo_line_to(cr, x + (r - size) * std::cos(a + 0.25), y + (r - size) * std::sin(a + 0.25) * 0.9);
            cairo_close_path(cr);
        }
        ShadedFill(cr, px, py, size, c);
    }
}

// Draws enemy design `kind` (0-13) in cell frame f (0-7) centred at (x, y); u is the cell size / 64.
static void Enemy(cairo_t* cr, int kind, int f, double x, double y, double u) {
    double ph = f * 2 * PI / 8;
    // flap starts at its middle value, is 1 in cell 2 and 0 in cell 6. pulse is 1 in cell 0 and 0
    // in cell 4, a quarter cycle apart from flap. Both stay within 0 to 1, the range Wing expects
    // for open.
    double flap = 0.5 + 0.5 * std::sin(ph);
    double pulse = 0.5 + 0.5 * std::cos(ph);
    switch (kind) {
    case 0: {  // winged spirit: pink body, feather wings
        Rgb c = Hex(0xFF7AB8);
        Glow(cr, x, y, 26 * u, c, 0.35);
        // Wings go before the body so that the disc covers their roots, which start 4 units from
        // the centre, well inside its 11-unit radius. The left wing needs its own mirrored x,
        // because sx flips the shape about the root and not about the body.
        Wing(cr, x + 4 * u, y, 24 * u, 1, flap, Hex(0xFFC0E0), 0);
        Wing(cr, x - 4 * u, y, 24 * u, -1, flap, Hex(0xFFC0E0), 0);
        cairo_arc(cr, x, y, 11 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 11 * u, c);
        Eye(cr, x, y + 1 * u, 5 * u, Hex(0xD02060));
        break;
    }
    case 1: {  // spinning drone disc
        Rgb c = Hex(0x8FA4C0);
        SpinParts(cr, x, y, 19 * u, 4, ph / 4, 6 * u, Hex(0xC0D0E8), 2);
        cairo_arc(cr, x, y, 14 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 14 * u, c);
        Glow(cr, x, y, 9 * u, Hex(0xFF4040), 0.6 + 0.4 * pulse);
        cairo_arc(cr, x, y, 4.5 * u, 0, 2 * PI);
        SetRgba(cr, Hex(0xFFD0D0), 1);
        cairo_fill(cr);
        break;
    }
    case 2: {  // bat imp
        Rgb c = Hex(0x6A3C9A);
        Wing(cr, x + 6 * u, y - 2 * u, 24 * u, 1, flap, Hex(0x4A2A70), 1);
        Wing(cr, x - 6 * u, y - 2 * u, 24 * u, -1, flap, Hex(0x4A2A70), 1);
        cairo_arc(cr, x, y, 12 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 12 * u, c);
        for (int s = -1; s <= 1; s += 2) {  // horns
            cairo_move_to(cr, x + s * 6 * u, y - 9 * u);
            cairo_line_to(cr, x + s * 10 * u, y - 18 * u);
            cairo_line_to(cr, x + s * 2 * u, y - 11 * u);
            cairo_close_path(cr);
            SetRgba(cr, Hex(0xF0E0C0), 1);
            cairo_fill(cr);
        }
        Glow(cr, x - 4 * u, y, 4 * u, Hex(0xFF3030), 1);
        Glow(cr, x + 4 * u, y, 4 * u, Hex(0xFF3030), 1);
        break;
    }
    case 3: {  // crystal, turning
        Rgb c = Hex(0x40E0D0);
        Glow(cr, x, y, 28 * u, c, 0.3 + 0.2 * pulse);
        // The half width stands in for a turn about the vertical axis: 18 units in cell 0, down to
        // 4 in cell 4. The added 4 units keep the crystal from vanishing edge-on, and fabs makes
        // the half-rate cosine repeat once per cycle. The facet line below uses the same w, so it
        // narrows with the body.
        double w = 14 * u * std::fabs(std::cos(ph / 2)) + 4 * u;
        cairo_move_to(cr, x, y - 24 * u);
        cairo_line_to(cr, x + w, y);
        cairo_line_to(cr, x, y + 24 * u);
        cairo_line_to(cr, x - w, y);
        cairo_close_path(cr);
        ShadedFill(cr, x, y, 20 * u, c);
        cairo_move_to(cr, x, y - 24 * u);
        cairo_line_to(cr, x + w * 0.3, y);
        cairo_line_to(cr, x, y + 24 * u);
        SetRgba(cr, {1, 1, 1}, 0.6);
        cairo_set_line_width(cr, 1.2 * u);
        cairo_stroke(cr);
        SpinParts(cr, x, y, 22 * u, 3, ph / 3, 3 * u, Hex(0xB0FFF8), 1);
        break;
    }
    case 4: {  // small fighter pointing down, engines flickering
        Rgb c = Hex(0xD05A3C);
        // The engine glows are painted before the hull, which then covers their lower part and
        // leaves the flare showing behind the tail. +y is down, so the nose is the point at y + 24
        // units.
        Glow(cr, x - 7 * u, y - 20 * u, (5 + 3 * pulse) * u, Hex(0xFFB040), 0.9);
        Glow(cr, x + 7 * u, y - 20 * u, (5 + 3 * pulse) * u, Hex(0xFFB040), 0.9);
        cairo_move_to(cr, x, y + 24 * u);
        cairo_line_to(cr, x + 24 * u, y - 8 * u);
        cairo_line_to(cr, x + 10 * u, y - 18 * u);
        cairo_line_to(cr, x, y - 12 * u);
        cairo_line_to(cr, x - 10 * u, y - 18 * u);
        cairo_line_to(cr, x - 24 * u, y - 8 * u);
        cairo_close_path(cr);
        ShadedFill(cr, x, y, 22 * u, c);
        cairo_move_to(cr, x, y + 14 * u);
        cairo_line_to(cr, x + 5 * u, y);
        cairo_line_to(cr, x - 5 * u, y);
        cairo_close_path(cr);
        SetRgba(cr, Hex(0x80E0FF), 1);
        cairo_fill(cr);
        break;
    }
    case 5: {  // jellyfish, pulsing bell and waving tentacles
        Rgb c = Hex(0x7AA0FF);
        // Width and height move against each other: the bell is 18 by 11 units at full pulse and
        // 15 by 13 at none, so it seems to squeeze and relax.
        double bw = (15 + 3 * pulse) * u, bh = (13 - 2 * pulse) * u;
        SetRgba(cr, Hex(0xB0C8FF), 0.8);
        cairo_set_line_width(cr, 2 * u);
        // The tentacles are stroked first so the bell hides their tops. Adding k to the phase
        // makes neighbours wave one radian apart, and the sine of ph still repeats after eight
        // cells.
        for (int k = -2; k <= 2; ++k) {
            double tx = x + k * 5 * u;
            cairo_move_to(cr, tx, y);
            cairo_curve_to(cr, tx + 4 * u * std::sin(ph + k), y + 10 * u, tx - 4 * u * std::sin(ph + k + 1), y + 18 * u,
                           tx + 2 * u * std::sin(ph + k), y + 26 * u);
        }
        cairo_stroke(cr);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        cairo_scale(cr, bw, bh);
        // With y pointing down, the arc from PI to 2 * PI passes over the top. It is a unit half
        // circle stretched to bw by bh, and the curve after it closes the underside with a slight
        // bulge. The matrix is restored before the gradient is set, so the gradient keeps cell
        // coordinates.
        cairo_arc(cr, 0, 0, 1, PI, 2 * PI);
        cairo_curve_to(cr, 0.6, 0.3, -0.6, 0.3, -1, 0);
        cairo_restore(cr);
        cairo_pattern_t* p = cairo_pattern_create_radial(x, y - 4 * u, 0, x, y, bw);
        cairo_pattern_add_color_stop_rgba(p, 0, 1, 1, 1, 0.95);
        cairo_pattern_add_color_stop_rgba(p, 1, c.r, c.g, c.b, 0.8);
        cairo_set_source(cr, p);
        cairo_fill(cr);
        cairo_pattern_destroy(p);
        Glow(cr, x, y - 4 * u, 6 * u, Hex(0xFFFFA0), 0.5 + 0.5 * pulse);
        break;
    }
    case 6: {  // eye orb in a turning ring
        Rgb c = Hex(0x505870);
        Glow(cr, x, y, 26 * u, Hex(0xFF6060), 0.25);
        SetRgba(cr, Hex(0xD0A040), 1);
        cairo_set_line_width(cr, 2.5 * u);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The ring turns half a circle per cycle, and an ellipse looks the same after a half turn,
        // so the loop closes. The two beads below use the same rate.
        cairo_rotate(cr, ph / 2);
        cairo_scale(cr, 1, 0.45);
        cairo_arc(cr, 0, 0, 23 * u, 0, 2 * PI);
        // Restoring before the stroke matters: under the 0.45 vertical scale the pen would be
        // squashed too, and the ring's line would vary in thickness.
        cairo_restore(cr);
        cairo_stroke(cr);
        // The orb's 13-unit radius exceeds the ring's short half axis of 10.35 units, so the orb
        // hides the ring's middle and the ring shows at its two ends.
        cairo_arc(cr, x, y, 13 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 13 * u, c);
        Eye(cr, x, y, 8 * u, Hex(0xE03030));
        SpinParts(cr, x, y, 21 * u, 2, ph / 2, 3 * u, Hex(0xFFE080), 0);
        break;
    }
    case 7: {  // large: angel guardian with great feather wings
        Rgb c = Hex(0xF2E6C8);
        Glow(cr, x, y, 30 * u, Hex(0xFFF0A0), 0.4);
        Wing(cr, x + 6 * u, y - 4 * u, 26 * u, 1, flap, Hex(0xFFFFFF), 0);
        Wing(cr, x - 6 * u, y - 4 * u, 26 * u, -1, flap, Hex(0xFFFFFF), 0);
        cairo_move_to(cr, x, y - 14 * u);
        cairo_line_to(cr, x + 10 * u, y + 16 * u);
        cairo_line_to(cr, x - 10 * u, y + 16 * u);
        cairo_close_path(cr);
        ShadedFill(cr, x, y, 14 * u, c);
        cairo_arc(cr, x, y - 14 * u, 6 * u, 0, 2 * PI);
        ShadedFill(cr, x, y - 14 * u, 6 * u, Hex(0xF8D8B0));
        SetRgba(cr, Hex(0xFFE060), 0.9);
        cairo_set_line_width(cr, 1.5 * u);
        cairo_save(cr);
        // The halo's lowest point is about 21 units above the centre and the head's top is 20, so
        // it floats just clear. As with the eye orb's ring, the matrix is restored before stroking
        // to keep the line even.
        cairo_translate(cr, x, y - 23 * u);
        cairo_scale(cr, 1, 0.3);
        cairo_arc(cr, 0, 0, 7 * u, 0, 2 * PI);
        cairo_restore(cr);
        cairo_stroke(cr);
        Glow(cr, x, y + 2 * u, 5 * u, Hex(0x60C0FF), 0.6 + 0.4 * pulse);
        break;
    }
    case 8: {  // large: rotor gunship pointing down
        Rgb c = Hex(0x5A7050);
        cairo_move_to(cr, x, y + 26 * u);
        cairo_line_to(cr, x + 12 * u, y + 6 * u);
        cairo_line_to(cr, x + 12 * u, y - 20 * u);
        cairo_line_to(cr, x - 12 * u, y - 20 * u);
        cairo_line_to(cr, x - 12 * u, y + 6 * u);
        cairo_close_path(cr);
        ShadedFill(cr, x, y, 20 * u, c);
        cairo_rectangle(cr, x - 28 * u, y - 6 * u, 56 * u, 7 * u);
        ShadedFill(cr, x, y, 20 * u, Darker(c, 0.2));
        for (int s = -1; s <= 1; s += 2) {
            double rx = x + s * 24 * u, ry = y - 2 * u;
            SetRgba(cr, Hex(0xD0D8C8), 0.45);
            for (int b = 0; b < 3; ++b) {
                // Multiplying by s spins the two rotors in opposite directions, one full turn per
                // cycle. The blades meet at the hub, and the disc drawn after them covers the
                // join.
                double a = ph * s + b * 2 * PI / 3;
                cairo_move_to(cr, rx, ry);
                cairo_line_to(cr, rx + 10 * u * std::cos(a), ry + 10 * u * std::sin(a));
                cairo_set_line_width(cr, 2.5 * u);
                cairo_stroke(cr);
            }
            cairo_arc(cr, rx, ry, 3 * u, 0, 2 * PI);
            ShadedFill(cr, rx, ry, 3 * u, Hex(0x909890));
        }
        cairo_move_to(cr, x, y + 20 * u);
        cairo_line_to(cr, x + 5 * u, y + 6 * u);
        cairo_line_to(cr, x - 5 * u, y + 6 * u);
        cairo_close_path(cr);
        SetRgba(cr, Hex(0xFFC040), 1);
        cairo_fill(cr);
        break;
    }
    case 9: {  // large: crystal cluster turning around a core
        Rgb c = Hex(0xB070FF);
        Glow(cr, x, y, 30 * u, c, 0.35 + 0.15 * pulse);
        for (int i = 0; i < 5; ++i) {
            double a = ph / 5 + i * 2 * PI / 5;
            double len = 24 * u, wd = 6 * u;
            double ex = x + len * std::cos(a), ey = y + len * std::sin(a);
            // The base of each spike lies across the centre, 6 units to either side. The 9-unit
            // core painted after the loop hides where the five bases overlap.
            double nx = -std::sin(a) * wd, ny = std::cos(a) * wd;
            cairo_move_to(cr, x + nx, y + ny);
            cairo_line_to(cr, ex, ey);
            cairo_line_to(cr, x - nx, y - ny);
            cairo_close_path(cr);
            ShadedFill(cr, x, y, 24 * u, Lighter(c, 0.2));
        }
        cairo_arc(cr, x, y, 9 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 9 * u, Hex(0xFFE0FF));
        Glow(cr, x, y, 7 * u, {1, 1, 1}, 0.5 + 0.5 * pulse);
        break;
    }
    case 10: {  // large: manta with undulating wings
        Rgb c = Hex(0x2F6C8C);
        cairo_move_to(cr, x, y - 16 * u);
        for (int s = -1; s <= 1; s += 2) {
            // The wing tips move 6 units up and down through wy, while the points on the body's
            // centre line stay put, so both halves keep meeting there.
            double wy = (flap - 0.5) * 12 * u;
            cairo_move_to(cr, x, y - 16 * u);
            cairo_curve_to(cr, x + s * 14 * u, y - 14 * u, x + s * 22 * u, y - 4 * u + wy, x + s * 29 * u, y + 4 * u + wy);
            cairo_curve_to(cr, x + s * 18 * u, y + 6 * u, x + s * 10 * u, y + 12 * u, x, y + 16 * u);
            cairo_close_path(cr);
            ShadedFill(cr, x, y, 22 * u, c);
        }
        SetRgba(cr, Hex(0x1A3A50), 1);
        cairo_set_line_width(cr, 2 * u);
        cairo_move_to(cr, x, y + 14 * u);
        // The two control points swing to opposite sides, which bends the tail into an S with
        // fixed ends. It is straight in cells 0 and 4, where the sine is zero.
        cairo_curve_to(cr, x + 3 * u * std::sin(ph), y + 22 * u, x - 3 * u * std::sin(ph), y + 26 * u, x, y + 30 * u);
        cairo_stroke(cr);
        Glow(cr, x - 5 * u, y - 8 * u, 3 * u, Hex(0xA0FFFF), 1);
        Glow(cr, x + 5 * u, y - 8 * u, 3 * u, Hex(0xA0FFFF), 1);
        for (int k = 0; k < 3; ++k) Glow(cr, x, y - 2 * u + k * 6 * u, 2.5 * u, Hex(0x80F0FF), 0.5 + 0.5 * std::sin(ph + k));
        break;
    }
    case 11: {  // large: mechanical turret with a turning gear ring
        Rgb c = Hex(0x8A8A96);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // The gear turns 60 degrees per cycle, two of its twelve 30-degree teeth, so the loop
        // closes; changing the tooth count means checking this divisor.
        cairo_rotate(cr, ph / 6);
        Star(cr, 0, 0, 27 * u, 22 * u, 12, 0);
        cairo_restore(cr);
        ShadedFill(cr, x, y, 27 * u, Darker(c, 0.15));
        cairo_arc(cr, x, y, 17 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 17 * u, c);
        // The barrel starts at the centre and runs 22 units down, past the 17-unit plate. The glow
        // and the light disc come later and cover its upper end.
        cairo_rectangle(cr, x - 3 * u, y, 6 * u, 22 * u);
        ShadedFill(cr, x, y + 10 * u, 8 * u, Hex(0x505060));
        Glow(cr, x, y, 8 * u, Hex(0x40FF80), 0.7 + 0.3 * pulse);
        cairo_arc(cr, x, y, 4 * u, 0, 2 * PI);
        SetRgba(cr, Hex(0xD0FFE0), 1);
        cairo_fill(cr);
        break;
    }
    case 12: {  // large: armoured orb with orbiting shields
        Rgb c = Hex(0xC84040);
        Glow(cr, x, y, 30 * u, Hex(0xFF8040), 0.3);
        cairo_arc(cr, x, y, 15 * u, 0, 2 * PI);
        ShadedFill(cr, x, y, 15 * u, c);
        Glow(cr, x, y, 8 * u, Hex(0xFFF080), 0.6 + 0.4 * pulse);
        for (int i = 0; i < 3; ++i) {
            double a = ph / 3 + i * 2 * PI / 3;
            cairo_save(cr);
            cairo_translate(cr, x + 23 * u * std::cos(a), y + 23 * u * std::sin(a));
            // Rotating by the orbit angle turns the convex side of each shield away from the orb.
            cairo_rotate(cr, a);
            cairo_arc(cr, -6 * u, 0, 9 * u, -0.9, 0.9);
            // The inner edge has to run backwards, from 0.9 to -0.9. A plain cairo_arc would add a
            // full turn to the end angle and go the long way round. Cairo joins the two arcs with
            // a straight line, and the result is a curved plate about 6 units thick.
            cairo_arc_negative(cr, -10 * u, 0, 7 * u, 0.9, -0.9);
            cairo_close_path(cr);
            cairo_restore(cr);
            ShadedFill(cr, x, y, 26 * u, Hex(0xB8B0A0));
        }
        break;
    }
    default: {  // large: fire bird with bat wings
        Rgb c = Hex(0xE06020);
        Glow(cr, x, y, 30 * u, Hex(0xFFA030), 0.35);
        Wing(cr, x + 5 * u, y - 2 * u, 27 * u, 1, flap, Hex(0xC03818), 1);
        Wing(cr, x - 5 * u, y - 2 * u, 27 * u, -1, flap, Hex(0xC03818), 1);
        cairo_save(cr);
        cairo_translate(cr, x, y);
        // Stretches the 11-unit circle into a body 7.7 units wide and 13.2 high, measured from the
        // centre.
        cairo_scale(cr, 0.7, 1.2);
        cairo_arc(cr, 0, 0, 11 * u, 0, 2 * PI);
        cairo_restore(cr);
        ShadedFill(cr, x, y, 12 * u, c);
        cairo_move_to(cr, x - 4 * u, y + 12 * u);
        // The tail flame's tip moves between 22 and 25 units below the centre with the pulse,
        // while its base stays on the body.
        cairo_line_to(cr, x, y + 22 * u + 3 * u * pulse);
        cairo_line_to(cr, x + 4 * u, y + 12 * u);
        cairo_close_path(cr);
        SetRgba(cr, Hex(0xFFD040), 1);
        cairo_fill(cr);
        Glow(cr, x - 3.5 * u, y + 3 * u, 2.5 * u, Hex(0xFFFFA0), 1);
        Glow(cr, x + 3.5 * u, y + 3 * u, 2.5 * u, Hex(0xFFFFA0), 1);
        break;
    }
    }
}

// Paints each enemy as a row of eight cells on its own surface and saves it as enemy1.png to
// enemy14.png. The first file that fails to save ends the run.
void GenEnemies(Output& out) {
    for (int kind = 0; kind < 14; ++kind) {
        // Kinds 0 to 6 get 64-pixel cells and kinds 7 to 13 get 128-pixel ones, so this split must
        // match the order of the designs in Enemy.
        int cell = kind < 7 ? 64 : 128;
        cairo_surface_t* s = NewSurface(cell * 8, cell);
        cairo_t* cr = cairo_create(s);
        double u = cell / 64.0;
        for (int f = 0; f < 8; ++f) {
            cairo_save(cr);
            // Glows and wings may reach past the cell, so each frame is clipped to its own square;
            // the restore lifts the clip for the next frame.
            cairo_rectangle(cr, f * cell, 0, cell, cell);
            cairo_clip(cr);
            // Large designs are drawn at 1.9 pixels per unit instead of the full 2, which leaves a
            // margin: a point 30 units out lands 57 pixels from the centre of a cell whose half
            // size is 64.
            Enemy(cr, kind, f, f * cell + cell / 2.0, cell / 2.0, kind < 7 ? u : u * 1.9 / 2.0 * 1.0);
            cairo_restore(cr);
        }
        cairo_destroy(cr);
        if (!Save(out, s, "enemy" + std::to_string(kind + 1) + ".png")) return;
    }
}

}  // namespace assetgen
