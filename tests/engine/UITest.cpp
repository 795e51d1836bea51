/*
 * Checks how UI rectangles are laid out on the screen and how buttons and scroll views react to
 * taps and swipes. The fixture hangs everything on one canvas and runs at half the reference size,
 * so sizes set in reference pixels come out halved in screen pixels and the two cannot be
 * confused. Layout is read directly from the rectangles, while input goes through script commands
 * or queued finger events and takes effect when frames run.
 */
#include "engine/UI.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "support/TestRuntime.h"

#include <gtest/gtest.h>

namespace {

class UITest : public testing::Test {
protected:
    void SetUp() override {
        t.runtime().scenes().registerScene("empty", [](engine::Scene&) {});
        t.runtime().loadSceneNow("empty");
        canvas = &t.scene().createObject("Canvas");
        canvas->addComponent<engine::Canvas>();
    }
    // Creates an object with a rectangle under the given parent, or directly under the canvas when
    // there is none.
    engine::UIRect& rect(const char* name, engine::GameObject* parent = nullptr) {
        auto& o = t.scene().createObject(name, parent ? &parent->transform() : &canvas->transform());
        return o.addComponent<engine::UIRect>();
    }

    testing_support::TempDir dir;
    testing_support::TestRuntime t{dir.path(), halfSize()};
    // 540 by 960 is half of 1080 by 1920. It is static because it is called while the members are
    // still being initialised.
    static testing_support::TestRuntimeOptions halfSize() {
        testing_support::TestRuntimeOptions o;
        o.screen = {540, 960};
        return o;
    }
    engine::GameObject* canvas = nullptr;
};

TEST_F(UITest, AnchoredRectsScaleWithTheScreen) {
    auto& bar = rect("bar");
    // Both anchors lie on the top edge, from left to right, so a sizeDelta of 0 across means the
    // full width. The pivot at the top lets the height grow downwards: 960 - 200 / 2 = 860.
    bar.anchorMin = {0, 1};
    bar.anchorMax = {1, 1};
    bar.pivot = {0.5f, 1};
    bar.sizeDelta = {0, 200};
    const engine::Rect r = bar.screenRect();
    EXPECT_FLOAT_EQ(r.min.x, 0);
    EXPECT_FLOAT_EQ(r.max.x, 540);
    EXPECT_FLOAT_EQ(r.max.y, 960);
    EXPECT_FLOAT_EQ(r.min.y, 860) << "200 reference pixels at half scale";

    auto& button = rect("button", &bar.gameObject());
    button.anchoredPosition = {100, 0};
    button.sizeDelta = {100, 100};
    const engine::Rect b = button.screenRect();
    // The bar's centre is at 270, and an offset of 100 reference pixels adds 50.
    EXPECT_FLOAT_EQ(b.center().x, 270 + 50);
    EXPECT_FLOAT_EQ(b.center().y, 910);
    EXPECT_FLOAT_EQ(b.size().x, 50);
}

TEST_F(UITest, TopmostInteractableButtonActsWhenThePointerGoesDown) {
    int under = 0;
    int over = 0;
    auto& a = rect("under");
    a.sizeDelta = {400, 400};
    a.gameObject().addComponent<engine::UIButton>().onPress = [&] { ++under; };
    // Created after "under", with the same centre, so it lies on top at (270, 480).
    auto& b = rect("over");
    b.sizeDelta = {200, 200};
    auto& overButton = b.gameObject().addComponent<engine::UIButton>();
    overButton.onPress = [&] { ++over; };

    t.run("tap 270 480");
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 0);

    // A button that is not interactable lets the tap through to the one beneath it.
    overButton.interactable = false;
    t.run("tap 270 480");
    EXPECT_EQ(over, 1);
    EXPECT_EQ(under, 1);

    // Outside both: the larger square is 200 screen pixels wide around the centre, so it begins at
    // x = 170.
    t.run("tap 10 10");
    EXPECT_EQ(under, 1);
}

TEST_F(UITest, ScrollViewDragsItsContentWithinBounds) {
    auto& view = rect("view");
    view.sizeDelta = {1080, 1000};
    auto& content = rect("content", &view.gameObject());
    // Pins the content by its top edge to the top of the view. It can then scroll from 0 to 3000 -
    // 1000 = 2000.
    content.anchorMin = content.anchorMax = {0.5f, 1};
    content.pivot = {0.5f, 1};
    content.sizeDelta = {1080, 3000};
    view.gameObject().addComponent<engine::UIScrollView>().content = &content.gameObject();
    t.frames(1);

    t.run("swipe 270 400 270 600"); // 200 px up at half scale is 400 reference px
    EXPECT_NEAR(content.anchoredPosition.y, 400.0f, 1e-3f);
    // 500 screen pixels add 1000, from 400 to 1400. The same swipe again would reach 2400 and
    // stops at 2000.
    t.run("swipe 270 250 270 750");
    EXPECT_NEAR(content.anchoredPosition.y, 1400.0f, 1e-3f);
    t.run("swipe 270 250 270 750");
    EXPECT_NEAR(content.anchoredPosition.y, 2000.0f, 1e-3f) << "stops where the content's end meets the view's";
    // Three swipes down of 1200 reference pixels each are more than the 2000 there are, so the
    // content stops at 0.
    t.run("swipe 270 700 270 100\nswipe 270 700 270 100\nswipe 270 700 270 100");
    EXPECT_NEAR(content.anchoredPosition.y, 0.0f, 1e-3f);
}

TEST_F(UITest, ButtonsInAScrollViewActOnALiftThatDidNotDrag) {
    auto& view = rect("view");
    view.sizeDelta = {1080, 1000};
    auto& content = rect("content", &view.gameObject());
    content.sizeDelta = {1080, 3000};
    view.gameObject().addComponent<engine::UIScrollView>().content = &content.gameObject();
    auto& node = rect("node", &content.gameObject());
    node.sizeDelta = {300, 300};
    int presses = 0;
    node.gameObject().addComponent<engine::UIButton>().onPress = [&] { ++presses; };
    t.frames(1);

    // Starts inside the button, which spans y from 405 to 555 on the screen.
    t.run("swipe 270 480 270 700");
    EXPECT_EQ(presses, 0) << "a drag that starts on a button scrolls and presses nothing";
    EXPECT_GT(content.anchoredPosition.y, 0.0f);

    // Brings the button back under the point (270, 480) for the press below.
    content.anchoredPosition = {0, 0};
    t.frames(1);
    // The finger events are queued by hand so that the count can be checked between touching down
    // and lifting.
    engine::InputEvent down;
    down.type = engine::InputEvent::Type::FingerDown;
    down.position = {270, 480};
    t.runtime().input().queue(down);
    t.frames(1);
    EXPECT_EQ(presses, 0) << "not when the finger goes down ...";
    engine::InputEvent up = down;
    up.type = engine::InputEvent::Type::FingerUp;
    t.runtime().input().queue(up);
    t.frames(1);
    EXPECT_EQ(presses, 1) << "... but when it is lifted where it went down";
}

TEST_F(UITest, LocalScaleScalesARectAndWhatHangsOnIt) {
    auto& node = rect("node");
    node.anchoredPosition = {200, 0};
    node.sizeDelta = {200, 200};
    auto& badge = rect("badge", &node.gameObject());
    badge.anchoredPosition = {100, 0};
    badge.sizeDelta = {40, 40};
    node.transform().setLocalScale(engine::Vec3(0.5f));
    const engine::Rect n = node.screenRect();
    // The node's own offset is not scaled by its local scale: 200 at half screen scale is 100.
    EXPECT_FLOAT_EQ(n.center().x, 270 + 100) << "the scale leaves the pivot where it was";
    EXPECT_FLOAT_EQ(n.size().x, 50);
    const engine::Rect b = badge.screenRect();
    // Here both scales apply: 100 * 0.5 * 0.5 = 25, and the size is 40 * 0.25 = 10.
    EXPECT_FLOAT_EQ(b.center().x, 370 + 25) << "a child's offset shrinks with its parent";
    EXPECT_FLOAT_EQ(b.size().x, 10);
    // Covers the local scales of the tree without the screen's own half.
    EXPECT_FLOAT_EQ(badge.treeScale().y, 0.5f);
}

} // namespace
