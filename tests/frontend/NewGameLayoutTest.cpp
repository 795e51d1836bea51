// What a player sees of the new-game screen with the shipped layouts: the centred preview
// keeps clear of the level number and the layout's name above it and of the level count
// below it, on every level, in both modes, on tall phones and on tablets.

#include "FrontendFixture.h"
#include "support/ScreenRect.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>

namespace frontend_test {
namespace {

using Rect = testing_support::ScreenRect;

class NewGameLayoutTest : public FrontendTest {
public:
    engine::Vec2 toScreen(engine::Vec3 world) {
        return engine::Vec2(game().scene().mainCamera()->worldToScreenPoint(world));
    }

    // The new-game screen from a first start (no stored mode from an earlier case) on a
    // screen of that size, in that mode; returns the number of levels the carousel holds.
    int openCarouselAfreshIn(bool singleSided, glm::ivec2 screen) {
        resetProcess();
        for (const auto& entry : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(entry);
        start("English", screen).run("scene mainmenu\nscene newGame");
        if (singleSided) game().run("tap-object gui_switcher2\nwait 1");
        const std::string counter = text("CurrentLevelNumberMesh");
        const auto slash = counter.find('/');
        EXPECT_NE(slash, std::string::npos) << counter;
        return slash == std::string::npos ? 0 : std::stoi(counter.substr(slash + 1));
    }

    // Every corner of every block box of the centred preview.
    Rect centrePreview() {
        Rect r;
        const engine::Transform& container = object("CentralContainer").transform();
        for (engine::GameObject* block : game().scene().findAllWithTag("block")) {
            if (block->destroyed() || !block->transform().isChildOf(container)) continue;
            r.add(testing_support::screenRectOfBox(*game().scene().mainCamera(), *block));
        }
        return r;
    }

    // Every corner of every block box of a side preview.
    Rect sidePreview(const char* container) {
        Rect r;
        const engine::Transform& parent = object(container).transform();
        for (engine::GameObject* block : game().scene().findAllWithTag("block")) {
            if (block->destroyed() || !block->transform().isChildOf(parent)) continue;
            r.add(testing_support::screenRectOfBox(*game().scene().mainCamera(), *block));
        }
        return r;
    }
    Rect arrow(const char* name) {
        return testing_support::screenRectOfBox(*game().scene().mainCamera(), object(name));
    }

    // The band a one-line label takes: its line height, the text's width estimated
    // generously at one character size per character.
    Rect labelBand(const std::string& name) {
        const engine::GameObject& o = object(name);
        const auto* mesh = o.getComponent<engine::TextMesh>();
        const float halfHeight = mesh->characterSize * 0.5f;
        const float halfWidth = mesh->characterSize * 0.5f * static_cast<float>(mesh->text.size());
        const engine::Vec3 at = o.transform().position();
        Rect r;
        r.add(toScreen(at + engine::Vec3(-halfWidth, -halfHeight, 0)));
        r.add(toScreen(at + engine::Vec3(halfWidth, halfHeight, 0)));
        return r;
    }
};

// The first line of the shipped layout file, as a player would read it.
std::string layoutName(bool singleSided, int level) {
    std::ifstream file(std::filesystem::path(QUINTARO_ASSETS_DIR) / "Levels" /
                       ((singleSided ? "s" : "d") + std::to_string(level) + ".txt"));
    std::string line;
    std::getline(file, line);
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    return line;
}

TEST_F(NewGameLayoutTest, CentredPreviewLeavesTheLevelLabelsClear) {
    struct Case {
        bool singleSided;
        glm::ivec2 screen;
    };
    const Case cases[] = {
        {false, {1080, 1920}}, {true, {1080, 1920}}, {false, {1080, 2520}}, {true, {1080, 2520}},
        {false, {1536, 2048}}, {true, {1536, 2048}}, {false, {2048, 1536}}, {true, {2048, 1536}},
    };
    useShippedLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.singleSided ? "single-sided " : "double-sided ") << c.screen.x << "x"
                                        << c.screen.y);
        const int levels = openCarouselAfreshIn(c.singleSided, c.screen);
        ASSERT_GE(levels, 2);
        for (int level = 1; level <= levels; ++level) {
            ASSERT_EQ(text("CurrentLevelName"), std::to_string(level));
            const Rect preview = centrePreview();
            EXPECT_FALSE(preview.overlaps(labelBand("CurrentLevelName")))
                << "level " << level << ": preview " << preview << " number " << labelBand("CurrentLevelName");
            EXPECT_EQ(text("CurrentLevelTitle"), layoutName(c.singleSided, level));
            EXPECT_FALSE(preview.overlaps(labelBand("CurrentLevelTitle")))
                << "level " << level << ": preview " << preview << " name " << labelBand("CurrentLevelTitle");
            EXPECT_FALSE(labelBand("CurrentLevelTitle").overlaps(labelBand("CurrentLevelName")))
                << "level " << level << ": name under the number";
            EXPECT_FALSE(preview.overlaps(labelBand("CurrentLevelNumberMesh")))
                << "level " << level << ": preview " << preview << " count " << labelBand("CurrentLevelNumberMesh");
            EXPECT_FALSE(preview.overlaps(labelBand("bestTimeText")))
                << "level " << level << ": preview " << preview << " best time " << labelBand("bestTimeText");
            game().run("tap-object gui_arrow_right\nwait 1");
        }
    }
}

TEST_F(NewGameLayoutTest, SidePreviewsKeepClearOfTheArrowsOnTablets) {
    struct Case {
        bool singleSided;
        glm::ivec2 screen;
    } cases[] = {{false, {1536, 2048}}, {true, {1536, 2048}}, {false, {2048, 1536}}, {true, {2048, 1536}}};
    useShippedLevels();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.singleSided ? "single-sided " : "double-sided ") << c.screen.x << "x"
                                        << c.screen.y);
        const int levels = openCarouselAfreshIn(c.singleSided, c.screen);
        ASSERT_GE(levels, 3);
        for (int level = 1; level <= levels; ++level) {
            const Rect left = sidePreview("LeftContainer");
            const Rect right = sidePreview("RightContainer");
            EXPECT_FALSE(left.overlaps(arrow("gui_arrow_left")))
                << "level " << level << ": left preview " << left << " arrow " << arrow("gui_arrow_left");
            EXPECT_FALSE(right.overlaps(arrow("gui_arrow_right")))
                << "level " << level << ": right preview " << right << " arrow " << arrow("gui_arrow_right");
            game().run("tap-object gui_arrow_right\nwait 1");
        }
    }
}

} // namespace
} // namespace frontend_test
