/*
 * Checks how the catalogue builds its two lists from numbered level files, d1, d2 and on for the
 * dual list and s1, s2 and on for the single one, each probed until a number cannot be read. Tests
 * write text into a BoardScene, then run either initializeLevels, which fills both lists, or
 * readCurrentLevel, which reads one path and leaves its result behind lastName, lastLayers and
 * lastSize. The scene's log is the second output: its error count tells a plain end of list from a
 * rejected file. Files are written under the bare name, while read paths and log lines carry the
 * `Levels/` prefix.
 */
#include "board/MahjongLevels.h"
#include "board/model/CatalogueSize.h"
#include "board/model/LayoutReader.h"

#include <gtest/gtest.h>

#include "BoardSceneSupport.h"

namespace levels {
namespace {

using test::BoardScene;

struct LayerSize {
    int rows;
    int columns;
};

// A layout of full layers of the given sizes, named `name`; one cell of the last layer is
// left empty when the count would be odd.
std::string layout(const std::string& name, const std::vector<LayerSize>& layers) {
    int total = 0;
    for (const LayerSize& l : layers) total += l.rows * l.columns;
    std::string text = name + "\n" + std::to_string(layers.size()) + "\n";
    for (std::size_t k = 0; k < layers.size(); ++k) {
        text += std::to_string(layers[k].rows) + "\n" + std::to_string(layers[k].columns) + "\n4\n";
        for (int r = 0; r < layers[k].rows; ++r) {
            std::string row(static_cast<std::size_t>(layers[k].columns), '1');
            // The total runs over all layers, so a single 3 x 3 layer (9 cells) starts with the
            // row 011 and holds 8 blocks. The layer's row and column counts stay as given, so the
            // size expected from them does not change.
            if (total % 2 != 0 && k + 1 == layers.size() && r == 0) row[0] = '0';
            text += row + "\n";
        }
    }
    return text;
}

// A template because the dual and single lists hold different entry types; fileName is all it
// needs of them.
std::vector<std::string> fileNames(const auto& list) {
    std::vector<std::string> out;
    out.reserve(list.size());
    for (const auto& entry : list) out.push_back(entry.fileName);
    return out;
}

struct ProbeCase {
    const char* label;
    std::vector<std::string> files;
    std::vector<std::string> dual;
    std::vector<std::string> single;
};

class CatalogueProbeTest : public ::testing::TestWithParam<ProbeCase> {
protected:
    // GoogleTest makes a new fixture for each parameter, so level files and logged errors do not
    // carry over from one case to the next.
    BoardScene board;
};

TEST_P(CatalogueProbeTest, EachListEndsAtTheFirstMissingNumber) {
    for (const std::string& name : GetParam().files) board.writeLevel(name, layout(name, {{2, 2}}));
    MahjongLevels catalogue;
    catalogue.initializeLevels(board.runtime().resources(), board.log());
    EXPECT_EQ(fileNames(catalogue.DualLevels), GetParam().dual);
    EXPECT_EQ(fileNames(catalogue.SingleLevels), GetParam().single);
    EXPECT_EQ(board.errorLines(), 0) << "a missing file is how a list ends, not an error";
}

// In gapAfterTwo d3 is absent, so d4 is never reached although it exists. tenAndMore checks that
// d10 follows d9, by number and not by text order.
INSTANTIATE_TEST_SUITE_P(Gaps, CatalogueProbeTest,
                         ::testing::Values(ProbeCase{"gapAfterTwo", {"d1", "d2", "d4", "s1"}, {"d1", "d2"}, {"s1"}},
                                           ProbeCase{"noFirstDual", {"d2", "d3", "s1", "s2"}, {}, {"s1", "s2"}},
                                           ProbeCase{"nothing", {}, {}, {}},
                                           ProbeCase{
                                               "tenAndMore",
                                               {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10", "d11"},
                                               {"d1", "d2", "d3", "d4", "d5", "d6", "d7", "d8", "d9", "d10", "d11"},
                                               {}}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MahjongLevelsTest, EntriesCarryNameFileAndSizeUnsolved) {
    BoardScene board;
    board.writeLevel("d1", layout("Tower", {{8, 6}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}));
    // Only the name keeps its carriage return; the number lines must still parse. The head gives
    // two layers with a first layer of 2 x 4, the same figures as exampleTwoByFour below, hence
    // the same 1.455.
    board.writeLevel("s1", "Crlf\r\n2\r\n2\r\n4\r\n4\r\n1111\r\n1111\r\n1\r\n2\r\n3\r\n11\r\n");
    MahjongLevels catalogue;
    catalogue.initializeLevels(board.runtime().resources(), board.log());
    ASSERT_EQ(catalogue.DualLevels.size(), 1u);
    ASSERT_EQ(catalogue.SingleLevels.size(), 1u);
    const DualLevel& d = catalogue.DualLevels[0];
    EXPECT_EQ(d.levelName, "Tower");
    EXPECT_EQ(d.fileName, "d1");
    EXPECT_FALSE(d.solved);
    EXPECT_EQ(d.solveTime, 0.0f);
    EXPECT_NEAR(d.size, 0.706f, 1e-5f);
    const SingleLevel& s = catalogue.SingleLevels[0];
    EXPECT_EQ(s.levelName, "Crlf\r") << "the name line is kept whole";
    EXPECT_NEAR(s.size, 1.455f, 1e-5f);
}

TEST(MahjongLevelsTest, MalformedHeadEndsTheListWithOneError) {
    BoardScene board;
    board.writeLevel("d1", layout("One", {{2, 2}}));
    board.writeLevel("d2", "Two\nthree\n2\n2\n4\n11\n11\n");
    board.writeLevel("d3", layout("Three", {{2, 2}}));
    board.writeLevel("s1", "Bad\n1\n2\n");
    board.writeLevel("s2", layout("S2", {{2, 2}}));
    MahjongLevels catalogue;
    catalogue.initializeLevels(board.runtime().resources(), board.log());
    EXPECT_EQ(fileNames(catalogue.DualLevels), std::vector<std::string>{"d1"});
    EXPECT_TRUE(catalogue.SingleLevels.empty());
    // One error for each list: the dual list ending on a bad file does not keep the single files
    // from being read.
    EXPECT_EQ(board.errorLines(), 2);
    EXPECT_TRUE(board.log().contains("Levels/d2:2:"));
    EXPECT_TRUE(board.log().contains("Levels/s1:4:"));
}

TEST(MahjongLevelsTest, OnlyTheHeadIsRead) {
    BoardScene board;
    // A playable head over a broken body: the catalogue lists it; the play scene's reader
    // is the one that reports the body.
    board.writeLevel("d1", "Head\n2\n3\n3\n4\n111\n111\n111\n9\n9\n4\n");
    MahjongLevels catalogue;
    catalogue.initializeLevels(board.runtime().resources(), board.log());
    ASSERT_EQ(catalogue.DualLevels.size(), 1u);
    // A lone 3 x 3 layer has size 1.98 (oneLayerBaseAlone); the second layer takes 0.062 off.
    EXPECT_NEAR(catalogue.DualLevels[0].size, 1.98f - 0.062f, 1e-5f) << "sized by the first layer, not the 9 x 9";
    EXPECT_EQ(board.errorLines(), 0);
}

struct SizeCase {
    const char* label;
    std::vector<LayerSize> layers;
    float size;
};

class CatalogueSizeFromFileTest : public ::testing::TestWithParam<SizeCase> {};

TEST_P(CatalogueSizeFromFileTest, SizeFollowsLayersAndTheFirstLayer) {
    BoardScene board;
    board.writeLevel("d1", layout("L", GetParam().layers));
    MahjongLevels catalogue;
    // Reads one path directly, without the numbered probing. The test stops here on failure, since
    // the last values would then not come from this file.
    ASSERT_TRUE(catalogue.readCurrentLevel("Levels/d1", board.runtime().resources(), board.log()));
    EXPECT_EQ(catalogue.lastLayers(), static_cast<int>(GetParam().layers.size()));
    EXPECT_NEAR(catalogue.lastSize(), GetParam().size, 1e-5f);
}

// Each size is a base set by the longer side of the first layer, less a step for each further
// layer. Three layers starting with 2 x 2 give 2.9 - 2 * 0.117 = 2.666, and the 9 x 9 in the
// middle plays no part. Sides above nine count as nine, so 2 x 12 and 14 x 3 share the base 0.68.
INSTANTIATE_TEST_SUITE_P(
    Table, CatalogueSizeFromFileTest,
    ::testing::Values(SizeCase{"fiveLayersEightBySix", {{8, 6}, {2, 2}, {2, 2}, {2, 2}, {2, 2}}, 0.706f},
                      SizeCase{"exampleTwoByFour", {{2, 4}, {1, 2}}, 1.455f},
                      SizeCase{"oneLayerBaseAlone",
                               {
                                   {3, 3},
                               },
                               1.98f},
                      SizeCase{"smallFirstLargeMiddle", {{2, 2}, {9, 9}, {2, 2}}, 2.9f - 2 * 0.117f},
                      SizeCase{"widerThanNineUsesNine", {{2, 12}, {2, 2}}, 0.68f - 0.01f},
                      SizeCase{"tallerThanNineUsesNine", {{14, 3}}, 0.68f}),
    [](const auto& info) { return std::string(info.param.label); });

// A board the size table gives no scale (a first layer of one block, or none) would be
// played at scale 0, which shows nothing: the catalogue turns it away with the reason.
TEST(MahjongLevelsTest, ABoardWithoutADisplayScaleEndsTheList) {
    // Both boards hold two blocks, an even count, so the first layer is the only ground for
    // turning them away.
    for (const std::vector<LayerSize>& layers :
         {std::vector<LayerSize>{{1, 1}, {1, 1}}, std::vector<LayerSize>{{0, 0}, {1, 2}}}) {
        BoardScene board;
        board.writeLevel("d1", layout("L", layers));
        MahjongLevels catalogue;
        EXPECT_FALSE(catalogue.readCurrentLevel("Levels/d1", board.runtime().resources(), board.log()));
        EXPECT_EQ(board.errorLines(), 1);
        EXPECT_TRUE(board.log().contains("no display scale")) << board.log().lines().front().text;
    }
    // A true result means there is a problem. The first argument is the layer count: one layer of
    // 1 x 1 is refused, one of 1 x 2 is accepted.
    EXPECT_TRUE(levels::catalogueSizeProblem(1, 1, 1));
    EXPECT_FALSE(levels::catalogueSizeProblem(1, 1, 2));
    EXPECT_FALSE(levels::catalogueSizeProblem(levels::kMaxLayers, 2, 2)) << "the layer limit keeps every scale above 0";
    EXPECT_FALSE(levels::catalogueSizeProblem(levels::kMaxLayers, 20, 20));
}

TEST(MahjongLevelsTest, MissingFileReadsFalseAndKeepsTheLastRead) {
    BoardScene board;
    board.writeLevel("d1", layout("Kept", {{2, 4}, {1, 2}}));
    MahjongLevels catalogue;
    ASSERT_TRUE(catalogue.readCurrentLevel("Levels/d1", board.runtime().resources(), board.log()));
    // After a false return the last values still describe the earlier file, so a caller must check
    // the result before using them.
    EXPECT_FALSE(catalogue.readCurrentLevel("Levels/d2", board.runtime().resources(), board.log()));
    EXPECT_EQ(catalogue.lastName(), "Kept");
    EXPECT_NEAR(catalogue.lastSize(), 1.455f, 1e-5f);
}

TEST(MahjongLevelsTest, InitializeReplacesEarlierLists) {
    BoardScene board;
    board.writeLevel("d1", layout("A", {{2, 2}}));
    board.writeLevel("d2", layout("B", {{2, 2}}));
    MahjongLevels catalogue;
    catalogue.initializeLevels(board.runtime().resources(), board.log());
    // Marks the entry so that a second run which kept old entries would show. With d2 removed as
    // well, appending would give three entries and keeping the old list two; only a rebuilt list
    // has one, unsolved.
    catalogue.DualLevels[0].solved = true;
    board.removeLevel("d2");
    catalogue.initializeLevels(board.runtime().resources(), board.log());
    ASSERT_EQ(catalogue.DualLevels.size(), 1u);
    EXPECT_FALSE(catalogue.DualLevels[0].solved);
}

} // namespace
} // namespace levels
