#include "engine/backend/sdl/MeshBuilder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using engine::MeshData;
using engine::Vec3;
namespace meshes = engine::meshes;

// Every triangle of a closed convex mesh must face away from its centre, or back-face
// culling eats it; every index must be in range.
void expectOutwardWinding(const MeshData& m, const char* what) {
    ASSERT_EQ(m.indices.size() % 3, 0u) << what;
    int inward = 0;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        ASSERT_LT(m.indices[i + 2], m.vertices.size()) << what;
        const Vec3 a = m.vertices[m.indices[i]].position, b = m.vertices[m.indices[i + 1]].position,
                   c = m.vertices[m.indices[i + 2]].position;
        const Vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, n) < 1e-12f) continue; // degenerate slivers draw nothing either way
        if (glm::dot(n, (a + b + c) / 3.0f) <= 0.0f) ++inward;
    }
    EXPECT_EQ(inward, 0) << what;
}

TEST(MeshBuilder, ClosedShapesWindOutward) {
    expectOutwardWinding(meshes::cube(), "cube");
    expectOutwardWinding(meshes::tile(Vec3(0.669f, 0.306f, 0.937f)), "block");
    expectOutwardWinding(meshes::tile(Vec3(1.0f)), "unit block");
}

TEST(MeshBuilder, BlockKeepsItsSizeAndRoundsItsEdges) {
    const Vec3 size(0.669f, 0.306f, 0.937f);
    const MeshData m = meshes::tile(size);
    Vec3 lo(1e9f), hi(-1e9f);
    for (const auto& v : m.vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_NEAR(hi[axis] - lo[axis], size[axis], 1e-4f) << "axis " << axis;
        EXPECT_NEAR(hi[axis] + lo[axis], 0.0f, 1e-4f) << "axis " << axis;
    }
    // A rounded corner: no vertex sits at the box's corner.
    for (const auto& v : m.vertices)
        EXPECT_FALSE(std::abs(v.position.x) > size.x * 0.499f && std::abs(v.position.y) > size.y * 0.499f &&
                     std::abs(v.position.z) > size.z * 0.499f);
}

// The face prints on the top and on the bottom, each covering its whole face once; the
// bottom's runs mirrored in x so it reads upright after the board turns about z.
TEST(MeshBuilder, BlockFacesMapTopAndBottom) {
    const MeshData m = meshes::tile(Vec3(0.669f, 0.306f, 0.937f));
    int top = 0, bottom = 0;
    for (const auto& v : m.vertices) {
        if (v.surface == 0.0f) continue;
        EXPECT_GE(v.uv.x, -1e-5f);
        EXPECT_LE(v.uv.x, 1.0f + 1e-5f);
        EXPECT_GE(v.uv.y, -1e-5f);
        EXPECT_LE(v.uv.y, 1.0f + 1e-5f);
        if (v.surface == 1.0f) {
            ++top;
            EXPECT_GT(v.position.y, 0.0f);
            // Left of the block is the left of the picture; the far end (+z, up the screen) its top.
            if (v.position.x < -0.3f) {
                EXPECT_LT(v.uv.x, 0.1f);
            }
            if (v.position.z > 0.45f) {
                EXPECT_LT(v.uv.y, 0.1f);
            }
        } else {
            ++bottom;
            EXPECT_LT(v.position.y, 0.0f);
            if (v.position.x < -0.3f) {
                EXPECT_GT(v.uv.x, 0.9f);
            }
            if (v.position.z > 0.45f) {
                EXPECT_LT(v.uv.y, 0.1f);
            }
        }
    }
    EXPECT_GT(top, 0);
    EXPECT_EQ(top, bottom);
}

} // namespace
