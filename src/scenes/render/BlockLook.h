#pragma once

#include "engine/Math.h"
#include "engine/Mesh.h"
#include "engine/RenderDefs.h"
#include "engine/Result.h"

#include <string>
#include <string_view>

namespace engine {
class Log;
class Platform;
class Resources;
} // namespace engine

namespace scenes {

// The shape the block templates draw with (MeshRenderer::customShape).
inline constexpr std::string_view kBlockShape = "block";

// The texture path of face picture `face`, as block materials name it and the face atlas
// indexes it.
std::string faceTexturePath(int face);

// A block of the given extent with rounded edges and corners. The face picture covers the
// whole top and the whole bottom; the bottom's is turned so that it reads upright once the
// board has been turned over about its vertical screen axis.
engine::MeshData blockMesh(engine::Vec3 size);

// The block shape with its look: ivory face layers at top and bottom, the coloured body
// between, soft shadows below.
engine::ShapeDef blockShape();

// The face atlas index (textures/faces/atlas.json: the packed picture's size and each
// face's rectangle in it) as pictures by face texture path.
engine::Result<engine::AtlasDef> parseFaceAtlas(std::string_view json);

// Gives the platform the block shape and, where anything is drawn, the face atlas, so a
// whole board draws in one call. Without a usable atlas (logged) each block draws its own
// face picture.
void registerBlockLook(engine::Platform& platform, engine::Resources& resources, engine::Log& log);

// Which face set the blocks draw with from now on: the first set, or the clear one of large
// shapes and numerals (textures/faces_clear). The atlas registered last takes over the
// pictures of the other; a missing or bad index is logged and leaves the faces as they were.
void useFaceSet(engine::Platform& platform, engine::Resources& resources, engine::Log& log, bool clear);

} // namespace scenes
