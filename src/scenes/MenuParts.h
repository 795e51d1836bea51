#pragma once

// Building blocks of the menu scenes: flat pictures, labels, buttons with a pick area and
// the clips they share. Every piece lies in its local x-y plane facing -z, towards a menu
// camera that stands in front of it and looks along +z.

#include "engine/AnimationClip.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Rendering.h"

#include <string>

namespace engine {
class Camera;
class GameObject;
class Scene;
class Transform;
} // namespace engine

namespace scenes::menu {

inline const engine::Color kIvory{1.0f, 0.97f, 0.88f, 1.0f};
inline const engine::Color kInk{0.16f, 0.22f, 0.2f, 1.0f};
inline const engine::Color kJade{0.07f, 0.42f, 0.32f, 1.0f};
inline const engine::Color kGold{0.98f, 0.84f, 0.42f, 1.0f};
inline const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The menus' "Main Camera" at (0, 0, -10) looking along +z, keeping the menus' width in
// view on the narrowest phones.
engine::Camera& menuCamera(engine::Scene& scene);
// The sky picture behind a menu.
void menuBackground(engine::Scene& scene);

// An empty object at a local position.
engine::GameObject& group(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                          engine::Vec3 position);

// A flat picture ("ui/btn_play") or, with an empty path, a flat colour.
engine::GameObject& picture(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                            engine::Vec3 position, engine::Vec2 size, const std::string& texture,
                            engine::Color color = kWhite, int sortingOrder = 0);

struct LabelDef {
    float characterSize = 0.4f;
    engine::Color color = kWhite;
    bool bold = false;
    engine::TextAnchor anchor = engine::TextAnchor::MiddleCenter;
    float wrapWidth = 0.0f;
    int sortingOrder = 0; // above the panels it lies on
};
engine::GameObject& label(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                          engine::Vec3 position, const LabelDef& def);

// A picture with a pick area of its own size and a press clip of the given name.
engine::GameObject& button(engine::Scene& scene, const std::string& name, engine::Transform* parent,
                           engine::Vec3 position, engine::Vec2 size, const std::string& texture,
                           const std::string& pressClip);

// A short squeeze and release of the object's scale.
engine::AnimationClip pressClip(const std::string& name);
// The object grows from nothing (shown) or shrinks to nothing (hidden).
engine::AnimationClip popClip(const std::string& name, bool show);

// Adds a picture that turns slowly on the spot, as a loading indicator.
engine::GameObject& spinner(engine::Scene& scene, engine::Transform* parent, engine::Vec3 position, float size);

} // namespace scenes::menu
