/*
 * Checks how countFreePair collects the free blocks of a board and counts the pairs among them,
 * and how pairFreeBlocks does the pairing on its own. The board matrix decides what is free, while
 * the block list supplies positions and faces, so a test that removes a block updates both.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/model/FaceDeal.h"
#include "board/model/FreePairCount.h"

namespace levels {
namespace {

TEST(FreePairCount, PairsNineNineNineFiveFiveTwo) {
    // Six blocks, each beside a zero or at an end: all free.
    const BoardMatrix board = test::boardFrom({{4, {"10101010101"}}});
    // Three 9s, two 5s and one 2 give 1 + 1 + 0 = 2 pairs.
    const std::vector<BoardBlock> blocks = placeDeal(board, std::vector<int>{9, 5, 9, 2, 5, 9});
    std::vector<FreeBlock> free;
    const FreePairResult result = countFreePair(board, blocks, PlayMode::SingleSided, free);
    EXPECT_EQ(result.pairs, 2);
    EXPECT_EQ(result.availableBlocksCount, 6);
    ASSERT_EQ(free.size(), 6u);
    const std::vector<int> faces{9, 9, 9, 5, 5, 2};
    // The flag marks records that belong to a pair, not merely free ones: the third 9 and the 2
    // have no partner.
    const std::vector<bool> flags{true, true, false, true, true, false};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(free[i].id, faces[i]) << i;
        EXPECT_EQ(free[i].free, flags[i]) << i;
    }
}

TEST(FreePairCount, SingleSidedIgnoresTheBack) {
    // The layer-0 block is free only from the back; the layer-1 block lies on it.
    const BoardMatrix board = test::boardFrom({{4, {"1"}}, {4, {"1"}}});
    const std::vector<BoardBlock> blocks = placeDeal(board, std::vector<int>{4, 4});
    std::vector<FreeBlock> free;
    const FreePairResult single = countFreePair(board, blocks, PlayMode::SingleSided, free);
    EXPECT_EQ(single.pairs, 0);
    EXPECT_EQ(single.availableBlocksCount, 1);
    ASSERT_EQ(free.size(), 1u);
    EXPECT_EQ(free[0].y, 1);
    // The block is free but has no partner, so its flag stays false.
    EXPECT_FALSE(free[0].free);
    const FreePairResult dual = countFreePair(board, blocks, PlayMode::DoubleSided, free);
    // Layer 0 is now free from the back and layer 1 from the front, which makes the two 4s a pair.
    EXPECT_EQ(dual.pairs, 1);
    EXPECT_EQ(dual.availableBlocksCount, 2);
}

TEST(FreePairCount, NoFreeBlockGivesZero) {
    const BoardMatrix board = test::boardFrom({{4, {"111"}}, {4, {"010"}}, {4, {"111"}}});
    // Only the middle block of layer 1 and... it is side-free (ends) but covered both ways.
    const std::vector<BoardBlock> blocks{{1, 1, 0, 3, 0}};
    // A leftover record, to show that the output vector is cleared even when nothing is free.
    std::vector<FreeBlock> free{{0, 0, 0, 1, 1, true}};
    const FreePairResult result = countFreePair(board, blocks, PlayMode::DoubleSided, free);
    EXPECT_EQ(result.pairs, 0);
    EXPECT_EQ(result.availableBlocksCount, 0);
    EXPECT_TRUE(free.empty()) << "older records are dropped";
}

TEST(FreePairCount, SkipsRemovedBlocks) {
    BoardMatrix board = test::boardFrom({{4, {"1111"}}});
    std::vector<BoardBlock> blocks = placeDeal(board, std::vector<int>{1, 2, 2, 1});
    board.removeBlock(0, 0, 0);
    blocks.erase(blocks.begin());
    std::vector<FreeBlock> free;
    const FreePairResult result = countFreePair(board, blocks, PlayMode::SingleSided, free);
    EXPECT_EQ(result.availableBlocksCount, 2); // columns 1 (beside the emptied cell) and 3
    // The free faces are 2 and 1. The other 2, at column 2, is closed in between columns 1 and 3.
    EXPECT_EQ(result.pairs, 0);
}

struct SceneRecord {
    int id = 0;
    bool free = false;
    const char* tag = "";
};

TEST(PairFreeBlocks, WorksOnAnyRecordWithIdAndFree) {
    // Equal ids are not adjacent here: two 3s make one pair and four 7s make two.
    std::vector<SceneRecord> records{{3}, {7}, {3}, {7}, {7}, {7}};
    EXPECT_EQ(pairFreeBlocks(records), 3);
    for (const SceneRecord& r : records) EXPECT_TRUE(r.free);
    std::vector<SceneRecord> one{{5}};
    EXPECT_EQ(pairFreeBlocks(one), 0);
    EXPECT_FALSE(one[0].free);
}

} // namespace
} // namespace levels
