// The bullet patterns of ordinary enemies: fans, streams, rings, sprays, spirals, volleys, the
// death ring and the shedding big bullets. A set-up step holds for a whole displayed frame and is
// therefore redone in each of its five sub-steps on the same entries; increments apply per sub-step.
#include <cstdlib>

#include "enemies/shot_pattern_steps.h"
#include "platform/platform.h"
#include "play/fire_helpers.h"
#include "play/play_state.h"
#include "play/game_session.h"
#include "play/trig.h"

void AimedFans(EnemySlot& slot, const PatternStep& p) {
    if (!p.canFire || p.age != 60) return;
    for (int f = 0; f <= p.d + 1; f++)
        for (int n = -2; n <= 2; n++) FireBullet(slot, 5 * f + n + 2, Aim(slot) + n * PI / 12, 1.2 + 0.2 * f, 2, 5);
}

void SweepingStream(EnemySlot& slot, const PatternStep& p) {
    const int i = p.age - 60;
    if (!p.canFire || i < 0 || i > 9 + 5 * p.d) return;
    const int g = RandInt(6);
    const double speed = 0.5 + 0.1 * RandInt(5);
    const double angle = Aim(slot) + (i - (2.5 * p.d + 5)) * PI / 60 + (g - 3) * PI / 180;
    FireBullet(slot, i, angle, speed, 24, 4);
}

void Rings(EnemySlot& slot, const PatternStep& p) {
    if (!p.canFire || p.age != 60) return;
    const int n = p.d == 2 ? 18 : 12;
    for (int r = 0; r <= p.d; r++)
        for (int j = 0; j < n; j++) FireBullet(slot, r * n + j, j * PI / (n / 2), 0.5 + 0.2 * r, 6, 5);
}

void UpwardSpray(EnemySlot& slot, const PatternStep& p) {
    // Volley w uses entries 4mw to 4mw + 2m - 1: the gaps between volleys are kept as the game has them.
    const int m = p.d + 2;
    for (int w = 0; w <= 3; w++) {
        if (p.canFire && p.age == 60 + 20 * w)
            for (int i = 0; i < 2 * m; i++)
                FireBullet(slot, 4 * m * w + i, 3.665190666666667 + RandInt(120) * PI / 180, 0.5, 21, 5);
        // Whatever hp: each fired volley rises, slows and falls back, turned along its path.
        if (p.age > 60 + 20 * w) {
            for (int i = 0; i < 2 * m; i++) {
                const int k = 4 * m * w + i;
                slot.bulletVy[k] += 0.002 + 0.0015 * p.d;
                slot.bulletAngle[k] = Atan2(slot.bulletVy[k], slot.bulletVx[k]);
            }
        }
    }
}

void DoubleSpiral(EnemySlot& slot, const PatternStep& p) {
    const int t = p.age - 60;
    if (!p.canFire || t < 0 || t % 2 != 0 || t / 2 > 119) return;
    const int n = t / 2;
    const int q = p.d == 2 ? 17 : 29;
    const double speed = 0.7 + 0.005 * n;
    for (int arm = 0; arm < 2; arm++) {
        const int s = arm == 0 ? 1 : -1;
        FireBullet(slot, 120 * arm + n, 1.570796 + s * q * n * PI / 180, speed, arm == 0 ? 32 : 35, 7);
    }
}

void ThreeArmedSpiral(EnemySlot& slot, const PatternStep& p) {
    if (!p.canFire || p.age < 60) return;
    const int r = (p.age - 60) % 480;
    if (r % 8 != 0) return;
    const int n = r / 8;
    const int q = p.d == 0 ? 17 : 7;
    for (int i = 0; i < 3; i++) FireBullet(slot, 60 * i + n, 2 * i * PI / 3 + n * PI * q / 180 - 1.570796, 1.0 + 0.2 * p.d, 30, 5);
}

void HalfRingVolleys(EnemySlot& slot, const PatternStep& p) {
    if (!p.canFire || p.age < 60) return;
    const int r = (p.age - 60) % 240;
    for (int i = 0; i <= p.d + 3; i++) {
        const int s = i % 2 == 1 ? 1 : -1;
        for (int j = 0; j <= p.d + 2; j++) {
            if (r != 40 * i + 5 * j) continue;
            for (int k = 0; k < 10; k++)
                FireBullet(slot, 50 * i + 10 * j + k, s * (j - 3) * PI / 20 + k * PI / 9 + i * PI / 120, 0.7, 40, 10);
        }
    }
}

void TriplesAndDeathRing(EnemySlot& slot, const PatternStep& p) {
    double& flag = slot.shotContext.patternMemory[0];
    const int t = p.age - 110;
    if (p.canFire && t >= 0 && t % 9 == 0 && t / 9 <= 19) {
        const int n = t / 9;
        for (int i = 0; i < 3; i++) FireBullet(slot, 20 * i + n, Aim(slot) + (i - 1) * PI / 6, 0.8 + 0.2 * p.d, 27, 5);
    }
    if (p.alive) {
        flag = 1.0;
    } else if (flag == 1.0) {
        // Destroyed: the ring leaves once from where the enemy fell. One that flew off keeps hp and never fires it.
        const int n = 30 + 5 * p.d;
        for (int i = 0; i < n; i++) FireBullet(slot, 60 + i, Aim(slot) + i * 2 * PI / n, 0.5, 51, 5);
        flag = -1.0;
    }
    for (int k = 60; k < 100; k++)
        if (slot.bulletLive[k] == 1) slot.bulletAngle[k] += 0.01745328888888889;
}

void SheddingBigBullets(EnemySlot& slot, const PatternStep& p, int reversed) {
    for (int n = 0; n <= 4; n++) {
        if (!p.canFire || p.age != 60 + 20 * n) continue;
        const int sweep = reversed ? 2 - n : n - 2;
        FireBullet(slot, n, Aim(slot) + sweep * PI / 6, 1.0 + 0.2 * p.d, 65, 60);
    }
    // Shedding counts on the enemy's age, which stops once the enemy is destroyed or gone; big
    // bullets shed only while their enemy is on the field, so each fan is made in one frame only.
    if (slot.state != 1) return;
    for (int m = 0; m <= 4; m++) {
        if (slot.bulletLive[m] != 1) continue;
        for (int i = 0; i <= 4; i++) {
            if (p.age != 60 + 20 * m + 10 * i || (p.d == 0 && i % 2 == 1)) continue;
            for (int j = -1; j <= 1; j++)
                FireBulletAt(slot, 5 + 15 * m + 3 * i + (j + 1), slot.bulletX[m], slot.bulletY[m],
                             slot.bulletAngle[m] + j * PI / 6, 0.8 - 0.1 * std::abs(j), 0, 5);
        }
    }
}
