/*
 * Checks how a face finds its place in the shared atlas texture: a texture path yields a face
 * number, and that number looks up a rectangle in the parsed index. The path step needs no index,
 * while rect is asked only after parse has succeeded. The last test runs parse and rect on the
 * shipped index instead of inline JSON.
 */
#include "engine/backend/sdl/FaceAtlas.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using engine::FaceAtlas;

struct PathCase {
    const char* path;
    std::optional<int> face;
};

TEST(FaceAtlas, FaceNumberFromTexturePath) {
    // The whole name after the folder must be a number, bar an extension: 7.png gives 7, but 12a
    // gives nothing rather than 12.
    const PathCase cases[] = {
        {"textures/faces/12", 12}, {"textures/faces/0", 0},      {"textures/faces/7.png", 7},
        {"textures/faces/", {}},   {"textures/faces/12a", {}},   {"textures/block_side", {}},
        {"faces/3", {}},           {"textures/faces/atlas", {}}, {"", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(FaceAtlas::faceNumber(c.path), c.face) << c.path;
}

TEST(FaceAtlas, RectanglesAreInTextureUnitsInsetByHalfATexel) {
    FaceAtlas atlas;
    std::string error;
    ASSERT_TRUE(atlas.parse(R"({"width": 512, "height": 256, "faces": [
        {"face": 0, "x": 0, "y": 0, "w": 256, "h": 256},
        {"face": 1, "x": 256, "y": 0, "w": 256, "h": 256}]})",
                            error))
        << error;
    const auto r = atlas.rect(1);
    ASSERT_TRUE(r);
    // Half a texel comes off each side, so x is 256 + 0.5 and the width 256 - 1, both over 512;
    // linear filtering at the edge then doesn't blend in face 0 next door.
    EXPECT_FLOAT_EQ(r->x, 256.5f / 512.0f);
    EXPECT_FLOAT_EQ(r->y, 0.5f / 256.0f);
    EXPECT_FLOAT_EQ(r->z, 255.0f / 512.0f);
    EXPECT_FLOAT_EQ(r->w, 255.0f / 256.0f);
    EXPECT_FALSE(atlas.rect(2));
}

TEST(FaceAtlas, MalformedIndexIsRefusedWithAReason) {
    const char* bad[] = {
        "not json",
        R"({"width": 10, "height": 10})",
        R"({"width": 0, "height": 10, "faces": []})",
        R"({"width": 10, "height": 10, "faces": [{"face": 1, "x": 0}]})",
        R"({"width": 10, "height": 10, "faces": [{"face": "one", "x": 0, "y": 0, "w": 1, "h": 1}]})",
    };
    for (const char* text : bad) {
        // Fresh for each text, so a reason left by the one before can't satisfy the check.
        FaceAtlas atlas;
        std::string error;
        EXPECT_FALSE(atlas.parse(text, error)) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

TEST(FaceAtlas, ShippedIndexNamesEveryFace) {
    FaceAtlas atlas;
    std::string error;
    const auto text = [] {
        std::FILE* f = std::fopen(QUINTARO_ASSETS_DIR "/textures/faces/atlas.json", "rb");
        std::string out;
        if (!f) return out;
        char buf[4096];
        for (std::size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) out.append(buf, n);
        std::fclose(f);
        return out;
    }();
    ASSERT_FALSE(text.empty()) << "assets/textures/faces/atlas.json is missing";
    ASSERT_TRUE(atlas.parse(text, error)) << error;
    // Faces 1-39 are dealt; 0 is the blank face.
    for (int face = 0; face <= 39; ++face) EXPECT_TRUE(atlas.rect(face)) << "face " << face;
}

} // namespace
