// The overlay over every scene: it sees the frame's input first, a press on one of its
// buttons never reaches the scene, it can take all input while it holds the screen, it
// lives across scene loads, and the script driver and the dump see its objects.

#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/UI.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What the scene is shown of the input, frame by frame.
class InputRecorder : public engine::Component {
public:
    std::vector<std::string> seen;
    void update() override {
        for (const engine::Touch& t : input().touches())
            if (t.phase == engine::TouchPhase::Began) seen.push_back("down");
            else if (t.phase == engine::TouchPhase::Ended) seen.push_back("up");
        if (input().keyDown(engine::Key::Escape)) seen.push_back("Escape");
    }
};

// Takes everything while enabled, as a full-screen panel does; counts the back key.
class Modal : public engine::Component {
public:
    int backKeys = 0;
    void update() override {
        if (input().keyDown(engine::Key::Escape)) ++backKeys;
        input().withholdAll();
    }
};

class OverlayTest : public testing::Test {
protected:
    void SetUp() override {
        auto build = [](engine::Scene& s) {
            s.createObject("Canvas").addComponent<engine::Canvas>();
            s.createObject("recorder").addComponent<InputRecorder>();
        };
        t.runtime().scenes().registerScene("first", build);
        t.runtime().scenes().registerScene("second", build);
        t.runtime().loadSceneNow("first");
        // A scene button under the whole screen, and an overlay button in the bottom strip.
        auto& sceneButton = t.scene().createObject("sceneButton", &t.find("Canvas")->transform());
        auto& rect = sceneButton.addComponent<engine::UIRect>();
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        sceneButton.addComponent<engine::UIButton>().onPress = [this] { ++scenePresses; };

        engine::Scene& overlay = t.runtime().overlay();
        auto& canvas = overlay.createObject("overlayCanvas");
        canvas.addComponent<engine::Canvas>();
        auto& strip = overlay.createObject("strip", &canvas.transform());
        auto& stripRect = strip.addComponent<engine::UIRect>();
        stripRect.anchorMin = {0, 0};
        stripRect.anchorMax = {1, 0};
        stripRect.pivot = {0.5f, 0};
        stripRect.sizeDelta = {0, 150};
        strip.addComponent<engine::UIButton>().onPress = [this] { ++stripPresses; };
    }
    std::vector<std::string>& seen() { return t.find("recorder")->getComponent<InputRecorder>()->seen; }

    testing_support::TempDir dir;
    testing_support::TestRuntime t{dir.path()};
    int scenePresses = 0;
    int stripPresses = 0;
};

TEST_F(OverlayTest, APressOnAnOverlayButtonNeverReachesTheScene) {
    t.run("tap 540 40");
    EXPECT_EQ(stripPresses, 1);
    EXPECT_EQ(scenePresses, 0);
    EXPECT_TRUE(seen().empty()) << "neither the press nor the lift of that finger: " << seen().front();

    t.run("tap 540 960");
    EXPECT_EQ(stripPresses, 1);
    EXPECT_EQ(scenePresses, 1);
    EXPECT_EQ(seen(), (std::vector<std::string>{"down", "up"}));
}

TEST_F(OverlayTest, AComponentHoldingTheScreenTakesEveryTapAndKey) {
    auto& modal = t.runtime().overlay().createObject("modal").addComponent<Modal>();
    t.run("tap 540 960\nkey Escape\nswipe 100 900 900 900\ntap 540 40");
    EXPECT_EQ(modal.backKeys, 1) << "the overlay sees the back key first";
    EXPECT_EQ(scenePresses, 0);
    EXPECT_TRUE(seen().empty());
    EXPECT_EQ(stripPresses, 1) << "the overlay's own buttons still act";

    modal.enabled = false;
    t.run("key Escape\ntap 540 960");
    EXPECT_EQ(seen(), (std::vector<std::string>{"Escape", "down", "up"}));
    EXPECT_EQ(scenePresses, 1);
}

TEST_F(OverlayTest, LivesAcrossSceneLoadsAndIsSeenByTheDriverAndTheDump) {
    t.run("scene second");
    ASSERT_EQ(t.scene().name(), "second");
    t.run("tap-object strip");
    EXPECT_EQ(stripPresses, 1) << "tap-object finds the overlay's objects";

    const nlohmann::json dump = t.dump();
    std::vector<std::string> names;
    for (const auto& o : dump["objects"]) names.push_back(o["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"Canvas", "recorder", "overlayCanvas", "strip"}))
        << "the scene's objects, then the overlay's";
}

} // namespace
