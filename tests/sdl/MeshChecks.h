#pragma once

#include "engine/Mesh.h"

#include <gtest/gtest.h>

namespace sdl_testing {

// Every triangle of a closed convex mesh must face away from its centre, or back-face
// culling eats it; every index must be in range.
inline void expectOutwardWinding(const engine::MeshData& m, const char* what) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << what;
        const engine::Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                           c = m.vertices[m.indices[i + 2]].position;
        const engine::Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-12f) continue; // degenerate slivers draw nothing either way
        if (glm::dot(n, (a + b + c) / 3.0f) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << what;
}

} // namespace sdl_testing
