#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <optional>

namespace engine {

// A box in the object's local space that rays can hit. Switch it off with `enabled`.
class BoxCollider : public Component {
public:
    BoxCollider() = default;
    explicit BoxCollider(Vec3 size, Vec3 center = Vec3(0.0f)) : center(center), size(size) {}

    Vec3 center{0.0f};
    Vec3 size{1.0f};

    // Distance along the ray to the box, if the ray hits it.
    std::optional<float> intersect(const Ray& ray) const;
};

} // namespace engine
