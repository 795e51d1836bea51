/*
 * Checks the level preview that showLevel builds under a target object: where its container sits,
 * how it is scaled and tilted, and which blocks it holds. The tests follow one path: a level text
 * goes into the board scene, readLevelFromAssets loads it by name, and buildLevel takes a list
 * entry and fills LevelContainer and blocksOnLevel. The file name picks the layout, while the
 * number and type given to buildLevel pick the catalogue entry that sets the scale, so the two can
 * vary apart. The fixture shares one scene, one catalogue and one target among the steps of a
 * test.
 */
#include "board/showLevel.h"

#include <gtest/gtest.h>

#include <memory>

#include "BoardSceneSupport.h"
#include "board/MahjongLevels.h"
#include "board/currentLevel.h"
#include "board/model/BlockName.h"

namespace levels {
namespace {

using test::BoardScene;

using test::kExampleLayout;

using test::near;

class ShowLevelTest : public ::testing::Test {
protected:
    ShowLevelTest() {
        // The level files are written before the catalogue is initialised from the same runtime's
        // resources.
        board.writeLevel("d1", kExampleLayout);
        board.writeLevel("d2", kExampleLayout);
        board.writeLevel("s1", kExampleLayout);
        catalogue = std::make_shared<MahjongLevels>();
        catalogue->initializeLevels(board.runtime().resources(), board.runtime().log());
        // Give the lists sizes of their own, so a wrong list shows.
        catalogue->DualLevels[1].size = 2.0f;
        catalogue->SingleLevels[0].size = 3.0f;
        target = &board.scene().createObject("centre");
        // Off the origin on all three axes, so a container left at the origin fails the position
        // check.
        target->transform().setPosition({1.0f, -2.0f, 5.0f});
    }

    // Declared first and so destroyed last: the target is an object of this scene, and the
    // catalogue was filled from its runtime.
    BoardScene board;
    std::shared_ptr<MahjongLevels> catalogue;
    engine::GameObject* target = nullptr;
};

struct PreviewCase {
    const char* label;
    const char* type;
    int number;
    bool singleSided;
    // Expected local scale of the container: the entry's size times 0.7, so size 2.0 gives 1.4 and
    // size 3.0 gives 2.1.
    float scale;
    engine::Vec3 euler;
};

class PreviewPlacementTest : public ShowLevelTest, public ::testing::WithParamInterface<PreviewCase> {};

TEST_P(PreviewPlacementTest, ScaleFromTheListRotationFromTheMode) {
    const PreviewCase& c = GetParam();
    showLevel preview(*target, catalogue.get(), c.singleSided ? PlayMode::SingleSided : PlayMode::DoubleSided);
    // The same layout is read in all cases, so differences in the result come from the entry, the
    // type and the mode alone.
    preview.readLevelFromAssets("d1");
    preview.buildLevel(c.number, c.type);

    engine::GameObject* container = preview.LevelContainer.get();
    ASSERT_NE(container, nullptr);
    EXPECT_EQ(container->name(), "LevelContainer");
    EXPECT_EQ(container->transform().parent(), &target->transform());
    EXPECT_TRUE(container->activeSelf());
    EXPECT_EQ(near(container->transform().position()), near(target->transform().position()));
    EXPECT_EQ(near(container->transform().localScale()), near(engine::Vec3(c.scale)));
    // A quaternion and its negative are the same rotation, hence the absolute value. The dot
    // product is the cosine of half the angle between them, so 0.9999 allows about 1.6 degrees.
    EXPECT_GT(std::abs(glm::dot(container->transform().rotation(), engine::eulerToQuat(c.euler))), 0.9999f);
}

// The numbers count from 0: dual 1 and single 0 are the entries the fixture resized. The type
// "both" matches neither list and gives scale 0, but the container is still created.
INSTANTIATE_TEST_SUITE_P(
    Modes, PreviewPlacementTest,
    ::testing::Values(PreviewCase{"dual", "dual", 1, false, 2.0f * 0.7f, {-90.0f, 0.0f, 0.0f}},
                      PreviewCase{"single", "single", 0, true, 3.0f * 0.7f, {-70.0f, 20.0f, 0.0f}},
                      // The tilt follows the mode, not the type asked for.
                      PreviewCase{"dualInSingleMode", "dual", 1, true, 2.0f * 0.7f, {-70.0f, 20.0f, 0.0f}},
                      PreviewCase{"otherTypeScaleZero", "both", 0, false, 0.0f, {-90.0f, 0.0f, 0.0f}}),
    [](const auto& info) { return std::string(info.param.label); });

// A board wider or longer than the catalogue's table reaches keeps the table's last scale,
// so its preview would spill out of its slot onto the Play button: it shrinks to 9 cells.
struct SlotCase {
    const char* label;
    int rows, columns;
    // Expected extra factor: 9 divided by the longer side, at most 1. A board of 4 by 12 gives
    // 9/12 = 0.75, and one of 15 by 20 gives 9/20 = 0.45.
    float fit;
};

class PreviewSlotTest : public ShowLevelTest, public ::testing::WithParamInterface<SlotCase> {};

TEST_P(PreviewSlotTest, LargeBoardsShrinkToNineCellsAcross) {
    const SlotCase& c = GetParam();
    std::string text = "Wide\n1\n" + std::to_string(c.rows) + "\n" + std::to_string(c.columns) + "\n4\n";
    for (int r = 0; r < c.rows; ++r) text += std::string(static_cast<std::size_t>(c.columns), '1') + "\n";
    // Replaces the fixture's d2 after the catalogue was filled, so entry 1 keeps its size of 2.0.
    // For 18 rows the container's scale is then 2.0 * 0.7 * 0.5 = 0.7.
    board.writeLevel("d2", text);
    showLevel preview(*target, catalogue.get(), PlayMode::DoubleSided);
    preview.readLevelFromAssets("d2");
    preview.buildLevel(1, "dual");
    ASSERT_TRUE(preview.loaded());
    EXPECT_EQ(near(preview.LevelContainer->transform().localScale()), near(engine::Vec3(2.0f * 0.7f * c.fit)));
}

INSTANTIATE_TEST_SUITE_P(Boards, PreviewSlotTest,
                         ::testing::Values(SlotCase{"nineAcross", 8, 9, 1.0f}, SlotCase{"wide", 4, 12, 0.75f},
                                           SlotCase{"long", 18, 6, 0.5f}, SlotCase{"both", 15, 20, 0.45f}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(ShowLevelTest, PreviewHasThePlayBoardsBlocksAtTheSameLocalPlaces) {
    showLevel preview(*target, catalogue.get(), PlayMode::DoubleSided);
    preview.readLevelFromAssets("d1");
    preview.buildLevel(0, "dual");

    // The play board is built in the same scene from the same file and serves as the reference.
    currentLevel play(board.scene(), LevelChoice{"d1", PlayMode::DoubleSided});
    play.readLevelFromAssets();
    play.buildLevel();

    ASSERT_EQ(preview.blocksOnLevel.size(), play.blocksOnLevel.size());
    // Blocks are paired by position in the two lists, so both builders must create them in the
    // same order.
    for (std::size_t j = 0; j < play.blocksOnLevel.size(); ++j) {
        engine::GameObject* p = preview.blocksOnLevel[j].get();
        engine::GameObject* q = play.blocksOnLevel[j].get();
        ASSERT_NE(p, nullptr);
        const auto a = *parseBlockName(p->name());
        const auto b = *parseBlockName(q->name());
        EXPECT_EQ((CellRef{a.x, a.y, a.z}), (CellRef{b.x, b.y, b.z}));
        EXPECT_EQ(a.index, b.index);
        EXPECT_EQ(p->tag(), "block");
        EXPECT_EQ(p->transform().parent(), &preview.LevelContainer->transform());
        // Local positions leave out the container's scale and tilt, which differ between a preview
        // and a board in play.
        EXPECT_EQ(near(p->transform().localPosition()), near(q->transform().localPosition()));
    }
}

TEST_F(ShowLevelTest, SingleSidedPreviewDealsFacesUpTo38) {
    std::string text = "Big\n1\n8\n8\n4\n";
    // Eight rows of eight filled cells give 64 blocks; with faces dealt in pairs that is 32 draws.
    for (int r = 0; r < 8; ++r) text += "11111111\n";
    board.writeLevel("s1", text);
    showLevel preview(*target, catalogue.get(), PlayMode::SingleSided);
    preview.readLevelFromAssets("s1");
    preview.buildLevel(0, "single");
    int highest = 0;
    for (const auto& ref : preview.blocksOnLevel) {
        const int face = parseBlockName(ref->name())->face;
        EXPECT_GE(face, 1);
        EXPECT_LE(face, 38);
        highest = std::max(highest, face);
    }
    // If the draws are even, half of the faces lie above 19, so 32 draws that all miss them have a
    // chance of about 1 in 4 billion.
    EXPECT_GT(highest, 19) << "32 draws from 1 to 38";
}

TEST_F(ShowLevelTest, MissingFileGivesAnEmptyPreviewAndOneError) {
    // Drops what the fixture's set-up logged, so the count below covers the preview alone.
    board.log().clear();
    showLevel preview(*target, catalogue.get(), PlayMode::DoubleSided);
    preview.readLevelFromAssets("d9");
    // Building after a failed read must add neither blocks nor a second error line.
    preview.buildLevel(0, "dual");
    EXPECT_FALSE(preview.loaded());
    EXPECT_EQ(board.errorLines(), 1);
    EXPECT_TRUE(board.log().contains("Levels/d9"));
    EXPECT_TRUE(preview.blocksOnLevel.empty());
    EXPECT_TRUE(board.scene().findAllWithTag("block").empty());
}

TEST_F(ShowLevelTest, EntryOutsideTheCatalogueIsLoggedAndScaledToZero) {
    board.log().clear();
    showLevel preview(*target, catalogue.get(), PlayMode::DoubleSided);
    preview.readLevelFromAssets("d1");
    preview.buildLevel(5, "dual");
    EXPECT_TRUE(board.log().contains("dual level 5"));
    // Compared exactly, without near, because the scale is set to zero and not computed towards
    // it.
    EXPECT_EQ(preview.LevelContainer->transform().localScale(), engine::Vec3(0.0f));
}

TEST_F(ShowLevelTest, GoneTargetIsLoggedNotFollowed) {
    showLevel preview(*target, catalogue.get(), PlayMode::DoubleSided);
    preview.readLevelFromAssets("d1");
    // The preview was constructed with this object and outlives it. A frame runs before the build,
    // and the log is cleared after that frame so that only buildLevel's own error is counted.
    board.scene().destroy(*target);
    board.frames(1);
    board.log().clear();
    preview.buildLevel(0, "dual");
    EXPECT_EQ(board.errorLines(), 1);
    EXPECT_TRUE(board.scene().findAllWithTag("block").empty());
}

} // namespace
} // namespace levels
