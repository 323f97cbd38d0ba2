// The corner geometry of the 2D draws: rotated images, thick lines, box edges and circle segments.
#include <cmath>
#include <utility>

#include "platform/gl/gl_core.h"

namespace glcore {

void RotatedCorners(int x, int y, int w, int h, double scale, double angle, float xs[4], float ys[4]) {
    const double hw = w * scale / 2.0, hh = h * scale / 2.0;
    const double c = std::cos(angle), sn = std::sin(angle);
    const double dx[4] = {-hw, hw, hw, -hw};
    const double dy[4] = {-hh, -hh, hh, hh};
    // With y pointing down, this rotation turns the image clockwise on screen for angle > 0.
    for (int i = 0; i < 4; i++) {
        xs[i] = static_cast<float>(x + dx[i] * c - dy[i] * sn);
        ys[i] = static_cast<float>(y + dx[i] * sn + dy[i] * c);
    }
}

void LineCorners(int x1, int y1, int x2, int y2, int thickness, float xs[4], float ys[4]) {
    const double ax = x1 + 0.5, ay = y1 + 0.5, bx = x2 + 0.5, by = y2 + 0.5;
    const double len = std::sqrt((bx - ax) * (bx - ax) + (by - ay) * (by - ay));
    const double nx = -(by - ay) / len * thickness / 2.0, ny = (bx - ax) / len * thickness / 2.0;
    xs[0] = float(ax + nx), xs[1] = float(bx + nx), xs[2] = float(bx - nx), xs[3] = float(ax - nx);
    ys[0] = float(ay + ny), ys[1] = float(by + ny), ys[2] = float(by - ny), ys[3] = float(ay - ny);
}

int BoxRects(int x1, int y1, int x2, int y2, int filled, float rects[4][4]) {
    if (x2 < x1) std::swap(x1, x2);
    if (y2 < y1) std::swap(y1, y2);
    if (x1 == x2 || y1 == y2) return 0;
    const float l = float(x1), t = float(y1), r = float(x2), b = float(y2);
    int n = 0;
    auto add = [&](float a, float c, float d, float e) {
        rects[n][0] = a, rects[n][1] = c, rects[n][2] = d, rects[n][3] = e;
        n++;
    };
    if (filled) {
        add(l, t, r, b);
        return n;
    }
    // One-pixel edges inside the box: its last column and row are x2 - 1 and y2 - 1.
    add(l, t, r, t + 1);
    if (b - t > 1) add(l, b - 1, r, b);
    if (b - t > 2) {
        add(l, t + 1, l + 1, b - 1);
        if (r - l > 1) add(r - 1, t + 1, r, b - 1);
    }
    return n;
}

int CircleSegments(int radius) {
    const int n = 12 + radius / 2;
    return n > 96 ? 96 : n;
}

}  // namespace glcore
