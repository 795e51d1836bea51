// The random player's figure: exact on boards small enough to follow every choice, the
// same deals as the solver's, and independent of the thread count.

#include <gtest/gtest.h>

#include <vector>

#include "RandomPlayer.h"
#include "board/model/LayoutReader.h"
#include "board/model/SeededRandom.h"

namespace levels::tool {
namespace {

BoardMatrix board(const char* text) {
    Result<BoardMatrix> read = readLayout(text);
    EXPECT_TRUE(read) << text;
    return read ? std::move(read).value() : BoardMatrix{};
}

// Stacks stand in columns 0, 2, 4 and 6 of one row, apart, so every block on top of a
// stack is free and every block under another is not (single-sided).
TEST(RandomPlayer, ChanceIsExactOnBoardsKnownByHand) {
    struct Case {
        const char* what;
        const char* layout;
        PlayMode mode;
        std::vector<int> deal; // faces in block-index order
        double chance;
    };
    const Case cases[] = {
        // Top from the front, bottom from the back: the one pair there is.
        {"two stacked twins, double-sided", "Twins\n2\n1\n1\n4\n1\n1\n1\n4\n1\n", PlayMode::DoubleSided, {5, 5}, 1.0},
        // The bottom twin is never free from the front.
        {"two stacked twins, single-sided", "Twins\n2\n1\n1\n4\n1\n1\n1\n4\n1\n", PlayMode::SingleSided, {5, 5}, 0.0},
        // Four of one face: two alone, a third on the fourth. Of the three first pairs,
        // the two lone ones leave the last twins stacked.
        {"one of three first pairs loses",
         "Three\n2\n1\n5\n4\n10101\n1\n5\n4\n00001\n",
         PlayMode::SingleSided,
         {1, 1, 1, 1},
         2.0 / 3.0},
        // Stacks A | B | A A B | A B B, bottom first. The first pairs are the three tops
        // B: taking the two tall stacks' wins 5/6 of the time (two lone A's and a B pair
        // next, then as the first case), lone B with the first tall stack loses (its A's
        // go, the B under nothing is left alone), lone B with the second wins 2/3:
        // (5/6 + 0 + 2/3) / 3 = 1/2.
        {"a coin toss over three first pairs",
         "Half\n3\n1\n7\n4\n1010101\n1\n7\n4\n0000101\n1\n7\n4\n0000101\n",
         PlayMode::SingleSided,
         {1, 2, 1, 1, 1, 2, 2, 2},
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SeededRandom random(1);
        EXPECT_NEAR(randomClearChance(board(c.layout), c.deal, c.mode, random, {}), c.chance, 1e-12);
    }
}

TEST(RandomPlayer, LargerBoardsArePlayedOut) {
    // A row of four under nothing: every order clears it, played out or not.
    const BoardMatrix row = board("Row\n1\n1\n4\n4\n1111\n");
    RandomPlayerOptions sampled;
    sampled.exactUpTo = 2;
    sampled.playouts = 7;
    SeededRandom random(3);
    EXPECT_EQ(randomClearChance(row, std::vector<int>{2, 2, 2, 2}, PlayMode::SingleSided, random, sampled), 1.0);
    // The three-stack board sampled instead of followed: close to its exact 2/3.
    const BoardMatrix three = board("Three\n2\n1\n5\n4\n10101\n1\n5\n4\n00001\n");
    sampled.playouts = 3000;
    const double estimate =
        randomClearChance(three, std::vector<int>{1, 1, 1, 1}, PlayMode::SingleSided, random, sampled);
    EXPECT_NEAR(estimate, 2.0 / 3.0, 0.03);
}

TEST(RandomPlayer, FigureOverDealsDoesNotDependOnTheThreads) {
    const BoardMatrix pyramid = board("Pyramid\n2\n3\n6\n4\n110011\n111111\n110011\n3\n6\n4\n000000\n011110\n"
                                      "000000\n");
    RandomPlayerOptions options;
    options.deals = 40;
    options.seed = 9;
    options.threads = 1;
    const RandomPlayerStats one = playRandomly(pyramid, PlayMode::SingleSided, options);
    options.threads = 4;
    const RandomPlayerStats four = playRandomly(pyramid, PlayMode::SingleSided, options);
    EXPECT_EQ(one.clearChance, four.clearChance);
    EXPECT_FALSE(one.exact);
    EXPECT_GT(one.clearChance, 0.0);
    EXPECT_LT(one.clearChance, 1.0);

    // Exact boards give the exact figure over every deal: twins always share a face.
    const BoardMatrix twins = board("Twins\n2\n1\n1\n4\n1\n1\n1\n4\n1\n");
    const RandomPlayerStats stacked = playRandomly(twins, PlayMode::DoubleSided, options);
    EXPECT_TRUE(stacked.exact);
    EXPECT_EQ(stacked.deals, 40);
    EXPECT_EQ(stacked.clearChance, 1.0);

    // Many layouts in one pool: each gets its figure alone.
    const LayoutJob jobs[] = {{&twins, PlayMode::DoubleSided}, {&pyramid, PlayMode::SingleSided}};
    const std::vector<RandomPlayerStats> together = playRandomly(jobs, options);
    ASSERT_EQ(together.size(), 2u);
    EXPECT_EQ(together[0].clearChance, stacked.clearChance);
    EXPECT_TRUE(together[0].exact);
    EXPECT_EQ(together[1].clearChance, one.clearChance);
    EXPECT_FALSE(together[1].exact);
}

} // namespace
} // namespace levels::tool
