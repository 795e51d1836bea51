#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Camera;
}

// Turns the touches of a frame into one word: "tap", "left", "right", "up", "down" or
// "notDetect". A gesture is decided in the frame the finger is lifted: no further than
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
    std::string touchDetected();
    // The direction of a movement (end minus beginning): the larger component wins, an
    // exact diagonal counts as sideways, and a movement without a vertical or without a
    // horizontal component is not recognised.
    static std::string calcDirection(engine::Vec2 change);
    void DetectTouchZoneName(engine::Vec2 tapPoint);

private:
    std::string detect();

    // The finger whose beginning was recorded, until it is lifted or cancelled.
    std::optional<int> beganFinger_;
    std::uint64_t answeredFrame_ = 0;
    bool answered_ = false;
    std::string answer_;
};
