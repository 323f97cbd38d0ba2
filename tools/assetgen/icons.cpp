// The application icon: the heroine's wand trailing fire across a night-sky tile, over a golden
// magic circle. Each size is drawn on its own pixel grid: small sizes drop the fine rune work and
// thicken the strokes so the wand still reads at 16 px.
#include "icons.h"

#include <cmath>
#include <filesystem>
#include <system_error>

#include "assetgen.h"

namespace assetgen {

namespace {

void DrawIcon(cairo_t* cr, int size) {
    const double detail = size >= 48 ? 1.0 : 0.0;   // runes, rings and sparks only where they show
    const double px = 256.0 / size;                  // one output pixel in the 256-unit drawing
    const double starScale = size <= 16 ? 1.35 : 1.0;  // a bigger star, so it still shows at 16 px
    cairo_scale(cr, size / 256.0, size / 256.0);

    // The tile: a deep indigo sky, lighter towards the top, with a gold rim.
    const double inset = size <= 16 ? 0.0 : 8.0;
    RoundRect(cr, inset, inset, 256 - 2 * inset, 256 - 2 * inset, size <= 16 ? 40 : 48);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 0, 0, 256);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.16, 0.10, 0.36);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.04, 0.03, 0.14);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    cairo_pattern_destroy(sky);
    SetRgba(cr, Hex(0xD8A040), 0.9);
    cairo_set_line_width(cr, std::fmax(6.0, 1.2 * px));
    cairo_stroke(cr);

    cairo_save(cr);
    RoundRect(cr, inset, inset, 256 - 2 * inset, 256 - 2 * inset, 48);
    cairo_clip(cr);
    if (detail > 0) {
        Rng rng(1723);
        for (int i = 0; i < 28; ++i) {
            cairo_arc(cr, rng.Range(20, 236), rng.Range(20, 236), rng.Range(1.0, 2.6), 0, 2 * PI);
            SetRgba(cr, {1, 1, 1}, rng.Range(0.3, 0.8));
            cairo_fill(cr);
        }
        MagicCircle(cr, 128, 136, 104, Hex(0xFFB040), 77, 0);
    } else if (size > 16) {
        // Only the outer ring of the circle survives at the small sizes; at 16 px not even that.
        cairo_arc(cr, 128, 136, 92, 0, 2 * PI);
        SetRgba(cr, Hex(0xFFC060), 0.8);
        cairo_set_line_width(cr, 2.2 * px);
        cairo_stroke(cr);
    }
    cairo_restore(cr);

    // The fire trail: overlapping glows along the wand's sweep, hottest near the tip.
    const double tipX = 178, tipY = 74;
    for (int i = 0; i < 10; ++i) {
        const double t = i / 9.0;
        const double x = 70 + (tipX - 70) * t, y = 200 + (tipY - 200) * t - std::sin(t * PI) * 26;
        Glow(cr, x, y, 22 + 30 * t, Mix(Hex(0xF04810), Hex(0xFFD060), t), 0.5 + 0.3 * t);
    }
    // The wand: a dark shaft with a gold band, from the lower left to the upper right.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 52, 222);
    cairo_line_to(cr, tipX - 14, tipY + 14);
    SetRgba(cr, Hex(0x2A1008), 1);
    cairo_set_line_width(cr, std::fmax(22.0, 2.4 * px));
    cairo_stroke(cr);
    cairo_move_to(cr, 52, 222);
    cairo_line_to(cr, tipX - 14, tipY + 14);
    SetRgba(cr, Hex(0x8A4A22), 1);
    cairo_set_line_width(cr, std::fmax(12.0, 1.2 * px));
    cairo_stroke(cr);
    cairo_move_to(cr, 84, 190);
    cairo_line_to(cr, 96, 178);
    SetRgba(cr, Hex(0xFFD060), 1);
    cairo_set_line_width(cr, std::fmax(24.0, 2.4 * px));
    cairo_stroke(cr);

    // The star at the tip, with a white-hot core.
    Glow(cr, tipX, tipY, 70, Hex(0xFFE080), 0.8);
    Star(cr, tipX, tipY, 50 * starScale, 20 * starScale, 5, -PI / 2);
    SetRgba(cr, Hex(0xFFD040), 1);
    cairo_fill_preserve(cr);
    SetRgba(cr, Hex(0x7A3010), 1);
    cairo_set_line_width(cr, std::fmax(4.0, 0.9 * px));
    cairo_stroke(cr);
    Star(cr, tipX, tipY, 26 * starScale, 11 * starScale, 5, -PI / 2);
    SetRgba(cr, Hex(0xFFF8D8), 1);
    cairo_fill(cr);
    if (detail > 0) {
        Rng rng(4431);
        for (int i = 0; i < 9; ++i) {
            const double a = rng.Range(-PI, PI), r = rng.Range(56, 86);
            Star(cr, tipX + r * std::cos(a), tipY + r * std::sin(a) * 0.8, rng.Range(5, 9), 2.5, 4, 0);
            SetRgba(cr, Hex(0xFFF0B0), rng.Range(0.6, 1.0));
            cairo_fill(cr);
        }
    }
}

}  // namespace

bool GenIcons(const std::string& dir, const std::string& name, std::string& err) {
    for (int size : kIconSizes) {
        const std::string folder = dir + "/" + std::to_string(size) + "x" + std::to_string(size) + "/apps";
        Output out{folder + "/", "", {}};
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            err = "cannot create " + folder + ": " + ec.message();
            return false;
        }
        cairo_surface_t* s = NewSurface(size, size);
        cairo_t* cr = cairo_create(s);
        DrawIcon(cr, size);
        cairo_destroy(cr);
        if (!Save(out, s, name + ".png")) {
            err = out.err;
            return false;
        }
    }
    return true;
}

}  // namespace assetgen
