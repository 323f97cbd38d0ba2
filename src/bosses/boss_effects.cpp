// The boss effects: the defeat explosion over the lingering body, the charge rings spinning in
// toward the boss, and the phase-change burst; the first and last show the phase's bonus result.
#include "bosses/boss_assets.h"
#include "bosses/boss_display.h"
#include "platform/platform.h"
#include "play/play_state.h"

namespace {

constexpr int EFFECT_NONE = 0, EFFECT_DEFEAT = 1, EFFECT_CHARGE = 2, EFFECT_PHASE_CHANGE = 3;
constexpr int EFFECT_CELLS = 8;
constexpr int DEFEAT_BODY_FRAMES = 66;  // the body lingers this long after the defeat
constexpr int DEFEAT_BURSTS = 15;
constexpr int DEFEAT_SMALL_BURSTS = 10; // the rest flare together, twice as large, when the body goes
constexpr int PHASE_BURSTS = 5;
constexpr int CHARGE_RINGS = 3;
constexpr int CHARGE_FRAMES = 80;

void DrawCentred(int x, int y, double scale, double angle, int handle) {
    DrawImageRotated(x, y, scale, angle, handle, 1);
}

// Additive strength of a burst fading out linearly until frame `end` over `length` frames.
int Fade(int t, int end, int length) { return static_cast<int>((end - t) * 255 / static_cast<double>(length)); }

void DrawBurst(int x, int y, int strength, double scale, double angle, int cell) {
    SetBlendMode(BLEND_ADD, strength);
    DrawCentred(x, y, scale, angle, bossAssets.explosionCells[cell]);
    SetBlendMode(BLEND_NONE, 0);
}

int EffectCell(int variant) { return ((variant % EFFECT_CELLS) + EFFECT_CELLS) % EFFECT_CELLS; }

void DrawDefeat(const BossSlot& slot, int x, int y, int t) {
    if (t < DEFEAT_BODY_FRAMES && slot.bossKind >= 0 && slot.bossKind < BOSS_KINDS)
        DrawCentred(x, y, 1.0, 0.0, bossAssets.sheets[slot.bossKind][0]);
    for (int i = 0; i < DEFEAT_BURSTS; i++) {
        const int o = 4 * i;
        const int cell = EffectCell(slot.effectVariant + i);
        if (i < DEFEAT_SMALL_BURSTS) {
            if (o <= t && t <= o + 30) DrawBurst(x, y, Fade(t, o + 30, 30), (t - o) / 5.0, slot.effectAngle[i], cell);
        } else if (DEFEAT_BODY_FRAMES <= t && t <= DEFEAT_BODY_FRAMES + 30) {
            // The late bursts flare as the body goes, fading from then but sized from their own start o.
            DrawBurst(x, y, Fade(t, DEFEAT_BODY_FRAMES + 30, 30), 2.0 * (t - o) / 5.0, slot.effectAngle[i], cell);
        }
    }
    // The boss stays on its last phase: its own bonus and multiplier tell what was paid.
    const int phase = slot.phase >= 0 && slot.phase < BOSS_PHASES ? slot.phase : 0;
    DrawPhaseBonusResult(slot.multiplier, slot.phaseScore[phase]);
}

void DrawCharge(const BossSlot& slot, int x, int y, int t) {
    for (int i = 0; i < CHARGE_RINGS; i++) {
        const int o = 10 * i;
        if (t <= o || t >= o + CHARGE_FRAMES) continue;
        SetBlendMode(BLEND_ALPHA, (t - o) * 200 / CHARGE_FRAMES + 50);
        DrawCentred(x, y, 1.5 - (t - o) * 1.5 / CHARGE_FRAMES, (t - o) * PI / 90 + slot.effectAngle[i],
                    bossAssets.shootEffectImage);
        SetBlendMode(BLEND_NONE, 0);
    }
}

void DrawPhaseChange(const BossSlot& slot, int x, int y, int t) {
    const int cell = EffectCell(slot.effectVariant);
    for (int i = 0; i < PHASE_BURSTS; i++) {
        const int o = 4 * i;
        if (o <= t && t <= o + 20) DrawBurst(x, y, Fade(t, o + 20, 20), (t - o) / 5.0, slot.effectAngle[i], cell);
    }
    // `phase` has already moved on: the phase just won is the one above it.
    const int finished = slot.phase + 1;
    const int bonusLeft = finished >= 1 && finished < BOSS_PHASES ? slot.phaseScore[finished] : 0;
    DrawPhaseBonusResult(slot.lastMultiplier, bonusLeft);
}

}  // namespace

void DrawBossEffect(const BossSlot& slot) {
    if (slot.effectKind == EFFECT_NONE) return;
    const int x = static_cast<int>(slot.effectX), y = static_cast<int>(slot.effectY);
    const int t = slot.effectTimer;
    switch (slot.effectKind) {
        case EFFECT_DEFEAT: DrawDefeat(slot, x, y, t); break;
        case EFFECT_CHARGE: DrawCharge(slot, x, y, t); break;
        case EFFECT_PHASE_CHANGE: DrawPhaseChange(slot, x, y, t); break;
        default: break;
    }
}
