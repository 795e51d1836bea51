/*
 * Draws one frame of a draw list into an offscreen target: either whole, or as just the rectangle
 * that changed, laid over a picture kept from an earlier frame. render() first settles the frame's
 * camera, lights and size in shared members, then planRedraw() and keptTooLow() choose between the
 * two ways, collect() sorts items into passes, and the passes run in the order sky, opaque,
 * batches, shadows, blended, UI. Lit programs, meshes and atlases are made on first need and
 * cached. Instanced draws share one buffer, refilled before each of them. init() has to run before
 * render(), with a current GL context, and areas are in pixels with y running up.
 */
#include "engine/backend/sdl/Renderer.h"

#include "engine/Scene.h"
#include "engine/backend/sdl/MeshBuilder.h"
#include "engine/backend/sdl/Shaders.h"
#include "engine/backend/sdl/TexelScale.h"
#include "engine/backend/sdl/UiRenderer.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <utility>

namespace engine {

namespace {

// Warm fill light so the shaded sides of shapes stay readable.
constexpr Vec3 kAmbientSky{0.34f, 0.32f, 0.29f};
constexpr Vec3 kAmbientGround{0.17f, 0.16f, 0.14f};
// Opacity of the shadow under an opaque copy lying flat; drawShadows() lowers it by the copy's
// tilt and alpha.
constexpr float kShadowStrength = 0.42f;

// Rounds a size to thousandths so that it can be a map key without comparing floats. Sizes 1.0 and
// 1.0004 both give 1000 and share one mesh, the one built for whichever was asked for first.
Renderer::SizeKey sizeKey(Vec3 s) {
    return {static_cast<int>(std::lround(s.x * 1000.0f)), static_cast<int>(std::lround(s.y * 1000.0f)),
            static_cast<int>(std::lround(s.z * 1000.0f))};
}

void setVec4(GLint location, Vec4 v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

} // namespace

// text_ is given the member assetsDir_, not the parameter, which has been moved from by then, so
// assetsDir_ must stay declared before text_. The log is held by pointer and has to outlive the
// renderer.
Renderer::Renderer(std::filesystem::path assetsDir, const BackendLog& log)
    : assetsDir_(std::move(assetsDir)), log_(&log), textures_(log), text_(assetsDir_, log) {}

// Handles that are zero are skipped without a GL call; deleting the others needs their context to
// be current still.
Renderer::~Renderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
    if (magnifiedSampler_) glDeleteSamplers(1, &magnifiedSampler_);
}

// Shader programs only get their sources here. They are built when ready() is first asked for
// them, so a shader that does not compile shows up there and not in this result, which is that of
// the UI renderer.
Result<void> Renderer::init() {
    // The build puts the ETC2 forms of the large pictures in assets/etc2/.
    textures_.useCompressed(assetsDir_, assetsDir_ / "etc2", compressedFormatsToUse());
    shadow_.setSources(shaders::kShadowVertex, shaders::kShadowFragment, "");
    sky_.setSources(shaders::kSkyVertex, shaders::kSkyFragment, "");
    keptProgram_.setSources(shaders::kKeptVertex, shaders::kKeptFragment, "");
    cube_ = std::make_unique<GlMesh>(meshes::cube());
    quad_ = std::make_unique<GlMesh>(meshes::quad());
    disc_ = std::make_unique<GlMesh>(meshes::disc());
    shadowQuad_ = std::make_unique<GlMesh>(meshes::quad());
    glGenBuffers(1, &instanceBuffer_);
    // The instance attributes of these meshes read from this one buffer, so its name must exist
    // before they are set up, and whoever draws instanced fills the buffer first.
    for (GlMesh* m : {cube_.get(), quad_.get(), disc_.get(), shadowQuad_.get()}) m->enableInstancing(instanceBuffer_);
    // For the sky and the kept picture, which draw three vertices without any vertex arrays.
    // Binding it keeps the arrays of the last mesh out of those draws.
    glGenVertexArrays(1, &emptyVao_);
    // Without mipmaps the software rasteriser samples with a far shorter program.
    glGenSamplers(1, &magnifiedSampler_);
    // A sampler object bound to a unit overrides the filters of whatever texture is there, so the
    // draws that use this one bind 0 again afterwards.
    glSamplerParameteri(magnifiedSampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(magnifiedSampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glSamplerParameteri(magnifiedSampler_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glSamplerParameteri(magnifiedSampler_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    ui_ = std::make_unique<UiRenderer>(*this);
    return ui_->init();
}

// The check made before a program is used here; it builds the program if need be. On false the
// caller leaves out its draw and the frame goes on. Failing again with the same message adds no
// further log lines, as logOnce() drops repeats.
bool Renderer::ready(GlProgram& program, const char* what) {
    if (program.built()) return true;
    if (const auto built = program.ensureBuilt(); !built)
        logOnce(std::string("the ") + what +
                " program does not build, what it draws is left out: " + built.error().message);
    return program.built();
}

// Packs a program variant into bits: 0 instanced, 1 custom, 2 unlit, 3 to 5 directional lights, 6
// to 8 point lights, 9 and up the part. gatherLights() stops at four of a kind, so each count fits
// its three bits. Instanced and custom with one directional and two point lights gives 1 + 2 + 8 +
// 128 = 139, plus the part. litSlot() unpacks the same layout, so change both together.
int Renderer::litKey(bool instanced, bool custom, bool unlit, LitPart part) const {
    int key = (instanced ? 1 : 0) | (custom ? 2 : 0) | (unlit ? 4 : 0) | static_cast<int>(part) << 9;
    // Light does not reach an unlit program, so one serves every scene.
    if (!unlit) key |= frameLights_.directional << 3 | frameLights_.points << 6;
    return key;
}

// Finds or makes the variant for a key, turning its bits back into shader defines. It does not
// build the program; lit() and prepareAhead() do that through ready().
Renderer::LitProgram& Renderer::litSlot(int key) {
    auto& slot = litPrograms_[key];
    if (!slot) {
        slot = std::make_unique<LitProgram>();
        std::string defines;
        if (key & 1) defines += "#define INSTANCED\n";
        if (key & 2) defines += "#define CUSTOM\n";
        if (key & 4) defines += "#define UNLIT\n";
        if ((key >> 9 & 3) == static_cast<int>(LitPart::Print)) defines += "#define PRINT_ONLY\n";
        if ((key >> 9 & 3) == static_cast<int>(LitPart::Body)) defines += "#define BODY_ONLY\n";
        // Shifts bind tighter than the mask, so this reads (key >> 3) & 7. For an unlit key both
        // counts come out as 0, because litKey() left them out.
        defines += "#define DIRECTIONAL_LIGHTS " + std::to_string(key >> 3 & 7) + "\n";
        defines += "#define POINT_LIGHTS " + std::to_string(key >> 6 & 7) + "\n";
        slot->program.setSources(shaders::kLitVertex, shaders::kLitFragment, defines);
    }
    return *slot;
}

// Returns the variant already in use, or null when it does not build. Uniform values stay with a
// program, so the ones shared by the whole frame are uploaded just once per program and frame. The
// frame's camera and lights must therefore be final before the first call in a frame; a later
// change would not reach programs already applied.
GlProgram* Renderer::lit(bool instanced, bool custom, bool unlit, LitPart part) {
    LitProgram& entry = litSlot(litKey(instanced, custom, unlit, part));
    if (!ready(entry.program, "lit")) return nullptr;
    entry.program.use();
    if (entry.appliedFrame != frameNo_) {
        applyLit(entry.program);
        entry.appliedFrame = frameNo_;
    }
    return &entry.program;
}

// Builds at most one waiting program per call, which spreads the cost of compiling over several
// calls. True means one was tried, so a caller can go on until it gets false. The variants follow
// the lights of the last frame with a camera; while those are none, the lit ones are left out.
bool Renderer::prepareAhead() {
    // What the game's scenes draw with, most needed first: its blocks, the sky, plain and
    // unlit meshes, labels, shadows.
    const bool light = frameLights_.directional + frameLights_.points > 0;
    // The pointers hold although litSlot() may add entries meanwhile, since each entry lives in
    // its own heap allocation.
    std::vector<std::pair<GlProgram*, const char*>> order;
    if (light) {
        order.emplace_back(&litSlot(litKey(true, true, false, LitPart::Print)).program, "lit");
        order.emplace_back(&litSlot(litKey(true, true, false, LitPart::Body)).program, "lit");
    }
    order.emplace_back(&sky_, "sky");
    if (light) order.emplace_back(&litSlot(litKey(true, false, false)).program, "lit");
    order.emplace_back(&litSlot(litKey(true, false, true)).program, "lit");
    order.emplace_back(&litSlot(litKey(false, false, true)).program, "lit");
    order.emplace_back(&shadow_, "shadow");
    for (const auto& [program, what] : order)
        if (program->pending()) {
            ready(*program, what);
            return true;
        }
    return false;
}

// The whole text is the key: the same complaint about two shapes gives two lines, and repeated in
// each frame it still gives one.
void Renderer::logOnce(const std::string& text) {
    if (reported_.insert(text).second) log_->error(text);
}

// Registering a name again replaces the shape in its old place, so its index stays the same, while
// the meshes cached for the old shape go with it. Pointers from customShape() to the old shape
// dangle after that, so this must not happen in the middle of a frame.
void Renderer::registerShape(const ShapeDef& def) {
    auto shape = std::make_unique<Shape>();
    shape->def = def;
    if (auto it = shapeIndex_.find(def.name); it != shapeIndex_.end()) {
        shapes_[it->second] = std::move(shape);
        return;
    }
    shapeIndex_.emplace(def.name, shapes_.size());
    shapes_.push_back(std::move(shape));
}

// Only queues the atlas; its image is loaded when a picture or custom shape first needs one.
void Renderer::registerAtlas(const AtlasDef& def) { pendingAtlases_.push_back(def); }

// The queue is emptied before the loop, which makes repeated calls cheap and means an atlas that
// failed to load is not tried again unless it is registered anew.
void Renderer::loadAtlases() {
    // In the order they were registered, so later pictures still take over earlier ones.
    for (const AtlasDef& def : std::exchange(pendingAtlases_, {})) loadAtlas(def);
}

void Renderer::loadAtlas(const AtlasDef& def) {
    // One line for a bad atlas image: what is wrong with the file and what the game does.
    const GlTexture image =
        textures_.get(def.image.file, def.mipLevels, "; its pictures draw from their own textures, one draw each");
    // Nothing is entered for the pictures of an image that did not load, so lookups miss and fall
    // back to the separate texture files.
    if (!image) return;
    // The same image registered again is the same atlas.
    const auto found =
        std::find_if(atlases_.begin(), atlases_.end(), [&](const GlTexture& t) { return t.id == image.id; });
    // When the image is new, this is the size before the push below, which is the index the push
    // gives it.
    const auto index = static_cast<int>(found - atlases_.begin());
    if (found == atlases_.end()) atlases_.push_back(image);
    const Vec2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    for (const auto& [path, pixels] : def.pictures)
        pictures_.insert_or_assign(path, AtlasPicture{index, atlasRect(pixels, size)});
}

// Turns a pixel rectangle (x, y, width, height) into texture coordinates running from the centre
// of the first texel to the centre of the last, so linear filtering at full size does not mix in
// the neighbouring picture. For 128 texels at 0 in an atlas 256 wide, x is 0.5/256 and the width
// 127/256. The last two values are an extent, not the far corner.
Vec4 Renderer::atlasRect(Vec4 r, Vec2 size) {
    return {(r.x + 0.5f) / size.x, (r.y + 0.5f) / size.y, (r.z - 1.0f) / size.x, (r.w - 1.0f) / size.y};
}

// A file set on the texture is used as it stands; otherwise the path is looked up under the assets
// folder with ".png" added.
std::filesystem::path Renderer::textureFile(const Texture& t) const {
    return t.file.empty() ? assetsDir_ / (t.path + ".png") : std::filesystem::path(t.file);
}

GlTexture Renderer::texture(const Texture& t) {
    if (!t.valid()) return {};
    return textures_.get(textureFile(t));
}

// Prefers the atlas to the picture's own file, except for a texture with an explicit file, which
// skips the atlas. The last value returned is the size in texels of the part to draw, found from
// the coordinate extent for an atlas picture.
Renderer::UiPicture Renderer::uiPicture(const Texture& t) {
    if (t.valid() && t.file.empty()) {
        loadAtlases();
        if (const auto it = pictures_.find(t.path); it != pictures_.end()) {
            const GlTexture& atlas = atlases_[static_cast<std::size_t>(it->second.atlas)];
            const Vec4 uv = it->second.rect;
            return {atlas, uv, Vec2(uv.z * static_cast<float>(atlas.width), uv.w * static_cast<float>(atlas.height))};
        }
    }
    const GlTexture own = texture(t);
    return {own, Vec4(0.0f, 0.0f, 1.0f, 1.0f), Vec2(static_cast<float>(own.width), static_cast<float>(own.height))};
}

// Null, with one line in the log, for a name that is not registered; callers then skip the object.
const Renderer::Shape* Renderer::customShape(const DrawMesh& mesh) {
    const auto it = shapeIndex_.find(mesh.customShape);
    if (it != shapeIndex_.end()) return shapes_[it->second].get();
    logOnce("no shape \"" + mesh.customShape + "\" is registered; its objects draw nothing");
    return nullptr;
}

// Builds the mesh for a shape and size on first use and keeps it with the shape. An object whose
// size changes gradually gets a new mesh for each thousandth it passes through, so animate its
// matrix rather than its size.
GlMesh& Renderer::customMesh(const Shape& shape, Vec3 size) {
    // The meshes are a cache: building one does not change the shape.
    auto& slot = const_cast<Shape&>(shape).meshes[sizeKey(size)];
    if (!slot) {
        MeshData data = shape.def.build(size);
        // This runs before the upload because drawBatches() counts on the printed indices coming
        // first and the body's after them.
        const GLsizei printed = GlMesh::printedFirst(data);
        slot = std::make_unique<GlMesh>(data, printed);
        slot->enableInstancing(instanceBuffer_);
    }
    return *slot;
}

// Null for shapes without a fixed mesh. drawMesh() puts the custom mesh in its place and
// drawMeshRun() draws nothing.
GlMesh* Renderer::shapeMesh(MeshShape shape) {
    switch (shape) {
    case MeshShape::Cube:
        return cube_.get();
    case MeshShape::Quad:
        return quad_.get();
    case MeshShape::Disc:
        return disc_.get();
    default:
        return nullptr;
    }
}

// Finds the picture for a custom shape's printed faces, first in the atlases, then as a texture of
// its own. `own` is set only in the second case, and collect() uses that to tell which copies can
// be batched. If `has` stays false there is nothing to print.
Renderer::Print Renderer::printFor(const Material& material) {
    Print print;
    if (!material.texture.valid()) return print;
    loadAtlases();
    if (const auto it = pictures_.find(material.texture.path); it != pictures_.end()) {
        print.has = true;
        print.atlas = it->second.atlas;
        print.rect = it->second.rect;
        return print;
    }
    print.own = texture(material.texture);
    print.has = static_cast<bool>(print.own);
    return print;
}

// Shapes share the custom programs, so the look has to be set again for each shape drawn;
// otherwise it would keep the one drawn before it. The program must already be in use.
void Renderer::applyLook(GlProgram& p, const ShapeLook& look) {
    setVec4(p.uniform("uBlankPrint"), look.blankPrint);
    glUniform1f(p.uniform("uPrintShine"), look.printShine);
    setVec4(p.uniform("uBlankBody"), look.blankBody);
    setVec4(p.uniform("uBand"), look.band);
    glUniform2f(p.uniform("uBandEdges"), look.bandFrom, look.bandTo);
    glUniform2f(p.uniform("uLowLight"), look.lowLight, look.fullLightFrom);
    setVec4(p.uniform("uSeam"), look.seam);
    glUniform1f(p.uniform("uSeamFrom"), look.seamFrom);
}

// Adds to `lights`, so the caller clears it first. Beyond four directional or four point lights,
// further ones of that kind are ignored, which is also the size of the uniform arrays.
void Renderer::gatherLights(const DrawList& list, Lights& lights) {
    for (const DrawLight& light : list.lights) {
        const Vec3 color = Vec3(light.color) * light.intensity;
        if (light.type == LightType::Directional && lights.directional < 4) {
            const auto i = static_cast<std::size_t>(lights.directional++);
            // A directional light shines along its own +z axis. drawShadows() reads a negative y
            // here as light falling downwards.
            lights.direction[i] = glm::normalize(light.rotation * Vec3(0.0f, 0.0f, 1.0f));
            lights.color[i] = color;
        } else if (light.type == LightType::Point && lights.points < 4) {
            const auto i = static_cast<std::size_t>(lights.points++);
            lights.pointPosition[i] = light.position;
            lights.pointColor[i] = color;
            lights.pointRange[i] = std::max(light.range, 1e-3f);
        }
    }
}

// Uploads what stays the same for a program all frame. The arrays go up at their full length of
// four, since the numbers in use are compiled into the program. Texture unit 0 is for uTexture and
// unit 1 for uFaces, and the draws bind by that rule.
void Renderer::applyLit(GlProgram& p) {
    const Lights& lights = frameLights_;
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(frameViewProj_));
    glUniform3fv(p.uniform("uCamera"), 1, glm::value_ptr(frameCamera_));
    glUniform3fv(p.uniform("uAmbientSky"), 1, glm::value_ptr(kAmbientSky));
    glUniform3fv(p.uniform("uAmbientGround"), 1, glm::value_ptr(kAmbientGround));
    glUniform3fv(p.uniform("uLightDirection"), 4, glm::value_ptr(lights.direction[0]));
    glUniform3fv(p.uniform("uLightColor"), 4, glm::value_ptr(lights.color[0]));
    glUniform3fv(p.uniform("uPointPosition"), 4, glm::value_ptr(lights.pointPosition[0]));
    glUniform3fv(p.uniform("uPointColor"), 4, glm::value_ptr(lights.pointColor[0]));
    glUniform1fv(p.uniform("uPointRange"), 4, lights.pointRange);
    glUniform1i(p.uniform("uTexture"), 0);
    glUniform1i(p.uniform("uFaces"), 1);
    setVec4(p.uniform("uUvRect"), Vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

// Sorts the scene's items into the lists the passes draw. With `lateOnly` it takes just
// transparent meshes and labels, as the kept picture already holds the rest. Objects of the early
// passes are remembered in earlyObjects_, because a change to one of them makes planRedraw() ask
// for a whole frame.
void Renderer::collect(const DrawList& list, const Mat4& view, FrameLists& lists, bool lateOnly) {
    // By shape, size, side texture and atlas; copies without a picture join the first atlas.
    std::map<std::tuple<std::size_t, SizeKey, GLuint, int>, ShapeBatch> batches;
    for (const DrawMesh& item : list.meshes) {
        const DrawMesh* m = &item;
        if (lateOnly && (m->shape == MeshShape::Sky || !m->material.transparent)) continue;
        if (!m->material.transparent || m->shape == MeshShape::Sky) earlyObjects_.insert(m->object);
        if (m->shape == MeshShape::Sky) {
            // The first sky in the list is drawn and later ones are ignored.
            if (!lists.sky) lists.sky = m;
            continue;
        }
        const Shape* shape = m->shape == MeshShape::Custom ? customShape(*m) : nullptr;
        if (m->shape == MeshShape::Custom && !shape) continue;
        // printFor() returns before loading atlases when a copy has no picture. Loading them here
        // lets such a copy see the atlases too, so it joins the first one below instead of
        // starting a batch without any.
        if (shape) loadAtlases();
        const Mat4& world = m->world;
        if (m->material.transparent) {
            // The depth is the view-space z of the item's origin, which grows towards the camera:
            // -5 is nearer than -10. Transparent custom shapes come here too and are not batched,
            // since they have to keep their place in the blending order.
            lists.blended.push_back({m->sortingOrder, (view * world[3]).z, m, nullptr, world});
            continue;
        }
        if (shape) {
            const Print print = printFor(m->material);
            if (!print.own) { // atlas pictures (or none): one instanced batch per shape, size and body
                const GlTexture side = texture(m->material.sideTexture);
                const int atlas = print.has ? print.atlas : (atlases_.empty() ? -1 : 0);
                ShapeBatch& batch =
                    batches[{shapeIndex_.find(m->customShape)->second, sizeKey(m->size), side.id, atlas}];
                batch.shape = shape;
                batch.mesh = &customMesh(*shape, m->size);
                batch.side = side;
                batch.atlas = atlas >= 0 ? atlases_[static_cast<std::size_t>(atlas)] : GlTexture{};
                batch.size = m->size;
                // A negative width tells the shader there is no picture to print.
                batch.instances.push_back(
                    {glm::translate(world, m->offset), print.has ? print.rect : Vec4(0, 0, -1, 0), m->material.color});
                // Runs parallel to `instances`: the same index means the same copy.
                batch.depth.push_back((view * world[3]).z);
                continue;
            }
        }
        // Left for here are the built-in shapes and custom shapes whose picture has a texture of
        // its own.
        lists.opaque.emplace_back(m, world);
    }
    for (auto& [key, batch] : batches) lists.batches.push_back(std::move(batch));
    for (const DrawLabel& t : list.labels)
        lists.blended.push_back({t.sortingOrder, (view * t.world[3]).z, nullptr, &t, t.world});
}

// The rectangle of pixels an item covers, found by projecting the corners of its box. It is
// empty-handed when a corner lies at or behind the camera, where dividing by w would give a
// meaningless place. It reads frameViewProj_ and frameDrawable_, so render() sets those first.
std::optional<Rect> Renderer::meshArea(const DrawMesh& m, const Mat4& world) {
    const Mat4 model = frameViewProj_ * glm::translate(world, m.offset);
    const Vec3 half = m.size * 0.5f;
    const bool flat = m.shape == MeshShape::Quad || m.shape == MeshShape::Disc;
    // A picture on a quad covers only its part that is not see-through (the swipe hint's
    // hand is half its square). The quad's texture coordinates run from its top left.
    Vec2 lo(-half.x, -half.y), hi(half.x, half.y);
    if (m.shape == MeshShape::Quad && m.material.texture.valid())
        if (const GlTexture t = texture(m.material.texture); t && !t.opaque.empty()) {
            const Vec2 texels(static_cast<float>(t.width), static_cast<float>(t.height));
            const Vec2 size(m.size);
            // For a picture 100 texels wide that is opaque from 25 to 75, x runs from -0.25 to
            // 0.25 of the quad's width. The y ends swap, because texel rows count down while the
            // quad's y goes up.
            lo = Vec2(static_cast<float>(t.opaque.x0) / texels.x - 0.5f,
                      0.5f - static_cast<float>(t.opaque.y1) / texels.y) *
                 size;
            hi = Vec2(static_cast<float>(t.opaque.x1) / texels.x - 0.5f,
                      0.5f - static_cast<float>(t.opaque.y0) / texels.y) *
                 size;
        }
    // Starts inside out, so the first corner replaces both ends.
    Rect area{Vec2(1e9f), Vec2(-1e9f)};
    for (int corner = 0; corner < 8; ++corner) {
        const Vec3 local((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y,
                         flat           ? 0.0f
                         : (corner & 4) ? half.z
                                        : -half.z);
        const Vec4 clip = model * Vec4(local, 1.0f);
        if (clip.w <= 1e-6f) return std::nullopt;
        // Divides by w to get -1 to 1, then maps that to pixels: at 0.5 on a screen 1000 wide the
        // result is 750.
        const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(frameDrawable_);
        area = {glm::min(area.min, pixel), glm::max(area.max, pixel)};
    }
    return area;
}

// Works out the rectangle to redraw and the lowest sorting order that changed in it. Returning
// nothing means the frame must be drawn whole. The rectangle joins where changed objects were with
// where they are now, since the old place has to be uncovered as well as the new one painted.
std::optional<Renderer::Redraw> Renderer::planRedraw(const DrawList& scene, const DrawList* overlay,
                                                     const LookChanges& changes, glm::ivec2 drawable) {
    if (changes.removed || target_.size() != drawable || !target_.hasPicture()) return std::nullopt;
    // The area starts inside out for grow() to widen. The order starts at kUiOnly and stays there
    // if no changed item belongs to the world.
    Redraw redraw{Rect{Vec2(1e9f), Vec2(-1e9f)}, kUiOnly};
    bool any = false;
    auto grow = [&](const Rect& r) {
        // Empty rectangles must not take part: one at the origin would stretch the area to the
        // corner of the screen.
        if (r.size().x <= 0.0f || r.size().y <= 0.0f) return;
        redraw.area = {glm::min(redraw.area.min, r.min), glm::max(redraw.area.max, r.max)};
        any = true;
    };
    // Where the changed objects were drawn, unless they were drawn in the early passes.
    const std::unordered_set<DrawKey> changed(changes.objects.begin(), changes.objects.end());
    for (DrawKey object : changed) {
        if (earlyObjects_.contains(object)) return std::nullopt;
        if (const auto was = drawnAreas_.find(object); was != drawnAreas_.end()) grow(was->second.area);
    }
    // And where their items draw now.
    if ((scene.camera && changed.contains(scene.camera->object)) ||
        std::any_of(scene.lights.begin(), scene.lights.end(),
                    [&](const DrawLight& l) { return changed.contains(l.object); }))
        return std::nullopt;
    for (const DrawMesh& m : scene.meshes) {
        if (!changed.contains(m.object)) continue;
        // An item that draws in the early passes now, even if it was transparent before, lies
        // beneath the kept layers and cannot be painted over them.
        if (!m.material.transparent || m.shape == MeshShape::Sky) return std::nullopt;
        redraw.fromOrder = std::min(redraw.fromOrder, m.sortingOrder);
        const auto placed = meshArea(m, m.world);
        if (!placed) return std::nullopt; // crosses the camera: anywhere on screen
        grow(*placed);
    }
    for (const DrawLabel& t : scene.labels) {
        if (!changed.contains(t.object)) continue;
        redraw.fromOrder = std::min(redraw.fromOrder, t.sortingOrder);
        // A label too small to draw, or wholly behind the camera, adds nothing here; its old area
        // was already added above.
        if (const auto placed = placeText(t, t.world, frameViewProj_, drawable)) grow(placed->area);
    }
    for (const DrawList* list : {&scene, overlay}) {
        if (!list) continue;
        // UI items widen the area but leave the order alone, since the UI is drawn over the world
        // in either way of drawing.
        for (const DrawUi& item : list->ui)
            if (changed.contains(item.object)) grow(ui_->areaOf(item, drawable));
    }
    // Nothing visible changed. The empty area lets render() stop before drawing if it can use the
    // kept picture.
    if (!any) {
        redraw.area = Rect{};
        return redraw;
    }
    // Two pixels more on every side for the edges antialiasing and filtering spread.
    const Vec2 lo = glm::max(glm::floor(redraw.area.min) - 2.0f, Vec2(0.0f));
    const Vec2 hi = glm::min(glm::ceil(redraw.area.max) + 2.0f, Vec2(drawable));
    // Keeps the size from going negative when the change lies off screen. On a screen 1000 wide,
    // an area starting at 1100 gives lo 1098 and hi 1000, and hi becomes 1098: a width of zero.
    redraw.area = Rect{lo, glm::max(lo, hi)};
    // Past half the screen the whole picture costs about the same and keeps nothing stale.
    const Vec2 size = redraw.area.size();
    if (size.x * size.y > 0.5f * static_cast<float>(drawable.x) * static_cast<float>(drawable.y)) return std::nullopt;
    return redraw;
}

// Paints the kept picture as the ground for the changed layers. Depth writes go off so that the
// depth left by the early passes survives, and the scissor set by render() limits the painting to
// the changed rectangle.
void Renderer::drawKept() {
    if (!ready(keptProgram_, "kept picture")) return;
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    keptProgram_.use();
    glUniform1i(keptProgram_.uniform("uKept"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, target_.kept());
    glBindSampler(0, 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countDraw();
}

// Without `changes` the frame is drawn whole. After a change in the late layers, one whole frame
// stores the picture below them, and the frames after it can reuse that and redraw only a
// rectangle.
void Renderer::render(const DrawList& scene, const DrawList* overlay, glm::ivec2 drawable, const LookChanges* changes) {
    stats_ = {};
    // A new number makes lit() upload the shared uniforms to each program again on its first use
    // in this frame.
    ++frameNo_;
    frameDrawable_ = drawable;
    const std::optional<DrawCamera>& camera = scene.camera;
    const bool drawWorld = camera.has_value();
    const Color bg = drawWorld ? camera->background : Color(0.0f, 0.0f, 0.0f, 1.0f);
    Mat4 view(1.0f), viewProj(1.0f);
    if (drawWorld) {
        view = camera->view;
        viewProj = camera->projection * view;
        // These members are filled before planRedraw(), which projects items with them, and before
        // the first lit(), which uploads them.
        frameLights_ = {};
        gatherLights(scene, frameLights_);
        frameViewProj_ = viewProj;
        frameCamera_ = camera->position;
    }
    // Changes only in the late layers draw over the kept picture when it was kept below
    // them; otherwise the frame is drawn whole, keeping the picture below them for the next.
    const std::optional<Redraw> redraw = changes ? planRedraw(scene, overlay, *changes, drawable) : std::nullopt;
    // The kept picture serves only if it stops at or below the lowest changed layer. Kept below
    // order 2, it suits a change at order 5; kept below 7, it already contains the old look of
    // that item.
    const bool over = redraw && kept_.valid && kept_.fromOrder <= redraw->fromOrder && !keptTooLow(*changes, *redraw);
    FrameLists lists;
    if (!over) {
        // A whole frame notes each world item again as it is drawn, so records of the last one
        // must not linger.
        drawnAreas_.clear();
        earlyObjects_.clear();
    } else {
        // What changed is drawn again below, wherever it is now.
        for (const GameObject* o : changes->objects) drawnAreas_.erase(o);
    }
    if (drawWorld) {
        if (!over) {
            earlyObjects_.insert(camera->object);
            for (const DrawLight& light : scene.lights) earlyObjects_.insert(light.object);
        }
        collect(scene, view, lists, over);
    }
    sortBlended(lists.blended);
    frameClip_.reset();
    if (over) frameClip_ = redraw->area;
    // Comes after planRedraw(), which compares the target's size with the new one; once begin()
    // has run, a resize would go unnoticed there.
    target_.begin(drawable);
    applyFrameClip();
    const Vec2 drawnSize = frameClip_ ? frameClip_->size() : Vec2(drawable);
    stats_.drawnArea = static_cast<long long>(drawnSize.x) * static_cast<long long>(drawnSize.y);
    if (over && stats_.drawnArea <= 0) {
        target_.resolve(frameClip_);
        text_.endFrame();
        return;
    }
    // Blended layers below this order go into the kept picture and the rest on top of it. With no
    // plan it is kUiOnly, and no picture is kept.
    const int keepFrom = over ? kept_.fromOrder : redraw ? redraw->fromOrder : kUiOnly;
    auto startBlending = [] {
        glEnable(GL_BLEND);
        // Alpha has factors of its own so that an opaque target stays opaque: a source alpha of
        // 0.5 over 1 gives 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    };
    auto endWorld = [] {
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    };
    if (over) {
        drawKept();
        applyFrameClip();
        if (drawWorld) {
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glFrontFace(GL_CW);
            // drawKept() turned blending off. It left depth writes off too, which is what the
            // blended layers need.
            startBlending();
            // The depth buffer still holds the early passes: blended draws never write it.
            drawBlended(lists.blended, viewProj, drawable, keepFrom);
            endWorld();
        }
    } else {
        // glClear obeys the depth mask, so with writes off the old depths would stay.
        glDepthMask(GL_TRUE);
        glClearColor(bg.r, bg.g, bg.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
        if (drawWorld) {
            const Lights lights = frameLights_;
            glEnable(GL_DEPTH_TEST);
            glDepthFunc(GL_LEQUAL);
            glFrontFace(GL_CW); // the view matrix mirrors z, which turns outward faces clockwise
            glDisable(GL_BLEND);
            if (lists.sky) drawSky(*lists.sky, drawable);

            drawOpaque(lists.opaque);
            if (!lists.batches.empty()) drawBatches(lists.batches);

            startBlending();
            glDepthMask(GL_FALSE);
            // Shadows follow the opaque passes so they are tested against finished depths, and
            // come before the blended items, which then lie over them.
            if (!lists.batches.empty()) drawShadows(lists.batches, lights, viewProj);
            drawBlended(lists.blended, viewProj, drawable, std::numeric_limits<int>::min(), keepFrom);
            // The picture is kept exactly between the two blended draws, so it holds the orders
            // below keepFrom and nothing above. Blending is set up again so the second draw does
            // not depend on the state keep() leaves.
            if (redraw) {
                target_.keep();
                startBlending();
            }
            drawBlended(lists.blended, viewProj, drawable, keepFrom);
            endWorld();
        } else if (redraw) {
            target_.keep();
        }
        // A whole frame drawn without a plan marks the kept picture invalid, as it no longer
        // matches what is beneath the late layers.
        kept_ = {redraw.has_value(), keepFrom};
    }

    startBlending();
    ui_->render(scene.ui, drawable);
    if (overlay) ui_->render(overlay->ui, drawable);
    glDisable(GL_BLEND);
    // The scissor test also cuts glClear and glBlitFramebuffer, so it does not stay on past the
    // drawing.
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    target_.resolve(frameClip_);
    text_.endFrame();
}

// Puts the scissor back to the frame's own rectangle, or off for a whole frame. planRedraw() made
// the bounds whole numbers, so the casts drop nothing, and glScissor counts from the lower left as
// they do.
void Renderer::applyFrameClip() const {
    if (!frameClip_) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    glEnable(GL_SCISSOR_TEST);
    const Vec2 size = frameClip_->size();
    glScissor(static_cast<GLint>(frameClip_->min.x), static_cast<GLint>(frameClip_->min.y),
              static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
}

// Joins the areas of an object drawn as several items. The order kept is that of the first one
// noted, which is the lowest, since blended items are drawn in rising order.
void Renderer::noteDrawn(DrawKey object, const Rect& area, int order) {
    auto [it, fresh] = drawnAreas_.try_emplace(object, DrawnArea{area, order});
    if (!fresh)
        it->second.area = Rect{glm::min(it->second.area.min, area.min), glm::max(it->second.area.max, area.max)};
}

// True when an unchanged item between the kept layers and the changed ones overlaps the area. It
// would be drawn again in each such frame, while one whole frame can keep the picture above it.
// Kept from 2, with a change at 5 and a still item at 3 in the area, the frame is drawn whole and
// kept from 5. Areas that merely share an edge do not count.
bool Renderer::keptTooLow(const LookChanges& changes, const Redraw& redraw) const {
    if (kept_.fromOrder == redraw.fromOrder) return false;
    const std::unordered_set<DrawKey> changed(changes.objects.begin(), changes.objects.end());
    const Rect& d = redraw.area;
    for (const auto& [object, drawn] : drawnAreas_) {
        if (drawn.order < kept_.fromOrder || drawn.order >= redraw.fromOrder || changed.contains(object)) continue;
        const Rect& a = drawn.area;
        if (a.min.x < d.max.x && d.min.x < a.max.x && a.min.y < d.max.y && d.min.y < a.max.y) return true;
    }
    return false;
}

void Renderer::drawOpaque(std::vector<MeshItem>& opaque) {
    // Any order will do: group alike meshes so each group is one draw.
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        // The texture's file is not compared here but is in sameRun(), so meshes with different
        // files may split into more draws but do not end up in one.
        return std::tie(a.first->shape, a.first->customShape, a.first->material.texture.path, a.first->material.unlit) <
               std::tie(b.first->shape, b.first->customShape, b.first->material.texture.path, b.first->material.unlit);
    });
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t end = i + 1;
        while (end < opaque.size() && sameRun(*opaque[i].first, *opaque[end].first)) ++end;
        // Custom shapes go one at a time, as drawMeshRun() has neither their sized mesh nor their
        // look.
        if (opaque[i].first->shape == MeshShape::Custom) {
            for (std::size_t k = i; k < end; ++k) drawMesh(*opaque[k].first, opaque[k].second);
        } else {
            drawMeshRun(
                {opaque.begin() + static_cast<std::ptrdiff_t>(i), opaque.begin() + static_cast<std::ptrdiff_t>(end)});
        }
        i = end;
    }
}

void Renderer::sortBlended(std::vector<BlendedItem>& blended) {
    // Farther first; a higher sorting order always draws later.
    std::stable_sort(blended.begin(), blended.end(), [](const BlendedItem& a, const BlendedItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        // Depth is view-space z, so -10 draws before -5. Being stable, the sort keeps equal items
        // in list order, with meshes before labels, which avoids flicker between frames.
        return a.depth < b.depth;
    });
}

// Draws the sorted items from `fromOrder` up to but not including `toOrder`, so two calls that
// meet at one order neither repeat nor skip an item. It also notes where each item lands, for
// planRedraw() to use later.
void Renderer::drawBlended(const std::vector<BlendedItem>& blended, const Mat4& viewProj, glm::ivec2 drawable,
                           int fromOrder, int toOrder) {
    auto inRange = [&](const BlendedItem& item) {
        return item.sortingOrder >= fromOrder && item.sortingOrder < toOrder;
    };
    // Neighbours in that order that look alike (the free markers) share a draw.
    for (std::size_t i = 0; i < blended.size();) {
        const BlendedItem& item = blended[i];
        if (!inRange(item)) {
            ++i;
            continue;
        }
        if (!item.mesh) {
            drawText(*item.text, item.world, viewProj, drawable);
            ++i;
            continue;
        }
        std::vector<MeshItem> run{{item.mesh, item.world}};
        if (const auto area = meshArea(*item.mesh, item.world)) noteDrawn(item.mesh->object, *area, item.sortingOrder);
        std::size_t end = i + 1;
        // Only direct neighbours join, so the blending order holds: a label or a different mesh in
        // between ends the run. Instances of one draw blend in the order they are listed.
        while (end < blended.size() && blended[end].mesh && inRange(blended[end]) &&
               sameRun(*item.mesh, *blended[end].mesh)) {
            run.emplace_back(blended[end].mesh, blended[end].world);
            if (const auto area = meshArea(*blended[end].mesh, blended[end].world))
                noteDrawn(blended[end].mesh->object, *area, blended[end].sortingOrder);
            ++end;
        }
        if (item.mesh->shape == MeshShape::Custom) {
            for (const auto& [m, world] : run) drawMesh(*m, world);
        } else {
            drawMeshRun(run);
        }
        i = end;
    }
}

void Renderer::drawSky(const DrawMesh& sky, glm::ivec2 drawable) {
    const GlTexture t = texture(sky.material.texture);
    const float angle = glm::radians(sky.skyTurn);
    const float c = std::cos(angle), s = std::sin(angle);
    const Vec2 screen(drawable);
    Vec2 texScale(0.0f);
    if (t) {
        // The largest picture that still covers the whole turned screen.
        const float boxW = screen.x * std::abs(c) + screen.y * std::abs(s);
        const float boxH = screen.x * std::abs(s) + screen.y * std::abs(c);
        const float texelsPerPixel = std::min(static_cast<float>(t.width) / boxW, static_cast<float>(t.height) / boxH);
        texScale = Vec2(texelsPerPixel / static_cast<float>(t.width), texelsPerPixel / static_cast<float>(t.height));
    }
    if (!ready(sky_, "sky")) return;
    // The sky leaves no depth, so whatever is drawn later covers it. Depth testing and writes are
    // turned on again at the end for the passes that follow.
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    sky_.use();
    glUniform2f(sky_.uniform("uScreen"), screen.x, screen.y);
    glUniform2f(sky_.uniform("uTurn"), c, s);
    glUniform2f(sky_.uniform("uTexScale"), texScale.x, texScale.y);
    glUniform1i(sky_.uniform("uHasTexture"), t ? 1 : 0);
    setVec4(sky_.uniform("uColor"), sky.material.color);
    glUniform1i(sky_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // Every pixel spans the same share of the picture, so one figure tells whether it is
    // magnified everywhere.
    const bool magnified = t && std::max(texScale.x * static_cast<float>(t.width),
                                         texScale.y * static_cast<float>(t.height)) <= kOnlyMagnified;
    glBindSampler(0, magnified ? magnifiedSampler_ : 0);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindSampler(0, 0);
    countDraw();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Draws a single item without instancing, and handles custom shapes with a picture of their own or
// that are transparent. A custom mesh is built at its final size, while the built-in ones are unit
// meshes scaled here.
void Renderer::drawMesh(const DrawMesh& m, const Mat4& world) {
    GlMesh* mesh = shapeMesh(m.shape);
    Mat4 model = glm::translate(world, m.offset);
    GlTexture main = texture(m.material.texture);
    GlTexture faces;
    Vec4 faceRect(0.0f, 0.0f, 1.0f, 1.0f);
    const Shape* custom = m.shape == MeshShape::Custom ? customShape(m) : nullptr;
    GlProgram* program = lit(false, custom != nullptr, m.material.unlit);
    if (!program) return;
    GlProgram& p = *program;
    if (custom) {
        mesh = &customMesh(*custom, m.size);
        const Print print = printFor(m.material);
        faceRect = print.rect;
        faces = print.own ? print.own : print.has ? atlases_[static_cast<std::size_t>(print.atlas)] : GlTexture{};
        // On a custom shape the material's texture is the print on its faces, so unit 0 carries
        // the side texture instead.
        main = texture(m.material.sideTexture);
        applyLook(p, custom->def.look);
    } else {
        model = glm::scale(model, m.size);
    }
    if (!mesh) return;
    // Solid shapes hide their own back faces; flat ones stay visible from behind.
    const bool closed = custom || m.shape == MeshShape::Cube;
    if (closed) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    setVec4(p.uniform("uFaceRect"), faceRect);
    setVec4(p.uniform("uColor"), m.material.color);
    glUniform1i(p.uniform("uHasTexture"), main ? 1 : 0);
    glUniform1i(p.uniform("uHasFaces"), faces ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, faces.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main.id);
    mesh->bind();
    glDrawElements(GL_TRIANGLES, mesh->indexCount(), GL_UNSIGNED_INT, nullptr);
    countDraw();
}

// Colour, size, offset and matrix may differ within a run because they travel with each instance.
// What is compared here is set once per draw.
bool Renderer::sameRun(const DrawMesh& a, const DrawMesh& b) {
    return a.shape == b.shape && a.customShape == b.customShape && a.material.unlit == b.material.unlit &&
           a.material.texture.path == b.material.texture.path && a.material.texture.file == b.material.texture.file;
}

// Draws a run of alike built-in shapes in one call. The run must not be empty, since its first
// item supplies the shape, texture and program for all.
void Renderer::drawMeshRun(const std::vector<MeshItem>& run) {
    const DrawMesh& first = *run.front().first;
    GlMesh* mesh = shapeMesh(first.shape);
    if (!mesh) return;
    std::vector<ShapeInstance> instances;
    instances.reserve(run.size());
    for (const auto& [m, world] : run)
        instances.push_back({glm::scale(glm::translate(world, m->offset), m->size), Vec4(0.0f), m->material.color});
    const GlTexture main = texture(first.material.texture);
    GlProgram* program = lit(true, false, first.material.unlit);
    if (!program) return;
    GlProgram& p = *program;
    if (first.shape == MeshShape::Cube) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniform1i(p.uniform("uHasTexture"), main ? 1 : 0);
    glUniform1i(p.uniform("uHasFaces"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main.id);
    bool magnified = main && first.shape == MeshShape::Quad;
    // One sampler serves the whole draw, so a single copy that is not magnified is enough to go
    // back to the texture's own filters.
    for (std::size_t i = 0; magnified && i < instances.size(); ++i)
        magnified = largestTexelsPerPixel(frameViewProj_ * instances[i].model, Vec2(frameDrawable_),
                                          Vec2(main.width, main.height)) <= kOnlyMagnified;
    glBindSampler(0, magnified ? magnifiedSampler_ : 0);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    // glBufferData replaces the contents without disturbing draws already issued, so one buffer
    // can serve them all in turn.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)), instances.data(),
                 GL_STREAM_DRAW);
    mesh->bind();
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    glBindSampler(0, 0);
    countDraw();
}

// Draws each batch of custom shapes, sorting its copies in place. `depth` is not reordered along
// with them, so a batch is meant to pass through here once.
void Renderer::drawBatches(std::vector<ShapeBatch>& batches) {
    glEnable(GL_CULL_FACE);
    for (ShapeBatch& batch : batches) {
        // Nearest first, so the layers underneath fail the depth test before shading.
        std::vector<std::size_t> order(batch.instances.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return batch.depth[a] > batch.depth[b]; });
        std::vector<ShapeInstance> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(batch.instances[i]);
        batch.instances = std::move(sorted);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, batch.atlas.id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.side.id);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(ShapeInstance)),
                     batch.instances.data(), GL_STREAM_DRAW);
        batch.mesh->bind();
        // The printed surfaces and the body in draws of their own, each with a program
        // that samples only its own texture.
        const GLsizei printed = batch.mesh->printedCount(), all = batch.mesh->indexCount();
        // With 36 indices of which 12 are printed, the print draws 12 from index 0 and the body 24
        // from index 12, which is byte offset 48. A part without indices is skipped.
        for (const auto& [part, first, count] :
             {std::tuple{LitPart::Print, GLsizei{0}, printed}, std::tuple{LitPart::Body, printed, all - printed}}) {
            if (count <= 0) continue;
            GlProgram* program = lit(true, true, false, part);
            if (!program) continue;
            GlProgram& p = *program;
            applyLook(p, batch.shape->def.look);
            glUniform1i(p.uniform("uHasFaces"), batch.atlas ? 1 : 0);
            glUniform1i(p.uniform("uHasTexture"), batch.side ? 1 : 0);
            glDrawElementsInstanced(GL_TRIANGLES, count, GL_UNSIGNED_INT,
                                    reinterpret_cast<const void*>(static_cast<std::size_t>(first) * sizeof(GLuint)),
                                    static_cast<GLsizei>(batch.instances.size()));
            countDraw();
        }
        // Counts copies, not draws, so a copy drawn as print and body still counts once.
        stats_.tiles += static_cast<int>(batch.instances.size());
    }
}

// Lays one soft quad under each copy that casts a shadow and draws them all in one call. It relies
// on render() having blending on and depth writes off. Without a directional light the shadow
// falls straight down.
void Renderer::drawShadows(const std::vector<ShapeBatch>& batches, const Lights& lights, const Mat4& viewProj) {
    const Vec3 light = lights.directional > 0 ? lights.direction[0] : Vec3(0.0f, -1.0f, 0.0f);
    // Shadows fall a little away from the light, never further than a copy's height.
    const Vec2 lean = Vec2(light.x, light.z) / std::max(-light.y, 0.5f);
    std::vector<ShapeInstance> shadows;
    for (const ShapeBatch& batch : batches) {
        if (!batch.shape->def.look.dropShadows) continue;
        const Vec3 half = batch.size * 0.5f;
        for (const ShapeInstance& copy : batch.instances) {
            // The box is taken around the turned corners in world space, so a tilted copy casts a
            // wider shadow.
            Vec3 lo(1e9f), hi(-1e9f);
            for (int corner = 0; corner < 8; ++corner) {
                const Vec3 local((corner & 1) ? half.x : -half.x, (corner & 2) ? half.y : -half.y,
                                 (corner & 4) ? half.z : -half.z);
                const Vec3 p = Vec3(copy.model * Vec4(local, 1.0f));
                lo = glm::min(lo, p);
                hi = glm::max(hi, p);
            }
            const float height = hi.y - lo.y;
            const Vec3 up = glm::normalize(Vec3(copy.model[1]));
            // Copies standing on edge mid-turn cast nothing rather than a wrong shape.
            const float flat = std::pow(std::abs(up.y), 6.0f);
            // At a tilt of 45 degrees about 0.125 of the strength is left; at 60 degrees it is 0.5
            // to the sixth, about 0.016, and the copy is skipped.
            if (flat < 0.02f) continue;
            const Vec2 shift = lean * height * 0.45f;
            // Raised by 3% of the height above the copy's lowest point, so the quad does not share
            // a plane with the surface beneath and flicker. The second part of the shift is along
            // world z.
            const Vec3 centre((lo.x + hi.x) * 0.5f + shift.x, lo.y + height * 0.03f, (lo.z + hi.z) * 0.5f + shift.y);
            const Vec2 extent(hi.x - lo.x + height * 0.9f, hi.z - lo.z + height * 0.9f);
            Mat4 model = glm::translate(Mat4(1.0f), centre);
            // Tips the upright quad over to lie flat, so its x and y extents run along world x and
            // z.
            model = glm::rotate(model, glm::radians(90.0f), Vec3(1.0f, 0.0f, 0.0f));
            model = glm::scale(model, Vec3(extent, 1.0f));
            shadows.push_back({model, Vec4(0.0f), Vec4(0.0f, 0.0f, 0.0f, kShadowStrength * flat * copy.color.a)});
        }
    }
    if (shadows.empty() || !ready(shadow_, "shadow")) return;
    shadow_.use();
    glUniformMatrix4fv(shadow_.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glDisable(GL_CULL_FACE);
    glUniform1f(shadow_.uniform("uSoftness"), 0.45f);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shadows.size() * sizeof(ShapeInstance)), shadows.data(),
                 GL_STREAM_DRAW);
    shadowQuad_->bind();
    glDrawElementsInstanced(GL_TRIANGLES, shadowQuad_->indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(shadows.size()));
    countDraw();
}

// Rasterises a label and works out its quad and screen area. Both planRedraw() and drawText() use
// it, so the area planned is the one drawn. Nothing comes back for text behind the camera, too
// small to read, or without an image.
std::optional<Renderer::PlacedText> Renderer::placeText(const DrawLabel& t, const Mat4& world, const Mat4& viewProj,
                                                        glm::ivec2 drawable) {
    // Render the glyphs at the size the line takes on screen, so labels stay crisp.
    const Vec4 a = viewProj * world * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec4 b = viewProj * world * Vec4(0.0f, t.characterSize, 0.0f, 1.0f);
    if (a.w <= 0.0f || b.w <= 0.0f) return std::nullopt;
    const Vec2 d = (Vec2(b) / b.w - Vec2(a) / a.w) * 0.5f * Vec2(drawable);
    const float linePixels = glm::length(d);
    // A character size of zero ends here as well, before the division by it below.
    if (linePixels < 2.0f) return std::nullopt;
    // DejaVu's line is about 1.16 times its size; larger sizes snap to even pixels so
    // a label that shrinks in an animation does not make a texture every frame.
    int pixelSize = static_cast<int>(std::lround(linePixels / 1.164f));
    if (pixelSize > 32) pixelSize &= ~1;
    pixelSize = std::clamp(pixelSize, 6, 300);
    const int lineHeight = text_.lineHeight(pixelSize, t.bold);
    // Turns the wrap width from world units into glyph pixels: 5 units at a character size of 0.5
    // is ten lines' worth, or 400 pixels with lines of 40. Zero leaves the text unwrapped.
    const int wrap =
        t.wrapWidth > 0.0f ? static_cast<int>(t.wrapWidth / t.characterSize * static_cast<float>(lineHeight)) : 0;
    // The anchor counts through a grid of three by three, row by row from the top left: 5 is
    // column 2, row 1, the middle of the right edge.
    const int column = static_cast<int>(t.anchor) % 3;
    const int row = static_cast<int>(t.anchor) / 3;
    const auto align = column == 0   ? TextCache::Align::Left
                       : column == 2 ? TextCache::Align::Right
                                     : TextCache::Align::Center;
    const TextCache::Image* image = text_.get(t.text, pixelSize, t.bold, wrap, align);
    if (!image) return std::nullopt;
    // Scaling by the image's real line box keeps the label's world size steady whatever rounding
    // and clamping did to the pixel size.
    const float unitsPerPixel = t.characterSize / static_cast<float>(std::max(1, image->lineBox));
    const Vec2 size = Vec2(image->texture.width, image->texture.height) * unitsPerPixel;
    // Moves the quad so that its anchor sits on the label's origin: a left anchor shifts it right
    // by half its width, a top one down by half its height.
    const Vec2 centre((column == 0   ? 0.5f
                       : column == 2 ? -0.5f
                                     : 0.0f) *
                          size.x,
                      (row == 0   ? -0.5f
                       : row == 2 ? 0.5f
                                  : 0.0f) *
                          size.y);
    PlacedText placed{image, glm::scale(glm::translate(world, Vec3(centre, 0.0f)), Vec3(size, 1.0f)), {}};
    // Where the quad lands on screen, in pixels.
    bool first = true;
    for (const Vec2 corner : {Vec2(-0.5f, -0.5f), Vec2(0.5f, -0.5f), Vec2(-0.5f, 0.5f), Vec2(0.5f, 0.5f)}) {
        const Vec4 clip = viewProj * placed.model * Vec4(corner, 0.0f, 1.0f);
        if (clip.w <= 0.0f) { // crosses the camera: the whole screen may change
            // planRedraw() clamps this to the screen, finds it past half of it, and so has the
            // frame drawn whole.
            placed.area = Rect{Vec2(-1e9f), Vec2(1e9f)};
            return placed;
        }
        const Vec2 pixel = (Vec2(clip) / clip.w * 0.5f + 0.5f) * Vec2(drawable);
        placed.area =
            first ? Rect{pixel, pixel} : Rect{glm::min(placed.area.min, pixel), glm::max(placed.area.max, pixel)};
        first = false;
    }
    return placed;
}

// Draws the placed quad with the unlit program, so scene lights do not tint text. The area is
// noted even if that program does not build.
void Renderer::drawText(const DrawLabel& t, const Mat4& world, const Mat4& viewProj, glm::ivec2 drawable) {
    const auto placed = placeText(t, world, viewProj, drawable);
    if (!placed) return;
    noteDrawn(t.object, placed->area, t.sortingOrder);
    const TextCache::Image* image = placed->image;
    const Mat4& model = placed->model;
    GlProgram* program = lit(false, false, true);
    if (!program) return;
    GlProgram& p = *program;
    glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    setVec4(p.uniform("uColor"), t.color);
    glUniform1i(p.uniform("uHasTexture"), 1);
    glUniform1i(p.uniform("uHasFaces"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image->texture.id);
    quad_->bind();
    glDrawElements(GL_TRIANGLES, quad_->indexCount(), GL_UNSIGNED_INT, nullptr);
    countDraw();
}

} // namespace engine
