#pragma once

// Building blocks of the screen-space scenes (the privacy gate, the splash, the campaign
// map): anchored rectangles, images, texts and buttons, each made from a small definition
// with defaults. Positions and sizes are reference pixels of the 1080x1920 layout, y up.

#include "engine/Math.h"
#include "engine/Rendering.h"

#include <functional>
#include <string>

namespace engine {
class GameObject;
class Scene;
class Transform;
class UIButton;
class UIText;
} // namespace engine

namespace scenes::ui {

// Where a rectangle sits in its parent: anchors and pivot as fractions of the parent,
// the pivot's offset from the anchor and the size.
struct RectDef {
    engine::Vec2 anchorMin{0.5f};
    engine::Vec2 anchorMax{0.5f};
    engine::Vec2 pivot{0.5f};
    engine::Vec2 position{0.0f};
    engine::Vec2 size{100.0f};
};

// The whole parent (stretched, no margin).
RectDef fill();
// A rectangle of `size` whose centre lies `position` away from the parent's point `anchor`.
RectDef at(engine::Vec2 anchor, engine::Vec2 position, engine::Vec2 size);

struct TextDef {
    std::string text;
    float fontSize = 48.0f;
    engine::Color color{1.0f};
    engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter;
    bool bold = false;
};

// The root of a UI tree.
engine::GameObject& canvas(engine::Scene& scene, const std::string& name, int sortingOrder = 0);
// An empty rectangle.
engine::GameObject& element(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                            const RectDef& rect);
// A picture ("ui/map_node_open") or, with an empty path, a flat colour.
engine::GameObject& image(engine::Scene& scene, const std::string& name, engine::Transform& parent, const RectDef& rect,
                          const std::string& texture, engine::Color color = engine::Color(1.0f));
// A text that wraps at its rectangle's width.
engine::UIText& text(engine::Scene& scene, const std::string& name, engine::Transform& parent, const RectDef& rect,
                     const TextDef& def);
// Makes the object a button that calls `onPress`.
engine::UIButton& makeButton(engine::GameObject& object, std::function<void()> onPress);

// The backdrops' pictures are 9:16 (width over height).
inline constexpr float kBackdropAspect = 9.0f / 16.0f;
// A full-screen backdrop: the picture scaled to cover every portrait screen from 9:24 to
// 3:4 without distortion; a landscape layout grows it to cover wider screens.
engine::GameObject& backdrop(engine::Scene& scene, const std::string& name, engine::Transform& parent,
                             const std::string& texture);

} // namespace scenes::ui
