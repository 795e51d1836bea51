#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/UI.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class GameObject;
class LookHash;

// Everything one frame draws, read from a scene once by the engine. The renderer draws
// from this list alone, and the redraw decision hashes every field of every item in it
// (hashDrawItem), so nothing drawn can change without a redraw. Items hold copies of what
// the components say, never the components.
//
// `object` names the object an item belongs to, for telling what changed and where it
// was drawn; a renderer reads nothing through it.
using DrawKey = const GameObject*;

// The scene's first enabled camera of an active object; without one no world is drawn.
struct DrawCamera {
    DrawKey object = nullptr;
    Mat4 view{1.0f};
    Mat4 projection{1.0f};
    Vec3 position{0.0f};
    Color background{0.0f};
};

struct DrawLight {
    DrawKey object = nullptr;
    LightType type = LightType::Directional;
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 20.0f;
    Vec3 position{0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

struct DrawMesh {
    DrawKey object = nullptr;
    MeshShape shape = MeshShape::Cube;
    Material material;
    std::string customShape;
    Vec3 size{1.0f};
    Vec3 offset{0.0f};
    int sortingOrder = 0;
    Mat4 world{1.0f};
    float skyTurn = 0.0f; // the sky's z angle in degrees (0 for other shapes)
};

// A 3D label with text to show.
struct DrawLabel {
    DrawKey object = nullptr;
    std::string text;
    float characterSize = 0.5f;
    Color color{1.0f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    float wrapWidth = 0.0f;
    int sortingOrder = 0;
    Mat4 world{1.0f};
};

// An object of a canvas with an enabled image or text, in drawing order.
struct DrawUi {
    DrawKey object = nullptr;
    Rect rect;              // screen pixels
    float textScale = 1.0f; // the vertical scale of the object's UI tree, for its text size
    bool clipped = false;   // inside scroll views: drawn only within `clip`
    Rect clip;
    bool hasImage = false;
    Texture texture;
    Color imageColor{1.0f};
    Color tint{1.0f}; // a button that cannot be pressed is greyed and see-through
    bool preserveAspect = false;
    bool hasText = false;
    std::string text;
    float fontSize = 48.0f;
    Color textColor{1.0f};
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
};

struct DrawList {
    std::optional<DrawCamera> camera;
    std::vector<DrawLight> lights;
    std::vector<DrawMesh> meshes; // in the order the components were added
    std::vector<DrawLabel> labels;
    std::vector<DrawUi> ui;
};

// What the list is read for: the overlay shows only its UI.
enum class DrawLayers { All, UiOnly };

// Mixes every field of an item except its key into the hash. Each takes its item apart
// with a structured binding, so a field added to an item does not compile until it is
// hashed here too.
void hashDrawItem(LookHash& look, const DrawCamera& item);
void hashDrawItem(LookHash& look, const DrawLight& item);
void hashDrawItem(LookHash& look, const DrawMesh& item);
void hashDrawItem(LookHash& look, const DrawLabel& item);
void hashDrawItem(LookHash& look, const DrawUi& item);

// Tint of a button that cannot be pressed.
inline constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

} // namespace engine
