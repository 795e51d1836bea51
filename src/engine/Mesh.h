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
    // 0 the body; above 0.5 a printed surface, which shows the material's picture while the
    // body shows its side texture. Only custom shapes print.
    float surface = 0.0f;
    // Height inside the shape from -1 (bottom) to 1 (top): custom shapes band and shade
    // their bodies by it.
    float height = 0.0f;
};

// Triangles over a vertex list, in the mesh's own unit space.
struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;

    // Adds the quad a-b-c-d as two triangles, wound so that its front faces `outward`.
    void addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward);
};

} // namespace engine
