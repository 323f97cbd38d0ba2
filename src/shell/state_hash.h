// One 64-bit fingerprint of a running game: every field of the world record and of the play state
// that decides what happens next, read field by field (never padding or pointers), so two runs that
// agree on it are the same game. Dead pool entries count only by their live flag, because whatever
// a freed entry last held never comes back into play; asset handles are left out, because each
// backend numbers them its own way. The high scores read from "hiscore.dat" are not part of a game.
#pragma once

#include <cstddef>
#include <cstdint>

#include "play/world.h"

uint64_t HashGameState(const GameWorld& world);

// The field walk behind the hash, open for the test that checks it covers every byte of each record.
// A visitor has Bytes(const void*, size_t) for what is hashed and Skip(const void*, size_t) for
// what is deliberately left out.
template <typename V>
void VisitPlayer(const Player& p, V& v);
template <typename V>
void VisitEnemySlot(const EnemySlot& s, V& v);
template <typename V>
void VisitBossSlot(const BossSlot& s, V& v);
template <typename V>
void VisitItem(const Item& item, V& v);
template <typename V>
void VisitDialogueRecord(const DialogueRecord& d, V& v);
template <typename V>
void VisitHitEffects(const HitEffectPool& h, V& v);

#include "shell/state_hash_fields.h"
