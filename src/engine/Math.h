#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;

// Euler angles in degrees, applied z first, then x, then y, all about fixed axes:
// R = Ry * Rx * Rz. (-70, 20, 0) tilts by -70 about x and then turns by 20 about y.
Quat eulerToQuat(Vec3 degrees);
// The inverse of eulerToQuat, each angle in [0, 360).
Vec3 quatToEuler(Quat q);

// The whole seconds of a time, as a timer shows them: floor(t), 0 for a negative time or
// NaN, and the largest int for a time past it (a plain cast would be undefined there).
int wholeSeconds(double seconds);

// A ray in world space; direction is unit length.
struct Ray {
    Vec3 origin{0.0f};
    Vec3 direction{0.0f, 0.0f, 1.0f};
};

} // namespace engine
