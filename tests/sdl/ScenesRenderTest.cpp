// Every scene of the game drawn offscreen: a real picture, and on the play scene the
// board where the blocks are.

#include "SdlFixture.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "scenes/GameScenes.h"

#include <fstream>
#include <set>

namespace {

using sdl_testing::Rgb;

// A small double-sided pyramid of 40 blocks in three layers.
constexpr const char* kLayout = "Render test\n3\n"
                                "4\n6\n4\n111111\n111111\n111111\n111111\n"
                                "3\n5\n1\n11111\n11111\n00000\n"
                                "2\n3\n1\n111\n111\n";

// Runs scenes on the fixture's hidden window with kLayout as both free-play levels. The scene name
// is the parameter of the TEST_P below; the TEST_F on its alias never asks for a parameter.
class ScenesRenderTest : public sdl_testing::SdlRenderFixture, public ::testing::WithParamInterface<const char*> {
protected:
    std::filesystem::path levelsDir() override { return ownLevels(kLayout); }

    // A skip in the base SetUp returns only from that function and leaves no runtime behind, so it
    // has to be checked before runtime() is used.
    void SetUp() override {
        SdlRenderFixture::SetUp();
        if (IsSkipped()) return;
        scenes::registerGameScenes(runtime());
    }

    void load(const std::string& name) {
        ASSERT_TRUE(runtime().scenes().hasScene(name)) << "scene " << name << " is not registered";
        ASSERT_TRUE(runtime().loadSceneNow(name));
        // Long enough for entry animations to settle.
        run(45);
    }
};

TEST_P(ScenesRenderTest, DrawsARealPicture) {
    load(GetParam());
    std::set<int> colours;
    std::map<int, int> counts;
    for (int y = 0; y < size().y; y += 2)
        for (int x = 0; x < size().x; x += 2) {
            const Rgb p = pixel(x, y);
            // Each channel keeps its top four bits, so slight shading does not count as a new
            // colour: (255, 128, 15) becomes 15, 8, 0 and the key 3968.
            const int key = (p.r / 16) << 8 | (p.g / 16) << 4 | (p.b / 16);
            colours.insert(key);
            ++counts[key];
        }
    int most = 0;
    for (const auto& [key, n] : counts) most = std::max(most, n);
    // The number of points the loops visit: 180 * 320 = 57600 for a 360x640 picture.
    const double samples = (size().x / 2) * (size().y / 2);
    EXPECT_GT(colours.size(), 24u) << "too few colours: the picture looks blank";
    EXPECT_LT(most / samples, 0.99) << "one colour covers everything";
}

INSTANTIATE_TEST_SUITE_P(Scenes, ScenesRenderTest,
                         ::testing::Values("demo", "gate", "splash", "mainmenu", "newGame", "Map", "dualSideGame"),
                         [](const auto& info) { return std::string(info.param); });

using PlaySceneRenderTest = ScenesRenderTest;

// Where the blocks project, the picture must change when the board is hidden.
TEST_F(PlaySceneRenderTest, BoardAreaShowsBlocks) {
    load("dualSideGame");
    const auto blocks = runtime().scene().findAllWithTag("block");
    // kLayout holds 24 + 10 + 6 blocks in its three layers.
    ASSERT_GE(blocks.size(), 40u);
    engine::Camera* camera = runtime().scene().mainCamera();
    ASSERT_NE(camera, nullptr);
    std::vector<std::pair<glm::ivec2, Rgb>> seen;
    for (engine::GameObject* b : blocks) {
        const engine::Vec3 p = camera->worldToScreenPoint(b->transform().position());
        const glm::ivec2 at(p);
        ASSERT_TRUE(at.x >= 0 && at.y >= 0 && at.x < size().x && at.y < size().y) << b->name() << " is off screen";
        // The colour is copied now because the next run() overwrites the picture that pixel()
        // reads.
        seen.emplace_back(at, pixel(at.x, at.y));
    }
    engine::GameObject* pyramid = runtime().scene().find("pyramid");
    ASSERT_NE(pyramid, nullptr);
    pyramid->setActive(false);
    run(1);
    int changed = 0;
    // Each comparison adds 0 or 1. The distance sums the differences of the three channels, so a
    // change of 20 in each is still too small to count.
    for (const auto& [at, before] : seen) changed += pixel(at.x, at.y).distance(before) > 60;
    // Four fifths in whole numbers: 32 of 40 centres.
    EXPECT_GE(changed, static_cast<int>(seen.size() * 8 / 10)) << "of " << seen.size() << " block centres";
    // The whole board costs a handful of draw calls.
    pyramid->setActive(true);
    run(1);
    EXPECT_GE(graphics().lastFrameStats().tiles, 40);
}

} // namespace
