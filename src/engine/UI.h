#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/Resources.h"

#include <functional>
#include <glm/vec2.hpp>
#include <string>

namespace engine {

// Screen-space UI laid out against a reference resolution of 1080x1920 and scaled to the
// screen (the smaller of the two ratios, so nothing leaves the screen).
inline constexpr Vec2 kReferenceResolution{1080.0f, 1920.0f};

struct Rect {
    Vec2 min{0.0f};
    Vec2 max{0.0f};
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

// The root of a UI tree; objects below it with a UIRect are laid out on the screen.
class Canvas : public Component {
public:
    int sortingOrder = 0;
    static float scaleFactor(glm::ivec2 screen);
};

// Anchored placement inside the parent's rectangle (the screen for a canvas' children),
// in reference pixels, y up.
class UIRect : public Component {
public:
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    Vec2 anchoredPosition{0.0f};
    Vec2 sizeDelta{100.0f};

    // Rectangle in screen pixels. The object's local scale (x, y) scales it about its
    // pivot, and a scaled parent scales its children's offsets and sizes with it.
    Rect screenRect() const;
    // The product of the local scales of this object and of its UI parents.
    Vec2 treeScale() const;
};

class UIImage : public Component {
public:
    Texture texture;
    Color color{1.0f};
    bool preserveAspect = false;
};

class UIText : public Component {
public:
    std::string text;
    float fontSize = 48.0f; // reference pixels
    Color color{1.0f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

// Acts in the frame the pointer goes down on it, while interactable.
class UIButton : public Component {
public:
    bool interactable = true;
    std::function<void()> onPress; // a button that cannot be pressed is drawn greyed
};

// A vertical scroll view: its rectangle is the viewport and `content` (a child with a
// UIRect) moves up and down when dragged or scrolled with the wheel. A finger on a button
// of the view may start a drag, so its buttons act when the finger is lifted, and only
// when it moved less than `tapSlop` on the way: a drag that scrolls presses nothing.
class UIScrollView : public Component {
public:
    GameObject* content = nullptr;
    float wheelStep = 120.0f; // reference pixels per wheel notch
    float tapSlop = 40.0f;    // reference pixels

    void update() override;

private:
    void clampContent();
    bool dragging_ = false;
    int finger_ = -1;
    float travel_ = 0.0f; // reference pixels the finger moved since it went down
};

// The topmost interactable button under a screen point; with `within`, only buttons in
// that subtree count, without it only buttons outside every scroll view.
UIButton* buttonAt(class Scene& scene, Vec2 point, const Transform* within = nullptr);

// Presses of the frame: the topmost interactable button under the pointer acts (buttons
// of a scroll view act through the view). Returns whether a button took the press.
bool dispatchUIPress(class Scene& scene);

} // namespace engine
