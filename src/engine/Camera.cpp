/*
 * Turns a camera's settings and its object's transform into view and projection matrices, and uses
 * these to go between screen pixels and world points. The projection takes its shape from the
 * current screen size, so results follow a resize at once and nothing is cached. Both point
 * conversions combine the same two matrices, one inverted, so picking agrees with what is drawn.
 */
#include "engine/Camera.h"

#include "engine/GameObject.h"
#include "engine/Runtime.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

glm::ivec2 Camera::screenSize() const { return runtime().screenSize(); }

float Camera::aspect() const {
    const glm::ivec2 s = screenSize();
    // A height of zero, or less, counts as a square screen, which avoids dividing by it.
    return s.y > 0 ? static_cast<float>(s.x) / static_cast<float>(s.y) : 1.0f;
}

float Camera::effectiveFieldOfView() const {
    if (minHorizontalFieldOfView <= 0.0f) return fieldOfView;
    const float halfH = glm::radians(minHorizontalFieldOfView) * 0.5f;
    // The half angle's tangent scales with the aspect, not the angle itself: a minimum of 60
    // degrees at aspect 0.5 needs about 98 degrees vertically, since tan(30) / 0.5 is 1.155, the
    // tangent of 49.1.
    const float needed = glm::degrees(2.0f * std::atan(std::tan(halfH) / aspect()));
    return std::max(fieldOfView, needed);
}

float Camera::effectiveOrthographicSize() const {
    if (minHorizontalFieldOfView <= 0.0f) return orthographicSize;
    // For orthographic cameras the minimum is read as a half width in scene units.
    return std::max(orthographicSize, minHorizontalFieldOfView / aspect());
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation alone, so the object's scale never distorts the view.
    Mat4 world = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    // Our cameras look along +z; OpenGL's look along -z.
    return glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

Mat4 Camera::projectionMatrix() const {
    if (orthographic) {
        const float h = effectiveOrthographicSize();
        const float w = h * aspect();
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(effectiveFieldOfView()), aspect(), nearClip, farClip);
}

Ray Camera::screenPointToRay(Vec2 p) const {
    const glm::ivec2 s = screenSize();
    const Vec2 ndc(2.0f * p.x / static_cast<float>(s.x) - 1.0f, 2.0f * p.y / static_cast<float>(s.y) - 1.0f);
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec4 nearPoint = inv * Vec4(ndc, -1.0f, 1.0f);
    Vec4 farPoint = inv * Vec4(ndc, 1.0f, 1.0f);
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    // The ray starts on the near plane, not at the camera's position, so distances along it count
    // from there.
    return {Vec3(nearPoint), glm::normalize(Vec3(farPoint - nearPoint))};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const glm::ivec2 s = screenSize();
    const Vec4 clip = projectionMatrix() * viewMatrix() * Vec4(world, 1.0f);
    const Vec3 ndc = Vec3(clip) / clip.w;
    const Vec4 eye = viewMatrix() * Vec4(world, 1.0f);
    return {(ndc.x * 0.5f + 0.5f) * static_cast<float>(s.x), (ndc.y * 0.5f + 0.5f) * static_cast<float>(s.y), -eye.z};
}

} // namespace engine
