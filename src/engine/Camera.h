#pragma once

#include "engine/Component.h"
#include "engine/Math.h"

#include <glm/vec2.hpp>

namespace engine {

// A camera looks along its local +z axis with local +y up and local +x to the right of
// the screen. Screen points are pixels with the origin at the bottom left.
class Camera : public Component {
public:
    bool orthographic = false;
    float fieldOfView = 60.0f;     // vertical, degrees
    float orthographicSize = 5.0f; // half the view height, scene units
    // The view widens (vertical field grows) so that at least this horizontal field stays
    // visible on narrow screens; 0 turns it off.
    float minHorizontalFieldOfView = 0.0f;
    float nearClip = 0.1f;
    float farClip = 200.0f;
    Color backgroundColor{0.05f, 0.08f, 0.1f, 1.0f};

    // The field actually used for the current screen.
    float effectiveFieldOfView() const;
    float effectiveOrthographicSize() const;

    Mat4 viewMatrix() const;
    Mat4 projectionMatrix() const;
    Ray screenPointToRay(Vec2 screenPoint) const;
    // x, y in pixels; z is the distance in front of the camera (negative: behind it).
    Vec3 worldToScreenPoint(Vec3 world) const;

    glm::ivec2 screenSize() const;
    float aspect() const;
};

} // namespace engine
