#include "engine/backend/sdl/MeshBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::meshes {

namespace {

constexpr float kPi = 3.14159265358979f;

// Adds a quad a-b-c-d, wound so that its front faces `outward`.
void addQuad(MeshData& m, std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
    const Vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
    const Vec3 pd = m.vertices[d].position;
    Vec3 n = glm::cross(pb - pa, pc - pa);
    if (glm::dot(n, n) < 1e-14f) n = glm::cross(pc - pa, pd - pa);
    if (glm::dot(n, outward) >= 0.0f) m.indices.insert(m.indices.end(), {a, b, c, a, c, d});
    else m.indices.insert(m.indices.end(), {a, c, b, a, d, c});
}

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
        const auto base = static_cast<std::uint32_t>(m.vertices.size());
        for (const Vec2 c : {Vec2(-1, -1), Vec2(1, -1), Vec2(1, 1), Vec2(-1, 1)}) {
            const Vec3 p = 0.5f * (n + c.x * u + c.y * v);
            m.vertices.push_back({p, n, Vec2(c.x * 0.5f + 0.5f, 0.5f - c.y * 0.5f), 0.0f, p.y * 2.0f});
        }
        addQuad(m, base, base + 1, base + 2, base + 3, n);
    }
    return m;
}

MeshData quad() {
    MeshData m;
    const Vec3 n(0, 0, -1);
    for (const Vec2 c : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(0.5f, 0.5f), Vec2(-0.5f, 0.5f)})
        m.vertices.push_back({Vec3(c, 0.0f), n, Vec2(c.x + 0.5f, 0.5f - c.y), 0.0f, 0.0f});
    addQuad(m, 0, 1, 2, 3, n);
    return m;
}

MeshData disc(int segments) {
    MeshData m;
    const Vec3 n(0, 0, -1);
    m.vertices.push_back({Vec3(0.0f), n, Vec2(0.5f), 0.0f, 0.0f});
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

MeshData tile(Vec3 size) {
    MeshData m;
    const Vec3 half = glm::max(size * 0.5f, Vec3(1e-4f));
    const float radius = std::min({0.16f * std::min(size.x, size.z), 0.3f * size.y});
    const Vec3 inner = half - Vec3(radius);

    // Coordinates along one axis: the flat middle and, at each end, a bevel whose points
    // are spread evenly in angle (each face carries 45 degrees of every rounded edge).
    constexpr int kBevelSteps = 1;
    auto axisCoords = [&](int axis) {
        std::vector<float> c;
        for (int k = kBevelSteps; k >= 0; --k)
            c.push_back(-inner[axis] - radius * std::tan(0.25f * kPi * static_cast<float>(k) / kBevelSteps));
        for (int k = 0; k <= kBevelSteps; ++k)
            c.push_back(inner[axis] + radius * std::tan(0.25f * kPi * static_cast<float>(k) / kBevelSteps));
        return c;
    };
    const std::array<std::vector<float>, 3> coords{axisCoords(0), axisCoords(1), axisCoords(2)};

    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const auto& cu = coords[static_cast<std::size_t>(ua)];
            const auto& cv = coords[static_cast<std::size_t>(va)];
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            for (float v : cv)
                for (float u : cu) {
                    Vec3 onBox(0.0f);
                    onBox[axis] = sign * half[axis];
                    onBox[ua] = u;
                    onBox[va] = v;
                    const Vec3 core = glm::clamp(onBox, -inner, inner);
                    const Vec3 normal = glm::normalize(onBox - core);
                    const Vec3 p = core + normal * radius;
                    MeshVertex vert{p, normal, Vec2(0.0f), 0.0f, p.y / half.y};
                    if (axis == 1) {
                        vert.surface = sign > 0 ? 1.0f : 2.0f;
                        const float s = (p.x + half.x) / (2.0f * half.x);
                        vert.uv = Vec2(sign > 0 ? s : 1.0f - s, 1.0f - (p.z + half.z) / (2.0f * half.z));
                    } else {
                        const float across = axis == 0 ? p.z / half.z : p.x / half.x;
                        vert.uv = Vec2(across * 0.5f + 0.5f, 0.5f - 0.5f * p.y / half.y);
                    }
                    m.vertices.push_back(vert);
                }
            const auto nu = static_cast<std::uint32_t>(cu.size());
            Vec3 outward(0.0f);
            outward[axis] = sign;
            for (std::uint32_t j = 0; j + 1 < cv.size(); ++j)
                for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                    const std::uint32_t a = base + j * nu + i;
                    addQuad(m, a, a + 1, a + nu + 1, a + nu, outward);
                }
        }
    return m;
}

} // namespace engine::meshes
