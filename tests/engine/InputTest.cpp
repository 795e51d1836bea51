/*
 * Feeds raw finger and key events into the input queue and checks what a frame sees after each
 * snapshot. Events have no effect until snapshot is called, and one call stands for one frame.
 * Phases and pressed flags describe the change since the snapshot before.
 */
#include "engine/Input.h"

#include <gtest/gtest.h>

namespace {

using engine::Input;
using engine::InputEvent;
using engine::Key;
using engine::TouchPhase;

InputEvent finger(InputEvent::Type type, float x, float y, int id = 0) {
    InputEvent e;
    e.type = type;
    e.fingerId = id;
    e.position = {x, y};
    return e;
}

InputEvent key(InputEvent::Type type, Key k) {
    InputEvent e;
    e.type = type;
    e.key = k;
    return e;
}

// Two moves in one frame merge into one delta, counted from the last frame's position: (30, 25)
// less (10, 20) is (20, 5). The ended touch stays listed for one frame, so its end can be seen.
TEST(Input, TouchGoesThroughItsPhases) {
    Input in;
    in.queue(finger(InputEvent::Type::FingerDown, 10, 20));
    in.snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(in.pointerDown());

    in.snapshot();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.pointerDown());
    EXPECT_TRUE(in.pointerHeld());

    in.queue(finger(InputEvent::Type::FingerMove, 15, 20));
    in.queue(finger(InputEvent::Type::FingerMove, 30, 25));
    in.snapshot();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Moved);
    EXPECT_EQ(in.touch(0).deltaPosition, engine::Vec2(20, 5));

    in.queue(finger(InputEvent::Type::FingerUp, 30, 25));
    in.snapshot();
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
    in.snapshot();
    EXPECT_EQ(in.touchCount(), 0);
}

// Down and up arrive before the same snapshot. The up is held back for the next one, otherwise the
// tap would pass unnoticed.
TEST(Input, QuickTapBetweenTwoFramesIsSeenAsDownThenUp) {
    Input in;
    in.queue(finger(InputEvent::Type::FingerDown, 5, 5));
    in.queue(finger(InputEvent::Type::FingerUp, 5, 5));
    in.snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Began);
    in.snapshot();
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touch(0).phase, TouchPhase::Ended);
}

TEST(Input, SecondFingerAndCancel) {
    Input in;
    in.queue(finger(InputEvent::Type::FingerDown, 1, 1, 0));
    in.queue(finger(InputEvent::Type::FingerDown, 2, 2, 1));
    in.snapshot();
    EXPECT_EQ(in.touchCount(), 2);
    in.queue(finger(InputEvent::Type::FingerCancel, 2, 2, 1));
    in.snapshot();
    EXPECT_EQ(in.touch(1).phase, TouchPhase::Canceled);
    EXPECT_EQ(in.pointerPosition(), engine::Vec2(1, 1)) << "the first finger stays the pointer";
}

// keyDown is true for a single frame, while key stays true until the release has been taken in by
// a snapshot.
TEST(Input, KeysArePressedOnceAndHeldUntilReleased) {
    Input in;
    in.queue(key(InputEvent::Type::KeyDown, Key::Escape));
    in.snapshot();
    EXPECT_TRUE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.key(Key::Escape));
    in.snapshot();
    EXPECT_FALSE(in.keyDown(Key::Escape));
    EXPECT_TRUE(in.key(Key::Escape));
    in.queue(key(InputEvent::Type::KeyUp, Key::Escape));
    in.snapshot();
    EXPECT_FALSE(in.key(Key::Escape));
}

// The press must not be cancelled by the release queued behind it. By the second snapshot the key
// is up again.
TEST(Input, KeyTappedWithinOneFrameIsStillSeen) {
    Input in;
    in.queue(key(InputEvent::Type::KeyDown, Key::LeftArrow));
    in.queue(key(InputEvent::Type::KeyUp, Key::LeftArrow));
    in.snapshot();
    EXPECT_TRUE(in.keyDown(Key::LeftArrow));
    in.snapshot();
    EXPECT_FALSE(in.key(Key::LeftArrow));
}

// Names are matched with their exact case, and an unknown one gives an empty optional.
TEST(Input, KeyNames) {
    EXPECT_EQ(engine::keyFromName("Escape"), Key::Escape);
    EXPECT_EQ(engine::keyFromName("RightArrow"), Key::RightArrow);
    EXPECT_FALSE(engine::keyFromName("escape").has_value());
}

} // namespace
