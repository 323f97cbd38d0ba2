// The random generator: values stay within 0..n, and a seed always gives the same draws.
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "play/game_session.h"

TEST(Random, DrawsStayInRangeAndCoverIt) {
    SeedRandom(7);
    for (int n : {0, 1, 7, 20, 360, 1000000}) {
        int seenLow = 0, seenHigh = 0;
        for (int i = 0; i < 20000; i++) {
            int v = RandInt(n);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, n);
            seenLow |= v == 0;
            seenHigh |= v == n;
        }
        if (n <= 360) {
            EXPECT_TRUE(seenLow) << n;
            EXPECT_TRUE(seenHigh) << n;
        }
    }
    EXPECT_EQ(RandInt(-5), 0);
}

TEST(Random, SameSeedSameDrawsOnEveryMachine) {
    // The Mersenne Twister's output is fixed by its definition; these values pin our mapping onto 0..n.
    SeedRandom(1);
    std::vector<int> first;
    for (int i = 0; i < 8; i++) first.push_back(RandInt(360));
    SeedRandom(1);
    for (int i = 0; i < 8; i++) EXPECT_EQ(RandInt(360), first[i]);
    // 1791095845 is mt19937's first output for seed 1; 1791095845 mod 361 = 121.
    EXPECT_EQ(first[0], 121);
}
