// The game-state hash: its field walk covers every byte of each record except padding, and it sees
// exactly the changes that matter (a live bullet moving, dialogue text) and none that do not (a
// dead entry's leftovers, asset handles, where the dialogue buffers happen to live).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include "play/game_session.h"
#include "shell/game_world.h"
#include "shell/state_hash.h"
#include "test_support.h"

namespace {

// Marks the bytes of the record the walk reads (hashed or skipped on purpose).
struct Coverage {
    const unsigned char* base;
    std::vector<int> seen;
    void Mark(const void* p, size_t n) {
        const unsigned char* at = static_cast<const unsigned char*>(p);
        if (at < base || at >= base + seen.size()) return;   // a buffer the record points to
        for (size_t i = 0; i < n; i++) seen[at - base + i]++;
    }
    void Bytes(const void* p, size_t n) { Mark(p, n); }
    void Skip(const void* p, size_t n) { Mark(p, n); }
};

// Fills the record with 0xFF (every live flag set, so every entry is walked), finds its padding with
// the compiler's own padding clearer, and checks each byte is either walked exactly once or padding.
template <typename T, typename Walk>
void ExpectFullCoverage(Walk walk, const char* name) {
    std::unique_ptr<T> record(static_cast<T*>(::operator new(sizeof(T))));
    std::memset(static_cast<void*>(record.get()), 0xFF, sizeof(T));
    std::vector<unsigned char> padding(sizeof(T));
    {
        std::unique_ptr<T> copy(static_cast<T*>(::operator new(sizeof(T))));
        std::memcpy(static_cast<void*>(copy.get()), record.get(), sizeof(T));
        __builtin_clear_padding(copy.get());
        const unsigned char* bytes = reinterpret_cast<const unsigned char*>(copy.get());
        for (size_t i = 0; i < sizeof(T); i++) padding[i] = bytes[i] == 0;
    }
    Coverage c{reinterpret_cast<const unsigned char*>(record.get()), std::vector<int>(sizeof(T), 0)};
    walk(*record, c);
    int missing = 0, twice = 0;
    for (size_t i = 0; i < sizeof(T); i++) {
        if (c.seen[i] == 0 && !padding[i]) missing++;
        if (c.seen[i] > 1) twice++;
    }
    EXPECT_EQ(missing, 0) << name << ": bytes of fields the hash never reads";
    EXPECT_EQ(twice, 0) << name << ": bytes read twice";
}

TEST(StateHash, WalkCoversEveryFieldOfEveryRecord) {
    ExpectFullCoverage<Player>([](const Player& p, Coverage& c) { VisitPlayer(p, c); }, "Player");
    ExpectFullCoverage<EnemySlot>([](const EnemySlot& s, Coverage& c) { VisitEnemySlot(s, c); }, "EnemySlot");
    ExpectFullCoverage<BossSlot>([](const BossSlot& s, Coverage& c) { VisitBossSlot(s, c); }, "BossSlot");
    ExpectFullCoverage<Item>([](const Item& i, Coverage& c) { VisitItem(i, c); }, "Item");
    ExpectFullCoverage<HitEffectPool>([](const HitEffectPool& h, Coverage& c) { VisitHitEffects(h, c); },
                                      "HitEffectPool");
    ExpectFullCoverage<DialogueRecord>([](const DialogueRecord& d, Coverage& c) { VisitDialogueRecord(d, c); },
                                       "DialogueRecord");
}

class StateHashTest : public ::testing::Test {
protected:
    std::unique_ptr<GameWorld> world{NewBuiltWorld()};
    uint64_t before = 0;
    void SetUp() override {
        StartGame(*world);
        before = HashGameState(*world);
    }
};

TEST_F(StateHashTest, SeesLiveStateButNotTheLanguageOfDialogueText) {
    EnemySlot& slot = world->enemies[5];
    slot.bulletLive[7] = 1;
    const uint64_t live = HashGameState(*world);
    EXPECT_NE(live, before);
    slot.bulletX[7] += 1e-9;
    EXPECT_NE(HashGameState(*world), live);
    slot.bulletLive[7] = 0;
    EXPECT_EQ(HashGameState(*world), before);
    // The dialogue lines are in the player's language: a replay checks the same in any of them.
    world->dialogues[1].lines[3][10] ^= 1;
    EXPECT_EQ(HashGameState(*world), before);
    world->dialogues[1].lines[3][10] ^= 1;
    session.play.score += 1;
    EXPECT_NE(HashGameState(*world), before);
    session.play.score -= 1;
}

TEST_F(StateHashTest, IgnoresDeadLeftoversPortraitsAndHighScores) {
    world->enemies[9].bulletX[3] = 123.0;          // a dead bullet
    world->items.items[4].vx = 9.0;                 // a dead item
    world->hitEffects.x[8] = 77;                    // a dead spark
    world->dialogues[0].portrait[1] = 4;            // which picture a dialogue shows
    session.play.hiscore[1] += 5;
    EXPECT_EQ(HashGameState(*world), before);
    session.play.hiscore[1] -= 5;
}

}  // namespace
