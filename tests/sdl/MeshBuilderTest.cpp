#include "engine/backend/sdl/MeshBuilder.h"

#include "MeshChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshBuilder, ClosedShapesWindOutward) { sdl_testing::expectOutwardWinding(engine::meshes::cube(), "cube"); }

// A frame covers the quad but its hole, faces the way the quad faces, and its texture
// coordinates follow the position as on the quad.
TEST(MeshBuilder, FrameIsTheQuadWithoutItsHole) {
    const engine::Vec4 hole(0.25f, 0.1f, 0.75f, 0.7f);
    const engine::MeshData m = engine::meshes::frame(hole);
    ASSERT_EQ(m.indices.size() % 3, 0u);
    float area = 0.0f;
    for (std::size_t i = 0; i < m.indices.size(); i += 3) {
        const auto& a = m.vertices[m.indices[i]];
        const auto& b = m.vertices[m.indices[i + 1]];
        const auto& c = m.vertices[m.indices[i + 2]];
        const engine::Vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        EXPECT_LT(n.z, 0.0f) << "triangle " << i / 3 << " faces away from the quad's side";
        area += -n.z * 0.5f;
        // No triangle reaches into the hole: its centre lies outside it.
        const engine::Vec2 uv = (a.uv + b.uv + c.uv) / 3.0f;
        EXPECT_FALSE(uv.x > hole.x && uv.x < hole.z && uv.y > hole.y && uv.y < hole.w) << "triangle " << i / 3;
    }
    EXPECT_NEAR(area, 1.0f - (hole.z - hole.x) * (hole.w - hole.y), 1e-5f);
    for (const auto& v : m.vertices) {
        EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6f);
        EXPECT_NEAR(v.uv.y, 0.5f - v.position.y, 1e-6f);
    }
}

} // namespace
