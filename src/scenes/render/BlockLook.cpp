#include "scenes/render/BlockLook.h"

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Resources.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace scenes {

namespace {

using engine::Vec2;
using engine::Vec3;

constexpr float kPi = 3.14159265358979f;
constexpr engine::Color kBlockIvory{0.97f, 0.94f, 0.86f, 1.0f};
constexpr const char* kAtlasIndex = "textures/faces/atlas.json";
constexpr const char* kAtlasImage = "textures/faces/atlas";
constexpr const char* kClearAtlasIndex = "textures/faces_clear/atlas.json";
constexpr const char* kClearAtlasImage = "textures/faces_clear/atlas";
// Appended to the atlas errors below, so their messages end without a full stop.
constexpr const char* kWithoutAtlas = "; blocks use their own face pictures, one draw each";

} // namespace

std::string faceTexturePath(int face) { return "textures/faces/" + std::to_string(face); }

// Lays a grid on each side of the box and pulls its points onto the rounded block. With size (1,
// 0.5, 1.4) the radius is min(0.16, 0.15) = 0.15 and inner, the box the rounding is laid around,
// has half sides (0.35, 0.1, 0.55).
engine::MeshData blockMesh(Vec3 size) {
    engine::MeshData m;
    const Vec3 half = glm::max(size * 0.5f, Vec3(1e-4f));
    const float radius = std::min({0.16f * std::min(size.x, size.z), 0.3f * size.y});
    const Vec3 inner = half - Vec3(radius);

    // Coordinates along one axis: the flat middle and, at each end, a bevel whose points
    // are spread evenly in angle (each face carries 45 degrees of every rounded edge).
    constexpr int kBevelSteps = 1;
    // With one bevel step the tangent is 1, so the outer points land on the box's edge: x gives
    // -0.5, -0.35, 0.35 and 0.5 for the size above. A side so has 16 vertices and 9 quads.
    auto axisCoords = [&](int axis) {
        std::vector<float> c;
        for (int k = kBevelSteps; k >= 0; --k)
            c.push_back(-inner[axis] - radius * std::tan(0.25f * kPi * static_cast<float>(k) / kBevelSteps));
        for (int k = 0; k <= kBevelSteps; ++k)
            c.push_back(inner[axis] + radius * std::tan(0.25f * kPi * static_cast<float>(k) / kBevelSteps));
        return c;
    };
    const std::array<std::vector<float>, 3> coords{axisCoords(0), axisCoords(1), axisCoords(2)};

    for (int axis = 0; axis < 3; ++axis)
        for (const float sign : {1.0f, -1.0f}) {
            const int ua = (axis + 1) % 3, va = (axis + 2) % 3;
            const auto& cu = coords[static_cast<std::size_t>(ua)];
            const auto& cv = coords[static_cast<std::size_t>(va)];
            // Sides share no vertices, because a point on a common edge needs a different uv on
            // each of them.
            const auto base = static_cast<std::uint32_t>(m.vertices.size());
            for (float v : cv)
                for (float u : cu) {
                    Vec3 onBox(0.0f);
                    onBox[axis] = sign * half[axis];
                    onBox[ua] = u;
                    onBox[va] = v;
                    // The nearest point of the inner box. Over the flat middle it differs from
                    // onBox along axis alone, so the normal is straight; on a shared edge both
                    // sides arrive at the same point and normal, so the shading shows no crease.
                    const Vec3 core = glm::clamp(onBox, -inner, inner);
                    const Vec3 normal = glm::normalize(onBox - core);
                    const Vec3 p = core + normal * radius;
                    engine::MeshVertex vert{p, normal, Vec2(0.0f), 0.0f, p.y / half.y};
                    if (axis == 1) {
                        // Printed: 1 on the top face, 2 on the bottom one.
                        vert.surface = sign > 0 ? 1.0f : 2.0f;
                        // Taken from the rounded point, not the grid, so the print is not
                        // stretched over the bevel: x = 0.5 on an edge is pulled in to about 0.456
                        // and gives s = 0.956. The bottom runs s backwards, or its picture would
                        // be a mirror image of the top one.
                        const float s = (p.x + half.x) / (2.0f * half.x);
                        vert.uv = Vec2(sign > 0 ? s : 1.0f - s, 1.0f - (p.z + half.z) / (2.0f * half.z));
                    } else {
                        const float across = axis == 0 ? p.z / half.z : p.x / half.x;
                        vert.uv = Vec2(across * 0.5f + 0.5f, 0.5f - 0.5f * p.y / half.y);
                    }
                    m.vertices.push_back(vert);
                }
            const auto nu = static_cast<std::uint32_t>(cu.size());
            Vec3 outward(0.0f);
            outward[axis] = sign;
            for (std::uint32_t j = 0; j + 1 < cv.size(); ++j)
                for (std::uint32_t i = 0; i + 1 < nu; ++i) {
                    // This corner order turns opposite ways on the + and - sides when seen from
                    // outside, so outward goes along to say where the quad faces.
                    const std::uint32_t a = base + j * nu + i;
                    m.addQuad(a, a + 1, a + nu + 1, a + nu, outward);
                }
        }
    return m;
}

engine::ShapeDef blockShape() {
    engine::ShapeDef shape;
    shape.name = std::string(kBlockShape);
    shape.build = blockMesh;
    engine::ShapeLook& look = shape.look;
    look.blankPrint = kBlockIvory;
    look.printShine = 0.22f;
    look.blankBody = {0.18f, 0.55f, 0.42f, 1.0f};
    // The face layers show as ivory bands at top and bottom.
    look.band = kBlockIvory;
    look.bandFrom = 0.52f;
    look.bandTo = 0.58f;
    look.lowLight = 0.62f;
    look.fullLightFrom = 0.4f;
    // A dark line where a tile's side meets the tile under it, so the layers of a tall
    // stack can be counted under the lean.
    look.seam = {0.16f, 0.12f, 0.08f, 0.85f};
    look.seamFrom = 0.8f;
    look.dropShadows = true;
    return shape;
}

engine::Result<engine::AtlasDef> parseFaceAtlas(std::string_view text) {
    // With exceptions switched off, malformed text comes back as a discarded value instead of
    // throwing.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return engine::Error{"atlas.json is not a JSON object"};
    const auto width = json.find("width"), height = json.find("height"), faces = json.find("faces");
    if (width == json.end() || height == json.end() || !width->is_number() || !height->is_number() ||
        faces == json.end() || !faces->is_array())
        return engine::Error{"atlas.json needs width, height and a faces array"};
    if (width->get<float>() <= 0.0f || height->get<float>() <= 0.0f)
        return engine::Error{"atlas.json has an empty size"};
    engine::AtlasDef atlas;
    // Five mip levels keep a 256-pixel face sharp at phone size without neighbours bleeding in.
    atlas.mipLevels = 5;
    for (const auto& f : *faces) {
        // Every field is checked for its type: reading a number from a text would throw.
        const auto number = [&f](const char* key) { return f.contains(key) && f[key].is_number(); };
        // One bad entry rejects the whole atlas, while an empty faces array passes and gives an
        // atlas without pictures.
        if (!f.is_object() || !f.contains("face") || !f["face"].is_number_integer() || !number("x") || !number("y") ||
            !number("w") || !number("h"))
            return engine::Error{"atlas.json: a face entry needs face, x, y, w and h, all numbers"};
        // Face 3 is stored under "textures/faces/3", the path of its own picture; if a face is
        // listed twice, the later rectangle replaces the earlier.
        atlas.pictures[faceTexturePath(f["face"].get<int>())] =
            engine::Vec4(f["x"].get<float>(), f["y"].get<float>(), f["w"].get<float>(), f["h"].get<float>());
    }
    return atlas;
}

namespace {

// Registers the atlas of index `index` and image `imageName`; false (logged) when either
// is missing or bad.
bool registerFaceAtlas(engine::Platform& platform, engine::Resources& resources, engine::Log& log, const char* index,
                       const char* imageName, const char* without) {
    const auto text = resources.loadText(index);
    if (!text) {
        // A file that is there but cannot be read has its line from the read already.
        if (!resources.locate(index, {}))
            log.error("missing face atlas " + (resources.assetsDir() / index).string() + without);
        return false;
    }
    engine::Result<engine::AtlasDef> atlas = parseFaceAtlas(*text);
    if (!atlas) {
        log.error(atlas.error().message + without);
        return false;
    }
    const auto image = resources.locate(imageName, {".png"});
    if (!image) {
        log.error("missing face atlas image " + (resources.assetsDir() / imageName).string() + ".png" + without);
        return false;
    }
    atlas.value().image = {imageName, image->string()};
    // The pictures it holds need no files of their own (the browser's data leaves them out).
    std::vector<std::string> pictures;
    for (const auto& entry : atlas.value().pictures) pictures.push_back(entry.first);
    resources.addAtlasPictures(pictures);
    platform.graphics().registerAtlas(atlas.value());
    return true;
}

} // namespace

void registerBlockLook(engine::Platform& platform, engine::Resources& resources, engine::Log& log) {
    platform.graphics().registerShape(blockShape());
    if (platform.headless()) return; // nothing is drawn, so nothing to report either
    registerFaceAtlas(platform, resources, log, kAtlasIndex, kAtlasImage, kWithoutAtlas);
}

void useFaceSet(engine::Platform& platform, engine::Resources& resources, engine::Log& log, bool clear) {
    if (platform.headless()) return;
    if (clear) registerFaceAtlas(platform, resources, log, kClearAtlasIndex, kClearAtlasImage, "; faces as they were");
    // Without a first atlas at start (told then) there is nothing to go back to.
    else if (resources.holdsAtlasPicture(faceTexturePath(1)))
        registerFaceAtlas(platform, resources, log, kAtlasIndex, kAtlasImage, kWithoutAtlas);
}

} // namespace scenes
