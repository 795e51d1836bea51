/*
 * Checks that the cube mesh's triangles face outward, so back-face culling keeps them.
 */
#include "engine/backend/sdl/MeshBuilder.h"

#include "MeshChecks.h"

#include <gtest/gtest.h>

namespace {

TEST(MeshBuilder, ClosedShapesWindOutward) { sdl_testing::expectOutwardWinding(engine::meshes::cube(), "cube"); }

} // namespace
