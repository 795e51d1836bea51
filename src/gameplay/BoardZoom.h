#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

#include <optional>

namespace engine {
class Camera;
}

class levelBuild;
class touchControl;

// Zoom and pan of the board in the play scene, on "Main Camera": two fingers zoom (1x to
// 3x) and pan it, the mouse wheel zooms about the pointer, and a double tap on empty space
// or a zoom back to 1x returns to the fitted view. It scales and moves the board's lean
// object ("boardTilt") only, so the counters and buttons stay as they are, a tap still
// picks the block under the finger, a turn keeps the zoom and a new game starts fitted.
// A zoomed board sinks so that its highest corner stays under `ceiling`, the plane of the
// counters and buttons: they draw over it at every zoom and a tap on them never meets a block.
class BoardZoom : public engine::Component {
public:
    static constexpr float kMaxZoom = 3.0f;
    // One notch of the wheel zooms by this factor.
    static constexpr float kWheelStep = 1.2f;
    // Two taps within this time and distance make a double tap.
    static constexpr float kDoubleTapSeconds = 0.4f;
    static constexpr float kDoubleTapPixels = 60.0f;

    // Assigned by the scene.
    engine::ObjectRef board; // "boardTilt"
    engine::Ref<engine::Camera> camera;
    engine::Ref<levelBuild> controller;
    engine::Ref<touchControl> touch;
    // The height above the board's plane that a zoomed board never reaches.
    float ceiling = 0.4f;

    void start() override;
    void update() override;

    float zoom() const { return zoom_; }
    // Zooms by `factor` keeping the board point under `screenPoint` where it is on the screen.
    void zoomAt(engine::Vec2 screenPoint, float factor);
    // Moves the board by the screen movement `from` to `to`.
    void pan(engine::Vec2 from, engine::Vec2 to);
    void reset();

private:
    // The point of the board's plane (the plane of its lean's origin) under a screen point.
    std::optional<engine::Vec3> onPlane(engine::Vec2 screenPoint) const;
    void apply();
    void readPinch();
    void readDoubleTap();

    engine::Vec3 fittedPosition_{0.0f};
    engine::Vec3 fittedScale_{1.0f};
    engine::Vec3 offset_{0.0f}; // in the board's plane, from the fitted position
    float zoom_ = 1.0f;
    float top_ = 0.0f; // the highest block corner above the board's plane at 1x, measured at the first zoom
    // The two fingers of the last frame's pinch.
    struct Pinch {
        int first = 0, second = 0;
        engine::Vec2 a{0.0f}, b{0.0f};
    };
    std::optional<Pinch> pinch_;
    std::optional<engine::Vec2> lastEmptyTap_;
    float lastEmptyTapTime_ = -100.0f;
};
