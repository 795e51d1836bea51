/*
 * Appends six indices per quad over vertices that must already be in the list.
 */
#include "engine/Mesh.h"

namespace engine {

void MeshData::addQuad(std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d, Vec3 outward) {
    const Vec3 pa = vertices[a].position, pb = vertices[b].position, pc = vertices[c].position;
    const Vec3 pd = vertices[d].position;
    Vec3 n = glm::cross(pb - pa, pc - pa);
    // With a, b, c on one line the first normal is near zero, so a-c-d supplies it.
    if (glm::dot(n, n) < 1e-14f) n = glm::cross(pc - pa, pd - pa);
    if (glm::dot(n, outward) >= 0.0f) indices.insert(indices.end(), {a, b, c, a, c, d});
    else indices.insert(indices.end(), {a, c, b, a, d, c});
}

} // namespace engine
