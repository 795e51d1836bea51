/*
 * Turns anchored UI placements into screen rectangles and lets touches, the wheel and presses act
 * on them. Rectangles are worked out afresh by recursing up the parents, so a moved parent shows
 * in the next query. Two routes lead to a button: dispatchUIPress acts on pointer down outside
 * scroll views, while a scroll view's update acts on lift under its content. Both pick the button
 * through buttonAt, whose `within` argument keeps the routes apart.
 */
#include "engine/UI.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>

namespace engine {

// A 1080x2400 screen gives the ratios 1 and 1.25, so the factor is 1.
float Canvas::scaleFactor(glm::ivec2 screen) {
    return std::min(static_cast<float>(screen.x) / kReferenceResolution.x,
                    static_cast<float>(screen.y) / kReferenceResolution.y);
}

namespace {

// Looks one level up: below a parent without a UIRect an object is laid out against the whole
// screen, even if a grandparent has one.
const UIRect* parentRectOf(const Transform& t) {
    Transform* p = t.parent();
    return p ? p->gameObject().getComponent<UIRect>() : nullptr;
}

Vec2 localScale2(const Transform& t) {
    const Vec3 s = t.localScale();
    return {s.x, s.y};
}

} // namespace

Rect UIRect::screenRect() const {
    const glm::ivec2 screen = runtime().screenSize();
    Vec2 unit(Canvas::scaleFactor(screen));
    Rect parentRect{Vec2(0.0f), Vec2(screen)};
    if (const UIRect* parent = parentRectOf(transform())) {
        parentRect = parent->screenRect();
        // The parent's rectangle already includes its scale; offsets and sizes in reference pixels
        // still need it.
        unit *= parent->treeScale();
    }
    const Vec2 parentSize = parentRect.size();
    const Vec2 aMin = parentRect.min + parentSize * anchorMin;
    const Vec2 aMax = parentRect.min + parentSize * anchorMax;
    // The local scale enters the size but not the offset, so scaling leaves the pivot in place.
    // With the defaults on a 1080x1920 screen, an offset of (0, 100) puts the pivot at (540, 1060)
    // and the rectangle at (490, 1010) to (590, 1110).
    const Vec2 size = ((aMax - aMin) + sizeDelta * unit) * localScale2(transform());
    const Vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
    const Vec2 pivotPos = anchorPoint + anchoredPosition * unit;
    const Vec2 min = pivotPos - size * pivot;
    return {min, min + size};
}

Vec2 UIRect::treeScale() const {
    const UIRect* parent = parentRectOf(transform());
    return localScale2(transform()) * (parent ? parent->treeScale() : Vec2(1.0f));
}

void UIScrollView::update() {
    auto* view = gameObject().getComponent<UIRect>();
    auto* contentRect = content ? content->getComponent<UIRect>() : nullptr;
    if (!view || !contentRect) return;
    const float scale = Canvas::scaleFactor(runtime().screenSize());
    const Input& in = input();
    const Rect viewport = view->screenRect();
    for (const Touch& t : in.touches()) {
        if (t.phase == TouchPhase::Began && !dragging_ && viewport.contains(t.position)) {
            dragging_ = true;
            finger_ = t.fingerId;
            travel_ = 0.0f;
        } else if (dragging_ && t.fingerId == finger_) {
            contentRect->anchoredPosition.y += t.deltaPosition.y / scale;
            // Adds up the path, not the net distance: 30 up and 30 down makes 60, which is past a
            // slop of 40 and no longer a tap.
            travel_ += glm::length(t.deltaPosition) / scale;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
                dragging_ = false;
                if (t.phase == TouchPhase::Ended && travel_ < tapSlop)
                    if (UIButton* b = buttonAt(scene(), t.position, &content->transform()); b && b->onPress)
                        b->onPress();
            }
        }
    }
    if (in.wheel() != 0.0f) contentRect->anchoredPosition.y -= in.wheel() * wheelStep;
    clampContent();
}

// Expects the view's and the content's UIRect to exist, which update checks first. The rectangles
// are read after the move, and the gap in screen pixels is divided by the scale: 100 pixels at
// scale 0.5 shift the content by 200.
void UIScrollView::clampContent() {
    auto* view = gameObject().getComponent<UIRect>();
    auto* contentRect = content->getComponent<UIRect>();
    const float scale = Canvas::scaleFactor(runtime().screenSize());
    const Rect v = view->screenRect();
    const Rect c = contentRect->screenRect();
    // Keep the content covering the viewport: its top never below the viewport's top, its
    // bottom never above the viewport's bottom (when it is taller than the viewport).
    if (c.size().y <= v.size().y) return;
    if (c.max.y < v.max.y) contentRect->anchoredPosition.y += (v.max.y - c.max.y) / scale;
    else if (c.min.y > v.min.y) contentRect->anchoredPosition.y -= (c.min.y - v.min.y) / scale;
}

namespace {

bool inScrollView(const GameObject& object) {
    for (const Transform* t = object.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<UIScrollView>()) return true;
    return false;
}

} // namespace

UIButton* buttonAt(Scene& scene, Vec2 point, const Transform* within) {
    // Later objects draw on top, so the last hit in creation order wins.
    UIButton* hit = nullptr;
    for (UIButton* b : scene.findComponents<UIButton>()) {
        const GameObject& o = b->gameObject();
        // A button passed over here does not block one beneath it.
        if (!b->enabled || !b->interactable || !o.activeInHierarchy()) continue;
        if (within ? !o.transform().isChildOf(*within) : inScrollView(o)) continue;
        if (auto* r = o.getComponent<UIRect>(); r && r->screenRect().contains(point)) hit = b;
    }
    return hit;
}

bool dispatchUIPress(Scene& scene) {
    const Input& in = scene.runtime().input();
    if (!in.pointerDown()) return false;
    UIButton* hit = buttonAt(scene, in.pointerPosition());
    if (!hit) return false;
    // A button without a handler still takes the press.
    if (hit->onPress) hit->onPress();
    return true;
}

} // namespace engine
