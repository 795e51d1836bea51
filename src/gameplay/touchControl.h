#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class Camera;
}

// What the touches of a frame came to.
enum class Gesture : unsigned char { Tap, Left, Right, Up, Down, NotDetect };

// "tap", "left", "right", "up", "down", "notDetect": the words of the logs and of tests.
std::string_view gestureName(Gesture gesture);
std::ostream& operator<<(std::ostream& out, Gesture gesture);

// Turns the touches of a frame into one gesture: a tap, a swipe left, right, up or down, or
// nothing. A gesture is decided in the frame the finger is lifted: no further than
// `swypeDistance` pixels from where it went down is a tap, further is a swipe. It also
// remembers whether the current touch began on the object named "TouchZone" (the level
// carousel's swipe area).
class touchControl : public engine::Component {
public:
    // "TouchZone" when the current touch began on an object of that name, empty when it
    // began on another object, unchanged when it began on nothing.
    std::string touchZoneName;
    engine::Ref<engine::Camera> myCamera;
    engine::Vec2 BeganPosition{0.0f};
    engine::Vec2 EndedPosition{0.0f};
    int swypeDistance = 100;

    void start() override;
    // Records the beginning of every touch even in frames in which nobody asks.
    void update() override;

    // The gesture of this frame; every call within one frame gives the same answer.
    Gesture touchDetected();
    // The direction of a movement (end minus beginning): the larger component wins, an
    // exact diagonal counts as sideways, and a movement without a vertical or without a
    // horizontal component is not recognised.
    static Gesture calcDirection(engine::Vec2 change);
    void DetectTouchZoneName(engine::Vec2 tapPoint);

private:
    Gesture detect();

    // The finger whose beginning was recorded, until it is lifted or cancelled.
    std::optional<int> beganFinger_;
    std::uint64_t answeredFrame_ = 0;
    bool answered_ = false;
    Gesture answer_ = Gesture::NotDetect;
};
