/*
 * Projects the block centres to the screen, picks a column right of the rightmost one at half the
 * screen's height, and casts that point back to the arrow's own height.
 */
#include "gameplay/HintTurnArrow.h"

#include "engine/Camera.h"
#include "engine/Math.h"
#include "engine/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

void placeHintTurnArrow(engine::GameObject& arrow, const engine::Camera& camera,
                        std::span<const engine::ObjectRef> blocks) {
    float right = 0.0f;
    for (const engine::ObjectRef& ref : blocks)
        if (const engine::GameObject* block = ref.get())
            right = std::max(right, camera.worldToScreenPoint(block->transform().position()).x);
    const glm::ivec2 screen = camera.screenSize();
    const float margin = 0.06f * static_cast<float>(std::min(screen.x, screen.y));
    // On a 1000 by 800 screen the margin is 48: blocks reaching 900 ask for 957.6 and get 952.
    const float x = std::min(right + 1.2f * margin, static_cast<float>(screen.x) - margin);
    const engine::Ray ray = camera.screenPointToRay({x, 0.5f * static_cast<float>(screen.y)});
    const float height = arrow.transform().position().y;
    // A ray nearly level never usefully meets that height, so the arrow stays put.
    if (std::abs(ray.direction.y) <= 1e-4f) return;
    const float along = (height - ray.origin.y) / ray.direction.y;
    const engine::Vec3 place = ray.origin + ray.direction * along;
    if (glm::distance(place, arrow.transform().position()) > 1e-4f) arrow.transform().setPosition(place);
}
