#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>

#include "BoardFixtures.h"
#include "board/model/CoveringTable.h"

namespace levels {
namespace {

using Cells = std::set<std::pair<int, int>>; // (column offset, row offset)

// The covering table as the game's design writes it out; nullopt: never free.
std::optional<Cells> designTable(int C, int O) {
    if (C == O) return Cells{{0, 0}};
    const std::pair<int, int> key{C, O};
    if (key == std::pair{2, 1}) return Cells{{0, 0}, {1, 0}};
    if (key == std::pair{3, 1}) return Cells{{0, 0}, {0, 1}};
    if (key == std::pair{4, 1}) return Cells{{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    if (key == std::pair{1, 2}) return Cells{{0, 0}, {-1, 0}};
    if (key == std::pair{3, 2}) return Cells{{0, 0}, {0, 1}, {-1, 0}, {-1, 1}};
    if (key == std::pair{4, 2}) return Cells{{0, 0}, {0, 1}};
    if (key == std::pair{1, 3}) return Cells{{0, 0}, {0, -1}};
    if (key == std::pair{2, 3}) return Cells{{0, 0}, {1, 0}, {0, -1}, {1, -1}};
    if (key == std::pair{4, 3}) return Cells{{0, 0}, {1, 0}};
    if (key == std::pair{1, 4}) return Cells{{0, 0}, {-1, 0}, {0, -1}, {-1, -1}};
    if (key == std::pair{2, 4}) return Cells{{0, 0}, {0, -1}};
    if (key == std::pair{3, 4}) return Cells{{0, 0}, {-1, 0}};
    return std::nullopt;
}

constexpr int kFirstType = -1;
constexpr int kLastType = 7; // 1 to 4 are known; -1, 0, 5, 6, 7 stand for unknown types

TEST(CoveringTable, MatchesTheDesignForEveryPairOfShiftTypes) {
    for (int C = kFirstType; C <= kLastType; ++C)
        for (int O = kFirstType; O <= kLastType; ++O) {
            const CoverCells cover = coveringCells(C, O);
            const auto expected = designTable(C, O);
            if (!expected) {
                EXPECT_TRUE(cover.neverFree()) << "C=" << C << " O=" << O;
                continue;
            }
            ASSERT_FALSE(cover.neverFree()) << "C=" << C << " O=" << O;
            Cells got;
            for (int i = 0; i < cover.count; ++i)
                got.insert(
                    {cover.offsets[static_cast<std::size_t>(i)][0], cover.offsets[static_cast<std::size_t>(i)][1]});
            EXPECT_EQ(static_cast<std::size_t>(cover.count), got.size()) << "duplicate cells";
            EXPECT_EQ(got, *expected) << "C=" << C << " O=" << O;
        }
}

// The same table seen through the rules: one covering block at each cell around the block
// covers it exactly when that cell is listed; an unknown pair never frees it.
TEST(CoveringTable, FrontAndBackRulesCoverExactlyTheListedCells) {
    for (int C = kFirstType; C <= kLastType; ++C)
        for (int O = kFirstType; O <= kLastType; ++O) {
            const auto expected = designTable(C, O);
            for (int dz = -1; dz <= 1; ++dz)
                for (int dx = -1; dx <= 1; ++dx) {
                    // The block sits at column 1, row 1 of a 3 x 3 layer, side-free between zeros.
                    std::vector<std::string> cover{"000", "000", "000"};
                    cover[static_cast<std::size_t>(dz) + 1][static_cast<std::size_t>(dx) + 1] = '1';
                    const std::vector<std::string> own{"000", "010", "000"};
                    const bool covered = !expected || expected->count({dx, dz}) > 0;

                    const BoardMatrix front = test::boardFrom({{O, own}, {C, cover}});
                    EXPECT_EQ(front.checkRemoveFromFront(1, 0, 1), !covered)
                        << "front C=" << C << " O=" << O << " dx=" << dx << " dz=" << dz;
                    const BoardMatrix back = test::boardFrom({{C, cover}, {O, own}});
                    EXPECT_EQ(back.checkRemoveFromBack(1, 1, 1), !covered)
                        << "back C=" << C << " O=" << O << " dx=" << dx << " dz=" << dz;
                }
            // With the covering layer empty the block is free exactly for a known pair.
            const std::vector<std::string> empty{"000", "000", "000"};
            const BoardMatrix clear = test::boardFrom({{O, {"000", "010", "000"}}, {C, empty}});
            EXPECT_EQ(clear.checkRemoveFromFront(1, 0, 1), expected.has_value()) << "C=" << C << " O=" << O;
        }
}

TEST(CoveringTable, CellsOutsideTheCoveringLayerCountAsClear) {
    // Type 4 under type 1: (x, z), (x - 1, z), (x, z - 1), (x - 1, z - 1) overlap it.
    BoardMatrix board = test::boardFrom({{4, {"000", "010"}}, {1, {"110", "110"}}});
    EXPECT_FALSE(board.checkRemoveFromFront(1, 0, 1));
    board.removeBlock(0, 1, 0);
    board.removeBlock(1, 1, 0);
    board.removeBlock(0, 1, 1);
    EXPECT_FALSE(board.checkRemoveFromFront(1, 0, 1)) << "one overlapping block still covers it";
    board.removeBlock(1, 1, 1);
    EXPECT_TRUE(board.checkRemoveFromFront(1, 0, 1));
    // At row 0, column 0 three of the four cells lie outside the covering layer: clear.
    BoardMatrix corner = test::boardFrom({{4, {"10", "00"}}, {1, {"01", "10"}}});
    EXPECT_TRUE(corner.checkRemoveFromFront(0, 0, 0));
    corner.LevelMatrix[1].at(0, 0) = 1;
    EXPECT_FALSE(corner.checkRemoveFromFront(0, 0, 0));
}

TEST(CoveringTable, ShiftZeroUnderShiftFourIsNeverFreeFromTheFront) {
    const BoardMatrix board = test::boardFrom({{0, {"101"}}, {4, {"000"}}});
    EXPECT_FALSE(board.checkRemoveFromFront(0, 0, 0));
    EXPECT_FALSE(board.checkRemoveFromFront(2, 0, 0));
    EXPECT_TRUE(board.checkRemoveFromBack(0, 0, 0)) << "layer 0's back rule is the side rule";
}

} // namespace
} // namespace levels
