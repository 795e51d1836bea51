#include "gameplay/touchControl.h"

#include "engine/Camera.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"

#include <glm/geometric.hpp>
#include <ostream>

using engine::TouchPhase;
using engine::Vec2;

std::string_view gestureName(Gesture gesture) {
    switch (gesture) {
    case Gesture::Tap:
        return "tap";
    case Gesture::Left:
        return "left";
    case Gesture::Right:
        return "right";
    case Gesture::Up:
        return "up";
    case Gesture::Down:
        return "down";
    case Gesture::NotDetect:
        break;
    }
    return "notDetect";
}

std::ostream& operator<<(std::ostream& out, Gesture gesture) { return out << gestureName(gesture); }

void touchControl::start() { myCamera = scene().mainCamera(); }

void touchControl::update() { touchDetected(); }

Gesture touchControl::touchDetected() {
    // Several scripts ask in one frame; the touch's beginning must be recorded only once
    // and the zone ray cast only once.
    const std::uint64_t frame = time().frameCount();
    if (!answered_ || answeredFrame_ != frame) {
        answer_ = detect();
        answeredFrame_ = frame;
        answered_ = true;
    }
    return answer_;
}

Gesture touchControl::detect() {
    const engine::Input& in = input();
    // A second finger makes a pinch: neither finger's lift is a tap or a swipe.
    if (in.touchCount() >= 2) beganFinger_.reset();
    if (in.touchCount() != 1) return Gesture::NotDetect;
    const engine::Touch& touch = in.touch(0);
    if (touch.phase == TouchPhase::Began) {
        BeganPosition = touch.position;
        beganFinger_ = touch.fingerId;
        DetectTouchZoneName(BeganPosition);
    }
    if (touch.phase == TouchPhase::Canceled) beganFinger_.reset();
    if (touch.phase == TouchPhase::Ended) {
        // A finger that went down before this scene (the press that opened it) has no
        // beginning here; measured from a stale one its lift would read as a swipe.
        const bool seen = beganFinger_ == touch.fingerId;
        beganFinger_.reset();
        if (!seen) return Gesture::NotDetect;
        EndedPosition = touch.position;
        const float distance = glm::distance(BeganPosition, EndedPosition);
        if (distance > static_cast<float>(swypeDistance)) return calcDirection(EndedPosition - BeganPosition);
        return Gesture::Tap;
    }
    return Gesture::NotDetect;
}

Gesture touchControl::calcDirection(Vec2 change) {
    const float dx = change.x;
    const float dy = change.y;
    if (dx == 0.0f && dy == 0.0f) return Gesture::NotDetect;
    // A zero component counts with the side it borders, so a perfectly level drag is
    // sideways and a perfectly upright one vertical: (dx > 0, dy = 0) is "right".
    if (dx >= 0.0f && dy >= 0.0f) return dx >= dy ? Gesture::Right : Gesture::Up;
    if (dx >= 0.0f && dy < 0.0f) return dx >= -dy ? Gesture::Right : Gesture::Down;
    if (dx < 0.0f && dy <= 0.0f) return dx <= dy ? Gesture::Left : Gesture::Down;
    return dx <= -dy ? Gesture::Left : Gesture::Up;
}

void touchControl::DetectTouchZoneName(Vec2 tapPoint) {
    if (!myCamera) myCamera = scene().mainCamera();
    if (!myCamera) return;
    const auto hit = scene().raycast(myCamera->screenPointToRay(tapPoint));
    if (!hit) return;
    touchZoneName = hit->object->name() == "TouchZone" ? "TouchZone" : "";
}
