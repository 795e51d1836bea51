/*
 * Checks how cells of a layered board turn into positions in space and into an ordered list.
 * Boards come either straight from layer definitions or through the layout reader, and the
 * expected numbers follow from block size, pitch and layer shift.
 */
#include <gtest/gtest.h>

#include "BoardFixtures.h"
#include "board/model/LayoutReader.h"

namespace levels {
namespace {

TEST(BoardGeometry, CalcShiftGivesHalfPitches) {
    const BoardMatrix board;
    const auto one = board.calcShift(1);
    EXPECT_FLOAT_EQ(one[0], 0.335f);
    EXPECT_FLOAT_EQ(one[1], -0.469f);
    EXPECT_FLOAT_EQ(board.calcShift(2)[0], 0.0f);
    EXPECT_FLOAT_EQ(board.calcShift(2)[1], -0.469f);
    EXPECT_FLOAT_EQ(board.calcShift(3)[0], 0.335f);
    EXPECT_FLOAT_EQ(board.calcShift(3)[1], 0.0f);
    // Types outside 1 to 3, negative ones included, give no shift.
    for (int type : {4, 0, 5, -3}) {
        EXPECT_FLOAT_EQ(board.calcShift(type)[0], 0.0f) << type;
        EXPECT_FLOAT_EQ(board.calcShift(type)[1], 0.0f) << type;
    }
}

TEST(BoardGeometry, ShiftTypeOneLiesHalfACellFromTypeFour) {
    // The layers are equal but for their shift, so the same cell in both differs by that shift and
    // one layer's height.
    const BoardMatrix board = test::boardFrom({{4, {"11", "11"}}, {1, {"11", "11"}}});
    const glm::vec3 four = board.blockPosition(0, 1, 1);
    const glm::vec3 one = board.blockPosition(1, 1, 1);
    EXPECT_NEAR(one.x - four.x, 0.335f, 1e-6f);
    EXPECT_NEAR(one.z - four.z, -0.469f, 1e-6f);
    EXPECT_NEAR(one.y - four.y, 0.307f, 1e-6f);
}

TEST(BoardGeometry, PlacesTheExampleBoard) {
    const BoardMatrix board = readLayout(test::kExampleLayout).value();
    const glm::vec3 first = board.blockPosition(0, 0, 0);
    // Half a block less half the row: four blocks span 3 * 0.67 + 0.669 = 2.679, so x is 0.3345 -
    // 1.3395 = -1.005.
    EXPECT_NEAR(first.x, 0.3345f - 1.3395f, 1e-6f);
    EXPECT_NEAR(first.y, 0.153f - 0.3065f, 1e-6f);
    EXPECT_NEAR(first.z, 0.9375f - 0.4685f, 1e-6f);
    // Pitches 0.67 along x, 0.938 along z; the stack is centred on the origin along y and a
    // full unshifted layer along x and z.
    EXPECT_NEAR(board.blockPosition(0, 0, 3).x, -first.x, 1e-5f);
    EXPECT_NEAR(board.blockPosition(0, 1, 0).z, -first.z, 1e-5f);
    const glm::vec3 top = board.blockPosition(1, 0, 1);
    EXPECT_NEAR(top.y, -first.y, 1e-6f);
    // The upper layer has shift type 3, half a pitch along x. Column 1 adds a whole pitch, so x is
    // -1.005 + 1.005 = 0.
    EXPECT_NEAR(top.x, first.x + 0.335f + 0.67f, 1e-5f);
    EXPECT_NEAR(top.z, first.z, 1e-6f);
}

TEST(BoardGeometry, BlockCellsComeInBlockIndexOrder) {
    const BoardMatrix board = test::boardFrom({{4, {"101", "010"}}, {4, {"100", "001"}}});
    const std::vector<CellRef> cells = board.blockCells();
    // Each entry reads column, layer, row. The order runs by layer, then row, then column, and
    // empty cells are skipped.
    const std::vector<CellRef> expected{{0, 0, 0}, {2, 0, 0}, {1, 0, 1}, {0, 1, 0}, {2, 1, 1}};
    EXPECT_EQ(cells, expected);
}

} // namespace
} // namespace levels
