#include "scenes/PlaySceneLayout.h"

#include "adsdk/MobileAds.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>
#include <cmath>

namespace scenes {

namespace {

glm::vec2 bannerInsets(const engine::Runtime& runtime) {
    const adsdk::ScreenInsets insets = adsdk::MobileAds::bannerInsets(runtime);
    return {insets.top, insets.bottom};
}

} // namespace

void PlaySceneLayout::start() {
    if (engine::Camera* camera = scene().mainCamera()) baseFieldOfView_ = camera->fieldOfView;
    apply();
}

void PlaySceneLayout::update() {
    engine::Camera* camera = scene().mainCamera();
    if (camera && (camera->screenSize() != laidOutFor_ || bannerInsets(runtime()) != laidOutInsets_)) apply();
}

float PlaySceneLayout::barShare(float halfHeight) const {
    float band = 0.0f; // in the units the counters are drawn in
    if (engine::GameObject* bar = scene().find("countersBackground"))
        if (const auto* renderer = bar->getComponent<engine::MeshRenderer>())
            band = baseHalfHeight - (bar->transform().localPosition().y - renderer->size.y * 0.5f);
    return band * hudScale_ / (2.0f * halfHeight);
}

float PlaySceneLayout::buttonsShare(float halfHeight) const {
    float band = 0.0f;
    if (engine::GameObject* buttons = scene().find("buttons"))
        if (!buttons->transform().children().empty())
            if (const auto* renderer =
                    buttons->transform().children().front()->gameObject().getComponent<engine::MeshRenderer>())
                band = baseHalfHeight + buttonRow + renderer->size.y * 0.5f;
    return band * hudScale_ / (2.0f * halfHeight);
}

void PlaySceneLayout::apply() {
    engine::Camera* camera = scene().mainCamera();
    if (!camera) return;
    laidOutFor_ = camera->screenSize();
    laidOutInsets_ = bannerInsets(runtime());
    // First the view without a banner.
    camera->fieldOfView = baseFieldOfView_;
    engine::Vec3 eye = camera->transform().position();
    eye.z = 0.0f;
    camera->transform().setPosition(eye);
    const float distance = eye.y - hudHeight;
    float tanHalf = std::tan(glm::radians(camera->effectiveFieldOfView()) * 0.5f);
    float halfHeight = distance * tanHalf;
    float halfWidth = halfHeight * camera->aspect();
    // The view's limiting side, against the view they were drawn for.
    hudScale_ = baseHalfWidth > 0.0f && baseHalfHeight > 0.0f
                    ? std::min(halfWidth / baseHalfWidth, halfHeight / baseHalfHeight)
                    : 1.0f;
    const float screenHeight = static_cast<float>(std::max(laidOutFor_.y, 1));
    // Counters and buttons keep their size on screen (their scale grows with the view), so
    // whatever else takes a strip of the screen shrinks the board's room by that strip
    // alone; the view grows to give it back.
    auto grow = [&](float by) {
        tanHalf *= by;
        halfHeight *= by;
        halfWidth *= by;
        hudScale_ *= by;
    };
    const float covered = (laidOutInsets_.x + laidOutInsets_.y) / screenHeight;
    if (covered > 0.0f) {
        const float room = 1.0f - barShare(halfHeight) - buttonsShare(halfHeight);
        grow(room / std::max(room - covered, 0.25f * room));
        // The middle of the room left: half the strips' difference off the screen's middle,
        // measured on the board.
        eye.z = -(laidOutInsets_.y - laidOutInsets_.x) / screenHeight * eye.y * tanHalf;
    }
    if (noticeBand > 0.0f) {
        // The notice's band comes off the top of the room: the view grows about the room's
        // lower edge on the board, so every board keeps the place it has over the buttons.
        const float top = barShare(halfHeight) + laidOutInsets_.x / screenHeight;
        const float bottom = buttonsShare(halfHeight) + laidOutInsets_.y / screenHeight;
        const float band = noticeBand * hudScale_ / (2.0f * halfHeight);
        const float room = 1.0f - top - bottom;
        const float boardHalf = distance * tanHalf;
        const float roomBottom = eye.z - boardHalf + 2.0f * boardHalf * bottom;
        const float by = room / std::max(room - band, 0.25f * room);
        grow(by);
        eye.z = roomBottom + by * boardHalf * (1.0f - 2.0f * bottom);
    }
    if (covered > 0.0f || noticeBand > 0.0f) {
        camera->fieldOfView = glm::degrees(2.0f * std::atan(tanHalf));
        camera->transform().setPosition(eye);
    }
    // Insets at the counters' height.
    const float topInset = laidOutInsets_.x / screenHeight * 2.0f * halfHeight;
    const float bottomInset = laidOutInsets_.y / screenHeight * 2.0f * halfHeight;
    const float s = hudScale_;

    if (engine::GameObject* counters = scene().find("counters")) {
        counters->transform().setLocalScale(engine::Vec3(s));
        engine::Vec3 p = counters->transform().localPosition();
        p.z = eye.z + halfHeight - topInset - baseHalfHeight * s;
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
            p.y = buttonRow + baseHalfHeight + (eye.z - halfHeight + bottomInset) / s;
            button->setLocalPosition(p);
        }
    }
}

} // namespace scenes
