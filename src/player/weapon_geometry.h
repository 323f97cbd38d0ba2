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

// ---- Main shots ----------------------------------------------------------------------------

constexpr int BLADE_RADIUS = 5;            // a Sword blade hits as a circle of radius 5
constexpr int MAIN_LASER_STREAMS = 7;      // Laser beams use streams 0..6, slot 0

// A Sword blade at (bx, by) against a target circle.
inline int BladeTouches(double bx, double by, double tx, double ty, int targetRadius) {
    return CirclesTouch(bx, by, BLADE_RADIUS, tx, ty, targetRadius);
}

// The main Laser beam of a stream: 800 long, 5 wide, bands 2 and 400.
Beam MainLaserBeam(double startX, double startY, double angle);

// ---- Sub-weapons ---------------------------------------------------------------------------

constexpr int KNIFE_RADIUS = 5;            // a homing knife hits as a circle of radius 5
constexpr int DEPLOY_CANCEL_RADIUS = 80;   // an active deployment cancels bullets within 80 + radius

// A homing knife at (kx, ky) against a target circle.
inline int KnifeTouches(double kx, double ky, double tx, double ty, int targetRadius) {
    return CirclesTouch(kx, ky, KNIFE_RADIUS, tx, ty, targetRadius);
}

// A bullet (radius br) close enough to an active deployment point to be cancelled.
inline int DeploymentCancels(double deployX, double deployY, double bx, double by, int br) {
    return CirclesTouch(deployX, deployY, DEPLOY_CANCEL_RADIUS, bx, by, br);
}

// Half-width of the upper laser at deployment age t: ramps 0..9 up, 10, then 9..0 down.
int UpperLaserHalfWidth(int timer);

// The upper laser with base (lx, ly) and half-width hw against a target circle: it reaches upward
// without limit; all three comparisons are strict.
inline int UpperLaserTouches(double lx, double ly, int halfWidth, double tx, double ty, int r) {
    return ly > ty - r && tx + r > lx - halfWidth && lx + halfWidth > tx - r;
}

// ---- Bombs ---------------------------------------------------------------------------------

constexpr int CRESCENT_HALF_DEPTH = 50;    // the crescent cuts a band 100 deep
constexpr int BOMB_CLEAR_RADIUS = 96;      // bullets within 96 + radius of the ship are cancelled

// Signed distance of (px, py) from the line through the crescent's centre across its heading,
// truncated to an integer.
int CrescentDistance(double bombX, double bombY, double bombAngle, double px, double py);

// 1 when a circle of radius r at signed distance d lies in the crescent's band (edges included).
inline int CrescentBandTouches(int d, int r) {
    return -CRESCENT_HALF_DEPTH - r <= d && d <= r + CRESCENT_HALF_DEPTH;
}

// A bullet (radius br) strictly within 96 + br of the ship, cancelled for a bomb's whole run.
inline int BombClearsNearShip(double shipX, double shipY, double bx, double by, int br) {
    double dx = bx - shipX, dy = by - shipY;
    double reach = static_cast<double>(br + BOMB_CLEAR_RADIUS);
    return reach * reach > dx * dx + dy * dy;
}

// The Luna blaster's beam: from the bomb origin along its heading, half-width bombWidth / 2
// (integer) on each side, 800 long, band half-length 400.
Beam LunaBlasterBeam(double bombX, double bombY, double bombAngle, int bombWidth);
