// Contact geometry shared by the weapons, the collision pass and the ship's hit tests.
#pragma once

// A straight beam: start, heading, full width and length, and the half-width and half-length of
// the two central bands used by the test (each caller states them).
struct Beam {
    double startX, startY;
    double angle;
    double width, length;
    double halfWidth, halfLength;
};

// 1 when the circle (x, y, radius) touches the beam.
int BeamTest(const Beam& beam, double x, double y, int radius);

// Two circles touch when the square of the sum of their radii is at least the squared distance.
inline int CirclesTouch(double x1, double y1, int r1, double x2, double y2, int r2) {
    double dx = x1 - x2, dy = y1 - y2;
    double reach = static_cast<double>(r1 + r2);
    return reach * reach >= dx * dx + dy * dy;
}
