// Every scene a player meets, on phones and tablets held either way: what they read or tap
// is on the screen and clear of everything else, the backdrops cover the whole screen,
// text is neither tiny nor huge, and on a wide screen it is as large as on a portrait
// screen of the same height.

#include "FrontendFixture.h"
#include "scenes/DualSideGameScene.h"
#include "support/ScreenRect.h"

#include "engine/UI.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace frontend_test {
namespace {

using Rect = testing_support::ScreenRect;

struct Shape {
    const char* name;
    glm::ivec2 size;
};
const Shape kShapes[] = {{"phone 1080x2340", {1080, 2340}},
                         {"phone turned 2340x1080", {2340, 1080}},
                         {"tablet 1536x2048", {1536, 2048}},
                         {"tablet turned 2048x1536", {2048, 1536}},
                         {"desktop 1920x1080", {1920, 1080}}};

// What one screen shows: parts that must be on the screen and clear of one another, parts
// that must be on the screen (they lie on one of the first), pictures that must cover the
// whole screen, and the line height in pixels of every text.
struct Look {
    std::vector<std::pair<std::string, Rect>> apart;
    std::vector<std::pair<std::string, Rect>> onScreen;
    std::vector<std::pair<std::string, Rect>> covering;
    std::map<std::string, float> textPixels;
    // Whether a wide screen spreads the parts across its width (the map stays one column
    // at the height's scale, the splash and the dialogs stand in the middle).
    bool spreads = false;
};

// On screens from 3:2 the parts kept apart span more than this share of the width.
constexpr float kSpreadShare = 0.55f;

// Code points, not bytes: a Russian letter is two bytes.
float characters(const std::string& text) {
    return static_cast<float>(std::count_if(text.begin(), text.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

class SceneLayoutTest : public FrontendTest {
public:
    void SetUp() override {
        FrontendTest::SetUp();
        useShippedLevels();
    }

    // A first start on a screen of that size, the real play scene in place of the stand-in.
    void fresh(glm::ivec2 screen, const std::string& language = "English") {
        resetProcess();
        for (const auto& entry : std::filesystem::directory_iterator(data_.path())) std::filesystem::remove_all(entry);
        start(language, screen);
        scenes::registerDualSideGameScene(game().runtime());
        screen_ = screen;
    }

    engine::Vec2 toScreen(engine::Vec3 world) {
        return engine::Vec2(game().scene().mainCamera()->worldToScreenPoint(world));
    }

    // A page's rectangle.
    Rect page(const std::string& name) {
        const engine::Rect r = object(name).getComponent<engine::UIRect>()->screenRect();
        Rect out;
        out.add(r.min);
        out.add(r.max);
        return out;
    }
    float pageTextPixels(const std::string& name) {
        const engine::GameObject& o = object(name);
        return o.getComponent<engine::UIText>()->fontSize * engine::Canvas::scaleFactor(screen_) *
               o.getComponent<engine::UIRect>()->treeScale().y;
    }

    Rect box(const std::string& name) {
        return testing_support::screenRectOfBox(*game().scene().mainCamera(), object(name));
    }
    Rect picture(const std::string& name) { return pictureOf(object(name)); }
    // A switch's track (its collider is a deep box, larger on the screen than the switch).
    Rect track(const std::string& name) { return pictureOf(object(name).transform().find("trackOff")->gameObject()); }
    Rect pictureOf(const engine::GameObject& o) {
        return testing_support::screenRectOfPicture(*game().scene().mainCamera(), o);
    }
    // A label's band from where its anchor puts it: each line one character size high, its
    // width estimated generously at 0.6 character sizes a character (or its wrap width).
    Rect label(const std::string& name) {
        const engine::GameObject& o = object(name);
        const auto* mesh = o.getComponent<engine::TextMesh>();
        const float lines = 1.0f + static_cast<float>(std::count(mesh->text.begin(), mesh->text.end(), '\n'));
        float longest = 0.0f;
        std::size_t from = 0;
        while (from <= mesh->text.size()) {
            const std::size_t end = std::min(mesh->text.find('\n', from), mesh->text.size());
            longest = std::max(longest, characters(mesh->text.substr(from, end - from)));
            from = end + 1;
        }
        const float width = mesh->wrapWidth > 0.0f ? std::min(mesh->wrapWidth, mesh->characterSize * 0.6f * longest)
                                                   : mesh->characterSize * 0.6f * longest;
        const float height = mesh->characterSize * lines;
        const float left = mesh->anchor == engine::TextAnchor::MiddleLeft ? 0.0f : -width * 0.5f;
        Rect r;
        r.add(toScreen(o.transform().transformPoint({left, -height * 0.5f, 0})));
        r.add(toScreen(o.transform().transformPoint({left + width, height * 0.5f, 0})));
        return r;
    }
    float labelPixels(const std::string& name) {
        const engine::GameObject& o = object(name);
        const float half = o.getComponent<engine::TextMesh>()->characterSize * 0.5f;
        return std::abs(toScreen(o.transform().transformPoint({0, half, 0})).y -
                        toScreen(o.transform().transformPoint({0, -half, 0})).y);
    }
    Rect blocksUnder(const std::string& name) {
        Rect r;
        const engine::Transform& parent = object(name).transform();
        for (engine::GameObject* block : game().scene().findAllWithTag("block"))
            if (!block->destroyed() && block->activeInHierarchy() && block->transform().isChildOf(parent))
                r.add(testing_support::screenRectOfBox(*game().scene().mainCamera(), *block));
        return r;
    }

    // The logo of the language shown.
    std::string logo() {
        const engine::GameObject* russian = game().find("LogoRU");
        return russian && russian->activeInHierarchy() ? "LogoRU" : "LogoEN";
    }

    Look gate() {
        game().run("scene gate\nframes 2");
        Look look;
        look.apart = {{logo(), page(logo())}, {"PP", page("PP")}};
        look.spreads = true;
        for (const char* name : {"PPHeader", "PPText", "PPLink", "ppB"}) look.onScreen.emplace_back(name, page(name));
        look.covering = {{"gateBackground", page("gateBackground")}};
        for (const char* name : {"PPHeader", "PPText", "PPLinkText", "ppBText"})
            look.textPixels[name] = pageTextPixels(name);
        return look;
    }

    Look splash() {
        game().run("scene splash\nframes 2");
        Look look;
        look.apart = {{logo(), page(logo())}};
        look.covering = {{"splashMesh", page("splashMesh")}};
        return look;
    }

    Look mainMenu(bool quitDialog) {
        game().run("scene mainmenu\nwait 1");
        Look look;
        if (quitDialog) {
            game().run("key Escape\nwait 1");
            look.apart = {{"messagePanel", picture("messagePanel")}};
            look.onScreen = {{"messageOkButton", box("messageOkButton")},
                             {"messageNoButton", box("messageNoButton")},
                             {"headerText", label("headerText")}};
            look.textPixels["headerText"] = labelPixels("headerText");
            return look;
        }
        look.spreads = true;
        object("mainmenu_continuebutton").setActive(true);
        for (const char* name : {"mainmenu_playbutton2", "mainmenu_continuebutton", "mainmenu_playbutton",
                                 "dailyButton", "mainmenu_soundbutton", "mainmenu_helpbutton", "mainmenu_moregames"})
            look.apart.emplace_back(name, box(name));
        look.apart.emplace_back(logo(), picture(logo()));
        for (const char* name : {"AllPyramidsText", "dailyResultText"}) {
            look.apart.emplace_back(name, label(name));
            look.textPixels[name] = labelPixels(name);
        }
        return look;
    }

    Look newGame() {
        game().run("scene mainmenu\nscene newGame\nwait 1");
        Look look;
        look.spreads = true;
        for (const char* name : {"gui_switcher2", "gui_switcher1", "clearFacesSwitch", "winnableSwitch"})
            look.apart.emplace_back(name, track(name));
        for (const char* name : {"gui_arrow_left", "gui_arrow_right", "gui_pushBackButton", "gui_pushGameButton"})
            look.apart.emplace_back(name, picture(name));
        for (const char* name : {"newGameText", "gameModeText", "skinNameText", "clearFacesText", "winnableText",
                                 "CurrentLevelName", "CurrentLevelTitle", "CurrentLevelNumberMesh",
                                 "CurrentLevelDifficulty", "bestTimeText", "backText", "playText"}) {
            look.apart.emplace_back(name, label(name));
            look.textPixels[name] = labelPixels(name);
        }
        look.apart.emplace_back("centred preview", blocksUnder("CentralContainer"));
        return look;
    }

    Look map() {
        game().run("scene Map\nframes 2");
        Look look;
        look.apart = {{"mapBackButton", page("mapBackButton")}};
        // The map covers the screen, or the backdrop beside it does.
        look.covering = {
            {active("mapSides") ? "mapSides" : "Content", page(active("mapSides") ? "mapSides" : "Content")}};
        EXPECT_EQ(active("mapSides"), page("Content").width() < static_cast<float>(screen_.x)) << page("Content");
        // The nodes in view: each whole across, none over another.
        for (int i = 1;; ++i) {
            const std::string node = "Level" + std::to_string(i);
            if (!game().find(node)) break;
            const Rect r = page(node);
            if (r.top < 0.0f || r.bottom > static_cast<float>(screen_.y)) continue;
            EXPECT_GE(r.left, 0.0f) << node << " " << r;
            EXPECT_LE(r.right, static_cast<float>(screen_.x)) << node << " " << r;
            if (r.bottom >= 0.0f && r.top <= static_cast<float>(screen_.y)) {
                look.onScreen.emplace_back(node, r);
                look.textPixels[node + "Text"] = pageTextPixels(node + "Text");
            }
        }
        EXPECT_GE(look.onScreen.size(), 4u) << "nodes wholly in view";
        return look;
    }

    Look play(bool leaveDialog) {
        game().run("scene dualSideGame\nwait 1");
        Look look;
        if (leaveDialog) {
            game().tapObject("menu_button");
            game().run("wait 1");
            look.apart = {{"panel", picture("panel")}};
            look.onScreen = {{"ifYouStopGameText", label("ifYouStopGameText")}};
            look.textPixels["ifYouStopGameText"] = labelPixels("ifYouStopGameText");
            return look;
        }
        Rect counters;
        for (const char* name : {"timeIcon", "freePairTextIcon", "blockCountTextIcon", "shuffleCountTextIcon"})
            counters.add(picture(name));
        for (const char* name : {"time", "freePairText", "blockCountText", "shuffleCountText"}) {
            counters.add(label(name));
            look.textPixels[name] = labelPixels(name);
        }
        look.apart = {{"counters", counters}, {"board", blocksUnder("LevelContainer")}};
        look.spreads = true;
        for (const char* name : {"menu_button", "undo_button", "shuffle_button", "help_button"})
            look.apart.emplace_back(name, picture(name));
        return look;
    }

    Look lookAt(const std::string& scene) {
        if (scene == "gate") return gate();
        if (scene == "splash") return splash();
        if (scene == "mainmenu") return mainMenu(false);
        if (scene == "mainmenu, quit dialog") return mainMenu(true);
        if (scene == "newGame") return newGame();
        if (scene == "Map") return map();
        if (scene == "dualSideGame") return play(false);
        if (scene == "dualSideGame, leave dialog") return play(true);
        ADD_FAILURE() << "no scene " << scene;
        return {};
    }

    glm::ivec2 screen_{0, 0};
};

const char* const kScenes[] = {"gate",    "splash", "mainmenu",     "mainmenu, quit dialog",
                               "newGame", "Map",    "dualSideGame", "dualSideGame, leave dialog"};

// Text between 1.4 % and 10 % of the screen's shorter side high.
constexpr float kSmallestText = 0.014f;
constexpr float kLargestText = 0.10f;

TEST_F(SceneLayoutTest, EverySceneIsOnScreenApartAndReadableOnEveryShape) {
    for (const char* language : {"English", "Russian"})
        for (const Shape& shape : kShapes)
            for (const char* scene : kScenes) {
                SCOPED_TRACE(testing::Message() << scene << " on " << shape.name << " in " << language);
                fresh(shape.size, language);
                const Look look = lookAt(scene);
                ASSERT_FALSE(look.apart.empty());
                for (std::size_t i = 0; i < look.apart.size(); ++i) {
                    const auto& [name, rect] = look.apart[i];
                    EXPECT_TRUE(rect.inside(shape.size)) << name << " " << rect;
                    for (std::size_t j = i + 1; j < look.apart.size(); ++j)
                        EXPECT_FALSE(rect.overlaps(look.apart[j].second))
                            << name << " " << rect << " over " << look.apart[j].first << " " << look.apart[j].second;
                }
                if (look.spreads && shape.size.x * 2 >= shape.size.y * 3) {
                    Rect all;
                    for (const auto& part : look.apart) all.add(part.second);
                    EXPECT_GT(all.width(), kSpreadShare * static_cast<float>(shape.size.x))
                        << "the parts " << all << " leave the width unused";
                }
                for (const auto& [name, rect] : look.onScreen)
                    EXPECT_TRUE(rect.inside(shape.size)) << name << " " << rect;
                for (const auto& [name, rect] : look.covering)
                    EXPECT_TRUE(rect.left <= 0.0f && rect.bottom <= 0.0f &&
                                rect.right >= static_cast<float>(shape.size.x) &&
                                rect.top >= static_cast<float>(shape.size.y))
                        << name << " " << rect << " leaves some of the screen bare";
                const float shorter = static_cast<float>(std::min(shape.size.x, shape.size.y));
                for (const auto& [name, pixels] : look.textPixels) {
                    EXPECT_GE(pixels, kSmallestText * shorter) << name;
                    EXPECT_LE(pixels, kLargestText * shorter) << name;
                }
            }
}

TEST_F(SceneLayoutTest, WideScreensShowTextAsLargeAsAPortraitScreenOfTheSameHeight) {
    for (const Shape& shape : kShapes) {
        if (shape.size.x * 2 < shape.size.y * 3) continue; // laid out in columns from 3:2
        const glm::ivec2 portrait{shape.size.y * 9 / 16, shape.size.y};
        for (const char* scene : kScenes) {
            SCOPED_TRACE(testing::Message() << scene << " on " << shape.name);
            fresh(portrait);
            const Look upright = lookAt(scene);
            fresh(shape.size);
            const Look wide = lookAt(scene);
            for (const auto& [name, pixels] : wide.textPixels) {
                const auto before = upright.textPixels.find(name);
                if (before == upright.textPixels.end()) continue; // a map node in view on one only
                EXPECT_NEAR(pixels, before->second, before->second * 0.1f) << name;
            }
        }
    }
}

// A phone turned while on a scene: the scene is laid out again in the next frame and keeps
// its state; turned back, every part is where the portrait layout put it.
TEST_F(SceneLayoutTest, TurningThePhoneRelaysEachSceneAtOnceAndKeepsItsState) {
    const glm::ivec2 upright{1080, 2340};
    const glm::ivec2 turned{2340, 1080};
    auto turn = [this](glm::ivec2 to) {
        game().window().setScreenSize(to);
        screen_ = to;
        game().run("frames 1");
    };

    // The gate: the panel goes to the right half and comes back.
    fresh(upright);
    gate();
    const Rect panel = page("PP");
    turn(turned);
    EXPECT_GT(page("PP").left, 0.5f * static_cast<float>(turned.x)) << page("PP");
    EXPECT_TRUE(page("PP").inside(turned));
    turn(upright);
    EXPECT_EQ(page("PP").left, panel.left);
    EXPECT_EQ(page("PP").top, panel.top);

    // The map: scrolled up, it keeps its scroll and its open node through the turns.
    fresh(upright);
    map();
    game().run("swipe 540 1800 540 600\nframes 30");
    const engine::Vec2 scrolled = object("Content").getComponent<engine::UIRect>()->anchoredPosition;
    const engine::Vec3 openScale = object("Level1").transform().localScale();
    turn(turned);
    EXPECT_EQ(object("Content").getComponent<engine::UIRect>()->anchoredPosition, scrolled);
    EXPECT_EQ(object("Level1").transform().localScale(), openScale);
    turn(upright);
    EXPECT_EQ(object("Content").getComponent<engine::UIRect>()->anchoredPosition, scrolled);

    // The new-game screen: the carousel keeps its level; at rest the previews stand in the
    // new row at once, and a slide under way ends in it.
    fresh(upright);
    newGame();
    game().run("tap-object gui_arrow_right\nwait 1");
    ASSERT_EQ(text("CurrentLevelName"), "2");
    const engine::Vec3 centre = object("CentralContainer").transform().position();
    const engine::Vec3 playAt = object("gui_pushGameButton").transform().position();
    turn(turned);
    EXPECT_EQ(text("CurrentLevelName"), "2");
    EXPECT_TRUE(blocksUnder("CentralContainer").inside(turned)) << blocksUnder("CentralContainer");
    EXPECT_FALSE(blocksUnder("LeftContainer").overlaps(track("winnableSwitch"))) << "the side previews wait off screen";
    EXPECT_GT(blocksUnder("RightContainer").left, static_cast<float>(turned.x));
    EXPECT_LT(blocksUnder("LeftContainer").right, 0.0f);
    game().run("tap-object gui_arrow_right\nframes 3");
    turn(upright);
    game().run("wait 1");
    EXPECT_EQ(text("CurrentLevelName"), "3");
    EXPECT_LT(glm::distance(object("CentralContainer").transform().position(), centre), 1e-4f);
    EXPECT_LT(glm::distance(object("gui_pushGameButton").transform().position(), playAt), 1e-4f);
    EXPECT_TRUE(blocksUnder("CentralContainer").inside(upright));
}

} // namespace
} // namespace frontend_test
