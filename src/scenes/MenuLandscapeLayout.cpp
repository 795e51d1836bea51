/*
 * Keeps, for each listed part, the values it had when it was listed beside its landscape ones, and
 * writes one of the two sets whenever the screen size changes. Before start the listing calls only
 * store entries; after it each call lays everything out again. Entries are plain pointers used on
 * every layout, so the listed parts must outlive them.
 */
#include "scenes/MenuLandscapeLayout.h"

#include "engine/Camera.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/Transform.h"
#include "engine/UI.h"

#include <algorithm>

namespace scenes {

namespace {

ui::RectDef rectOf(const engine::UIRect& rect) {
    return {.anchorMin = rect.anchorMin,
            .anchorMax = rect.anchorMax,
            .pivot = rect.pivot,
            .position = rect.anchoredPosition,
            .size = rect.sizeDelta};
}

void setRect(engine::UIRect& rect, const ui::RectDef& def) {
    rect.anchorMin = def.anchorMin;
    rect.anchorMax = def.anchorMax;
    rect.pivot = def.pivot;
    rect.anchoredPosition = def.position;
    rect.sizeDelta = def.size;
}

} // namespace

void MenuLandscapeLayout::place(engine::Transform& part, engine::Vec3 landscape, std::optional<engine::Vec3> scale) {
    // Reads the portrait place from the part now, so list it while it still stands there. Without
    // a scale, the built one serves both layouts.
    parts_.push_back({&part, part.localPosition(), landscape, part.localScale(), scale.value_or(part.localScale())});
    if (started_) apply();
}

void MenuLandscapeLayout::place(engine::UIRect& part, const ui::RectDef& landscape) {
    pageParts_.push_back({&part, rectOf(part), landscape});
    if (started_) apply();
}

void MenuLandscapeLayout::cover(engine::UIRect& backdrop, float aspect) {
    backdrops_.push_back({&backdrop, backdrop.sizeDelta, aspect});
    if (started_) apply();
}

void MenuLandscapeLayout::start() {
    started_ = true;
    apply();
}

void MenuLandscapeLayout::update() {
    if (screen() != laidOutFor_) apply();
}

glm::ivec2 MenuLandscapeLayout::screen() const {
    const engine::Camera* camera = scene().mainCamera();
    return camera ? camera->screenSize() : runtime().screenSize();
}

void MenuLandscapeLayout::apply() {
    laidOutFor_ = screen();
    // An empty screen would divide by zero below; the last layout stays until the size changes
    // again.
    if (laidOutFor_.x <= 0 || laidOutFor_.y <= 0) return;
    const engine::Vec2 size(laidOutFor_);
    columns_ = size.x / size.y >= sideColumnsAspect;
    for (const Part& part : parts_) {
        part.transform->setLocalPosition(columns_ ? part.landscape : part.portrait);
        part.transform->setLocalScale(columns_ ? part.landscapeScale : part.portraitScale);
    }
    for (const PagePart& part : pageParts_) setRect(*part.rect, columns_ ? part.landscape : part.portrait);
    // The screen in reference pixels of the page.
    const engine::Vec2 page = size / engine::Canvas::scaleFactor(laidOutFor_);
    for (const Backdrop& b : backdrops_) {
        // Built 1000 wide at aspect 2, a page of 1200x800 needs max(1000, 1200, 1600) = 1600, so
        // the height is 800.
        const float width = std::max({b.built.x, page.x, page.y * b.aspect});
        b.rect->sizeDelta = {width, width / b.aspect};
    }
    // Last, so the callback can override what was just placed.
    if (relaid) relaid(columns_);
}

} // namespace scenes
