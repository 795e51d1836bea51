/*
 * Generates the vertices and triangle indices of a unit cube, square and disc, centred on the
 * origin and one unit across. The flat shapes lie in the z = 0 plane and face -z. Texture
 * coordinates run downwards while y runs up, so a picture's first row lands at the top edge.
 */
#include "engine/backend/sdl/MeshBuilder.h"

#include <array>
#include <cmath>

namespace engine::meshes {

namespace {

constexpr float kPi = 3.14159265358979f;

} // namespace

MeshData cube() {
    MeshData m;
    // Each face: its normal and the two in-plane axes its texture runs along.
    const std::array<std::array<Vec3, 3>, 6> faces{{
        {Vec3(1, 0, 0), Vec3(0, 0, -1), Vec3(0, 1, 0)},
        {Vec3(-1, 0, 0), Vec3(0, 0, 1), Vec3(0, 1, 0)},
        {Vec3(0, 1, 0), Vec3(1, 0, 0), Vec3(0, 0, 1)},
        {Vec3(0, -1, 0), Vec3(1, 0, 0), Vec3(0, 0, -1)},
        {Vec3(0, 0, 1), Vec3(-1, 0, 0), Vec3(0, 1, 0)},
        {Vec3(0, 0, -1), Vec3(1, 0, 0), Vec3(0, 1, 0)},
    }};
    for (const auto& [n, u, v] : faces) {
        // Corners are not shared between faces, since each face needs its own normal: six faces
        // give 24 vertices, and `base` is the first of the current four.
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            const Vec3 p = 0.5f * (n + c.x * u + c.y * v);
            // Corner (-1, 1) gets the texture coordinate (0, 0). The last value stretches y from
            // -0.5..0.5 to -1..1.
            m.vertices.push_back({p, n, Vec2(c.x * 0.5f + 0.5f, 0.5f - c.y * 0.5f), 0.0f, p.y * 2.0f});
        }
        m.addQuad(base, base + 1, base + 2, base + 3, n);
    }
    return m;
}

MeshData quad() {
    MeshData m;
    const Vec3 n(0, 0, -1);
    for (const Vec2 c : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, 0.5f)})
        m.vertices.push_back({Vec3(c, 0.0f), n, Vec2(c.x + 0.5f, 0.5f - c.y), 0.0f, 0.0f});
    m.addQuad(0, 1, 2, 3, n);
    return m;
}

MeshData disc(int segments) {
    MeshData m;
    const Vec3 n(0, 0, -1);
    m.vertices.push_back({Vec3(0.0f), n, Vec2(0.5f), 0.0f, 0.0f});
    // The rim's last vertex repeats the first one's place, so the fan closes without wrapping an
    // index: 48 segments make 1 + 49 vertices, and the last triangle uses 48 and 49.
    for (int i = 0; i <= segments; ++i) {
        const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(segments);
        const Vec2 c(0.5f * std::cos(a), 0.5f * std::sin(a));
        m.vertices.push_back({Vec3(c, 0.0f), n, Vec2(c.x + 0.5f, 0.5f - c.y), 0.0f, 0.0f});
    }
    for (int i = 1; i <= segments; ++i) {
        const auto a = static_cast<std::uint32_t>(i);
        // Counter-clockwise seen from -z, the side the disc faces.
        m.indices.insert(m.indices.end(), {0u, a + 1, a});
    }
    return m;
}

} // namespace engine::meshes
