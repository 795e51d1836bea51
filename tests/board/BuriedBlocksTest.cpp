#include <gtest/gtest.h>

#include <tuple>

#include "BoardFixtures.h"
#include "board/model/BuriedBlocks.h"
#include "board/model/LayoutReader.h"

namespace levels {
namespace {

// A finding as (block layer, row, column, over layer, row, column, hole layer, front).
using Finding = std::tuple<int, int, int, int, int, int, int, bool>;

std::vector<Finding> findings(const BoardMatrix& board, bool backToo) {
    std::vector<Finding> out;
    for (const BuriedBlock& b : findBuriedBlocks(board, backToo))
        out.emplace_back(b.block.y, b.block.z, b.block.x, b.over.y, b.over.z, b.over.x, b.holeLayer, b.front);
    return out;
}

struct Case {
    const char* name;
    std::vector<test::LayerDef> layers;
    std::vector<Finding> front;     // looking from the front only
    std::vector<Finding> frontBack; // both faces
};

TEST(BuriedBlocks, FindsBlocksUnderAHoleWithAFartherLayerOverThem) {
    const std::vector<Case> cases = {
        {"hole between two blocks",
         {{4, {"1"}}, {4, {"0"}}, {4, {"1"}}},
         {{0, 0, 0, 2, 0, 0, 1, true}},
         {{0, 0, 0, 2, 0, 0, 1, true}, {2, 0, 0, 0, 0, 0, 1, false}}},
        {"no hole", {{4, {"1"}}, {4, {"1"}}, {4, {"1"}}}, {}, {}},
        {"a hole with nothing beyond it", {{4, {"11"}}, {4, {"10"}}, {4, {"10"}}}, {}, {}},
        {"a digit 2 to 9 is a hole too",
         {{4, {"1"}}, {4, {"5"}}, {4, {"1"}}},
         {{0, 0, 0, 2, 0, 0, 1, true}},
         {{0, 0, 0, 2, 0, 0, 1, true}, {2, 0, 0, 0, 0, 0, 1, false}}},
        {"two empty layers between",
         {{4, {"1"}}, {4, {"0"}}, {4, {"0"}}, {4, {"1"}}},
         {{0, 0, 0, 3, 0, 0, 1, true}},
         {{0, 0, 0, 3, 0, 0, 1, true}, {3, 0, 0, 0, 0, 0, 2, false}}},
        // A half-shifted block holds part of each overlap: neither block can go first.
        {"part of the overlap held", {{4, {"11"}}, {3, {"10"}}, {4, {"11"}}}, {}, {}},
        {"the held part misses one overlap",
         {{4, {"11"}}, {3, {"01"}}, {4, {"11"}}},
         {{0, 0, 0, 2, 0, 0, 1, true}},
         {{0, 0, 0, 2, 0, 0, 1, true}, {2, 0, 0, 0, 0, 0, 1, false}}},
        // A half-shifted farther block overlaps a corner of the block under the hole.
        {"a farther block over a corner",
         {{4, {"10", "00"}}, {4, {"00", "00"}}, {1, {"10", "00"}}},
         {{0, 0, 0, 2, 0, 0, 1, true}},
         {{0, 0, 0, 2, 0, 0, 1, true}, {2, 0, 0, 0, 0, 0, 1, false}}},
        {"diagonal neighbours of one shift type do not overlap",
         {{4, {"10", "00"}}, {4, {"00", "00"}}, {4, {"00", "01"}}},
         {},
         {}},
        // Shift types that do not match: never free through that layer, from either face.
        {"never free through the covering layer", {{4, {"1"}}, {0, {"0"}}, {4, {"1"}}}, {}, {}},
        // The lower block is never side-free; the upper one still is, from the back.
        {"never side-free", {{4, {"212"}}, {4, {"000"}}, {4, {"010"}}}, {}, {{2, 0, 1, 0, 0, 1, 1, false}}},
    };
    for (const Case& c : cases) {
        const BoardMatrix board = test::boardFrom(c.layers);
        EXPECT_EQ(findings(board, false), c.front) << c.name;
        EXPECT_EQ(findings(board, true), c.frontBack) << c.name;
    }
}

TEST(BuriedBlocks, TheCheckerReportsThemAtTheBlocksRowLine) {
    // Three layers of one row of two cells, one block each over the other, the middle one a hole: lines 6 and 14 hold
    // the rows.
    const char* const text = "Hole\n3\n1\n2\n4\n10\n1\n2\n4\n00\n1\n2\n4\n10\n";
    EXPECT_TRUE(checkLayout(text).ok()) << "the structure alone is sound";
    const LayoutCheck single = checkLayout(text, PlayMode::SingleSided);
    ASSERT_EQ(single.errors.size(), 1u);
    EXPECT_EQ(single.errors[0].line, 6);
    EXPECT_NE(single.errors[0].message.find("from the front"), std::string::npos) << single.errors[0].message;
    EXPECT_NE(single.errors[0].message.find("hole in layer 1"), std::string::npos) << single.errors[0].message;
    const LayoutCheck dual = checkLayout(text, PlayMode::DoubleSided);
    ASSERT_EQ(dual.errors.size(), 2u);
    EXPECT_EQ(dual.errors[0].line, 6);
    EXPECT_EQ(dual.errors[1].line, 14);
    EXPECT_NE(dual.errors[1].message.find("from the back"), std::string::npos) << dual.errors[1].message;
}

} // namespace
} // namespace levels
