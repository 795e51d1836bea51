#pragma once

#include "engine/Mesh.h"

#include <GLES3/gl3.h>

namespace engine {

// A mesh on the GPU: vertex array, vertex and index buffers. Attributes 0-4 are the
// vertex (position, normal, uv, surface, height); `enableInstancing` adds 5-10 for the
// per-copy data (model matrix, print rectangle, colour) from a shared buffer.
class GlMesh {
public:
    explicit GlMesh(const MeshData& data);
    GlMesh(const GlMesh&) = delete;
    GlMesh& operator=(const GlMesh&) = delete;
    ~GlMesh();

    void enableInstancing(GLuint instanceBuffer);
    void bind() const { glBindVertexArray(vao_); }
    GLsizei indexCount() const { return count_; }

private:
    GLuint vao_ = 0, vbo_ = 0, ibo_ = 0;
    GLsizei count_ = 0;
    bool instanced_ = false;
};

// Per-copy data of an instanced draw; the layout matches GlMesh's attributes 5-10.
struct ShapeInstance {
    Mat4 model;
    Vec4 faceRect; // atlas rectangle of the printed picture in texture units: x, y, width, height
    Vec4 color;
};

} // namespace engine
