/*
 * Reads the index of a packed face texture and answers where a face lies in it. Control runs from
 * load through parse, which fills the pixel rectangles, to the texture cache; rect then converts a
 * rectangle to texture units at lookup. The division waits until then because load replaces the
 * size from the index with that of the loaded image.
 */
#include "engine/backend/sdl/FaceAtlas.h"

#include "engine/backend/sdl/SdlFile.h"

#include <charconv>
#include <nlohmann/json.hpp>

namespace engine {

// Accepts a path only when a whole number fills the part after the prefix: "textures/faces/12.png"
// gives 12, while "textures/faces/12a" gives nothing because from_chars stops before the end.
std::optional<int> FaceAtlas::faceNumber(std::string_view path) {
    constexpr std::string_view prefix = "textures/faces/";
    if (path.substr(0, prefix.size()) != prefix) return std::nullopt;
    std::string_view rest = path.substr(prefix.size());
    if (rest.size() > 4 && rest.substr(rest.size() - 4) == ".png") rest.remove_suffix(4);
    int n = 0;
    const auto [end, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), n);
    if (ec != std::errc() || end != rest.data() + rest.size() || rest.empty()) return std::nullopt;
    return n;
}

bool FaceAtlas::parse(std::string_view text, std::string& error) {
    // With exceptions turned off here, malformed text comes back as a discarded value, which the
    // next test turns into an error.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        error = "atlas.json is not a JSON object";
        return false;
    }
    const auto width = json.find("width"), height = json.find("height"), faces = json.find("faces");
    if (width == json.end() || height == json.end() || !width->is_number() || !height->is_number() ||
        faces == json.end() || !faces->is_array()) {
        error = "atlas.json needs width, height and a faces array";
        return false;
    }
    size_ = Vec2(width->get<float>(), height->get<float>());
    // rect divides by both sides, so neither may be zero.
    if (size_.x <= 0.0f || size_.y <= 0.0f) {
        error = "atlas.json has an empty size";
        return false;
    }
    pixelRects_.clear();
    for (const auto& f : *faces) {
        if (!f.is_object() || !f.contains("face") || !f.contains("x") || !f.contains("y") || !f.contains("w") ||
            !f.contains("h") || !f["face"].is_number_integer()) {
            error = "atlas.json: a face entry needs face, x, y, w and h";
            return false;
        }
        // A face listed twice keeps its last rectangle.
        pixelRects_[f["face"].get<int>()] =
            Vec4(f["x"].get<float>(), f["y"].get<float>(), f["w"].get<float>(), f["h"].get<float>());
    }
    return true;
}

bool FaceAtlas::load(const std::filesystem::path& assetsDir, TextureCache& textures, std::string& error) {
    const auto dir = assetsDir / "textures" / "faces";
    const auto text = readFileWithSdl(dir / "atlas.json");
    if (!text) {
        error = "missing face atlas " + (dir / "atlas.json").string();
        return false;
    }
    if (!parse(*text, error)) return false;
    // Five mip levels keep a 256-pixel face sharp at phone size without neighbours bleeding in.
    texture_ = textures.get(dir / "atlas.png", 5);
    if (!texture_) {
        error = "missing face atlas image " + (dir / "atlas.png").string();
        return false;
    }
    size_ = Vec2(static_cast<float>(texture_.width), static_cast<float>(texture_.height));
    return true;
}

// In an atlas 1024 wide, a cell at x 256 with width 256 gives x 256.5 / 1024 and width 255 / 1024:
// the start moves in by half a texel and the width loses one, half for each side.
std::optional<Vec4> FaceAtlas::rect(int face) const {
    auto it = pixelRects_.find(face);
    if (it == pixelRects_.end()) return std::nullopt;
    const Vec4 r = it->second;
    // Half a texel in from each edge so filtering never reads the next cell.
    return Vec4((r.x + 0.5f) / size_.x, (r.y + 0.5f) / size_.y, (r.z - 1.0f) / size_.x, (r.w - 1.0f) / size_.y);
}

} // namespace engine
