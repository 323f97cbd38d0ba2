// Bullets, straight lasers and curved lasers of enemy and boss slots on the back buffer.
#include "play/fire_drawing.h"

#include <cmath>

#include "platform/platform.h"
#include "play/play_state.h"
#include "play/trig.h"

namespace {

// Reads a slot's parallel fire arrays and turns each entry in use into platform draw calls, in
// index order, so a higher index lands on top. The slot is const: drawing moves nothing and ends
// no shot. Array lengths come from the slot's type, which lets the same loops serve enemies and
// bosses with differently sized patterns. Each blended draw sets its mode first and goes back to
// BLEND_NONE afterwards, so the mode doesn't leak into the next draw.
template <typename T, int N>
constexpr int Count(const T (&)[N]) {
    return N;
}

// One edge of a curve quad: the ends w to either side of (px, py) across angle a.
struct Edge {
    double minusX, minusY, plusX, plusY;
};

// Here w is half the full width. With a = 0 and w = 4 at (100, 50), minus is about (100, 46) and
// plus about (100, 54).
Edge EdgeAt(double px, double py, double a, double w) {
    const SinCosPair minus = SinCos(a - HALF_PI), plus = SinCos(a + HALF_PI);
    return {px + w * minus.cos, py + w * minus.sin, px + w * plus.cos, py + w * plus.sin};
}

}  // namespace

template <typename Slot>
void DrawBullets(const Slot& slot, const int* bulletTable) {
    const int count = Count(slot.bulletLive);
    for (int k = 0; k < count; k++) {
        if (slot.bulletLive[k] <= 0) continue;
        const int parked = slot.bulletLive[k] == 2;
        if (parked) SetBlendMode(BLEND_ALPHA, 128);
        DrawImageRotated(static_cast<int>(slot.bulletX[k]), static_cast<int>(slot.bulletY[k]), 1.0,
                         slot.bulletAngle[k], bulletTable[slot.bulletSprite[k]], 1);
        if (parked) SetBlendMode(BLEND_NONE, 0);
    }
}

template <typename Slot>
void DrawLasers(const Slot& slot, const int* laserCells, int strength) {
    const int count = Count(slot.laserState);
    for (int k = 0; k < count; k++) {
        if (slot.laserState[k] == LASER_OFF) continue;
        const double ox = slot.laserX[k], oy = slot.laserY[k], a = slot.laserAngle[k];
        const SinCosPair along = SinCos(a);
        const double ex = ox + slot.laserLength[k] * along.cos;
        const double ey = oy + slot.laserLength[k] * along.sin;
        if (slot.laserState[k] == LASER_BEAM) {
            // laserWidth is the full width, so half goes to each side. The corners run round the
            // outline, two at the origin and then two at the far end in reverse order; another
            // order would cross the quad over itself. Origin (100, 100), angle 0, width 10 and
            // length 200 give roughly (100, 105), (100, 95), (300, 95), (300, 105) before the
            // casts truncate.
            const double half = slot.laserWidth[k] / 2;
            const SinCosPair across = SinCos(a + HALF_PI);
            const double px = half * across.cos, py = half * across.sin;
            SetBlendMode(BLEND_ADD, strength);
            DrawImageQuad(static_cast<int>(ox + px), static_cast<int>(oy + py), static_cast<int>(ox - px),
                          static_cast<int>(oy - py), static_cast<int>(ex - px), static_cast<int>(ey - py),
                          static_cast<int>(ex + px), static_cast<int>(ey + py), laserCells[slot.laserSprite[k]], 1);
            SetBlendMode(BLEND_NONE, 0);
        } else if (slot.laserState[k] == LASER_WARNING) {
            DrawLine(static_cast<int>(ox), static_cast<int>(oy), static_cast<int>(ex), static_cast<int>(ey), 0xFFFFFF, 1);
        }
    }
}

template <typename Slot>
void DrawCurves(const Slot& slot, const int* laserSlices, int strength) {
    const int count = Count(slot.curveLive);
    for (int c = 0; c < count; c++) {
        if (slot.curveLive[c] != 1) continue;
        const double w = slot.curveWidth[c] / 2;
        // One fiftieth of the length, so length 200 puts each far edge 4 pixels behind its point.
        const double back = slot.curveLength[c] / 50;
        // The first quad starts at the head itself. Just after FireCurve all points coincide, so
        // only this quad has any area.
        Edge nearEdge = EdgeAt(slot.curveX[c][0], slot.curveY[c][0], slot.curveAngle[c][0], w);
        for (int j = 0; j < CURVE_POINTS; j++) {
            const double a = slot.curveAngle[c][j];
            const SinCosPair behind = SinCos(a + PI);
            const Edge farEdge = EdgeAt(slot.curveX[c][j] + back * behind.cos, slot.curveY[c][j] + back * behind.sin, a, w);
            SetBlendMode(BLEND_ADD, strength);
            // The slice index is row j, column curveSprite in a sheet 8 across: j = 49 with sprite
            // 7 gives 399, the last slice. A sprite outside 0..7 would pick a slice from another
            // row.
            DrawImageQuad(static_cast<int>(nearEdge.minusX), static_cast<int>(nearEdge.minusY),
                          static_cast<int>(nearEdge.plusX), static_cast<int>(nearEdge.plusY),
                          static_cast<int>(farEdge.plusX), static_cast<int>(farEdge.plusY),
                          static_cast<int>(farEdge.minusX), static_cast<int>(farEdge.minusY),
                          laserSlices[j * 8 + slot.curveSprite[c]], 1);
            SetBlendMode(BLEND_NONE, 0);
            // Sharing the edge keeps the ribbon closed where the trail bends or its points spread
            // apart.
            nearEdge = farEdge;
        }
    }
}

// The bodies are visible only here, so a further slot type needs its own lines or its callers
// won't link.
template void DrawBullets<EnemySlot>(const EnemySlot&, const int*);
template void DrawBullets<BossSlot>(const BossSlot&, const int*);
template void DrawLasers<EnemySlot>(const EnemySlot&, const int*, int);
template void DrawLasers<BossSlot>(const BossSlot&, const int*, int);
template void DrawCurves<EnemySlot>(const EnemySlot&, const int*, int);
template void DrawCurves<BossSlot>(const BossSlot&, const int*, int);
