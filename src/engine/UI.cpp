#include "engine/UI.h"

#include "engine/GameObject.h"
#include "engine/Input.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"

#include <algorithm>

namespace engine {

float Canvas::scaleFactor(glm::ivec2 screen) {
    return std::min(static_cast<float>(screen.x) / kReferenceResolution.x,
                    static_cast<float>(screen.y) / kReferenceResolution.y);
}

Rect UIRect::screenRect() const {
    const glm::ivec2 screen = runtime().screenSize();
    const float scale = Canvas::scaleFactor(screen);
    Rect parentRect{Vec2(0.0f), Vec2(screen)};
    if (Transform* p = transform().parent())
        if (auto* parentRectComponent = p->gameObject().getComponent<UIRect>())
            parentRect = parentRectComponent->screenRect();
    const Vec2 parentSize = parentRect.size();
    const Vec2 aMin = parentRect.min + parentSize * anchorMin;
    const Vec2 aMax = parentRect.min + parentSize * anchorMax;
    const Vec2 size = (aMax - aMin) + sizeDelta * scale;
    const Vec2 anchorPoint = aMin + (aMax - aMin) * pivot;
    const Vec2 pivotPos = anchorPoint + anchoredPosition * scale;
    const Vec2 min = pivotPos - size * pivot;
    return {min, min + size};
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
        } else if (dragging_ && t.fingerId == finger_) {
            contentRect->anchoredPosition.y += t.deltaPosition.y / scale;
            if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) dragging_ = false;
        }
    }
    if (in.wheel() != 0.0f) contentRect->anchoredPosition.y -= in.wheel() * wheelStep;
    clampContent();
}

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

bool dispatchUIPress(Scene& scene) {
    const Input& in = scene.runtime().input();
    if (!in.pointerDown()) return false;
    const Vec2 p = in.pointerPosition();
    // Later objects draw on top, so the last hit in creation order wins.
    UIButton* hit = nullptr;
    for (UIButton* b : scene.findComponents<UIButton>()) {
        if (!b->enabled || !b->interactable || !b->gameObject().activeInHierarchy()) continue;
        if (auto* r = b->gameObject().getComponent<UIRect>(); r && r->screenRect().contains(p)) hit = b;
    }
    if (!hit) return false;
    if (hit->onPress) hit->onPress();
    return true;
}

} // namespace engine
