// The field walk of the game-state hash (included by state_hash.h). Fields are visited in record
// order; the entries of a pool are visited only while live.
#pragma once

// Feeds the world's records to a visitor field by field, so that a hash sees values and not the
// padding between them. The enemy and boss visitors share VisitMotion and VisitFire and add their
// own fields around them. A pool entry gives its live flag first and its contents only when that
// is set, so leftovers in a dead entry cannot alter the result. The order of the calls is part of
// the hash: moving, adding or dropping one makes new values incomparable with stored ones.
template <typename V, typename T>
void Field(V& v, const T& field) {
    // Passes the bytes as they lie in memory, so floating-point values must agree bit for bit: 0.0
    // and -0.0 compare equal but hash differently. An array goes in whole, since sizeof on the
    // reference gives the full array size. A struct with padding must be split into its fields
    // first.
    v.Bytes(&field, sizeof field);
}

// Both slot visitors call this, so a field added here changes the hash of enemies and bosses
// alike.
template <typename V>
void VisitMotion(const MotionState& m, V& v) {
    Field(v, m.age);
    Field(v, m.x);
    Field(v, m.y);
    Field(v, m.heading);
}

template <typename V>
void VisitPlayer(const Player& p, V& v) {
    Field(v, p.x);
    Field(v, p.y);
    Field(v, p.present);
    Field(v, p.hitRadius);
    Field(v, p.lives);
    Field(v, p.invulnTimer);
    Field(v, p.mpRecoveryCounter);
    Field(v, p.bombs);
    Field(v, p.mPower);
    Field(v, p.tilt);
    Field(v, p.pointItemCount);
    Field(v, p.driftX);
    Field(v, p.driftY);
    for (int s = 0; s < SHOT_STREAMS; s++)
        for (int k = 0; k < SHOTS_PER_STREAM; k++) {
            // The flag is hashed before the skip, so that a dead shot still leaves its mark and
            // the bytes of later shots cannot be taken for those of an earlier one.
            Field(v, p.shotLive[s][k]);
            if (!p.shotLive[s][k]) continue;
            Field(v, p.shotX[s][k]);
            Field(v, p.shotY[s][k]);
            Field(v, p.shotAngle[s][k]);
        }
    Field(v, p.fireCounter);
    for (int d = 0; d < DEPLOYMENTS; d++) {
        Field(v, p.deployActive[d]);
        for (int k = 0; k < SUB_SHOTS; k++) {
            Field(v, p.subLive[d][k]);
            if (!p.subLive[d][k]) continue;
            Field(v, p.subX[d][k]);
            Field(v, p.subY[d][k]);
            Field(v, p.subAngle[d][k]);
        }
        // Stands after the sub-shot loop on purpose: shots still flying from a deployment that has
        // ended are hashed, and only the deployment's own position and timer are dropped.
        if (!p.deployActive[d]) continue;
        Field(v, p.deployX[d]);
        Field(v, p.deployY[d]);
        Field(v, p.deployTimer[d]);
    }
    Field(v, p.loadout);
    Field(v, p.homingX);
    Field(v, p.homingY);
    Field(v, p.homingDist);
    Field(v, p.bombActive);
    // Only the beam's place and shape depend on the flag; bombTimer below is hashed with or
    // without a bomb.
    if (p.bombActive) {
        Field(v, p.bombX);
        Field(v, p.bombY);
        Field(v, p.bombAngle);
        Field(v, p.bombWidth);
    }
    Field(v, p.bombTimer);
    Field(v, p.deathTimer);
    Field(v, p.hitFxActive);
    if (p.hitFxActive) {
        Field(v, p.hitFxX);
        Field(v, p.hitFxY);
        Field(v, p.hitFxAngle);
        Field(v, p.hitFxTimer);
    }
}

// What enemy and boss slots share: the body and every bullet, straight laser and curved laser.
template <int BULLETS, int LASERS, int CURVES, typename Slot, typename V>
void VisitFire(const Slot& s, V& v) {
    // The callers name the pool sizes, and these must match the slot's arrays: a smaller number
    // would leave entries out of the hash, a larger one would read past the end.
    for (int i = 0; i < BULLETS; i++) {
        Field(v, s.bulletLive[i]);
        if (!s.bulletLive[i]) continue;
        Field(v, s.bulletX[i]);
        Field(v, s.bulletY[i]);
        Field(v, s.bulletVx[i]);
        Field(v, s.bulletVy[i]);
        Field(v, s.bulletAx[i]);
        Field(v, s.bulletAy[i]);
        Field(v, s.bulletAngle[i]);
        Field(v, s.bulletRadius[i]);
        Field(v, s.bulletSprite[i]);
    }
    for (int i = 0; i < LASERS; i++) {
        Field(v, s.laserState[i]);
        // The state itself is already hashed, so two lasers that are both on but in different
        // states still give different results.
        if (s.laserState[i] == LASER_OFF) continue;
        Field(v, s.laserX[i]);
        Field(v, s.laserY[i]);
        Field(v, s.laserAngle[i]);
        Field(v, s.laserWidth[i]);
        Field(v, s.laserLength[i]);
        Field(v, s.laserSprite[i]);
    }
    for (int i = 0; i < CURVES; i++) {
        Field(v, s.curveLive[i]);
        if (!s.curveLive[i]) continue;
        Field(v, s.curveX[i]);
        Field(v, s.curveY[i]);
        Field(v, s.curveAngle[i]);
        Field(v, s.curveWidth[i]);
        Field(v, s.curveLength[i]);
        Field(v, s.curveVx[i]);
        Field(v, s.curveVy[i]);
        Field(v, s.curveAge[i]);
        Field(v, s.curveSprite[i]);
    }
}

// The body is hashed whatever the state is, unlike a pool entry. Coordinates left in an idle slot
// therefore count, and two runs must agree on them too.
template <typename V>
void VisitEnemySlot(const EnemySlot& s, V& v) {
    Field(v, s.spawnTime);
    Field(v, s.state);
    Field(v, s.x);
    Field(v, s.y);
    Field(v, s.radius);
    VisitMotion(s.motion, v);
    Field(v, s.shotContext.patternMemory);
    Field(v, s.targetX);
    Field(v, s.targetY);
    Field(v, s.heading);
    VisitFire<ENEMY_BULLETS, ENEMY_LASERS, ENEMY_CURVES>(s, v);
    Field(v, s.age);
    Field(v, s.hp);
    Field(v, s.sheet);
    Field(v, s.moveKind);
    Field(v, s.shotPattern);
    Field(v, s.dropCode);
    Field(v, s.scoreValue);
    Field(v, s.explosionActive);
    if (s.explosionActive) {
        Field(v, s.explosionX);
        Field(v, s.explosionY);
        Field(v, s.explosionAngle);
        Field(v, s.explosionCell);
        Field(v, s.explosionTimer);
    }
}

// Follows the enemy walk with the boss's own fields. The phase tables go in whole, so the hit
// points of phases other than the current one count as well.
template <typename V>
void VisitBossSlot(const BossSlot& s, V& v) {
    Field(v, s.spawnTime);
    Field(v, s.state);
    Field(v, s.x);
    Field(v, s.y);
    Field(v, s.radius);
    VisitMotion(s.motion, v);
    Field(v, s.attackContext.chargeRequest);
    Field(v, s.attackContext.patternMemory);
    Field(v, s.targetX);
    Field(v, s.targetY);
    Field(v, s.heading);
    VisitFire<BOSS_BULLETS, BOSS_LASERS, BOSS_CURVES>(s, v);
    Field(v, s.clock);
    Field(v, s.maxHp);
    Field(v, s.phaseHp);
    Field(v, s.bossKind);
    Field(v, s.phaseScore);
    Field(v, s.multiplier);
    Field(v, s.phaseMove);
    Field(v, s.phaseAttack);
    Field(v, s.phaseDrop);
    Field(v, s.phase);
    Field(v, s.bombShield);
    Field(v, s.effectKind);
    // effectKind doubles as the live flag: at 0 only the kind is hashed, at any other value the
    // position, angle, variant and timer follow.
    if (s.effectKind) {
        Field(v, s.effectX);
        Field(v, s.effectY);
        Field(v, s.effectAngle);
        Field(v, s.effectVariant);
        Field(v, s.effectTimer);
    }
    Field(v, s.lastMultiplier);
}

// A dead item adds its flag and nothing else, so two worlds whose freed items last lay in
// different places still hash the same.
template <typename V>
void VisitItem(const Item& item, V& v) {
    Field(v, item.live);
    if (!item.live) return;
    Field(v, item.x);
    Field(v, item.y);
    Field(v, item.kind);
    Field(v, item.vx);
    Field(v, item.vy);
}

// The text buffers do not count: they hold the lines in the player's language, which changes nothing
// of play, so a replay checks the same in Japanese and English.
template <typename V>
void VisitDialogueRecord(const DialogueRecord& d, V& v) {
    v.Skip(d.lines, sizeof d.lines);
    v.Skip(d.rows, sizeof d.rows);
    Field(v, d.startTime);
    Field(v, d.speaker);
    // Left out of the hash but still reported, so that a visitor which tallies bytes can account
    // for the field. A new field needs either Field or Skip for the same reason.
    v.Skip(d.portrait, sizeof d.portrait);
    Field(v, d.currentLine);
    Field(v, d.lastLine);
    Field(v, d.active);
}

// Sparks follow the pool rule too: a spark whose live flag was cleared keeps its old timer and
// kind in memory, and neither reaches the hash.
template <typename V>
void VisitHitEffects(const HitEffectPool& h, V& v) {
    for (int i = 0; i < HIT_SPARKS; i++) {
        Field(v, h.live[i]);
        if (!h.live[i]) continue;
        Field(v, h.x[i]);
        Field(v, h.y[i]);
        Field(v, h.timer[i]);
        Field(v, h.kind[i]);
    }
    // Where a collision pass's spark search stands: always 0 between passes.
    v.Skip(&h.searchFrom, sizeof h.searchFrom);
    v.Skip(&h.passRunning, sizeof h.passRunning);
}
