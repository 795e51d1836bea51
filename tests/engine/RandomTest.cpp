/*
 * Checks that random integers stay within their half-open range and that the seed alone decides
 * the sequence.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(Random, IntegerRangeIncludesLowerAndExcludesUpperBound) {
    engine::Random r(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        const int v = r.range(1, 39);
        ASSERT_GE(v, 1);
        ASSERT_LT(v, 39);
        seen.insert(v);
    }
    // The values 1 to 38 must each turn up in the 2000 draws; the fixed seed makes the outcome
    // repeatable.
    EXPECT_EQ(seen.size(), 38u);
    // An empty range gives its lower bound.
    EXPECT_EQ(r.range(5, 5), 5);
    EXPECT_EQ(r.range(5, 6), 5);
}

TEST(Random, SameSeedSameSequence) {
    engine::Random a(42);
    engine::Random b(42);
    engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        const int va = a.range(0, 1000);
        EXPECT_EQ(va, b.range(0, 1000));
        differs |= va != c.range(0, 1000);
    }
    EXPECT_TRUE(differs);
}

} // namespace
