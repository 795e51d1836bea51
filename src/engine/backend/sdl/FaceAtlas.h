#pragma once

#include "engine/Math.h"
#include "engine/backend/sdl/TextureCache.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

// The block faces packed in one texture (textures/faces/atlas.png) with atlas.json naming
// each face's rectangle, so a whole board draws from one texture.
class FaceAtlas {
public:
    // False (with the reason) when the atlas or its index is missing or malformed.
    bool load(const std::filesystem::path& assetsDir, TextureCache& textures, std::string& error);

    const GlTexture& texture() const { return texture_; }
    // The face a material texture path such as "textures/faces/12" names.
    static std::optional<int> faceNumber(std::string_view texturePath);
    // Rectangle (x, y, w, h) in texture units, or nothing when the atlas lacks that face.
    std::optional<Vec4> rect(int face) const;

    // Parses atlas.json text; exposed for tests.
    bool parse(std::string_view json, std::string& error);

private:
    GlTexture texture_;
    Vec2 size_{0.0f};
    std::unordered_map<int, Vec4> pixelRects_;
};

} // namespace engine
