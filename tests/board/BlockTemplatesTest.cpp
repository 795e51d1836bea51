/*
 * Creates blocks and markers by template name in a headless scene and checks the objects that come
 * out: tag, components, collider size and what a ray hits. BoardScene registers the templates in
 * its constructor, so a test can instantiate at once. The last test registers them again on a
 * runtime of its own with an empty assets folder, because there the log lines of failed picture
 * lookups are what is counted.
 */
#include "scenes/BlockTemplates.h"
#include "scenes/render/BlockLook.h"

#include <gtest/gtest.h>

#include "BoardSceneSupport.h"
#include "engine/BoxCollider.h"
#include "engine/Rendering.h"

namespace levels {
namespace {

using test::BoardScene;

// Straight down onto the block, as the play camera looks.
const engine::Ray kDown{{0.0f, 5.0f, 0.0f}, {0.0f, -1.0f, 0.0f}};

TEST(BlockTemplatesTest, EveryFaceIsAPickableBlockOfTheBlocksSize) {
    BoardScene board;
    for (int n = 1; n <= 39; ++n) {
        engine::GameObject* block = board.scene().instantiate("blocks/" + std::to_string(n));
        ASSERT_NE(block, nullptr) << n;
        EXPECT_EQ(block->tag(), "block");
        const auto* collider = block->getComponent<engine::BoxCollider>();
        ASSERT_NE(collider, nullptr);
        EXPECT_EQ(collider->size, engine::Vec3(0.669f, 0.306f, 0.937f));
        const auto* renderer = block->getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_EQ(renderer->shape, engine::MeshShape::Custom);
        EXPECT_EQ(renderer->customShape, scenes::kBlockShape);
        board.scene().destroy(*block);
    }
}

class MarkerPickTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MarkerPickTest, RaysGoThroughMarkersToTheBlock) {
    BoardScene board;
    engine::GameObject* block = board.scene().instantiate("blocks/5");
    engine::GameObject* marker = board.scene().instantiate(GetParam());
    ASSERT_NE(marker, nullptr);
    marker->transform().setParent(&block->transform(), true);
    EXPECT_NE(marker->tag(), "block");
    // The ray starts 5 above the block, then 5 below it, and -origin points each one back at the
    // centre. The hit has to be the block itself even though the marker hangs under it as a child.
    for (const engine::Vec3 origin : {kDown.origin, -kDown.origin}) {
        const auto hit = board.scene().raycast({origin, glm::normalize(-origin)});
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit->object, block);
    }
    // Something to see from either side of the board.
    std::vector<engine::MeshRenderer*> glows;
    marker->getComponentsInChildren(glows);
    EXPECT_EQ(glows.size(), 2u);
}

INSTANTIATE_TEST_SUITE_P(Markers, MarkerPickTest,
                         ::testing::Values("blocks/mark", "blocks/select", "blocks/hint", "blocks/focus"));

TEST(BlockTemplatesTest, TexturesAreLookedUpOnceWhenRegistered) {
    // A fresh registration against assets without pictures: one line per picture at most.
    testing_support::TempDir empty;
    testing_support::TempDir data;
    testing_support::TestRuntimeOptions options;
    options.assetsDir = empty.path();
    testing_support::TestRuntime bare(data.path(), options);
    scenes::registerBlockTemplates(bare.runtime());
    // The baseline is taken after registering and before a block is placed: 39 + 5 = 44 lines. The
    // 20 blocks and the mark placed below must leave it at 44; a lookup per instance would raise
    // it.
    const std::size_t registered = bare.runtime().log().lines().size();
    EXPECT_EQ(registered, 39u + 5u) << "39 faces, the side, the four markers";
    bare.runtime().scenes().registerScene("t", [](engine::Scene& s) {
        for (int i = 0; i < 20; ++i) s.instantiate("blocks/7");
        s.instantiate("blocks/mark");
    });
    bare.runtime().loadSceneNow("t");
    EXPECT_EQ(bare.runtime().log().lines().size(), registered) << "placing blocks logs nothing more";
}

} // namespace
} // namespace levels
