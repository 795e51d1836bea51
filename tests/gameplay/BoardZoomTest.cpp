// Zoom and pan of the board: pinch through the touch reader, the wheel, the double tap back
// to the fitted view, and taps that pick the block under the finger at any zoom.

#include "PlaySceneFixture.h"

#include "board/model/BlockGeometry.h"
#include "engine/Camera.h"
#include "engine/Input.h"
#include "gameplay/BoardZoom.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace gameplay_test {
namespace {

using engine::InputEvent;
using engine::Vec2;
using engine::Vec3;

BoardZoom& zoomOf(PlayScene& t) { return *t.find("Main Camera")->getComponent<BoardZoom>(); }
engine::Camera& cameraOf(PlayScene& t) { return *t.find("Main Camera")->getComponent<engine::Camera>(); }

std::string shippedLayout(const std::string& name) {
    std::ifstream in(std::string(QUINTARO_ASSETS_DIR) + "/Levels/" + name + ".txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void finger(PlayScene& t, InputEvent::Type type, int id, Vec2 at) {
    InputEvent e;
    e.type = type;
    e.fingerId = id;
    e.position = at;
    t.runtime().input().queue(e);
}

// Two fingers down about `middle`, `from` pixels apart, spread to `to` apart over 6 frames
// (moving `shift` as they go), and lifted one after the other.
void pinch(PlayScene& t, Vec2 middle, float from, float to, Vec2 shift = Vec2(0.0f)) {
    finger(t, InputEvent::Type::FingerDown, 1, middle - Vec2(from * 0.5f, 0));
    finger(t, InputEvent::Type::FingerDown, 2, middle + Vec2(from * 0.5f, 0));
    t.frames(1);
    for (int i = 1; i <= 6; ++i) {
        const float gap = from + (to - from) * static_cast<float>(i) / 6.0f;
        const Vec2 at = middle + shift * (static_cast<float>(i) / 6.0f);
        finger(t, InputEvent::Type::FingerMove, 1, at - Vec2(gap * 0.5f, 0));
        finger(t, InputEvent::Type::FingerMove, 2, at + Vec2(gap * 0.5f, 0));
        t.frames(1);
    }
    const Vec2 end = middle + shift;
    finger(t, InputEvent::Type::FingerUp, 2, end + Vec2(to * 0.5f, 0));
    t.frames(1);
    finger(t, InputEvent::Type::FingerUp, 1, end - Vec2(to * 0.5f, 0));
    t.frames(2);
}

// The screen point of the middle of a block's face that looks at the camera.
Vec2 faceOnScreen(PlayScene& t, const engine::GameObject& block) {
    const engine::Transform& b = block.transform();
    const Vec3 up = b.rotation() * Vec3(0, 1, 0);
    const float half = levels::BlockGeometry::thickness * 0.5f * b.lossyScale().y;
    const Vec3 top = b.position() + (up.y >= 0.0f ? up : -up) * half;
    const Vec3 p = cameraOf(t).worldToScreenPoint(top);
    return {p.x, p.y};
}

// Every free block whose face lies on the screen between the counters and the buttons is
// what a ray from that point hits first, as a tap sees it; returns how many were tried.
int freeBlocksPickedRight(PlayScene& t) {
    const glm::ivec2 screen = cameraOf(t).screenSize();
    int tried = 0;
    for (std::size_t j = 0; j < t.board().blocksOnLevel.size(); ++j) {
        engine::GameObject* block = t.board().blocksOnLevel[j].get();
        if (!block) continue;
        const auto p = levels::parseBlockName(block->name());
        if (!t.board().checkRemovePossibility(p->x, p->y, p->z)) continue;
        const Vec2 at = faceOnScreen(t, *block);
        if (at.x < 20 || at.x > screen.x - 20 || at.y < screen.y * 0.25f || at.y > screen.y * 0.8f) continue;
        ++tried;
        const auto hit = t.scene().raycast(cameraOf(t).screenPointToRay(at));
        EXPECT_TRUE(hit && hit->object == block)
            << block->name() << " at " << at.x << "," << at.y << " hit " << (hit ? hit->object->name() : "nothing");
    }
    return tried;
}

TEST(BoardZoom, TapsPickTheBlockUnderTheFingerAtOneAndThreeTimes) {
    PlayScene t(Mode::Double);
    t.startFreePlay(shippedLayout("d13"), 0.5f);
    ASSERT_GT(t.board().blocksCount, 150) << "the largest shipped layout";
    t.tapNothing();
    EXPECT_GT(freeBlocksPickedRight(t), 10);

    const glm::ivec2 screen = cameraOf(t).screenSize();
    const Vec2 middle = Vec2(screen) * 0.5f;
    zoomOf(t).zoomAt(middle, 3.0f);
    t.frames(1);
    EXPECT_FLOAT_EQ(zoomOf(t).zoom(), 3.0f);
    EXPECT_GT(freeBlocksPickedRight(t), 3);

    // And a real tap at 3x on a free block in view selects that block.
    bool tapped = false;
    for (std::size_t j = 0; j < t.board().blocksOnLevel.size(); ++j) {
        engine::GameObject* block = t.board().blocksOnLevel[j].get();
        if (!block) continue;
        const auto p = levels::parseBlockName(block->name());
        const Vec2 at = faceOnScreen(t, *block);
        if (!t.board().checkRemovePossibility(p->x, p->y, p->z) || glm::distance(at, middle) > screen.x * 0.3f)
            continue;
        t.run("tap " + std::to_string(at.x) + " " + std::to_string(at.y));
        EXPECT_EQ(t.controller().countOfSelection, 1);
        EXPECT_EQ(t.controller().selectedBlocksNumbers[0], p->index) << block->name();
        tapped = true;
        break;
    }
    EXPECT_TRUE(tapped) << "a free block near the middle at 3x";
}

TEST(BoardZoom, PinchZoomsAndPansTheBoardAloneAndIsNoTapOrSwipe) {
    PlayScene t(Mode::Double);
    t.startFreePlay(layouts::kGrid);
    t.tapNothing();
    engine::Transform& tilt = t.find("boardTilt")->transform();
    const Vec3 fittedAt = tilt.position();
    const Vec3 fittedScale = tilt.localScale();
    const Vec3 counters = t.find("blockCountText")->transform().position();
    const Vec3 button = t.find("shuffle_button")->transform().position();

    t.run("pinch 540 900 200 400"); // the driver's own two fingers
    EXPECT_NEAR(zoomOf(t).zoom(), 2.0f, 0.02f) << "the fingers spread twice as far apart";
    EXPECT_NEAR(tilt.localScale().x, fittedScale.x * 2.0f, 0.03f);
    EXPECT_EQ(t.board().currentSide, levels::Side::Front) << "a pinch is no swipe";
    EXPECT_EQ(t.controller().countOfSelection, 0) << "nor a tap";
    EXPECT_EQ(t.find("blockCountText")->transform().position(), counters);
    EXPECT_EQ(t.find("shuffle_button")->transform().position(), button);

    pinch(t, {540, 900}, 200, 1000);
    EXPECT_FLOAT_EQ(zoomOf(t).zoom(), BoardZoom::kMaxZoom) << "3x at most";

    // Two fingers moving together pan the board.
    const Vec3 before = tilt.position();
    pinch(t, {540, 900}, 300, 300, {150, 0});
    EXPECT_GT(std::fabs(tilt.position().x - before.x), 0.05f);
    EXPECT_FLOAT_EQ(zoomOf(t).zoom(), BoardZoom::kMaxZoom);

    // A one-finger sideways swipe still turns the board, and the zoom stays through it.
    t.swipe("left");
    EXPECT_EQ(t.board().currentSide, levels::Side::Back);
    t.run("wait 0.6");
    EXPECT_FLOAT_EQ(zoomOf(t).zoom(), BoardZoom::kMaxZoom);

    // Pinched back to 1x: the fitted view.
    pinch(t, {540, 900}, 900, 100);
    EXPECT_FLOAT_EQ(zoomOf(t).zoom(), 1.0f);
    EXPECT_EQ(tilt.position(), fittedAt);
    EXPECT_EQ(tilt.localScale(), fittedScale);
}

TEST(BoardZoom, WheelZoomsAboutThePointerAndADoubleTapOnNothingFitsAgain) {
    PlayScene t(Mode::Single);
    t.startFreePlay(layouts::kGrid);
    t.tapNothing();
    engine::GameObject* block = t.block(0);
    const Vec2 pointer = faceOnScreen(t, *block);
    InputEvent wheel;
    wheel.type = InputEvent::Type::Wheel;
    wheel.wheel = 2.0f;
    wheel.position = pointer;
    t.runtime().input().queue(wheel);
    t.frames(1);
    // The driver's wheel, a notch in and one out at the same place.
    const std::string at = std::to_string(pointer.x) + " " + std::to_string(pointer.y);
    t.run("wheel " + at + " 1\nwheel " + at + " -1");
    EXPECT_NEAR(zoomOf(t).zoom(), BoardZoom::kWheelStep * BoardZoom::kWheelStep, 1e-4f);
    // The block under the pointer stays under it (the board sinks a little as it grows).
    EXPECT_LT(glm::distance(faceOnScreen(t, *block), pointer), 40.0f);
    const auto hit = t.scene().raycast(cameraOf(t).screenPointToRay(pointer));
    EXPECT_TRUE(hit && hit->object == block);

    // A tap on nothing, and another soon after: the fitted view again.
    t.run("wait 1\ntap 30 1000");
    EXPECT_GT(zoomOf(t).zoom(), 1.0f) << "one tap is not enough";
    t.run("frames 5\ntap 35 1005");
    EXPECT_FLOAT_EQ(zoomOf(t).zoom(), 1.0f);
    // Two taps far apart in time are not a double tap.
    t.runtime().input().queue(wheel);
    t.run("wait 1\ntap 30 1000\nwait 1\ntap 30 1000");
    EXPECT_GT(zoomOf(t).zoom(), 1.0f);
}

} // namespace
} // namespace gameplay_test
