#pragma once

#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/Resources.h"

#include <functional>
#include <map>
#include <string>

namespace engine {

// Looks of the game's own that the renderer draws without knowing what they are. The game
// hands them to the platform (Platform::registerShape, registerAtlas) before the first
// frame; a platform that draws nothing ignores them.

// How a custom shape is shaded. The defaults give a plain body without bands.
struct ShapeLook {
    Color blankPrint{1.0f}; // a printed surface whose material has no picture
    float printShine = 0.12f;
    Color blankBody{1.0f}; // the body when the material has no side texture
    // Bands across both ends of the body: they begin where the vertex height's magnitude
    // reaches bandFrom and are solid from bandTo (beyond 1: no bands).
    Color band{1.0f};
    float bandFrom = 1.5f;
    float bandTo = 2.0f;
    // Light on the body falls from full at height fullLightFrom to lowLight at height -1,
    // so the foot of a shape reads as resting on what is below it.
    float lowLight = 1.0f;
    float fullLightFrom = 0.4f;
    // A thin dark seam along both rims of the body, where one shape meets the next in a
    // stack: from height magnitude seamFrom to 1 the body darkens towards seam's colour by
    // seam's alpha (beyond 1: no seam).
    Color seam{0.0f};
    float seamFrom = 2.0f;
    bool dropShadows = false; // a soft shadow on the ground below each copy
};

// A mesh shape of the game's own, used by MeshRenderers with MeshShape::Custom and this
// name. Copies that share an extent, a side texture and an atlas draw in one instanced call.
struct ShapeDef {
    std::string name;
    // The mesh for an extent in local units (MeshRenderer::size); called once per extent.
    std::function<MeshData(Vec3 extent)> build;
    ShapeLook look;
};

// Pictures packed into one texture. A custom shape whose material texture is one of them
// prints it from the atlas, so a whole field of such shapes is one draw.
struct AtlasDef {
    Texture image;
    // Mip levels of the packed image: enough to stay sharp when small, few enough that
    // neighbouring pictures never bleed into each other.
    int mipLevels = 1000;
    // Rectangle in pixels (x, y, width, height) of each picture, by material texture path.
    std::map<std::string, Vec4, std::less<>> pictures;
};

} // namespace engine
