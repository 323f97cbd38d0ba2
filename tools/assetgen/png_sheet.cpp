// Drawing helpers shared by the image generators: surfaces, PNG output, glows, orbs, stars, lettering, magic circles.
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "assetgen.h"

namespace assetgen {

// Draws vector shapes and lettering into a cairo context supplied by the caller and saves finished
// surfaces as PNG files. RoundRect, Star and RegularPolygon only append a path, which the caller
// then paints; ShadedFill paints whatever path is current, while Glow, Orb, BeamFill and Text
// build and fill their own. Text and MagicCircle restore the context's colour and line settings
// afterwards, but Glow, Orb, BeamFill and ShadedFill leave the source changed. A surface's life
// ends in Save, which also records the result in Output.
const char* kBrushFace = "AoyagiKouzanFontT";
// CheckFonts compares both face names with the family Pango reports, so each must match the
// installed family name exactly.
const char* kPlainFace = "IPAGothic";

// Takes 0xRRGGBB and ignores the top byte: 0xFF8000 gives r = 1.0, g = 128/255 = 0.502, b = 0.
Rgb Hex(uint32_t c) { return {((c >> 16) & 255) / 255.0, ((c >> 8) & 255) / 255.0, (c & 255) / 255.0}; }
// Straight interpolation per channel with no clamping, so t must stay within 0 to 1 for the result
// to lie between a and b.
Rgb Mix(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }
Rgb Lighter(Rgb a, double t) { return Mix(a, {1, 1, 1}, t); }
Rgb Darker(Rgb a, double t) { return Mix(a, {0, 0, 0}, t); }

cairo_surface_t* NewSurface(int w, int h) { return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h); }

bool WritePng(cairo_surface_t* s, const std::string& path) {
    // Pending drawing has to reach the image buffer before its pixels are read.
    cairo_surface_flush(s);
    return cairo_surface_write_to_png(s, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

// Takes ownership of s and destroys it on success and failure alike, so the caller must not touch
// it afterwards. The path is out.dir + name with no separator added, so dir has to end in one.
bool Save(Output& out, cairo_surface_t* s, const std::string& name) {
    bool ok = cairo_surface_status(s) == CAIRO_STATUS_SUCCESS && WritePng(s, out.dir + name);
    cairo_surface_destroy(s);
    if (!ok) {
        // Keeps the first error, so later failures don't hide the cause.
        if (out.err.empty()) out.err = "cannot write image " + out.dir + name;
        return false;
    }
    out.written.push_back(name);
    return true;
}

void SetRgba(cairo_t* cr, Rgb c, double a) { cairo_set_source_rgba(cr, c.r, c.g, c.b, a); }

void Glow(cairo_t* cr, double x, double y, double r, Rgb c, double a) {
    if (r <= 0) return;
    cairo_pattern_t* p = cairo_pattern_create_radial(x, y, 0, x, y, r);
    cairo_pattern_add_color_stop_rgba(p, 0.0, c.r, c.g, c.b, a);
    // The alpha falls quickly and then trails off: with a = 0.5 it is 0.275 at 35% of the radius,
    // 0.09 at 70% and 0 at the edge. The colour stays the same at every stop, so only the opacity
    // fades.
    cairo_pattern_add_color_stop_rgba(p, 0.35, c.r, c.g, c.b, a * 0.55);
    cairo_pattern_add_color_stop_rgba(p, 0.7, c.r, c.g, c.b, a * 0.18);
    cairo_pattern_add_color_stop_rgba(p, 1.0, c.r, c.g, c.b, 0.0);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    cairo_fill(cr);
    // The context holds its own reference to the pattern, so this only drops the local one.
    cairo_pattern_destroy(p);
}

void Orb(cairo_t* cr, double x, double y, double r, Rgb c) {
    // The halo goes down first because the opaque disc must cover its centre. It reaches 1.9 r, so
    // the drawing needs that much room around the orb.
    Glow(cr, x, y, r * 1.9, c, 0.55);
    // The inner point sits up and to the left of the centre, which moves the white highlight off
    // centre and makes the disc look round.
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.15, y - r * 0.15, 0, x, y, r);
    Rgb core = Lighter(c, 0.85);
    cairo_pattern_add_color_stop_rgba(p, 0.0, 1, 1, 1, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.45, core.r, core.g, core.b, 1);
    cairo_pattern_add_color_stop_rgba(p, 0.8, c.r, c.g, c.b, 1);
    Rgb rim = Darker(c, 0.25);
    cairo_pattern_add_color_stop_rgba(p, 1.0, rim.r, rim.g, rim.b, 1);
    cairo_set_source(cr, p);
    cairo_arc(cr, x, y, r, 0, 2 * PI);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// The caller must have built the path first; x, y and r only place the gradient and set the
// outline width, and do not shape the figure.
void ShadedFill(cairo_t* cr, double x, double y, double r, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_radial(x - r * 0.35, y - r * 0.4, r * 0.05, x, y, r * 1.1);
    Rgb hi = Lighter(c, 0.55), lo = Darker(c, 0.45);
    cairo_pattern_add_color_stop_rgb(p, 0, hi.r, hi.g, hi.b);
    cairo_pattern_add_color_stop_rgb(p, 0.6, c.r, c.g, c.b);
    cairo_pattern_add_color_stop_rgb(p, 1, lo.r, lo.g, lo.b);
    cairo_set_source(cr, p);
    // The path is kept here because the outline below strokes the same shape.
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(p);
    SetRgba(cr, Darker(c, 0.75), 0.9);
    // The outline scales with size but never drops below 1: r = 50 gives 3, while r = 10 would
    // give 0.6 and gets 1.
    cairo_set_line_width(cr, std::max(1.0, r * 0.06));
    cairo_stroke(cr);
}

// Each arc is joined to the previous one by a straight line that cairo adds, which forms the
// sides. r should not exceed half the shorter side, or the corners overlap.
void RoundRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, PI / 2, PI);
    cairo_arc(cr, x + r, y + r, r, PI, 3 * PI / 2);
    cairo_close_path(cr);
}

void BeamFill(cairo_t* cr, double x0, double w, double h, Rgb c) {
    cairo_pattern_t* p = cairo_pattern_create_linear(x0, 0, x0 + w, 0);
    Rgb mid = Lighter(c, 0.6);
    const double stops[9][2] = {{0.0, 0.0}, {0.13, 0.32}, {0.3, 0.88}, {0.42, 1.0}, {0.5, 1.0},
                                {0.58, 1.0}, {0.7, 0.88}, {0.87, 0.32}, {1.0, 0.0}};
    for (const auto& st : stops) {
        // Colour follows the distance from the beam's centre line: the stop at 0.5 is white, those
        // at 0.42 and 0.58 (d = 0.08) use the light mix, and the rest use c, fading out through
        // alpha.
        double d = std::fabs(st[0] - 0.5);
        Rgb col = d < 0.01 ? Rgb{1, 1, 1} : (d < 0.1 ? mid : c);
        cairo_pattern_add_color_stop_rgba(p, st[0], col.r, col.g, col.b, st[1]);
    }
    cairo_set_source(cr, p);
    cairo_rectangle(cr, x0, 0, w, h);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
}

// Walks 2 * points vertices, alternating outer and inner radius. With points = 5 the step is 36
// degrees, and rot = -PI / 2 puts the first tip straight up.
void Star(cairo_t* cr, double x, double y, double rOut, double rIn, int points, double rot) {
    for (int i = 0; i < points * 2; ++i) {
        double a = rot + i * PI / points;
        double r = (i % 2 == 0) ? rOut : rIn;
        if (i == 0) cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

void RegularPolygon(cairo_t* cr, double x, double y, double r, int n, double rot) {
    for (int i = 0; i < n; ++i) {
        double a = rot + i * 2 * PI / n;
        if (i == 0) cairo_move_to(cr, x + r * std::cos(a), y + r * std::sin(a));
        else cairo_line_to(cr, x + r * std::cos(a), y + r * std::sin(a));
    }
    cairo_close_path(cr);
}

static PangoLayout* MakeLayout(cairo_t* cr, const char* family, double px, const std::string& s) {
    PangoLayout* layout = pango_cairo_create_layout(cr);
    PangoFontDescription* d = pango_font_description_new();
    pango_font_description_set_family(d, family);
    // An absolute size is in device units, so the text height does not depend on a screen
    // resolution as a point size would.
    pango_font_description_set_absolute_size(d, px * PANGO_SCALE);
    pango_layout_set_font_description(layout, d);
    pango_font_description_free(d);
    // Fixed rendering options so the output never depends on the desktop's font settings.
    cairo_font_options_t* fo = cairo_font_options_create();
    cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
    cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
    pango_cairo_context_set_font_options(pango_layout_get_context(layout), fo);
    cairo_font_options_destroy(fo);
    // The context's font options were changed after the layout was created, so the layout must be
    // told to drop anything computed from the old ones.
    pango_layout_context_changed(layout);
    pango_layout_set_text(layout, s.c_str(), -1);
    return layout;
}

// Measures with the same layout settings as Text, so the width matches what Text draws, without
// counting any outline.
double TextWidth(cairo_t* cr, const char* family, double px, const std::string& s) {
    PangoLayout* l = MakeLayout(cr, family, px, s);
    int w, h;
    pango_layout_get_size(l, &w, &h);
    g_object_unref(l);
    return (double)w / PANGO_SCALE;
}

void Text(cairo_t* cr, const char* family, double px, const std::string& s, double x, double y, Rgb c,
          double a, bool centreX, double outline, Rgb outlineColour) {
    PangoLayout* l = MakeLayout(cr, family, px, s);
    int w, h;
    pango_layout_get_size(l, &w, &h);
    // x becomes the left edge: text 80 wide centred on x = 100 starts at 60. y is the top of the
    // layout, not the baseline.
    if (centreX) x -= (double)w / PANGO_SCALE / 2;
    cairo_save(cr);
    cairo_move_to(cr, x, y);
    pango_cairo_layout_path(cr, l);
    if (outline > 0) {
        SetRgba(cr, outlineColour, a);
        cairo_set_line_width(cr, outline);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        // The stroke straddles the glyph edge and the fill then covers its inner half, so at full
        // opacity an outline of 4 shows as a border 2 wide.
        cairo_stroke_preserve(cr);
    }
    SetRgba(cr, c, a);
    cairo_fill(cr);
    cairo_restore(cr);
    g_object_unref(l);
}

bool CheckFonts(std::string& err) {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    PangoContext* ctx = pango_font_map_create_context(map);
    bool ok = true;
    for (const char* fam : {kBrushFace, kPlainFace}) {
        PangoFontDescription* d = pango_font_description_from_string(fam);
        pango_font_description_set_absolute_size(d, 20 * PANGO_SCALE);
        // Pango substitutes another font when a family is missing, so a successful load proves
        // nothing; the family name of the loaded font has to be compared as well.
        PangoFont* f = pango_context_load_font(ctx, d);
        std::string got;
        if (f) {
            PangoFontDescription* g = pango_font_describe(f);
            got = pango_font_description_get_family(g) ? pango_font_description_get_family(g) : "";
            pango_font_description_free(g);
            g_object_unref(f);
        }
        pango_font_description_free(d);
        if (got != fam) {
            err = std::string("font family \"") + fam + "\" is not installed (got \"" + got +
                  "\"); install fonts-aoyagi-kouzan-t and fonts-ipafont-gothic (tools/setup.sh)";
            ok = false;
            break;
        }
    }
    g_object_unref(ctx);
    return ok;
}

// Rune glyphs: each is a few strokes on a 3x3 lattice picked by the seed, drawn like carved letters.
void RuneRing(cairo_t* cr, double x, double y, double r, double size, int count, uint64_t seed) {
    // The same seed repeats the same glyphs, which MagicCircle needs for its two passes to line
    // up. Adding or reordering draws from rng changes the glyphs that follow.
    Rng rng(seed);
    for (int i = 0; i < count; ++i) {
        double a = i * 2 * PI / count;
        cairo_save(cr);
        cairo_translate(cr, x + r * std::cos(a), y + r * std::sin(a));
        // The extra quarter turn points the top of each glyph away from the ring's centre.
        cairo_rotate(cr, a + PI / 2);
        int strokes = 2 + rng.Int(3);
        for (int k = 0; k < strokes; ++k) {
            int p0 = rng.Int(9), p1 = rng.Int(9);
            // Equal end points would give a stroke without length. Adding 4 modulo 9 always lands
            // on another lattice point, for example 7 becomes 2.
            if (p1 == p0) p1 = (p0 + 4) % 9;
            // The index splits into column and row, each shifted to -1, 0 or 1: p0 = 5 is column
            // 2, row 1, giving (0.5 * size, 0).
            double x0 = (p0 % 3 - 1) * size * 0.5, y0 = (p0 / 3 - 1) * size * 0.5;
            double x1 = (p1 % 3 - 1) * size * 0.5, y1 = (p1 / 3 - 1) * size * 0.5;
            cairo_move_to(cr, x0, y0);
            cairo_line_to(cr, x1, y1);
        }
        if (rng.Int(3) == 0) {
            // Without a new sub-path cairo would draw a line from the last stroke's end to the
            // start of the circle.
            cairo_new_sub_path(cr);
            cairo_arc(cr, 0, 0, size * 0.22, 0, 2 * PI);
        }
        cairo_stroke(cr);
        cairo_restore(cr);
    }
}

void MagicCircle(cairo_t* cr, double cx, double cy, double r, Rgb c, uint64_t seed, int style) {
    cairo_save(cr);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    // Styles 10 and up are inked for light backgrounds: the fine line is darker than the halo instead of lighter.
    bool ink = style >= 10;
    // What remains selects the geometry, so style 12 is the inked form of style 2.
    style %= 10;
    Glow(cr, cx, cy, r, c, ink ? 0.12 : 0.25);
    Rgb bright = ink ? Darker(c, 0.45) : Lighter(c, 0.55);
    // Line widths scale with the circle: at r = 110 the outer ring is 2.2 wide in the thin pass
    // and 7.04 in the soft one.
    double lw = r / 110.0;
    // Two passes: a wide soft pass in the colour, then a thin bright pass, for a glowing ink line.
    for (int pass = 0; pass < 2; ++pass) {
        double wmul = pass == 0 ? 3.2 : 1.0;
        SetRgba(cr, pass == 0 ? c : bright, pass == 0 ? (ink ? 0.3 : 0.45) : 1.0);
        cairo_set_line_width(cr, lw * 2.2 * wmul);
        cairo_arc(cr, cx, cy, r * 0.97, 0, 2 * PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, lw * 1.2 * wmul);
        cairo_arc(cr, cx, cy, r * 0.90, 0, 2 * PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.74, 0, 2 * PI);
        cairo_stroke(cr);
        cairo_arc(cr, cx, cy, r * 0.30, 0, 2 * PI);
        cairo_stroke(cr);
        cairo_set_line_width(cr, lw * 1.5 * wmul);
        int n = style == 0 ? 6 : (style == 1 ? 5 : 8);
        // Each star point connects to the one skip places on: 6 and 2 give two triangles, 5 and 2
        // a pentagram, 8 and 3 an eight-pointed star.
        int skip = style == 0 ? 2 : (style == 1 ? 2 : 3);
        for (int i = 0; i < n; ++i) {
            double a0 = -PI / 2 + i * 2 * PI / n, a1 = -PI / 2 + (i + skip) * 2 * PI / n;
            // Every chord is its own segment, because one continuous line with n = 6 and skip = 2
            // would return to its start after three points and miss the second triangle.
            cairo_move_to(cr, cx + r * 0.74 * std::cos(a0), cy + r * 0.74 * std::sin(a0));
            cairo_line_to(cr, cx + r * 0.74 * std::cos(a1), cy + r * 0.74 * std::sin(a1));
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, lw * 1.0 * wmul);
        // The half-step turn puts the middle of each side, not a corner, in line with a star
        // point.
        RegularPolygon(cr, cx, cy, r * 0.30, n, -PI / 2 + PI / n);
        cairo_stroke(cr);
        RegularPolygon(cr, cx, cy, r * 0.52, 4, PI / 4);
        cairo_stroke(cr);
        RegularPolygon(cr, cx, cy, r * 0.52, 4, 0);
        cairo_stroke(cr);
        // Small circles where the outer polygon meets the ring.
        for (int i = 0; i < n; ++i) {
            double a = -PI / 2 + i * 2 * PI / n;
            cairo_new_sub_path(cr);
            cairo_arc(cr, cx + r * 0.74 * std::cos(a), cy + r * 0.74 * std::sin(a), r * 0.05, 0, 2 * PI);
        }
        cairo_stroke(cr);
        cairo_set_line_width(cr, lw * 0.9 * wmul);
        // Glyphs reach 0.0375 r either side of 0.835 r, so they stay between the small circles,
        // which end at 0.79 r, and the ring at 0.90 r.
        RuneRing(cr, cx, cy, r * 0.835, r * 0.075, style == 2 ? 28 : 24, seed);
        RuneRing(cr, cx, cy, r * 0.19, r * 0.06, 8, seed + 7);
        // Tick marks on the outer band.
        for (int i = 0; i < 72; ++i) {
            double a = i * 2 * PI / 72;
            // Every sixth of the 72 ticks is longer, marking 30 degree steps, and still stops
            // short of the ring at 0.97 r.
            double r0 = r * 0.90, r1 = r * (i % 6 == 0 ? 0.955 : 0.93);
            cairo_move_to(cr, cx + r0 * std::cos(a), cy + r0 * std::sin(a));
            cairo_line_to(cr, cx + r1 * std::cos(a), cy + r1 * std::sin(a));
        }
        cairo_stroke(cr);
    }
    Glow(cr, cx, cy, r * 0.22, ink ? c : bright, 0.6);
    cairo_restore(cr);
}

}  // namespace assetgen
