// The boss gauge: a ring of 400 segments between radius 95 and 100 around the boss that shrinks
// with the current phase's hit points, the phases still to come, and the bonus still to be won.
#include <cmath>

#include "bosses/boss_assets.h"
#include "bosses/boss_display.h"
#include "platform/platform.h"
#include "play/field_text.h"
#include "play/play_state.h"
#include "play/trig.h"

namespace {

constexpr int RING_SEGMENTS = 400;      // a full circle
constexpr double OUTER_RADIUS = 100;
constexpr double INNER_RADIUS = 95;
constexpr int RING_STRENGTH = 240;

// Angle of segment boundary i: from the top of the boss, counter-clockwise on screen.
double BoundaryAngle(int i) { return i * PI / (-200) - HALF_PI; }

}  // namespace

int BossGaugeSegments(const BossSlot& slot) {
    if (slot.maxHp <= 0 || slot.phase < 0 || slot.phase >= BOSS_PHASES) return 0;
    const double share = static_cast<double>(slot.phaseHp[slot.phase]) / slot.maxHp;
    const int n = static_cast<int>(share * RING_SEGMENTS);
    // Hit points above the phase's full amount cannot draw more than the full circle.
    return n < 0 ? 0 : (n > RING_SEGMENTS ? RING_SEGMENTS : n);
}

void DrawBossGauge(const BossSlot& slot) {
    const double x = slot.x, y = slot.y;
    const int n = BossGaugeSegments(slot);
    for (int i = 0; i < n; i++) {
        const double a1 = BoundaryAngle(i + 1), a0 = BoundaryAngle(i);
        SetBlendMode(BLEND_ADD, RING_STRENGTH);
        DrawImageQuad(static_cast<int>(x + OUTER_RADIUS * Cos(a1)), static_cast<int>(y + OUTER_RADIUS * Sin(a1)),
                      static_cast<int>(x + OUTER_RADIUS * Cos(a0)), static_cast<int>(y + OUTER_RADIUS * Sin(a0)),
                      static_cast<int>(x + INNER_RADIUS * Cos(a0)), static_cast<int>(y + INNER_RADIUS * Sin(a0)),
                      static_cast<int>(x + INNER_RADIUS * Cos(a1)), static_cast<int>(y + INNER_RADIUS * Sin(a1)),
                      bossAssets.gaugeImage, 1);
        SetBlendMode(BLEND_NONE, 0);
    }
    DrawFieldTextF(static_cast<int>(x - 30), static_cast<int>(y + 50), BOSS_TEXT_COLOR, bossAssets.fontSmall, "rest:%d",
              slot.phase);
    const int phase = slot.phase >= 0 && slot.phase < BOSS_PHASES ? slot.phase : 0;
    DrawGaugeBonusLine(static_cast<int>(x - 50), static_cast<int>(y + 70), slot.multiplier, slot.phaseScore[phase]);
}
