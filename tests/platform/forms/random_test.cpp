// The random generator: fixed seeds repeat, the clock's differ, the draws are uniform.

#include "platform/forms/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace platform;

namespace {

TEST(Random, AFixedSeedRepeatsItsSequenceWithin0To1) {
    randomize(12345);
    std::vector<double> first;
    for (int i = 0; i < 1000; ++i)
        first.push_back(rnd());
    randomize(12345);
    for (double v : first) {
        EXPECT_EQ(rnd(), v);
        EXPECT_GE(v, 0.0);
        EXPECT_LT(v, 1.0);
    }
}

TEST(Random, IsUniformEnoughToDrawLawNumbers) {
    // 300 numbers drawn 60000 times as Int(300 * rnd) + 1: every number comes up, none far off.
    randomize(7);
    std::vector<int> counts(300, 0);
    for (int i = 0; i < 60000; ++i)
        ++counts[static_cast<std::size_t>(std::floor(300 * rnd()))];
    for (int c : counts) {
        EXPECT_GT(c, 120);
        EXPECT_LT(c, 280);
    }
}

TEST(Random, ReseedingFromTheClockGivesNewSequences) {
    std::set<double> firsts;
    for (int i = 0; i < 20; ++i) {
        randomize();
        firsts.insert(rnd());
    }
    EXPECT_EQ(firsts.size(), 20u);
}

} // namespace
