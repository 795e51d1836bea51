// The game's block look as the renderer gets it: the face atlas index, the block mesh.

#include "scenes/render/BlockLook.h"
#include "engine/GameObject.h"
#include "engine/Rendering.h"
#include "engine/backend/sdl/Renderer.h"
#include "scenes/BlockTemplates.h"
#include "support/TestRuntime.h"

#include "MeshChecks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

using engine::MeshData;
using engine::Vec3;

std::string shippedAtlasIndex() {
    std::FILE* f = std::fopen(QUINTARO_ASSETS_DIR "/textures/faces/atlas.json", "rb");
    std::string out;
    if (!f) return out;
    char buf[4096];
    for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
    std::fclose(f);
    return out;
}

TEST(FaceAtlas, IndexGivesPixelRectanglesByFaceTexturePath) {
    const auto atlas = scenes::parseFaceAtlas(R"({"width": 512, "height": 256, "faces": [
        {"face": 0, "x": 0, "y": 0, "w": 256, "h": 256},
        {"face": 1, "x": 256, "y": 0, "w": 256, "h": 256}]})");
    ASSERT_TRUE(atlas) << atlas.error().message;
    EXPECT_EQ(atlas.value().pictures.size(), 2u);
    const auto it = atlas.value().pictures.find("textures/faces/1");
    ASSERT_NE(it, atlas.value().pictures.end());
    EXPECT_EQ(it->second, engine::Vec4(256.0f, 0.0f, 256.0f, 256.0f));
}

TEST(FaceAtlas, RectanglesAreInTextureUnitsInsetByHalfATexel) {
    const engine::Vec4 r = engine::Renderer::atlasRect({256.0f, 0.0f, 256.0f, 256.0f}, {512.0f, 256.0f});
    EXPECT_FLOAT_EQ(r.x, 256.5f / 512.0f);
    EXPECT_FLOAT_EQ(r.y, 0.5f / 256.0f);
    EXPECT_FLOAT_EQ(r.z, 255.0f / 512.0f);
    EXPECT_FLOAT_EQ(r.w, 255.0f / 256.0f);
}

TEST(FaceAtlas, MalformedIndexIsRefusedWithAReason) {
    const char* bad[] = {
        "not json",
        R"({"width": 10, "height": 10})",
        R"({"width": 0, "height": 10, "faces": []})",
        R"({"width": 10, "height": 10, "faces": [{"face": 1, "x": 0}]})",
        R"({"width": 10, "height": 10, "faces": [{"face": "one", "x": 0, "y": 0, "w": 1, "h": 1}]})",
        // A place given as text threw out of the reader and ended the game.
        R"({"width": 10, "height": 10, "faces": [{"face": 1, "x": "0", "y": 0, "w": 1, "h": 1}]})",
        R"({"width": 10, "height": 10, "faces": [{"face": 1, "x": 0, "y": 0, "w": null, "h": 1}]})",
        R"({"width": 10, "height": 10, "faces": [7]})",
    };
    for (const char* text : bad) {
        const auto atlas = scenes::parseFaceAtlas(text);
        ASSERT_FALSE(atlas) << text;
        EXPECT_FALSE(atlas.error().message.empty()) << text;
    }
}

// Faces 1-39 are dealt, 0 is the blank face; every block template's picture is in the
// atlas under the very path its material names, so a whole board is one draw.
TEST(FaceAtlas, ShippedIndexHoldsEveryBlockTemplatesPicture) {
    const std::string text = shippedAtlasIndex();
    ASSERT_FALSE(text.empty()) << "assets/textures/faces/atlas.json is missing";
    const auto atlas = scenes::parseFaceAtlas(text);
    ASSERT_TRUE(atlas) << atlas.error().message;
    EXPECT_TRUE(atlas.value().pictures.contains(scenes::faceTexturePath(0)));
    testing_support::TempDir dir;
    testing_support::TestRuntime t(dir.path());
    scenes::registerBlockTemplates(t.runtime());
    for (int face = 1; face <= 39; ++face) {
        engine::GameObject* block = t.scene().instantiate("blocks/" + std::to_string(face));
        ASSERT_NE(block, nullptr) << face;
        const auto* renderer = block->getComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr) << face;
        EXPECT_TRUE(atlas.value().pictures.contains(renderer->material.texture.path)) << face;
    }
}

TEST(BlockMesh, WindsOutward) {
    sdl_testing::expectOutwardWinding(scenes::blockMesh(Vec3(0.669f, 0.306f, 0.937f)), "block");
    sdl_testing::expectOutwardWinding(scenes::blockMesh(Vec3(1.0f)), "unit block");
}

TEST(BlockMesh, KeepsItsSizeAndRoundsItsEdges) {
    const Vec3 size(0.669f, 0.306f, 0.937f);
    const MeshData m = scenes::blockMesh(size);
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
TEST(BlockMesh, FacesMapTopAndBottom) {
    const MeshData m = scenes::blockMesh(Vec3(0.669f, 0.306f, 0.937f));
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
