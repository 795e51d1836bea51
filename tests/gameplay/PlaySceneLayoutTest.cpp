// What a player sees of the play scene with the shipped layouts: every block on screen and
// clear of the counters at the top and the buttons at the bottom, the largest board filling
// a phone's screen, and the leave-level dialog on screen at a readable size, on tall
// phones, phones and tablets both ways round.

#include "scenes/PlaySceneLayout.h"
#include "board/model/BlockName.h"
#include "board/model/LayoutReader.h"
#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"
#include "gameplay/levelBuild.h"
#include "support/FreePlay.h"
#include "support/ScreenRect.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace gameplay_test {
namespace {

using Rect = testing_support::ScreenRect;

class PlaySceneLayoutTest : public ::testing::Test {
protected:
    void SetUp() override { testing_support::resetGameState(); }
    void TearDown() override {
        game_.reset();
        testing_support::resetGameState();
    }

    // The shipped layout `file` ("d8", "s3") in free play, as the new-game screen leaves it.
    void play(const std::string& file, glm::ivec2 screen) {
        game_.reset();
        data_ = std::make_unique<testing_support::TempDir>();
        game_ = testing_support::startFreePlay(data_->path(), file, screen);
    }

    engine::Vec2 toScreen(engine::Vec3 world) {
        return engine::Vec2(game_->scene().mainCamera()->worldToScreenPoint(world));
    }
    engine::GameObject& object(const std::string& name) {
        engine::GameObject* o = game_->find(name);
        if (!o) throw std::runtime_error("no object named " + name);
        return *o;
    }

    // Each block's box, from its eight corners.
    std::vector<Rect> blocks() {
        std::vector<Rect> rects;
        for (const auto& block : game_->find("Main Camera")->getComponent<levelBuild>()->LoadedLevel->blocksOnLevel)
            rects.push_back(testing_support::screenRectOfBox(*game_->scene().mainCamera(), *block.get()));
        return rects;
    }
    Rect board() {
        Rect r;
        for (const Rect& block : blocks()) r.add(block);
        return r;
    }

    // A flat picture's quad.
    Rect picture(const std::string& name) {
        const engine::GameObject& o = object(name);
        const engine::Vec3 half = o.getComponent<engine::MeshRenderer>()->size * 0.5f;
        Rect r;
        for (const engine::Vec3 corner : {engine::Vec3(-half.x, -half.y, 0), engine::Vec3(half.x, half.y, 0)})
            r.add(toScreen(o.transform().transformPoint(corner)));
        return r;
    }

    // A one-line label's band: its line height, the text's width estimated generously at
    // two thirds of the character size per character (the counters show digits), from
    // where its anchor puts it.
    Rect label(const std::string& name) {
        const engine::GameObject& o = object(name);
        const auto* mesh = o.getComponent<engine::TextMesh>();
        const float half = mesh->characterSize * 0.5f;
        const float width = mesh->characterSize * 0.67f * static_cast<float>(mesh->text.size());
        const bool fromLeft = mesh->anchor == engine::TextAnchor::MiddleLeft;
        Rect r;
        r.add(toScreen(o.transform().transformPoint({fromLeft ? 0.0f : -width * 0.5f, -half, 0})));
        r.add(toScreen(o.transform().transformPoint({fromLeft ? width : width * 0.5f, half, 0})));
        return r;
    }

    // The character size of a label on screen, in pixels.
    float characterPixels(const std::string& name) {
        const engine::GameObject& o = object(name);
        const float half = o.getComponent<engine::TextMesh>()->characterSize * 0.5f;
        return std::abs(toScreen(o.transform().transformPoint({0, half, 0})).y -
                        toScreen(o.transform().transformPoint({0, -half, 0})).y);
    }

    // What the counters show: their icons and numbers.
    Rect counters() {
        Rect r;
        for (const char* name : {"timeIcon", "freePairTextIcon", "blockCountTextIcon", "shuffleCountTextIcon"})
            r.add(picture(name));
        for (const char* name : {"time", "freePairText", "blockCountText", "shuffleCountText"}) r.add(label(name));
        return r;
    }

    static constexpr const char* kButtons[] = {"menu_button", "undo_button", "shuffle_button", "help_button"};

    std::unique_ptr<testing_support::TempDir> data_;
    std::unique_ptr<testing_support::TestRuntime> game_;
};

struct Screen {
    const char* shape;
    glm::ivec2 size;
};
const Screen kScreens[] = {{"9:21", {540, 1260}}, {"9:16", {540, 960}}, {"3:4", {768, 1024}}, {"4:3", {1024, 768}}};

// Every shipped layout, "d1" ... then "s1" ..., as the catalogue probes them.
std::vector<std::string> shippedLayouts() {
    std::vector<std::string> files;
    for (const char* prefix : {"d", "s"})
        for (int n = 1; std::filesystem::exists(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels" /
                                                (prefix + std::to_string(n) + ".txt"));
             ++n)
            files.push_back(prefix + std::to_string(n));
    return files;
}

// The shipped layout with the most blocks (of those, the most layers).
std::string largestLayout() {
    std::string best;
    int bestBlocks = -1;
    int bestLayers = -1;
    for (const std::string& file : shippedLayouts()) {
        std::ifstream in(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels" / (file + ".txt"), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        const auto board = levels::readLayout(text.str());
        if (!board) continue;
        const int blocks = board.value().blocksCount;
        const int layers = board.value().LayerCount;
        if (blocks > bestBlocks || (blocks == bestBlocks && layers > bestLayers)) {
            best = file;
            bestBlocks = blocks;
            bestLayers = layers;
        }
    }
    return best;
}

// The board leans towards the player: a tap at the point where a block's face is drawn
// must reach that block. Every block's near face centre is projected to the screen; the
// ray back through it hits that block or one nearer the camera that covers it, and at the
// board's four outer edges, where nothing covers, exactly the block drawn there. A real
// tap there selects it when it is free.
TEST_F(PlaySceneLayoutTest, TapsHitTheBlockDrawnUnderTheFingerOnEveryScreen) {
    const std::string layout = largestLayout();
    ASSERT_FALSE(layout.empty());
    for (const Screen& screen : kScreens) {
        SCOPED_TRACE(testing::Message() << layout << " at " << screen.shape);
        play(layout, screen.size);
        levelBuild& controller = *game_->find("Main Camera")->getComponent<levelBuild>();
        engine::Camera& camera = *game_->scene().mainCamera();
        const engine::Vec3 eye = camera.transform().position();
        struct Drawn {
            engine::GameObject* block;
            engine::Vec2 point;
        };
        std::vector<Drawn> drawn;
        for (const auto& ref : controller.LoadedLevel->blocksOnLevel) {
            engine::GameObject* block = ref.get();
            ASSERT_NE(block, nullptr);
            const engine::Vec3 size = block->getComponent<engine::BoxCollider>()->size;
            const engine::Vec3 top = block->transform().transformPoint({0.0f, size.y * 0.5f, 0.0f});
            const engine::Vec3 bottom = block->transform().transformPoint({0.0f, -size.y * 0.5f, 0.0f});
            const engine::Vec3 face = glm::distance(top, eye) < glm::distance(bottom, eye) ? top : bottom;
            const engine::Vec2 point(camera.worldToScreenPoint(face));
            const auto hit = game_->scene().raycast(camera.screenPointToRay(point));
            ASSERT_TRUE(hit) << block->name() << " at " << point.x << ", " << point.y;
            EXPECT_TRUE(hit->object == block || glm::distance(hit->point, eye) < glm::distance(face, eye) - 1e-3f)
                << "a tap on " << block->name() << " hits " << hit->object->name() << " behind it";
            drawn.push_back({block, point});
        }
        // The outermost blocks on screen: left, right, bottom, top.
        const auto outermost = [&](auto key) {
            return *std::min_element(drawn.begin(), drawn.end(),
                                     [&](const Drawn& a, const Drawn& b) { return key(a.point) < key(b.point); });
        };
        const Drawn edges[] = {
            outermost([](engine::Vec2 p) { return p.x; }), outermost([](engine::Vec2 p) { return -p.x; }),
            outermost([](engine::Vec2 p) { return p.y; }), outermost([](engine::Vec2 p) { return -p.y; })};
        bool tapped = false;
        for (const Drawn& edge : edges) {
            const auto hit = game_->scene().raycast(camera.screenPointToRay(edge.point));
            ASSERT_TRUE(hit);
            EXPECT_EQ(hit->object, edge.block) << "outer block " << edge.block->name();
            const auto cell = levels::parseBlockName(edge.block->name());
            ASSERT_TRUE(cell);
            if (tapped || !controller.LoadedLevel->checkRemovePossibility(cell->x, cell->y, cell->z)) continue;
            game_->run("tap " + std::to_string(static_cast<int>(std::lround(edge.point.x))) + " " +
                       std::to_string(static_cast<int>(std::lround(edge.point.y))));
            EXPECT_EQ(controller.countOfSelection, 1);
            EXPECT_EQ(controller.selectedBlocksNumbers[0], cell->index) << edge.block->name();
            tapped = true;
        }
        EXPECT_TRUE(tapped) << "no outer block was free";
    }
}

TEST_F(PlaySceneLayoutTest, EveryShippedBoardIsOnScreenAndClearOfTheCountersAndButtons) {
    const std::vector<std::string> layouts = shippedLayouts();
    ASSERT_FALSE(layouts.empty());
    for (const Screen& screen : kScreens)
        for (const std::string& layout : layouts) {
            play(layout, screen.size);
            // A double-sided board is looked at from both faces: turned, its layers swap
            // heights, so the nearest blocks are others.
            const bool dual = layout.front() == 'd';
            for (const char* side : {"front", "back"}) {
                if (std::string(side) == "back") {
                    if (!dual) break;
                    const int w = screen.size.x;
                    const int h = screen.size.y;
                    game_->run("swipe " + std::to_string(w * 4 / 5) + " " + std::to_string(h / 2) + " " +
                               std::to_string(w / 5) + " " + std::to_string(h / 2 + 20) + "\nwait 1.5");
                    ASSERT_EQ(game_->find("Main Camera")->getComponent<levelBuild>()->LoadedLevel->currentSide, "back")
                        << layout;
                }
                SCOPED_TRACE(testing::Message() << layout << " (" << side << ") at " << screen.shape);
                const Rect blocks = board();
                EXPECT_TRUE(blocks.inside(screen.size)) << "board " << blocks;
                // The bar behind the counters runs across the whole screen; no block under it.
                const Rect bar = picture("countersBackground");
                EXPECT_LT(blocks.top, bar.bottom) << "board " << blocks << " counters' bar " << bar;
                EXPECT_TRUE(counters().inside(screen.size)) << "counters " << counters();
                // The lost-board notice lies under the bar and clear of the board it speaks of.
                const Rect notice = picture("lostBoardNoticeBackground");
                EXPECT_TRUE(notice.inside(screen.size)) << "notice " << notice;
                EXPECT_LE(notice.top, bar.bottom + 1.0f) << "notice " << notice << " counters' bar " << bar;
                EXPECT_FALSE(notice.overlaps(blocks)) << "notice " << notice << " board " << blocks;
                // Its letters at least half the counters' height, its two lines inside the strip.
                const float letters = characterPixels("lostBoardNotice");
                EXPECT_GE(letters, 0.5f * characterPixels("blockCountText"));
                EXPECT_LE(2.0f * letters, notice.height());
                for (std::size_t i = 0; i < std::size(kButtons); ++i)
                    for (std::size_t j = i + 1; j < std::size(kButtons); ++j)
                        EXPECT_FALSE(picture(kButtons[i]).overlaps(picture(kButtons[j])))
                            << kButtons[i] << " " << kButtons[j];
                for (const char* button : kButtons) {
                    const Rect rect = picture(button);
                    EXPECT_TRUE(rect.inside(screen.size)) << button << " " << rect;
                    for (const Rect& block : this->blocks())
                        EXPECT_FALSE(block.overlaps(rect)) << "block " << block << " " << button << " " << rect;
                }
            }
        }
}

// The smallest side, in pixels, of the tile faces the camera sees: each block's near face
// (its four corners projected), the narrowest of them.
float smallestTileSide(testing_support::TestRuntime& game) {
    const engine::Camera& camera = *game.scene().mainCamera();
    const engine::Vec3 eye = camera.transform().position();
    float smallest = std::numeric_limits<float>::max();
    for (const auto& ref : game.find("Main Camera")->getComponent<levelBuild>()->LoadedLevel->blocksOnLevel) {
        const engine::GameObject* block = ref.get();
        if (!block) continue;
        const engine::Vec3 half = block->getComponent<engine::BoxCollider>()->size * 0.5f;
        const engine::Transform& t = block->transform();
        const bool topNearer = glm::distance(t.transformPoint({0, half.y, 0}), eye) <
                               glm::distance(t.transformPoint({0, -half.y, 0}), eye);
        const float y = topNearer ? half.y : -half.y;
        Rect face;
        for (const float x : {-half.x, half.x})
            for (const float z : {-half.z, half.z})
                face.add(engine::Vec2(camera.worldToScreenPoint(t.transformPoint({x, y, z}))));
        smallest = std::min({smallest, face.width(), face.height()});
    }
    return smallest;
}

// Reports the smallest tile of every shipped layout on every screen of these tests and on a
// 1080x2340 phone (as test properties and on standard output), and holds that phone's
// tiles to 40 pixels at least without zoom.
TEST_F(PlaySceneLayoutTest, TileSizeOfEveryShippedLayoutIsReported) {
    std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
    screens.push_back({"1080x2340", {1080, 2340}});
    for (const Screen& screen : screens) {
        float smallest = std::numeric_limits<float>::max();
        std::string where;
        for (const std::string& layout : shippedLayouts()) {
            play(layout, screen.size);
            const float side = smallestTileSide(*game_);
            if (side < smallest) {
                smallest = side;
                where = layout;
            }
            if (std::string(screen.shape) == "1080x2340") {
                EXPECT_GE(side, 40.0f) << layout << ": its smallest tile is " << side << " pixels across";
            }
        }
        std::ostringstream line;
        line << std::fixed << std::setprecision(1) << smallest << " px (" << where << ")";
        RecordProperty(std::string("smallestTile_") + screen.shape, line.str());
        std::cout << "smallest tile at " << screen.shape << " (" << screen.size.x << "x" << screen.size.y
                  << "): " << line.str() << "\n";
    }
}

// Phones and a wide tablet on their side: the counters in a column at the left edge, the
// buttons in a column at the right edge, the board between them over the whole height.
const Screen kLandscapeScreens[] = {{"16:9", {960, 540}}, {"21:9", {1260, 540}}, {"16:10", {1280, 800}}};

TEST_F(PlaySceneLayoutTest, LandscapePutsCountersAndButtonsAtTheSidesOfEveryShippedBoard) {
    const std::vector<std::string> layouts = shippedLayouts();
    for (const Screen& screen : kLandscapeScreens)
        for (const std::string& layout : layouts) {
            SCOPED_TRACE(testing::Message() << layout << " at " << screen.shape);
            play(layout, screen.size);
            ASSERT_TRUE(game_->find("layout")->getComponent<scenes::PlaySceneLayout>()->sideColumns());
            const Rect blocks = board();
            const Rect shown = counters();
            EXPECT_TRUE(blocks.inside(screen.size)) << "board " << blocks;
            EXPECT_TRUE(shown.inside(screen.size)) << "counters " << shown;
            EXPECT_FALSE(shown.overlaps(blocks)) << "counters " << shown << " board " << blocks;
            EXPECT_LT(shown.right, 0.4f * static_cast<float>(screen.size.x)) << "at the left";
            const Rect notice = picture("lostBoardNoticeBackground");
            EXPECT_TRUE(notice.inside(screen.size)) << "notice " << notice;
            EXPECT_FALSE(notice.overlaps(blocks)) << "notice " << notice << " board " << blocks;
            for (std::size_t i = 0; i < std::size(kButtons); ++i) {
                const Rect rect = picture(kButtons[i]);
                EXPECT_TRUE(rect.inside(screen.size)) << kButtons[i] << " " << rect;
                EXPECT_GT(rect.left, 0.6f * static_cast<float>(screen.size.x)) << kButtons[i] << " at the right";
                EXPECT_FALSE(rect.overlaps(blocks)) << kButtons[i] << " " << rect << " board " << blocks;
                for (std::size_t j = i + 1; j < std::size(kButtons); ++j)
                    EXPECT_FALSE(rect.overlaps(picture(kButtons[j]))) << kButtons[i] << " " << kButtons[j];
            }
        }
}

TEST_F(PlaySceneLayoutTest, LandscapeTextIsAsOnAPortraitScreenOfTheSameHeightAndTheBoardIsLarger) {
    const std::string layout = largestLayout();
    for (const Screen& screen : kLandscapeScreens) {
        SCOPED_TRACE(screen.shape);
        const glm::ivec2 portrait{screen.size.y * 9 / 16, screen.size.y};
        play(layout, portrait);
        const float digit = characterPixels("blockCountText");
        const float button = picture("menu_button").width();
        const float portraitBoard = board().height();
        play(layout, screen.size);
        EXPECT_NEAR(characterPixels("blockCountText"), digit, digit * 0.03f);
        EXPECT_NEAR(picture("menu_button").width(), button, button * 0.03f);
        EXPECT_GT(board().height(), 1.3f * portraitBoard) << "the board uses the height the bars gave up";
        EXPECT_GT(board().height(), 0.7f * static_cast<float>(screen.size.y));
    }
}

TEST_F(PlaySceneLayoutTest, TurningThePhoneRelaysThePlaySceneAtOnceAndKeepsTheGame) {
    play("d8", {540, 960});
    std::vector<engine::Vec3> portraitButtons;
    for (const char* name : kButtons) portraitButtons.push_back(object(name).transform().position());
    levelBuild& controller = *game_->find("Main Camera")->getComponent<levelBuild>();
    game_->tapObject(controller.LoadedLevel->FreeBlocks.front().block->name());
    ASSERT_EQ(controller.countOfSelection, 1);
    const int blocksLeft = controller.LoadedLevel->blocksCount;
    const auto& layout = *game_->find("layout")->getComponent<scenes::PlaySceneLayout>();

    game_->window().setScreenSize({960, 540});
    game_->run("frames 1");
    EXPECT_TRUE(layout.sideColumns());
    EXPECT_TRUE(board().inside({960, 540})) << board();
    EXPECT_GT(picture("menu_button").left, 0.6f * 960.0f);
    EXPECT_EQ(controller.countOfSelection, 1);
    EXPECT_EQ(controller.LoadedLevel->blocksCount, blocksLeft);

    game_->window().setScreenSize({540, 960});
    game_->run("frames 1");
    EXPECT_FALSE(layout.sideColumns());
    for (std::size_t i = 0; i < std::size(kButtons); ++i)
        EXPECT_LT(glm::distance(object(kButtons[i]).transform().position(), portraitButtons[i]), 1e-4f)
            << kButtons[i] << " back in its row";
    EXPECT_EQ(controller.countOfSelection, 1);
}

TEST_F(PlaySceneLayoutTest, CountersAndButtonsKeepTheirSizeOnScreen) {
    // Pixels of a counter's digit and of a button across, by screen, as the scene was first
    // laid out; within 3 %.
    struct Case {
        glm::ivec2 screen;
        float digit;
        float button;
    };
    const Case cases[] = {{{540, 1260}, 49.3f, 123.2f},
                          {{540, 960}, 49.2f, 123.1f},
                          {{768, 1024}, 52.5f, 131.3f},
                          {{1024, 768}, 39.4f, 98.4f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        play("d1", c.screen);
        EXPECT_NEAR(characterPixels("blockCountText"), c.digit, c.digit * 0.03f);
        EXPECT_NEAR(picture("menu_button").width(), c.button, c.button * 0.03f);
    }
}

TEST_F(PlaySceneLayoutTest, LargestBoardFillsAPhoneScreen) {
    // The last layout of each list is the hardest and among the largest.
    std::string lastDual, lastSingle;
    for (const std::string& layout : shippedLayouts()) (layout.front() == 'd' ? lastDual : lastSingle) = layout;
    for (const std::string& layout : {lastDual, lastSingle}) {
        SCOPED_TRACE(layout);
        play(layout, {540, 960});
        const Rect blocks = board();
        // The room under the counters is the board's from the lost-board notice's strip down.
        const float freeTop = picture("lostBoardNoticeBackground").bottom;
        const float freeBottom = picture("menu_button").top;
        const float ofWidth = blocks.width() / 540.0f;
        const float ofHeight = blocks.height() / (freeTop - freeBottom);
        EXPECT_GE(std::max(ofWidth, ofHeight), 0.8f)
            << "board " << blocks << ": " << ofWidth << " of the width, " << ofHeight << " of the free height";
    }
}

TEST_F(PlaySceneLayoutTest, LeaveLevelDialogIsOnScreenAndReadable) {
    std::vector<Screen> screens(std::begin(kScreens), std::end(kScreens));
    screens.insert(screens.end(), std::begin(kLandscapeScreens), std::end(kLandscapeScreens));
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.shape);
        play("d8", screen.size);
        game_->tapObject("menu_button");
        game_->run("wait 1");
        ASSERT_NE(game_->find("levelExitMessage"), nullptr);
        const Rect panel = picture("panel");
        EXPECT_TRUE(panel.inside(screen.size)) << "panel " << panel;
        // A line of its text at least 2.5 % of the screen's shorter side high.
        const float shorter = static_cast<float>(std::min(screen.size.x, screen.size.y));
        EXPECT_GE(characterPixels("ifYouStopGameText"), 0.025f * shorter);
    }
}

} // namespace
} // namespace gameplay_test
