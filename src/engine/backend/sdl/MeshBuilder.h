#pragma once

#include "engine/Mesh.h"

namespace engine {

// Geometry of the engine's own mesh shapes, in the shapes' unit space.
namespace meshes {

MeshData cube();
MeshData quad();
MeshData disc(int segments = 48);

} // namespace meshes

} // namespace engine
