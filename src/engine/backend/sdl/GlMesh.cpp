/*
 * Uploads an indexed mesh into GPU buffers and records its attribute layout in a vertex array, so
 * binding that one object is enough to draw. The constructor sets up the per-vertex attributes,
 * and enableInstancing later adds per-copy ones to the same vertex array. A GL context must be
 * current for construction, use and destruction.
 */
#include "engine/backend/sdl/GlMesh.h"

#include <cstddef>

namespace engine {

GlMesh::GlMesh(const MeshData& data) : count_(static_cast<GLsizei>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    // The vertex array stores this binding, so it has to be bound first, and the index buffer must
    // stay bound until the vertex array is released.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    constexpr auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
    auto attrib = [&](GLuint index, GLint n, std::size_t offset) {
        glEnableVertexAttribArray(index);
        // Each pointer call captures the buffer bound to GL_ARRAY_BUFFER at that moment, here the
        // mesh's own vertices.
        glVertexAttribPointer(index, n, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    };
    attrib(0, 3, offsetof(MeshVertex, position));
    attrib(1, 3, offsetof(MeshVertex, normal));
    attrib(2, 2, offsetof(MeshVertex, uv));
    attrib(3, 1, offsetof(MeshVertex, surface));
    attrib(4, 1, offsetof(MeshVertex, height));
    glBindVertexArray(0);
}

GlMesh::~GlMesh() {
    glDeleteVertexArrays(1, &vao_);
    glDeleteBuffers(1, &vbo_);
    glDeleteBuffers(1, &ibo_);
}

// The first call decides: a later one returns at once, even with another buffer. The instance
// buffer stays the caller's, as the destructor deletes just the mesh's own objects.
void GlMesh::enableInstancing(GLuint instanceBuffer) {
    if (instanced_) return;
    instanced_ = true;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    constexpr auto stride = static_cast<GLsizei>(sizeof(ShapeInstance));
    // An attribute holds at most four floats, so the matrix takes one slot per column: column 2
    // goes to attribute 7, 32 bytes into the matrix.
    for (GLuint column = 0; column < 4; ++column) {
        glEnableVertexAttribArray(5 + column);
        glVertexAttribPointer(5 + column, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(ShapeInstance, model) + column * sizeof(Vec4)));
        // A divisor of 1 moves on once per copy instead of once per vertex.
        glVertexAttribDivisor(5 + column, 1);
    }
    glEnableVertexAttribArray(9);
    glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeInstance, faceRect)));
    glVertexAttribDivisor(9, 1);
    glEnableVertexAttribArray(10);
    glVertexAttribPointer(10, 4, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ShapeInstance, color)));
    glVertexAttribDivisor(10, 1);
    glBindVertexArray(0);
}

} // namespace engine
