/*
 * Checks the shuffle, the dealing of faces in pairs and the placing of a deal on a board. Expected
 * values come from a twin generator with the same seed, which repeats the draws by hand; comparing
 * the next draw of both then shows that equally many were used.
 */
#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "BoardFixtures.h"
#include "board/model/FaceDeal.h"
#include "board/model/SeededRandom.h"

namespace levels {
namespace {

TEST(RandomizeArray, MovesEveryElement) {
    for (std::uint64_t seed = 0; seed < 200; ++seed) {
        SeededRandom random(seed);
        for (int n = 2; n <= 20; ++n) {
            std::vector<int> arr(static_cast<std::size_t>(n));
            // Each element starts equal to its index, so arr[i] == i would mean an element that
            // stayed in place.
            std::iota(arr.begin(), arr.end(), 0);
            RandomizeArray(arr, random);
            for (int i = 0; i < n; ++i) EXPECT_NE(arr[static_cast<std::size_t>(i)], i) << "seed " << seed << " n " << n;
            std::vector<int> sorted = arr;
            std::sort(sorted.begin(), sorted.end());
            for (int i = 0; i < n; ++i) EXPECT_EQ(sorted[static_cast<std::size_t>(i)], i);
        }
    }
}

TEST(RandomizeArray, DrawsFromZeroToIMinusOneDownward) {
    SeededRandom random(7);
    SeededRandom twin(7);
    std::vector<int> arr{10, 11, 12, 13, 14, 15};
    std::vector<int> expected = arr;
    // The upper bound of range is exclusive: i is swapped with an index from 0 to i - 1, never
    // with itself. This is Sattolo's shuffle, which yields one single cycle and so moves every
    // element.
    for (int i = 5; i >= 1; --i)
        std::swap(expected[static_cast<std::size_t>(i)], expected[static_cast<std::size_t>(twin.range(0, i))]);
    RandomizeArray(arr, random);
    EXPECT_EQ(arr, expected);
    EXPECT_EQ(random.next(), twin.next()) << "the same number of draws";
}

TEST(RandomizeArray, LeavesShortArraysAlone) {
    SeededRandom random(1);
    SeededRandom twin(1);
    std::vector<int> empty;
    RandomizeArray(empty, random);
    std::vector<int> one{5};
    RandomizeArray(one, random);
    EXPECT_EQ(one, std::vector<int>{5});
    EXPECT_EQ(random.next(), twin.next()) << "no draw";
}

TEST(DealFaces, PairsOfDrawsThenTheShuffle) {
    SeededRandom random(42);
    SeededRandom twin(42);
    std::vector<int> expected(8);
    // Four draws from 1 to 38 fill eight slots, two slots for each draw. The shuffle must come
    // after all draws, or the sequence differs.
    for (std::size_t i = 0; i < 8; i += 2) expected[i] = expected[i + 1] = twin.range(1, 39);
    RandomizeArray(expected, twin);
    EXPECT_EQ(dealFaces(8, PlayMode::DoubleSided, random), expected);
}

TEST(DealFaces, EveryFaceEvenAndWithinTheModesRange) {
    for (PlayMode mode : {PlayMode::DoubleSided, PlayMode::SingleSided}) {
        // Double-sided deals use faces 1 to 38, single-sided ones 1 to 19.
        const int top = mode == PlayMode::DoubleSided ? 38 : 19;
        for (std::uint64_t seed = 0; seed < 300; ++seed) {
            SeededRandom random(seed);
            const std::vector<int> deal = dealFaces(144, mode, random);
            ASSERT_EQ(deal.size(), 144u);
            std::map<int, int> counts;
            for (int face : deal) {
                EXPECT_GE(face, 1);
                EXPECT_LE(face, top);
                ++counts[face];
            }
            for (const auto& [face, count] : counts) EXPECT_EQ(count % 2, 0) << "face " << face;
        }
    }
}

TEST(DealFaces, TwoBlocksShareOneFace) {
    SeededRandom random(3);
    const std::vector<int> deal = dealFaces(2, PlayMode::SingleSided, random);
    ASSERT_EQ(deal.size(), 2u);
    EXPECT_EQ(deal[0], deal[1]);
}

TEST(PlaceDeal, GivesBlocksInIndexOrderWithTheirFaces) {
    const BoardMatrix board = test::boardFrom({{4, {"11"}}, {4, {"01"}}});
    const std::vector<int> deal{7, 3, 7};
    const std::vector<BoardBlock> blocks = placeDeal(board, deal);
    // Fields are column, layer, row, face and index. Layer 0 takes deal[0] and deal[1]; the block
    // at column 1 of layer 1 takes deal[2], a 7.
    const std::vector<BoardBlock> expected{{0, 0, 0, 7, 0}, {1, 0, 0, 3, 1}, {1, 1, 0, 7, 2}};
    EXPECT_EQ(blocks, expected);
}

} // namespace
} // namespace levels
