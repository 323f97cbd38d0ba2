// Boss slots: reset and stage set-up, the per-sub-step update (entry, the two movement kinds, the
// StageTimer hold, the bonus countdown and multiplier), and the effect step with its sounds.
#include <cmath>
#include <cstring>

#include "bosses/boss_assets.h"
#include "bosses/boss_slot.h"
#include "platform/platform.h"
#include "play/body_motion.h"
#include "play/fire_helpers.h"
#include "play/game_session.h"
#include "play/trig.h"

namespace {

void CopyTable(int* to, const int* from) { std::memcpy(to, from, sizeof(int) * BOSS_PHASES); }

// Glides in for 60 frames, then rests for 200 frames and drifts for the last 39 of every 240-frame
// cycle, on a heading chosen at the start of each cycle to point away from the boss's quarter of the field.
void Wander(MotionState& m) {
    const int t = m.age;
    if (t < 60) {
        StepAlongHeading(m, 0.5);
        return;
    }
    if ((t - 60) % 240 == 0) {
        // Chosen again in every sub-step of that frame; the last choice stands.
        const int r = RandInt(90);
        double offset = 0;
        if (m.x < 235 && m.y < 200) offset = 0;
        else if (m.x >= 235 && m.y < 200) offset = 1.570796;
        else if (m.x >= 235 && m.y >= 200) offset = 3.141592;
        else offset = 4.712388;
        m.heading = r * PI / 180 + offset;
    }
    if (t > 60 && (t - 60) % 240 > 200 && session.play.freezeFlag == 0) StepAlongHeading(m, 0.8);
}

void GoToCentre(MotionState& m) {
    const double dx = 235 - m.x;
    const double dy = 300 - m.y;
    m.heading = Atan2(dy, dx);
    if (dx * dx + dy * dy > 25) {
        StepAlongHeading(m, 0.5);
    } else {
        m.x = 235;
        m.y = 300;
    }
}

void MoveBoss(BossSlot& slot) {
    MotionState& m = BeginMotion(slot, slot.clock);
    const int kind = slot.phaseMove[slot.phase];
    if (kind == 1) Wander(m);
    else if (kind == 2) GoToCentre(m);
    EndMotion(slot);
}

void RunEffectStep(BossSlot& slot) {
    if (slot.attackContext.chargeRequest == 1) {
        slot.attackContext.chargeRequest = 0;
        StartBossEffect(slot, 2, 0);
    }
    if (session.play.SubStep != LAST_SUB_STEP) return;
    switch (slot.effectKind) {
        case 1:
            if (slot.effectTimer > 150) {
                slot.effectTimer = 0;
                slot.effectKind = 0;
            }
            // Fifteen explosions 4 frames apart, and one more in the frame the effect ends (timer back at 0).
            if (slot.effectTimer % 4 == 0 && slot.effectTimer <= 56) PlaySound(bossAssets.destroySound, PLAY_ONCE);
            slot.effectTimer += 1;
            break;
        case 2:
            if (slot.effectTimer == 0) PlaySound(bossAssets.chargeSound, PLAY_ONCE);
            slot.effectX = slot.x;
            slot.effectY = slot.y;
            if (slot.effectTimer > 100) {
                slot.effectTimer = 0;
                slot.effectKind = 0;
            }
            slot.effectTimer += 1;
            break;
        case 3:
            if (slot.effectTimer == 0) PlaySound(bossAssets.destroySound, PLAY_ONCE);
            if (slot.effectTimer > 150) {
                slot.effectTimer = 0;
                slot.effectKind = 0;
            }
            slot.effectTimer += 1;
            break;
        default: break;
    }
}

}  // namespace

void ResetBossSlot(BossSlot& slot) {
    slot.spawnTime = -1;
    slot.x = slot.y = 0;
    slot.state = 0;
    slot.radius = 0;
    slot.bossKind = 0;
    slot.heading = 0;
    slot.phase = 0;
    slot.bombShield = 0;
    slot.clock = 0;
    slot.maxHp = 0;
    std::memset(slot.phaseHp, 0, sizeof slot.phaseHp);
    std::memset(slot.phaseMove, 0, sizeof slot.phaseMove);
    std::memset(slot.phaseAttack, 0, sizeof slot.phaseAttack);
    std::memset(slot.phaseDrop, 0, sizeof slot.phaseDrop);
    std::memset(slot.phaseScore, 0, sizeof slot.phaseScore);
    slot.multiplier = 0;
    slot.lastMultiplier = 0;
    slot.effectKind = 0;
    slot.effectTimer = 0;
    slot.attackContext.chargeRequest = 0;
    ClearFire(slot);
}

void ClearBossSlot(BossSlot& slot) {
    slot.spawnTime = -1;
    slot.x = slot.y = 0;
    slot.state = -1;
    std::memset(slot.phaseAttack, 0, sizeof slot.phaseAttack);
    ClearFire(slot);
}

void SetUpBoss(BossSlot& slot, int spawnTime, double x, double y, double heading, int radius,
               const int phaseHp[BOSS_PHASES], int bossKind, int firstPhase, const int phaseMove[BOSS_PHASES],
               const int phaseAttack[BOSS_PHASES], const int phaseDrop[BOSS_PHASES], int bombShield,
               const int phaseScore[BOSS_PHASES]) {
    slot.spawnTime = spawnTime;
    slot.x = x;
    slot.y = y;
    slot.heading = heading;
    slot.radius = radius;
    slot.bossKind = bossKind;
    slot.phase = firstPhase;
    slot.bombShield = bombShield;
    CopyTable(slot.phaseHp, phaseHp);
    CopyTable(slot.phaseMove, phaseMove);
    CopyTable(slot.phaseAttack, phaseAttack);
    CopyTable(slot.phaseDrop, phaseDrop);
    CopyTable(slot.phaseScore, phaseScore);
    slot.state = 0;
    slot.clock = 0;
    slot.effectKind = 0;
    slot.effectTimer = 0;
    slot.maxHp = slot.phaseHp[slot.phase];
    // The attack context, multiplier and last multiplier are left as they are.
    ClearFire(slot);
}

void UpdateBossSlot(BossSlot& slot) {
    const int entryState = slot.state;
    if (session.play.freezeFlag == 0) RunAttackPattern(slot);
    MoveBulletsAndCurves(slot);
    RunEffectStep(slot);
    if (entryState == 0) {
        // Equality only: a boss whose time has passed never enters.
        if (session.play.StageTimer == slot.spawnTime) {
            slot.multiplier = 2;
            slot.state = 1;
        }
        return;
    }
    if (entryState != 1) return;
    // A boss lost off the field in this sub-step still counts its clock and holds the timer once more.
    MoveBoss(slot);
    if (session.play.SubStep == LAST_SUB_STEP) slot.clock += 1;
    if (session.play.freezeFlag == 1) return;
    // A dialogue ended in the previous sub-step: the wander cycle starts afresh.
    if (session.play.freezeFlagPrev == 1) slot.clock = 60;
    session.play.StageTimer = slot.spawnTime + 2;
    // The bonus shrinks by 5 per displayed frame of unfrozen fighting.
    slot.phaseScore[slot.phase] -= 1;
    if (slot.phaseScore[slot.phase] < 0) slot.phaseScore[slot.phase] = 0;
    if (session.play.bombStartedFlag == 1 || session.play.lifeLostFlag == 1) slot.multiplier = 0;
    if (session.play.subWeaponDeployedFlag == 1 && slot.multiplier != 0) slot.multiplier = 1;
}

void StartBossEffect(BossSlot& slot, int kind, int variant) {
    slot.effectX = slot.x;
    slot.effectY = slot.y;
    for (double& angle : slot.effectAngle) angle = RandInt(360) * PI / 180;
    slot.effectVariant = variant;
    slot.effectTimer = 0;
    slot.effectKind = kind;
}
