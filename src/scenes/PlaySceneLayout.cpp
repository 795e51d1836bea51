#include "scenes/PlaySceneLayout.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace scenes {

void PlaySceneLayout::update() {
    engine::Camera* camera = scene().mainCamera();
    if (camera && camera->screenSize() != laidOutFor_) apply();
}

void PlaySceneLayout::apply() {
    engine::Camera* camera = scene().mainCamera();
    if (!camera) return;
    laidOutFor_ = camera->screenSize();
    const float distance = camera->transform().position().y - hudHeight;
    const float halfHeight = distance * std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
    const float halfWidth = halfHeight * camera->aspect();
    // The view's limiting side, against the view they were drawn for.
    hudScale_ = baseHalfWidth > 0.0f && baseHalfHeight > 0.0f
                    ? std::min(halfWidth / baseHalfWidth, halfHeight / baseHalfHeight)
                    : 1.0f;
    const float s = hudScale_;

    if (engine::GameObject* counters = scene().find("counters")) {
        counters->transform().setLocalScale(engine::Vec3(s));
        engine::Vec3 p = counters->transform().localPosition();
        p.z = halfHeight - baseHalfHeight * s;
        counters->transform().setLocalPosition(p);
        if (engine::Transform* bar = counters->transform().find("countersBackground"))
            if (auto* renderer = bar->gameObject().getComponent<engine::MeshRenderer>())
                renderer->size.x = std::max(baseBarWidth, (2.0f * halfWidth + 0.2f) / s);
    }
    // The bar's own clip moves the "buttons" object; the buttons themselves move here.
    if (engine::GameObject* buttons = scene().find("buttons")) {
        buttons->transform().setLocalScale(engine::Vec3(s));
        for (engine::Transform* button : buttons->transform().children()) {
            engine::Vec3 p = button->localPosition();
            p.y = buttonRow + baseHalfHeight - halfHeight / s;
            button->setLocalPosition(p);
        }
    }
}

} // namespace scenes
