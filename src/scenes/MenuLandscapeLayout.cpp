#include "scenes/MenuLandscapeLayout.h"

#include "engine/Camera.h"
#include "engine/Scene.h"
#include "engine/Transform.h"

namespace scenes {

void MenuLandscapeLayout::place(engine::Transform& part, engine::Vec3 landscape) {
    parts_.push_back({&part, part.localPosition(), landscape});
    if (started_) apply();
}

void MenuLandscapeLayout::start() {
    started_ = true;
    apply();
}

void MenuLandscapeLayout::update() {
    engine::Camera* camera = scene().mainCamera();
    if (camera && camera->screenSize() != laidOutFor_) apply();
}

void MenuLandscapeLayout::apply() {
    engine::Camera* camera = scene().mainCamera();
    if (!camera) return;
    laidOutFor_ = camera->screenSize();
    columns_ = camera->aspect() >= sideColumnsAspect;
    for (const Part& part : parts_) part.transform->setLocalPosition(columns_ ? part.landscape : part.portrait);
}

} // namespace scenes
