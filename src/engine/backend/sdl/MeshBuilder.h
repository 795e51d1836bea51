#pragma once

#include "engine/Math.h"

#include <cstdint>
#include <vector>

namespace engine {

// Vertex layout shared by every lit mesh.
struct MeshVertex {
    Vec3 position;
    Vec3 normal;
    Vec2 uv;
    // 0 body, 1 top face (+y), 2 bottom face (-y): a block prints its face on both.
    float surface = 0.0f;
    // Height inside the block from -1 (bottom) to 1 (top), for its banding and shading.
    float height = 0.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
};

// Geometry of the engine's mesh shapes, in the shapes' own unit space.
namespace meshes {

MeshData cube();
MeshData quad();
MeshData disc(int segments = 48);
// A block of the given extent with rounded edges and corners. The face texture covers the
// whole top and the whole bottom; the bottom's is turned so that it reads upright once the
// board has been turned over about its vertical screen axis.
MeshData tile(Vec3 size);

} // namespace meshes

} // namespace engine
