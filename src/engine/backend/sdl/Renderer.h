#pragma once

#include "engine/Math.h"
#include "engine/Rendering.h"
#include "engine/backend/sdl/FaceAtlas.h"
#include "engine/backend/sdl/GlMesh.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/RenderStats.h"
#include "engine/backend/sdl/RenderTarget.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureCache.h"

#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace engine {

class Camera;
class Scene;
class TextMesh;
class UiRenderer;

// Draws a scene with OpenGL ES 3: the sky, lit meshes, blocks instanced from the face
// atlas with soft shadows, 3D text labels, transparent objects back to front, then the
// UI. It only reads the scene.
class Renderer {
public:
    // Block meshes are made per size, keyed in thousandths of a unit.
    using SizeKey = std::tuple<int, int, int>;
    using MeshItem = std::pair<const MeshRenderer*, Mat4>; // a mesh and its object's world matrix

    explicit Renderer(std::filesystem::path assetsDir);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // False (with the reason) when the shaders do not build on this driver.
    bool init(std::string& error);
    void render(Scene& scene, glm::ivec2 drawable);

    const RenderStats& stats() const { return stats_; }
    const RenderTarget& target() const { return target_; }
    void countDraw() { ++stats_.drawCalls; }

    TextureCache& textures() { return textures_; }
    TextCache& text() { return text_; }
    // The texture behind a material texture; empty when it has none or it failed to load.
    GlTexture texture(const Texture& t);

private:
    struct Lights {
        int directional = 0;
        Vec3 direction[4]{};
        Vec3 color[4]{};
        int points = 0;
        Vec3 pointPosition[4]{};
        Vec3 pointColor[4]{};
        float pointRange[4]{};
    };
    // Something drawn in the blended pass, in back-to-front order.
    struct BlendedItem {
        int sortingOrder = 0;
        float depth = 0.0f;
        const MeshRenderer* mesh = nullptr;
        const TextMesh* text = nullptr;
        Mat4 world{1.0f};
    };
    struct TileBatch {
        GlMesh* mesh = nullptr;
        GlTexture side;
        Vec3 size{1.0f};
        std::vector<TileInstance> instances;
        std::vector<float> depth; // view-space z of each instance
    };

    // What one frame draws, sorted into its passes.
    struct FrameLists {
        const MeshRenderer* sky = nullptr;
        std::vector<MeshItem> opaque;
        std::vector<TileBatch> tiles;
        std::vector<BlendedItem> blended;
    };

    void gatherLights(Scene& scene, Lights& lights) const;
    void collect(Scene& scene, const Mat4& view, FrameLists& lists);
    void drawOpaque(std::vector<MeshItem>& opaque);
    void drawBlended(std::vector<BlendedItem>& blended, const Mat4& viewProj, glm::ivec2 drawable);
    void applyLit(GlProgram& program, const Lights& lights, const Mat4& viewProj, Vec3 cameraPos);
    void drawSky(const MeshRenderer& sky, glm::ivec2 drawable);
    void drawMesh(const MeshRenderer& mesh, const Mat4& world);
    // Plain meshes (not blocks) that share shape, texture and lighting, in one instanced draw.
    void drawMeshRun(const std::vector<MeshItem>& run);
    static bool sameRun(const MeshRenderer& a, const MeshRenderer& b);
    void drawTiles(std::vector<TileBatch>& batches);
    void drawShadows(const std::vector<TileBatch>& batches, const Lights& lights, const Mat4& viewProj);
    void drawText(const TextMesh& text, const Mat4& world, const Mat4& viewProj, glm::ivec2 drawable);
    // A block's face rectangle in the atlas (or a whole texture of its own when the face
    // is not in the atlas), and whether it has one at all.
    bool tileFace(const Material& material, Vec4& rect, GlTexture& own);
    GlMesh& tileMesh(Vec3 size);
    GlMesh* shapeMesh(MeshShape shape);
    void logOnce(const std::string& text);

    std::filesystem::path assetsDir_;
    TextureCache textures_;
    TextCache text_;
    FaceAtlas atlas_;
    bool atlasTried_ = false;
    bool atlasReady_ = false;
    GlProgram lit_, litInstanced_, shadow_, sky_;
    std::unique_ptr<GlMesh> cube_, quad_, disc_, shadowQuad_;
    std::map<SizeKey, std::unique_ptr<GlMesh>> tileMeshes_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    RenderTarget target_;
    std::unique_ptr<UiRenderer> ui_;
    RenderStats stats_;
    std::set<std::string> reported_;
};

} // namespace engine
