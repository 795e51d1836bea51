#pragma once

// What the menu scenes share beyond the common scene parts: their colours, their camera
// and sky, the clips of their buttons and the loading indicator. The menus stand in front
// of a camera that looks along +z.

#include "engine/AnimationClip.h"
#include "engine/Math.h"
#include "engine/Rendering.h"
#include "scenes/SceneParts.h"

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

// The menus' "Main Camera" at (0, 0, -10) looking along +z, keeping the menus' width in
// view on the narrowest phones.
engine::Camera& menuCamera(engine::Scene& scene);
// The sky picture behind a menu.
void menuBackground(engine::Scene& scene);

// The object grows from nothing (shown) or shrinks to nothing (hidden).
engine::AnimationClip popClip(const std::string& name, bool show);

// Adds a picture that turns slowly on the spot, as a loading indicator.
engine::GameObject& spinner(engine::Scene& scene, engine::Transform* parent, engine::Vec3 position, float size);

} // namespace scenes::menu
