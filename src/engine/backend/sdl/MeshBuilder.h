#pragma once

#include "engine/Mesh.h"

namespace engine {

// Geometry of the engine's own mesh shapes, in the shapes' unit space.
namespace meshes {

MeshData cube();
MeshData quad();
MeshData disc(int segments = 48);
// The quad without the rectangle `hole` (u0, v0, u1, v1 in its texture coordinates).
MeshData frame(Vec4 hole);

} // namespace meshes

} // namespace engine
