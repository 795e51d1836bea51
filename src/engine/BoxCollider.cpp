#include "engine/BoxCollider.h"

#include "engine/GameObject.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

std::optional<float> BoxCollider::intersect(const Ray& ray) const {
    // Slab test in the object's local space, where the box is axis aligned.
    const Mat4 toLocal = transform().worldToLocalMatrix();
    const Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.0f));
    const Vec3 d = Vec3(toLocal * Vec4(ray.direction, 0.0f));
    const Vec3 lo = center - size * 0.5f;
    const Vec3 hi = center + size * 0.5f;
    float tMin = 0.0f;
    float tMax = std::numeric_limits<float>::infinity();
    for (int axis = 0; axis < 3; ++axis) {
        if (std::abs(d[axis]) < 1e-12f) {
            if (o[axis] < lo[axis] || o[axis] > hi[axis]) return std::nullopt;
            continue;
        }
        float t0 = (lo[axis] - o[axis]) / d[axis];
        float t1 = (hi[axis] - o[axis]) / d[axis];
        if (t0 > t1) std::swap(t0, t1);
        tMin = std::max(tMin, t0);
        tMax = std::min(tMax, t1);
        if (tMin > tMax) return std::nullopt;
    }
    // Back to world units: local t scales with the local direction's length.
    const Vec3 hitWorld = transform().transformPoint(o + d * tMin);
    return glm::length(hitWorld - ray.origin);
}

} // namespace engine
