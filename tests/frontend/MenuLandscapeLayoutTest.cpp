// What a player sees of the main menu on screens wider than tall: the logo and the small
// buttons in a left column, the play buttons in a right one, nothing off the screen or
// over anything else, text as large as on a portrait phone of the same height, and the
// menu laid out again at once when the phone turns.

#include "FrontendFixture.h"
#include "support/ScreenRect.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace frontend_test {
namespace {

using Rect = testing_support::ScreenRect;

// Measures the main menu in screen pixels and compares the rectangles with each other, with the
// screen edges and with its middle. A test builds a menu with freshMenu for a given screen size,
// then box, picture and label project the named objects through the current scene's main camera.
// Rectangles and heights are returned as plain values, so they can be kept while the next menu is
// built or the window is resized. The turning test resizes a running menu instead of starting a
// new one.
class MenuLandscapeLayoutTest : public FrontendTest {
public:
    // The menu of a first start (no rate prompt from earlier starts) on a screen of that size.
    void freshMenu(glm::ivec2 screen, const std::string& then = "") {
        resetProcess();
        // Emptying the data directory resets the start counter too. Without it, the third screen
        // size in a loop would be the third menu start, and the rate prompt would open over the
        // menu.
        for (const auto& entry : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(entry);
        start("English", screen).run("scene mainmenu\nwait 1\n" + then);
    }
    engine::Vec2 toScreen(engine::Vec3 world) {
        return engine::Vec2(game().scene().mainCamera()->worldToScreenPoint(world));
    }
    Rect box(const std::string& name) {
        return testing_support::screenRectOfBox(*game().scene().mainCamera(), object(name));
    }
    // A flat picture's quad.
    Rect picture(const std::string& name) {
        return testing_support::screenRectOfPicture(*game().scene().mainCamera(), object(name));
    }
    // A label's band, generously: one character size per character (or its wrap width),
    // one line height per line.
    Rect label(const std::string& name) {
        const engine::GameObject& o = object(name);
        const auto* mesh = o.getComponent<engine::TextMesh>();
        // Lines are one more than the line breaks in the text, so a text without a break counts as
        // one line and "a\nb" as two.
        const float lines = 1.0f + static_cast<float>(std::count(mesh->text.begin(), mesh->text.end(), '\n'));
        const float halfWidth = mesh->wrapWidth > 0.0f
                                    ? mesh->wrapWidth * 0.5f
                                    : mesh->characterSize * 0.5f * static_cast<float>(mesh->text.size());
        const float halfHeight = mesh->characterSize * 0.5f * lines;
        const engine::Vec3 at = o.transform().position();
        Rect r;
        // Two opposite corners are enough, as the rectangle grows to take in each added point. The
        // label is taken to be centred on its object's position.
        r.add(toScreen(at + engine::Vec3(-halfWidth, -halfHeight, 0)));
        r.add(toScreen(at + engine::Vec3(halfWidth, halfHeight, 0)));
        return r;
    }
    // A line's height in pixels.
    float lineHeight(const std::string& name) {
        const engine::GameObject& o = object(name);
        const float size = o.getComponent<engine::TextMesh>()->characterSize;
        const engine::Vec3 at = o.transform().position();
        // Top edge minus bottom edge of one line; this is positive because screen y grows upwards.
        return toScreen(at + engine::Vec3(0, size * 0.5f, 0)).y - toScreen(at - engine::Vec3(0, size * 0.5f, 0)).y;
    }

    // Everything a player reads or taps on the menu, with Continue shown.
    std::vector<std::pair<std::string, Rect>> menuParts() {
        // This changes the scene: Continue stays active afterwards, so that its place is part of
        // the overlap checks.
        object("mainmenu_continuebutton").setActive(true);
        // Ten parts in all: seven buttons by their boxes, the logo by its picture and two labels
        // by their estimated bands.
        std::vector<std::pair<std::string, Rect>> parts;
        for (const char* name : {"mainmenu_playbutton2", "mainmenu_continuebutton", "mainmenu_playbutton",
                                 "dailyButton", "mainmenu_soundbutton", "mainmenu_helpbutton", "mainmenu_moregames"})
            parts.emplace_back(name, box(name));
        parts.emplace_back("LogoEN", picture("LogoEN"));
        for (const char* name : {"AllPyramidsText", "dailyResultText"}) parts.emplace_back(name, label(name));
        return parts;
    }
};

struct Screen {
    const char* name;
    glm::ivec2 size;
};
// The sizes match their names: 960/540 is 16:9, 1260/540 is 21:9 and 1280/800 is 16:10.
const Screen kLandscapeScreens[] = {{"16:9", {960, 540}}, {"21:9", {1260, 540}}, {"16:10", {1280, 800}}};

TEST_F(MenuLandscapeLayoutTest, MainMenuPartsAreOnScreenApartAndInTwoColumns) {
    for (const Screen& screen : kLandscapeScreens) {
        SCOPED_TRACE(screen.name);
        freshMenu(screen.size);
        ASSERT_TRUE(active("LogoEN"));
        const auto parts = menuParts();
        for (std::size_t i = 0; i < parts.size(); ++i) {
            EXPECT_TRUE(parts[i].second.inside(screen.size)) << parts[i].first << " " << parts[i].second;
            // Starting at i + 1 compares each pair once and no part with itself, which makes 45
            // pairs for ten parts.
            for (std::size_t j = i + 1; j < parts.size(); ++j)
                EXPECT_FALSE(parts[i].second.overlaps(parts[j].second))
                    << parts[i].first << " " << parts[i].second << " over " << parts[j].first << " " << parts[j].second;
        }
        // For 960x540 the middle is 480: the left parts must end before it and the right parts
        // begin after it. The logo is measured by its picture, as in menuParts.
        const float middle = 0.5f * static_cast<float>(screen.size.x);
        for (const char* left : {"LogoEN", "mainmenu_soundbutton", "mainmenu_helpbutton", "mainmenu_moregames"})
            EXPECT_LT(std::string(left) == "LogoEN" ? picture(left).right : box(left).right, middle) << left;
        for (const char* right : {"mainmenu_playbutton2", "mainmenu_playbutton", "dailyButton"})
            EXPECT_GT(box(right).left, middle) << right;
    }
}

TEST_F(MenuLandscapeLayoutTest, MainMenuTextIsAsOnAPortraitScreenOfTheSameHeight) {
    for (const Screen& screen : kLandscapeScreens) {
        SCOPED_TRACE(screen.name);
        // Integer arithmetic, multiplying first: a height of 540 gives 540 * 9 / 16 = 303 after
        // truncation, and 800 gives 450.
        const glm::ivec2 portrait{screen.size.y * 9 / 16, screen.size.y};
        freshMenu(portrait);
        const float tall = lineHeight("AllPyramidsText");
        freshMenu(screen.size);
        const float wide = lineHeight("AllPyramidsText");
        // Allows 5 percent smaller to 10 percent larger, so a 20 pixel line may come out between
        // 19 and 22 pixels.
        EXPECT_GT(wide, 0.95f * tall);
        EXPECT_LT(wide, 1.1f * tall);
    }
}

TEST_F(MenuLandscapeLayoutTest, HelpPanelOpensBesideTheLeftColumnOnWideScreens) {
    for (const Screen& screen : kLandscapeScreens) {
        SCOPED_TRACE(screen.name);
        freshMenu(screen.size, "tap-object mainmenu_helpbutton\nwait 1");
        ASSERT_TRUE(active("helpScreen"));
        const Rect panel = picture("helpFrame");
        EXPECT_TRUE(panel.inside(screen.size)) << panel;
        // These buttons stay in view beside the open panel, so it must not cover them.
        for (const char* name : {"mainmenu_soundbutton", "mainmenu_helpbutton", "mainmenu_moregames"})
            EXPECT_FALSE(panel.overlaps(box(name))) << name << " " << box(name) << " panel " << panel;
        EXPECT_FALSE(panel.overlaps(picture("LogoEN")));
        game().run("tap-object helpCloseButton\nwait 1");
        EXPECT_FALSE(active("helpScreen"));
    }
}

TEST_F(MenuLandscapeLayoutTest, TurningThePhoneRelaysTheMainMenuAtOnce) {
    freshMenu({540, 960});
    std::vector<std::pair<std::string, engine::Vec3>> portrait;
    // The list includes the help panel although it is closed here, so hidden parts must be laid
    // out again as well.
    for (const char* name : {"mainmenu_playbutton2", "mainmenu_playbutton", "LogoEN", "helpScreen", "AllPyramidsText"})
        portrait.emplace_back(name, object(name).transform().localPosition());
    const Rect tall = box("mainmenu_playbutton2");
    // On a screen 540 wide the middle is 270, and the play button must reach across it, which
    // shows the single centred column.
    EXPECT_LT(tall.left, 270.0f);
    EXPECT_GT(tall.right, 270.0f);
    game().window().setScreenSize({960, 540});
    // A single frame is all the menu gets to react to the new size.
    game().run("frames 1");
    EXPECT_GT(box("mainmenu_playbutton2").left, 480.0f);
    EXPECT_LT(picture("LogoEN").right, 480.0f);
    game().window().setScreenSize({540, 960});
    game().run("frames 1");
    // Exact equality is intended: turning there and back must restore the same positions, with no
    // drift from one layout to the next.
    for (const auto& [name, at] : portrait) EXPECT_EQ(object(name).transform().localPosition(), at) << name;
}

} // namespace
} // namespace frontend_test
