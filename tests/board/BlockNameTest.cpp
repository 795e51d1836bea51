/*
 * Pins the text form of a block's name in both directions, using one block whose five numbers all
 * differ, so that swapped fields would show.
 */
#include <gtest/gtest.h>

#include "board/model/BlockName.h"

namespace levels {
namespace {

TEST(BlockName, WritesTheGamesFormat) { EXPECT_EQ(blockName({5, 2, 0, 17, 43}), "y_2_z_0_x_5_17_43"); }

TEST(BlockName, ReadsItBack) {
    const auto block = parseBlockName("y_2_z_0_x_5_17_43");
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(*block, (BoardBlock{5, 2, 0, 17, 43}));
}

// The near misses have a number too few or too many, a wrong letter, an empty number or a letter
// after a digit.
TEST(BlockName, RejectsOtherNames) {
    for (const char* name : {"", "mark", "y_2_z_0_x_5_17", "y_2_z_0_x_5_17_43_1", "q_2_z_0_x_5_17_43",
                             "y_2_z__x_5_17_43", "y_2_z_0_x_5_17_4a"})
        EXPECT_FALSE(parseBlockName(name).has_value()) << name;
}

} // namespace
} // namespace levels
