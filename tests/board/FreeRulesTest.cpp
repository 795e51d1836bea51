/*
 * Checks the rules that decide whether a block may be taken: the side rule within its row, and the
 * front and back rules, which add the covering by a neighbouring layer. Also checks blockExist and
 * removeBlock, which read and change the same matrix. Arguments run column, layer, row.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"

namespace levels {
namespace {

TEST(SideRule, FirstAndLastColumnsAreFreeWhateverTheNeighbours) {
    const BoardMatrix board = test::boardFrom({{4, {"1111"}}});
    EXPECT_TRUE(board.checkSideRemovePossibility(0, 0, 0));
    EXPECT_TRUE(board.checkSideRemovePossibility(3, 0, 0));
    EXPECT_FALSE(board.checkSideRemovePossibility(1, 0, 0));
    EXPECT_FALSE(board.checkSideRemovePossibility(2, 0, 0));
}

TEST(SideRule, DigitsTwoToNineCloseASide) {
    for (char d = '2'; d <= '9'; ++d) {
        // For d = 5 the row is 05150: the block at column 2 has a 5 on both sides, and only a 0
        // opens a side.
        const BoardMatrix both = test::boardFrom({{4, {std::string{"0"} + d + "1" + d + "0"}}});
        EXPECT_FALSE(both.checkSideRemovePossibility(2, 0, 0)) << d;
        const BoardMatrix left = test::boardFrom({{4, {std::string{"1"} + "1" + d + "0"}}});
        EXPECT_FALSE(left.checkSideRemovePossibility(1, 0, 0)) << "block left, " << d << " right";
        const BoardMatrix open = test::boardFrom({{4, {std::string{"1"} + "1" + "0" + d}}});
        EXPECT_TRUE(open.checkSideRemovePossibility(1, 0, 0)) << "block left, 0 right";
        const BoardMatrix openLeft = test::boardFrom({{4, {std::string{d} + "0" + "1" + d + "1"}}});
        EXPECT_TRUE(openLeft.checkSideRemovePossibility(2, 0, 0)) << "0 left, " << d << " right";
    }
}

TEST(SideRule, OnlyTheOwnRowOfTheOwnLayerCounts) {
    // Column 1 of row 1 stands between two blocks and is closed. The second check asks about an
    // empty cell in layer 1 and still gets true.
    const BoardMatrix board = test::boardFrom({{4, {"000", "111", "000"}}, {4, {"000", "000", "000"}}});
    EXPECT_FALSE(board.checkSideRemovePossibility(1, 0, 1));
    EXPECT_TRUE(board.checkSideRemovePossibility(1, 1, 0)) << "the own cell is not looked at";
}

TEST(FrontRule, LastLayerEqualsTheSideRule) {
    // No layer lies in front of the last one, so only the sides count: columns 0 and 2 are free,
    // column 1 is not.
    const BoardMatrix board = test::boardFrom({{4, {"000"}}, {4, {"111"}}});
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(board.checkRemoveFromFront(x, 1, 0), board.checkSideRemovePossibility(x, 1, 0)) << x;
}

TEST(BackRule, LayerZeroEqualsTheSideRule) {
    const BoardMatrix board = test::boardFrom({{4, {"111"}}, {4, {"111"}}});
    for (int x = 0; x < 3; ++x)
        EXPECT_EQ(board.checkRemoveFromBack(x, 0, 0), board.checkSideRemovePossibility(x, 0, 0)) << x;
    EXPECT_FALSE(board.checkRemoveFromFront(0, 0, 0)) << "covered from the front";
}

TEST(Rules, FrontAndBackOfAThreeLayerStack) {
    // With a single column the side rule holds throughout, so covering alone decides each result.
    BoardMatrix board = test::boardFrom({{4, {"1"}}, {4, {"1"}}, {4, {"1"}}});
    EXPECT_TRUE(board.checkRemoveFromFront(0, 2, 0));
    EXPECT_FALSE(board.checkRemoveFromFront(0, 1, 0));
    EXPECT_FALSE(board.checkRemoveFromBack(0, 1, 0));
    EXPECT_TRUE(board.checkRemoveFromBack(0, 0, 0));
    board.removeBlock(0, 2, 0);
    EXPECT_TRUE(board.checkRemoveFromFront(0, 1, 0));
    // Layer 0 still covers the middle block from behind; removing layer 2 opened the front only.
    EXPECT_FALSE(board.checkRemoveFromBack(0, 1, 0));
}

TEST(Rules, SideBlockedMeansNotFreeEvenWhenUncovered) {
    const BoardMatrix board = test::boardFrom({{4, {"111"}}, {4, {"000"}}, {4, {"000"}}});
    // Both layers over it are empty, yet blocks at columns 0 and 2 close its sides.
    EXPECT_FALSE(board.checkRemoveFromFront(1, 0, 0));
    EXPECT_TRUE(board.checkRemoveFromFront(0, 0, 0));
}

TEST(BlockExist, TrueForEmptyCellsAndCellsOutsideTheGrid) {
    const BoardMatrix board = test::boardFrom({{4, {"102"}}});
    // False is the answer for a cell that holds a block, here only the 1 at column 0.
    EXPECT_FALSE(board.blockExist(0, 0, 0));
    EXPECT_TRUE(board.blockExist(1, 0, 0));
    EXPECT_TRUE(board.blockExist(2, 0, 0)) << "a 2 is no block";
    EXPECT_TRUE(board.blockExist(-1, 0, 0));
    EXPECT_TRUE(board.blockExist(3, 0, 0));
    // The board has a single row, so rows -1 and 1 both lie outside it.
    EXPECT_TRUE(board.blockExist(0, 0, -1));
    EXPECT_TRUE(board.blockExist(0, 0, 1));
}

TEST(RemoveBlock, ClearsTheCellAndCountsDown) {
    BoardMatrix board = test::boardFrom({{4, {"11"}}});
    board.removeBlock(0, 0, 0);
    EXPECT_EQ(board.cell(0, 0, 0), 0);
    // The count must follow the matrix, going from 2 to 1 to 0 as the cells are cleared.
    EXPECT_EQ(board.blocksCount, 1);
    board.removeBlock(1, 0, 0);
    EXPECT_EQ(board.blocksCount, 0);
}

} // namespace
} // namespace levels
