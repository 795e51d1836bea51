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

// The side columns, in the units the counters and buttons are drawn in: the counters'
// column's half width, how much of the height the board may take between the columns, the
// buttons' distance from the right edge and from each other.
constexpr float kColumnHalf = 1.5f;
constexpr float kColumnRoomUse = 0.9f;
constexpr float kButtonColumnInset = 0.8f;
constexpr float kButtonColumnStep = 1.3f;
constexpr float kButtonColumnFirst = 0.83f;

glm::vec2 bannerInsets(const engine::Runtime& runtime) {
    const adsdk::ScreenInsets insets = adsdk::MobileAds::bannerInsets(runtime);
    return {insets.top, insets.bottom};
}

} // namespace

void PlaySceneLayout::start() {
    if (engine::Camera* camera = scene().mainCamera()) baseFieldOfView_ = camera->fieldOfView;
    for (const char* group : {"counters", "buttons"})
        if (engine::GameObject* parent = scene().find(group))
            for (engine::Transform* part : parent->transform().children())
                portraitPlaces_.push_back({part, part->localPosition(), part->localScale()});
    if (engine::GameObject* bar = scene().find("countersBackground"))
        if (const auto* renderer = bar->getComponent<engine::MeshRenderer>()) barSize_ = renderer->size;
    apply();
}

void PlaySceneLayout::restorePortraitPlaces() {
    for (const Place& place : portraitPlaces_) {
        place.transform->setLocalPosition(place.position);
        place.transform->setLocalScale(place.scale);
    }
    if (engine::GameObject* bar = scene().find("countersBackground"))
        if (auto* renderer = bar->getComponent<engine::MeshRenderer>()) {
            renderer->size.x = barSize_.x;
            renderer->size.y = barSize_.y;
        }
}

void PlaySceneLayout::placeInColumns(float halfWidth, float bottom) {
    const float s = hudScale_;
    // The counters one under the other at the left edge, the notice under them.
    if (engine::GameObject* counters = scene().find("counters")) {
        engine::Vec3 p = counters->transform().localPosition();
        p.x = -halfWidth + kColumnHalf * s;
        counters->transform().setLocalPosition(p);
        struct Part {
            const char* name;
            engine::Vec2 at;
        };
        for (const Part part : {Part{"timeIcon", {-1.2f, 4.02f}}, Part{"time", {-0.88f, 4.02f}},
                                Part{"freePairTextIcon", {-1.0f, 3.42f}}, Part{"freePairText", {-0.68f, 3.42f}},
                                Part{"blockCountTextIcon", {-1.0f, 2.82f}}, Part{"blockCountText", {-0.68f, 2.82f}},
                                Part{"shuffleCountTextIcon", {-1.0f, 2.22f}}, Part{"shuffleCountText", {-0.68f, 2.22f}},
                                Part{"countersBackground", {0.0f, 3.13f}}, Part{"lostBoardNotice", {0.0f, 1.2f}}})
            if (engine::Transform* t = counters->transform().find(part.name)) {
                const engine::Vec3 old = t->localPosition();
                t->setLocalPosition({part.at.x, part.at.y, old.z});
            }
        if (engine::Transform* bar = counters->transform().find("countersBackground"))
            if (auto* renderer = bar->gameObject().getComponent<engine::MeshRenderer>()) {
                renderer->size.x = 2.0f * kColumnHalf;
                renderer->size.y = 2.6f;
            }
        // The notice's strip is as wide as a portrait screen: narrowed to the column.
        if (engine::Transform* notice = counters->transform().find("lostBoardNotice"))
            notice->setLocalScale(notice->localScale() * (2.0f * kColumnHalf / 4.85f));
    }
    // The buttons one above the other at the right edge, the first at the top.
    if (engine::GameObject* buttons = scene().find("buttons")) {
        const auto& row = buttons->transform().children();
        for (std::size_t i = 0; i < row.size(); ++i) {
            engine::Vec3 p = row[i]->localPosition();
            p.x = halfWidth / s - kButtonColumnInset;
            p.y = bottom / s + kButtonColumnFirst + kButtonColumnStep * static_cast<float>(row.size() - 1 - i);
            row[i]->setLocalPosition(p);
        }
    }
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
    restorePortraitPlaces();
    sideColumns_ = camera->aspect() >= sideColumnsAspect;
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
    if (sideColumns_) {
        // The board takes the whole height between the columns: the view narrows by the
        // room that the counters' bar, the buttons and a banner take from a portrait screen
        // of this height, as far as the width between the columns allows.
        const float room = 1.0f - barShare(halfHeight) - buttonsShare(halfHeight) - covered;
        const float heightGain = kColumnRoomUse / std::max(room, 0.25f);
        const float middle = 2.0f * halfWidth - 4.0f * kColumnHalf * hudScale_;
        const float portraitWidth = 2.0f * halfHeight * baseHalfWidth / std::max(baseHalfHeight, 1e-4f);
        const float by = std::max(1.0f, std::min(heightGain, middle / std::max(portraitWidth, 1e-4f)));
        grow(1.0f / by);
    } else if (noticeBand > 0.0f) {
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
    if (covered > 0.0f || noticeBand > 0.0f || sideColumns_) {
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
        p.x = 0.0f;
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
    if (sideColumns_) placeInColumns(halfWidth, eye.z - halfHeight + bottomInset);
}

} // namespace scenes
