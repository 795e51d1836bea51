/*
 * Turns pinch, wheel and double tap into one zoom factor and one offset in the board's plane, and
 * writes both to the board's transform. start() records the fitted position and scale, and apply()
 * computes the transform from them afresh, so nothing accumulates on the object itself. Each
 * change of zoom or offset ends in apply(), which also limits the offset. update() reads input
 * only while the controller lets the board take it.
 */
#include "gameplay/BoardZoom.h"

#include "board/model/BlockGeometry.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "gameplay/levelBuild.h"
#include "gameplay/touchControl.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

using engine::Vec2;
using engine::Vec3;

namespace {

// The world height of a block's highest corner.
float highestCorner(const engine::GameObject& block) {
    using Geometry = levels::BlockGeometry;
    const engine::Mat4 world = block.transform().localToWorldMatrix();
    float top = -1e9f;
    for (const float x : {-0.5f, 0.5f})
        for (const float y : {-0.5f, 0.5f})
            for (const float z : {-0.5f, 0.5f}) {
                // All eight corners are tried, because on a leaning block any of them may be the
                // highest.
                const engine::Vec4 corner =
                    world * engine::Vec4(x * Geometry::width, y * Geometry::thickness, z * Geometry::length, 1.0f);
                top = std::max(top, corner.y);
            }
    return top;
}

} // namespace

void BoardZoom::start() {
    if (engine::GameObject* b = board.get()) {
        fittedPosition_ = b->transform().position();
        fittedScale_ = b->transform().localScale();
    }
}

std::optional<Vec3> BoardZoom::onPlane(Vec2 screenPoint) const {
    const engine::Camera* view = camera.get();
    if (!view) return std::nullopt;
    const engine::Ray ray = view->screenPointToRay(screenPoint);
    // A ray almost level with the plane has no usable crossing, and the division below would blow
    // up.
    if (std::fabs(ray.direction.y) < 1e-6f) return std::nullopt;
    // The plane stays at the fitted height even while a zoomed board has sunk, so the result does
    // not depend on the zoom.
    const float t = (fittedPosition_.y - ray.origin.y) / ray.direction.y;
    if (t <= 0.0f) return std::nullopt;
    return ray.origin + ray.direction * t;
}

void BoardZoom::zoomAt(Vec2 screenPoint, float factor) {
    const float next = std::clamp(zoom_ * factor, 1.0f, kMaxZoom);
    // The tolerance absorbs rounding: a step up and a step down may end at 1.0000001, which still
    // counts as fitted and drops the offset too.
    if (next <= 1.0f + 1e-4f) {
        reset();
        return;
    }
    // Measured only when leaving 1x, since the block matrices later include the zoom and the sink.
    if (zoom_ <= 1.0f + 1e-4f) {
        // The highest corner of the board at 1x: the lean lifts the far edge of each block
        // above its centre, and that lift grows with the zoom.
        top_ = 0.0f;
        const levelBuild* play = controller.get();
        if (play && play->LoadedLevel)
            for (const engine::ObjectRef& ref : play->LoadedLevel->blocksOnLevel)
                if (const engine::GameObject* block = ref.get())
                    top_ = std::max(top_, highestCorner(*block) - fittedPosition_.y);
    }
    if (const auto at = onPlane(screenPoint)) {
        // The board point under the pointer stays under it: the offset from it scales.
        const Vec3 centre = fittedPosition_ + offset_;
        const Vec3 fromPoint{centre.x - at->x, 0.0f, centre.z - at->z};
        // Needs the old zoom_, so it is replaced only afterwards. From 1x to 2x about x = 2 with
        // the centre at 0: -2 becomes -4 and the offset 2 - 4 = -2, which puts the board point 2
        // at -2 + 2 * 2 = 2 again.
        const Vec3 moved = fromPoint * (next / zoom_);
        offset_ = Vec3(at->x - fittedPosition_.x, 0.0f, at->z - fittedPosition_.z) + moved;
    }
    zoom_ = next;
    apply();
}

void BoardZoom::pan(Vec2 from, Vec2 to) {
    if (zoom_ <= 1.0f) return;
    const auto a = onPlane(from);
    const auto b = onPlane(to);
    if (!a || !b) return;
    offset_ += Vec3(b->x - a->x, 0.0f, b->z - a->z);
    apply();
}

void BoardZoom::reset() {
    zoom_ = 1.0f;
    offset_ = Vec3(0.0f);
    apply();
}

void BoardZoom::apply() {
    engine::GameObject* b = board.get();
    if (!b) return;
    // The board's middle stays within the view: at zoom z it may go (z - 1) half views away.
    if (const engine::Camera* view = camera.get()) {
        // With 10 units of plane between the corners in x, zoom 3 allows offsets from -10 to 10,
        // and zoom 1 allows none.
        const auto low = onPlane({0.0f, 0.0f});
        const auto high = onPlane(Vec2(view->screenSize()));
        if (low && high) {
            const float halfX = std::fabs(high->x - low->x) * 0.5f * (zoom_ - 1.0f);
            const float halfZ = std::fabs(high->z - low->z) * 0.5f * (zoom_ - 1.0f);
            offset_.x = std::clamp(offset_.x, -halfX, halfX);
            offset_.z = std::clamp(offset_.z, -halfZ, halfZ);
        }
    }
    // Measured at 1x, the top grows with the zoom; the board sinks until it is under the
    // ceiling again (or at its own height at 1x, when that is lower).
    const float sink = zoom_ > 1.0f ? zoom_ * top_ - std::min(top_, ceiling) : 0.0f;
    // For a ceiling of 0.4 and zoom 2, a top of 0.5 gives a sink of 1.0 - 0.4 = 0.6, and a top of
    // 0.3 gives 0.6 - 0.3 = 0.3.
    b->transform().setPosition(fittedPosition_ + offset_ - Vec3(0.0f, sink, 0.0f));
    b->transform().setLocalScale(fittedScale_ * zoom_);
}

void BoardZoom::readPinch() {
    const engine::Input& in = input();
    if (in.touchCount() != 2) {
        pinch_.reset();
        return;
    }
    const engine::Touch& a = in.touch(0);
    const engine::Touch& b = in.touch(1);
    const bool lifting = a.phase == engine::TouchPhase::Ended || a.phase == engine::TouchPhase::Canceled ||
                         b.phase == engine::TouchPhase::Ended || b.phase == engine::TouchPhase::Canceled;
    // The first frame of a finger pair only stores it; movement counts from the second, so a
    // changed finger causes no jump.
    if (pinch_ && pinch_->first == a.fingerId && pinch_->second == b.fingerId) {
        const float before = glm::distance(pinch_->a, pinch_->b);
        const float now = glm::distance(a.position, b.position);
        const Vec2 middleBefore = (pinch_->a + pinch_->b) * 0.5f;
        const Vec2 middle = (a.position + b.position) * 0.5f;
        // The pan comes first, so the board point under the old middle is already under the new
        // one when the zoom scales about it.
        pan(middleBefore, middle);
        // Fingers within a pixel of each other would give a huge ratio or a division by zero.
        if (before > 1.0f && now > 1.0f) zoomAt(middle, now / before);
    }
    if (lifting) pinch_.reset();
    else pinch_ = Pinch{a.fingerId, b.fingerId, a.position, b.position};
}

void BoardZoom::readDoubleTap() {
    touchControl* reader = touch.get();
    const engine::Camera* view = camera.get();
    if (!reader || !view || reader->touchDetected() != Gesture::Tap || input().touchCount() != 1) return;
    const Vec2 at = input().touch(0).position;
    // A tap that hits an object breaks the pair, so the taps must be two empty ones in a row.
    if (scene().raycast(view->screenPointToRay(at))) {
        lastEmptyTap_.reset();
        return;
    }
    const float now = time().timeSinceLevelLoad();
    if (lastEmptyTap_ && now - lastEmptyTapTime_ <= kDoubleTapSeconds &&
        glm::distance(*lastEmptyTap_, at) <= kDoubleTapPixels) {
        reset();
        // Forgotten so that a third quick tap starts a new pair.
        lastEmptyTap_.reset();
        return;
    }
    lastEmptyTap_ = at;
    lastEmptyTapTime_ = now;
}

void BoardZoom::update() {
    const levelBuild* play = controller.get();
    if (!play || !play->boardTakesInput()) {
        // Without this, a pinch held through the pause would resume from old finger positions and
        // jump.
        pinch_.reset();
        return;
    }
    readPinch();
    readDoubleTap();
    // The power makes opposite turns cancel: 2 gives 1.44, -1 gives 1 / 1.2.
    if (input().wheel() != 0.0f) zoomAt(input().wheelPosition(), std::pow(kWheelStep, input().wheel()));
}
