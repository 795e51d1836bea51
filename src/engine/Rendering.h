#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Resources.h"

#include <string>

namespace engine {

// Drawing is data: components describe what an object looks like and the backend draws
// them after the frame's logic. Nothing here draws.

enum class MeshShape {
    Cube,   // unit cube centred on the origin
    Quad,   // unit square in the local x-y plane, facing -z (towards a camera in front)
    Custom, // a shape the game registered (ShapeDef), named by MeshRenderer::customShape
    Sky,    // the background: `texture` fills the screen, turned by the object's z angle
    Disc,   // unit disc in the local x-y plane
};

struct Material {
    Color color{1.0f};
    Texture texture;     // custom shapes print it on their printed surfaces
    Texture sideTexture; // custom shapes: the texture of the rest of the body
    bool transparent = false;
    bool unlit = false;
};

class MeshRenderer : public Component {
public:
    MeshRenderer() = default;
    MeshRenderer(MeshShape shape, Material material) : shape(shape), material(std::move(material)) {}
    // A custom shape by its registered name.
    MeshRenderer(std::string customShape, Material material)
        : shape(MeshShape::Custom), material(std::move(material)), customShape(std::move(customShape)) {}

    MeshShape shape = MeshShape::Cube;
    Material material;
    std::string customShape;
    // The mesh's own extent in the object's local units, so an object keeps scale 1 and
    // the game's scale animations stay independent of the mesh's size.
    Vec3 size{1.0f};
    // Offset of the mesh's centre in local units.
    Vec3 offset{0.0f};
    // Larger values draw later among transparent objects (on top).
    int sortingOrder = 0;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// A text label in the world, in the object's local x-y plane facing -z.
class TextMesh : public Component {
public:
    std::string text;
    float characterSize = 0.5f; // height of a line in scene units
    Color color{1.0f};
    TextAnchor anchor = TextAnchor::MiddleCenter;
    bool bold = false;
    // Lines wider than this (scene units) are wrapped at spaces; 0 means no wrapping.
    float wrapWidth = 0.0f;
    // Labels are drawn among the transparent meshes: larger values draw later (on top), so
    // a label on a dialog panel can be ordered above the panel.
    int sortingOrder = 0;
};

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color{1.0f};
    float intensity = 1.0f;
    float range = 20.0f; // point lights fade to nothing at this distance
};

} // namespace engine
