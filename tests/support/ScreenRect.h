#pragma once

// Where things land on the screen, for layout tests: rectangles in pixels (origin at the
// bottom left) grown from projected points, and the projection of a collider's box.

#include "engine/BoxCollider.h"
#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"

#include <algorithm>
#include <limits>
#include <ostream>

namespace testing_support {

struct ScreenRect {
    float left = std::numeric_limits<float>::max();
    float bottom = std::numeric_limits<float>::max();
    float right = std::numeric_limits<float>::lowest();
    float top = std::numeric_limits<float>::lowest();

    void add(engine::Vec2 p) {
        left = std::min(left, p.x);
        right = std::max(right, p.x);
        bottom = std::min(bottom, p.y);
        top = std::max(top, p.y);
    }
    void add(const ScreenRect& r) {
        add(engine::Vec2(r.left, r.bottom));
        add(engine::Vec2(r.right, r.top));
    }
    float width() const { return right - left; }
    float height() const { return top - bottom; }
    bool overlaps(const ScreenRect& o) const {
        return left < o.right && o.left < right && bottom < o.top && o.bottom < top;
    }
    bool inside(glm::ivec2 screen) const {
        return left >= 0.0f && bottom >= 0.0f && right <= static_cast<float>(screen.x) &&
               top <= static_cast<float>(screen.y);
    }
};

inline std::ostream& operator<<(std::ostream& os, const ScreenRect& r) {
    return os << "[x " << r.left << ".." << r.right << ", y " << r.bottom << ".." << r.top << "]";
}

// The screen rectangle of the eight corners of the object's collider box.
inline ScreenRect screenRectOfBox(const engine::Camera& camera, const engine::GameObject& object) {
    ScreenRect r;
    const auto* box = object.getComponent<engine::BoxCollider>();
    if (!box) return r;
    const engine::Vec3 half = box->size * 0.5f;
    for (int corner = 0; corner < 8; ++corner) {
        const engine::Vec3 local =
            box->center +
            engine::Vec3(corner & 1 ? half.x : -half.x, corner & 2 ? half.y : -half.y, corner & 4 ? half.z : -half.z);
        r.add(engine::Vec2(camera.worldToScreenPoint(object.transform().transformPoint(local))));
    }
    return r;
}

// The screen rectangle of a flat picture's quad (its mesh's size, centred on the object).
inline ScreenRect screenRectOfPicture(const engine::Camera& camera, const engine::GameObject& object) {
    ScreenRect r;
    const auto* mesh = object.getComponent<engine::MeshRenderer>();
    if (!mesh) return r;
    const engine::Vec3 half = mesh->size * 0.5f;
    r.add(engine::Vec2(camera.worldToScreenPoint(object.transform().transformPoint({-half.x, -half.y, 0}))));
    r.add(engine::Vec2(camera.worldToScreenPoint(object.transform().transformPoint({half.x, half.y, 0}))));
    return r;
}

} // namespace testing_support
