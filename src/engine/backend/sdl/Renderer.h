#pragma once

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/RenderDefs.h"
#include "engine/Rendering.h"
#include "engine/Result.h"
#include "engine/UI.h"
#include "engine/backend/sdl/BackendLog.h"
#include "engine/backend/sdl/GlMesh.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/RenderStats.h"
#include "engine/backend/sdl/RenderTarget.h"
#include "engine/backend/sdl/TextCache.h"
#include "engine/backend/sdl/TextureCache.h"

#include <filesystem>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

struct LookChanges;
class UiRenderer;

// Draws a scene with OpenGL ES 3: the sky, lit meshes, the game's custom shapes instanced
// and printed from its atlases with soft shadows, 3D text labels, transparent objects back
// to front, then the UI. It draws the scenes' draw lists (DrawList.h) and reads nothing else.
class Renderer {
public:
    // Custom shape meshes are made per size, keyed in thousandths of a unit.
    using SizeKey = std::tuple<int, int, int>;
    using MeshItem = std::pair<const DrawMesh*, Mat4>; // a mesh and its object's world matrix

    Renderer(std::filesystem::path assetsDir, const BackendLog& log);
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;
    ~Renderer();

    // Fails (with the reason) when the shaders do not build on this driver. Only the UI's
    // program is built here; the others are built when first drawn with, or by prepareAhead.
    Result<void> init();
    // Builds one program a later frame may need; true while more are left.
    bool prepareAhead();
    // The scene's list, then the overlay's UI over it (when there is one). With `changes` (what
    // differs from the last picture), a frame whose changes all lie in the late layers (the
    // blended pass from some sorting order on, and the UI) draws only where they were and
    // are: the picture under those layers, kept from an earlier frame, is copied back there
    // and the late layers are drawn over it. Anything else draws the whole picture.
    void render(const DrawList& scene, const DrawList* overlay, glm::ivec2 drawable,
                const LookChanges* changes = nullptr);
    // The rectangle the frame draws in, when it draws in part of the screen only.
    const std::optional<Rect>& frameClip() const { return frameClip_; }
    void applyFrameClip() const;
    // An object drawn in this frame in the late layers, with the screen area it covers and
    // its sorting order (kUiOnly for the UI).
    static constexpr int kUiOnly = std::numeric_limits<int>::max();
    void noteDrawn(DrawKey object, const Rect& area, int order = kUiOnly);

    // A shape of that name replaces the one registered before.
    void registerShape(const ShapeDef& shape);
    // A later atlas takes over the pictures it shares with an earlier one. Its image loads
    // when a custom shape is first drawn, so a scene without any never holds it.
    void registerAtlas(const AtlasDef& atlas);
    // A picture's rectangle in pixels as texture units of its atlas image, half a texel in
    // from each edge so that filtering never reads the next picture.
    static Vec4 atlasRect(Vec4 pixels, Vec2 imageSize);

    const RenderStats& stats() const { return stats_; }
    const RenderTarget& target() const { return target_; }
    // The screen's density in pixels an inch (0: unknown), for the frame's multisampling.
    void setDensity(float dotsPerInch) { target_.setDensity(dotsPerInch); }
    void countDraw() { ++stats_.drawCalls; }

    TextureCache& textures() { return textures_; }
    TextCache& text() { return text_; }
    // The texture behind a material texture; empty when it has none or it failed to load.
    GlTexture texture(const Texture& t);
    // The file a material texture is read from.
    std::filesystem::path textureFile(const Texture& t) const;
    // What a UI image draws: the picture's own texture whole, or for a picture without a
    // file of its own that an atlas holds, the atlas and the picture's part of it (u, v,
    // width, height) with the picture's size in pixels.
    struct UiPicture {
        GlTexture texture;
        Vec4 uv{0.0f, 0.0f, 1.0f, 1.0f};
        Vec2 size{0.0f};
    };
    UiPicture uiPicture(const Texture& t);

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
        const DrawMesh* mesh = nullptr;
        const DrawLabel* text = nullptr;
        Mat4 world{1.0f};
    };
    struct Shape {
        ShapeDef def;
        std::map<SizeKey, std::unique_ptr<GlMesh>> meshes;
    };
    // Where a custom shape's printed surfaces take their picture from.
    struct Print {
        bool has = false;
        Vec4 rect{0.0f, 0.0f, 1.0f, 1.0f}; // in texture units of the atlas or of `own`
        int atlas = -1;                    // index into atlases_, or -1
        GlTexture own;                     // the picture's own texture when no atlas has it
    };
    struct AtlasPicture {
        int atlas = 0;
        Vec4 rect{0.0f};
    };
    // Copies of one custom shape at one size with one side texture and atlas: one draw.
    struct ShapeBatch {
        const Shape* shape = nullptr;
        GlMesh* mesh = nullptr;
        GlTexture side;
        GlTexture atlas;
        Vec3 size{1.0f};
        std::vector<ShapeInstance> instances;
        std::vector<float> depth; // view-space z of each instance
    };

    // What one frame draws, sorted into its passes.
    struct FrameLists {
        const DrawMesh* sky = nullptr;
        std::vector<MeshItem> opaque;
        std::vector<ShapeBatch> batches;
        std::vector<BlendedItem> blended;
    };

    // Where a frame of changes in the late layers draws: the damaged rectangle, and the
    // lowest sorting order of a changed blended item (kUiOnly: only the UI changed).
    struct Redraw {
        Rect area;
        int fromOrder = 0;
    };

    static void gatherLights(const DrawList& list, Lights& lights);
    // `lateOnly`: the blended pass alone (a frame that draws over the kept picture).
    void collect(const DrawList& list, const Mat4& view, FrameLists& lists, bool lateOnly);
    // None when the changes reach the early passes (or are too large to be worth it).
    std::optional<Redraw> planRedraw(const DrawList& scene, const DrawList* overlay, const LookChanges& changes,
                                     glm::ivec2 drawable);
    // Whether the kept picture lies below an unchanged blended item that the redraw would
    // draw again over it: over resolved samples such an item's edges would come out a shade
    // off where something nearer covers part of a pixel, so the picture is kept anew.
    bool keptTooLow(const LookChanges& changes, const Redraw& redraw) const;
    void drawKept();
    void drawOpaque(std::vector<MeshItem>& opaque);
    // The blended items (sorted: sortBlended) of sorting orders from `fromOrder` to below `toOrder`.
    static void sortBlended(std::vector<BlendedItem>& blended);
    void drawBlended(const std::vector<BlendedItem>& blended, const Mat4& viewProj, glm::ivec2 drawable,
                     int fromOrder = std::numeric_limits<int>::min(), int toOrder = kUiOnly);
    // Where a mesh lands on screen, in pixels; none where it crosses the camera plane.
    std::optional<Rect> meshArea(const DrawMesh& mesh, const Mat4& world);
    // The lit program for a draw, built on first use and given the frame's camera and lights
    // once a frame; null (reported once) where it does not build.
    // Which surfaces of a custom shape a draw covers.
    enum class LitPart { Whole, Print, Body };
    GlProgram* lit(bool instanced, bool custom, bool unlit, LitPart part = LitPart::Whole);
    int litKey(bool instanced, bool custom, bool unlit, LitPart part = LitPart::Whole) const;
    void applyLit(GlProgram& program);
    // Builds a program kept with its sources; false (reported once) where it does not build.
    bool ready(GlProgram& program, const char* what);
    void drawSky(const DrawMesh& sky, glm::ivec2 drawable);
    void drawMesh(const DrawMesh& mesh, const Mat4& world);
    // Plain meshes (not custom shapes) that share shape, texture and lighting, in one instanced draw.
    void drawMeshRun(const std::vector<MeshItem>& run);
    static bool sameRun(const DrawMesh& a, const DrawMesh& b);
    void drawBatches(std::vector<ShapeBatch>& batches);
    void drawShadows(const std::vector<ShapeBatch>& batches, const Lights& lights, const Mat4& viewProj);
    struct PlacedText {
        const TextCache::Image* image = nullptr;
        Mat4 model{1.0f};
        Rect area; // on screen, pixels
    };
    std::optional<PlacedText> placeText(const DrawLabel& text, const Mat4& world, const Mat4& viewProj,
                                        glm::ivec2 drawable);
    void drawText(const DrawLabel& text, const Mat4& world, const Mat4& viewProj, glm::ivec2 drawable);
    static void applyLook(GlProgram& program, const ShapeLook& look);
    // The picture a material prints: its rectangle in an atlas, or else a texture of its own.
    Print printFor(const Material& material);
    // The registered shape a renderer names; null (reported once) when there is none.
    const Shape* customShape(const DrawMesh& mesh);
    GlMesh& customMesh(const Shape& shape, Vec3 size);
    void loadAtlases();
    void loadAtlas(const AtlasDef& atlas);
    GlMesh* shapeMesh(MeshShape shape);
    void logOnce(const std::string& text);

    std::filesystem::path assetsDir_;
    const BackendLog* log_;
    TextureCache textures_;
    TextCache text_;
    // Shapes stay where they were first put, so batches keep one order from frame to frame.
    std::vector<std::unique_ptr<Shape>> shapes_;
    std::map<std::string, std::size_t, std::less<>> shapeIndex_;
    std::vector<AtlasDef> pendingAtlases_;
    std::vector<GlTexture> atlases_;
    std::map<std::string, AtlasPicture, std::less<>> pictures_;
    struct LitProgram {
        GlProgram program;
        std::uint64_t appliedFrame = ~std::uint64_t{0};
    };
    std::map<int, std::unique_ptr<LitProgram>> litPrograms_;
    // The lit program of `key` (litKey) with its sources, made on first ask and not yet built.
    LitProgram& litSlot(int key);
    // What this frame's lit programs are given.
    Lights frameLights_;
    Mat4 frameViewProj_{1.0f};
    Vec3 frameCamera_{0.0f};
    std::uint64_t frameNo_ = 0;
    GlProgram shadow_, sky_;
    std::unique_ptr<GlMesh> cube_, quad_, disc_, shadowQuad_;
    GLuint instanceBuffer_ = 0;
    GLuint emptyVao_ = 0;
    // Bound in place of a texture's own trilinear filtering where it is only magnified.
    GLuint magnifiedSampler_ = 0;
    glm::ivec2 frameDrawable_{0, 0};
    RenderTarget target_;
    std::unique_ptr<UiRenderer> ui_;
    RenderStats stats_;
    std::set<std::string> reported_;
    // Where each object of the late layers was drawn in the picture shown.
    struct DrawnArea {
        Rect area;
        int order = kUiOnly;
    };
    std::unordered_map<DrawKey, DrawnArea> drawnAreas_;
    // Objects drawn in the early passes (camera, lights, sky, opaque, custom shapes) of the
    // picture shown.
    std::unordered_set<DrawKey> earlyObjects_;
    // The picture kept under the late layers from this sorting order on; invalid once a
    // frame draws whole without keeping.
    struct Kept {
        bool valid = false;
        int fromOrder = 0;
    };
    Kept kept_;
    GlProgram keptProgram_;
    std::optional<Rect> frameClip_;
};

} // namespace engine
