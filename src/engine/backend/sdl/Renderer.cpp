#include "engine/backend/sdl/Renderer.h"

#include "engine/Camera.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/MeshBuilder.h"
#include "engine/backend/sdl/Shaders.h"
#include "engine/backend/sdl/UiRenderer.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace engine {

namespace {

// Warm fill light so the shaded sides of shapes stay readable.
constexpr Vec3 kAmbientSky{0.34f, 0.32f, 0.29f};
constexpr Vec3 kAmbientGround{0.17f, 0.16f, 0.14f};
constexpr float kShadowStrength = 0.42f;

bool visible(const Component& c) { return c.enabled && c.gameObject().activeInHierarchy(); }

Renderer::SizeKey sizeKey(Vec3 s) {
    return {static_cast<int>(std::lround(s.x * 1000.0f)), static_cast<int>(std::lround(s.y * 1000.0f)),
            static_cast<int>(std::lround(s.z * 1000.0f))};
}

void setVec4(GLint location, Vec4 v) { glUniform4f(location, v.x, v.y, v.z, v.w); }

} // namespace

Renderer::Renderer(std::filesystem::path assetsDir, const BackendLog& log)
    : assetsDir_(std::move(assetsDir)), log_(&log), textures_(log), text_(assetsDir_, log) {}

Renderer::~Renderer() {
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
    if (emptyVao_) glDeleteVertexArrays(1, &emptyVao_);
}

Result<void> Renderer::init() {
    for (auto [program, vertex, fragment, defines] :
         {std::tuple{&lit_, shaders::kLitVertex, shaders::kLitFragment, ""},
          std::tuple{&litInstanced_, shaders::kLitVertex, shaders::kLitFragment, "#define INSTANCED\n"},
          std::tuple{&shadow_, shaders::kShadowVertex, shaders::kShadowFragment, ""},
          std::tuple{&sky_, shaders::kSkyVertex, shaders::kSkyFragment, ""}})
        if (auto built = program->build(vertex, fragment, defines); !built) return built;
    cube_ = std::make_unique<GlMesh>(meshes::cube());
    quad_ = std::make_unique<GlMesh>(meshes::quad());
    disc_ = std::make_unique<GlMesh>(meshes::disc());
    shadowQuad_ = std::make_unique<GlMesh>(meshes::quad());
    glGenBuffers(1, &instanceBuffer_);
    for (GlMesh* m : {cube_.get(), quad_.get(), disc_.get(), shadowQuad_.get()}) m->enableInstancing(instanceBuffer_);
    glGenVertexArrays(1, &emptyVao_);
    ui_ = std::make_unique<UiRenderer>(*this);
    return ui_->init();
}

void Renderer::logOnce(const std::string& text) {
    if (reported_.insert(text).second) log_->error(text);
}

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

void Renderer::registerAtlas(const AtlasDef& def) {
    // One line for a bad atlas image: what is wrong with the file and what the game does.
    const GlTexture image =
        textures_.get(def.image.file, def.mipLevels, "; its pictures draw from their own textures, one draw each");
    if (!image) return;
    // The same image registered again is the same atlas.
    const auto found =
        std::find_if(atlases_.begin(), atlases_.end(), [&](const GlTexture& t) { return t.id == image.id; });
    const auto index = static_cast<int>(found - atlases_.begin());
    if (found == atlases_.end()) atlases_.push_back(image);
    const Vec2 size(static_cast<float>(image.width), static_cast<float>(image.height));
    for (const auto& [path, pixels] : def.pictures)
        pictures_.insert_or_assign(path, AtlasPicture{index, atlasRect(pixels, size)});
}

Vec4 Renderer::atlasRect(Vec4 r, Vec2 size) {
    return {(r.x + 0.5f) / size.x, (r.y + 0.5f) / size.y, (r.z - 1.0f) / size.x, (r.w - 1.0f) / size.y};
}

GlTexture Renderer::texture(const Texture& t) {
    if (!t.valid()) return {};
    std::filesystem::path file = t.file;
    if (file.empty()) file = assetsDir_ / (t.path + ".png");
    return textures_.get(file);
}

const Renderer::Shape* Renderer::customShape(const MeshRenderer& mesh) {
    const auto it = shapeIndex_.find(mesh.customShape);
    if (it != shapeIndex_.end()) return shapes_[it->second].get();
    logOnce("no shape \"" + mesh.customShape + "\" is registered; its objects draw nothing");
    return nullptr;
}

GlMesh& Renderer::customMesh(const Shape& shape, Vec3 size) {
    // The meshes are a cache: building one does not change the shape.
    auto& slot = const_cast<Shape&>(shape).meshes[sizeKey(size)];
    if (!slot) {
        slot = std::make_unique<GlMesh>(shape.def.build(size));
        slot->enableInstancing(instanceBuffer_);
    }
    return *slot;
}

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

Renderer::Print Renderer::printFor(const Material& material) {
    Print print;
    if (!material.texture.valid()) return print;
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

void Renderer::applyLook(GlProgram& p, const ShapeLook& look) {
    setVec4(p.uniform("uBlankPrint"), look.blankPrint);
    glUniform1f(p.uniform("uPrintShine"), look.printShine);
    setVec4(p.uniform("uBlankBody"), look.blankBody);
    setVec4(p.uniform("uBand"), look.band);
    glUniform2f(p.uniform("uBandEdges"), look.bandFrom, look.bandTo);
    glUniform2f(p.uniform("uLowLight"), look.lowLight, look.fullLightFrom);
}

void Renderer::gatherLights(Scene& scene, Lights& lights) const {
    for (Light* light : scene.findComponents<Light>()) {
        if (!visible(*light)) continue;
        const Vec3 color = Vec3(light->color) * light->intensity;
        if (light->type == LightType::Directional && lights.directional < 4) {
            const auto i = static_cast<std::size_t>(lights.directional++);
            lights.direction[i] = glm::normalize(light->transform().rotation() * Vec3(0.0f, 0.0f, 1.0f));
            lights.color[i] = color;
        } else if (light->type == LightType::Point && lights.points < 4) {
            const auto i = static_cast<std::size_t>(lights.points++);
            lights.pointPosition[i] = light->transform().position();
            lights.pointColor[i] = color;
            lights.pointRange[i] = std::max(light->range, 1e-3f);
        }
    }
}

void Renderer::applyLit(GlProgram& p, const Lights& lights, const Mat4& viewProj, Vec3 cameraPos) {
    p.use();
    glUniformMatrix4fv(p.uniform("uViewProj"), 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(p.uniform("uCamera"), 1, glm::value_ptr(cameraPos));
    glUniform3fv(p.uniform("uAmbientSky"), 1, glm::value_ptr(kAmbientSky));
    glUniform3fv(p.uniform("uAmbientGround"), 1, glm::value_ptr(kAmbientGround));
    glUniform1i(p.uniform("uDirectionalCount"), lights.directional);
    glUniform3fv(p.uniform("uLightDirection"), 4, glm::value_ptr(lights.direction[0]));
    glUniform3fv(p.uniform("uLightColor"), 4, glm::value_ptr(lights.color[0]));
    glUniform1i(p.uniform("uPointCount"), lights.points);
    glUniform3fv(p.uniform("uPointPosition"), 4, glm::value_ptr(lights.pointPosition[0]));
    glUniform3fv(p.uniform("uPointColor"), 4, glm::value_ptr(lights.pointColor[0]));
    glUniform1fv(p.uniform("uPointRange"), 4, lights.pointRange);
    glUniform1i(p.uniform("uTexture"), 0);
    glUniform1i(p.uniform("uFaces"), 1);
    setVec4(p.uniform("uUvRect"), Vec4(0.0f, 0.0f, 1.0f, 1.0f));
}

void Renderer::collect(Scene& scene, const Mat4& view, FrameLists& lists) {
    // By shape, size, side texture and atlas; copies without a picture join the first atlas.
    std::map<std::tuple<std::size_t, SizeKey, GLuint, int>, ShapeBatch> batches;
    for (MeshRenderer* m : scene.findComponents<MeshRenderer>()) {
        if (!visible(*m)) continue;
        if (m->shape == MeshShape::Sky) {
            if (!lists.sky) lists.sky = m;
            continue;
        }
        const Shape* shape = m->shape == MeshShape::Custom ? customShape(*m) : nullptr;
        if (m->shape == MeshShape::Custom && !shape) continue;
        const Mat4 world = m->transform().localToWorldMatrix();
        if (m->material.transparent) {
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
                batch.depth.push_back((view * world[3]).z);
                continue;
            }
        }
        lists.opaque.emplace_back(m, world);
    }
    for (auto& [key, batch] : batches) lists.batches.push_back(std::move(batch));
    for (TextMesh* t : scene.findComponents<TextMesh>())
        if (visible(*t) && !t->text.empty()) {
            const Mat4 world = t->transform().localToWorldMatrix();
            lists.blended.push_back({t->sortingOrder, (view * world[3]).z, nullptr, t, world});
        }
}

void Renderer::render(Scene& scene, Scene* overlay, glm::ivec2 drawable) {
    stats_ = {};
    target_.begin(drawable);
    Camera* camera = scene.mainCamera();
    const bool drawWorld = camera && visible(*camera);
    const Color bg = drawWorld ? camera->backgroundColor : Color(0.0f, 0.0f, 0.0f, 1.0f);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(bg.r, bg.g, bg.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);

    if (drawWorld) {
        const Mat4 view = camera->viewMatrix();
        const Mat4 viewProj = camera->projectionMatrix() * view;
        Lights lights;
        gatherLights(scene, lights);
        FrameLists lists;
        collect(scene, view, lists);

        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LEQUAL);
        glFrontFace(GL_CW); // the view matrix mirrors z, which turns outward faces clockwise
        glDisable(GL_BLEND);
        if (lists.sky) drawSky(*lists.sky, drawable);

        applyLit(lit_, lights, viewProj, camera->transform().position());
        applyLit(litInstanced_, lights, viewProj, camera->transform().position());
        drawOpaque(lists.opaque);
        if (!lists.batches.empty()) drawBatches(lists.batches);

        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        if (!lists.batches.empty()) drawShadows(lists.batches, lights, viewProj);
        drawBlended(lists.blended, viewProj, drawable);
        glDepthMask(GL_TRUE);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
    }

    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    ui_->render(scene, drawable);
    if (overlay) ui_->render(*overlay, drawable);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    target_.present();
    text_.endFrame();
}

void Renderer::drawOpaque(std::vector<MeshItem>& opaque) {
    // Any order will do: group alike meshes so each group is one draw.
    std::stable_sort(opaque.begin(), opaque.end(), [](const MeshItem& a, const MeshItem& b) {
        return std::tie(a.first->shape, a.first->customShape, a.first->material.texture.path, a.first->material.unlit) <
               std::tie(b.first->shape, b.first->customShape, b.first->material.texture.path, b.first->material.unlit);
    });
    for (std::size_t i = 0; i < opaque.size();) {
        std::size_t end = i + 1;
        while (end < opaque.size() && sameRun(*opaque[i].first, *opaque[end].first)) ++end;
        if (opaque[i].first->shape == MeshShape::Custom) {
            lit_.use();
            for (std::size_t k = i; k < end; ++k) drawMesh(*opaque[k].first, opaque[k].second);
        } else {
            drawMeshRun(
                {opaque.begin() + static_cast<std::ptrdiff_t>(i), opaque.begin() + static_cast<std::ptrdiff_t>(end)});
        }
        i = end;
    }
}

void Renderer::drawBlended(std::vector<BlendedItem>& blended, const Mat4& viewProj, glm::ivec2 drawable) {
    // Farther first; a higher sorting order always draws later.
    std::stable_sort(blended.begin(), blended.end(), [](const BlendedItem& a, const BlendedItem& b) {
        if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
        return a.depth < b.depth;
    });
    // Neighbours in that order that look alike (the free markers) share a draw.
    for (std::size_t i = 0; i < blended.size();) {
        const BlendedItem& item = blended[i];
        if (!item.mesh) {
            lit_.use();
            drawText(*item.text, item.world, viewProj, drawable);
            ++i;
            continue;
        }
        std::vector<MeshItem> run{{item.mesh, item.world}};
        std::size_t end = i + 1;
        while (end < blended.size() && blended[end].mesh && sameRun(*item.mesh, *blended[end].mesh)) {
            run.emplace_back(blended[end].mesh, blended[end].world);
            ++end;
        }
        if (item.mesh->shape == MeshShape::Custom) {
            lit_.use();
            for (const auto& [m, world] : run) drawMesh(*m, world);
        } else {
            drawMeshRun(run);
        }
        i = end;
    }
}

void Renderer::drawSky(const MeshRenderer& sky, glm::ivec2 drawable) {
    const GlTexture t = texture(sky.material.texture);
    const float angle = glm::radians(sky.transform().eulerAngles().z);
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
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    countDraw();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

void Renderer::drawMesh(const MeshRenderer& m, const Mat4& world) {
    GlProgram& p = lit_;
    GlMesh* mesh = shapeMesh(m.shape);
    Mat4 model = glm::translate(world, m.offset);
    GlTexture main = texture(m.material.texture);
    GlTexture faces;
    Vec4 faceRect(0.0f, 0.0f, 1.0f, 1.0f);
    const Shape* custom = m.shape == MeshShape::Custom ? customShape(m) : nullptr;
    if (custom) {
        mesh = &customMesh(*custom, m.size);
        const Print print = printFor(m.material);
        faceRect = print.rect;
        faces = print.own ? print.own : print.has ? atlases_[static_cast<std::size_t>(print.atlas)] : GlTexture{};
        main = texture(m.material.sideTexture);
        applyLook(p, custom->def.look);
    } else {
        model = glm::scale(model, m.size);
    }
    if (!mesh) return;
    const bool closed = custom || m.shape == MeshShape::Cube;
    if (closed) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    setVec4(p.uniform("uFaceRect"), faceRect);
    setVec4(p.uniform("uColor"), m.material.color);
    glUniform1i(p.uniform("uHasTexture"), main ? 1 : 0);
    glUniform1i(p.uniform("uHasFaces"), faces ? 1 : 0);
    glUniform1i(p.uniform("uCustom"), custom ? 1 : 0);
    glUniform1i(p.uniform("uUnlit"), m.material.unlit ? 1 : 0);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, faces.id);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main.id);
    mesh->bind();
    glDrawElements(GL_TRIANGLES, mesh->indexCount(), GL_UNSIGNED_INT, nullptr);
    countDraw();
}

bool Renderer::sameRun(const MeshRenderer& a, const MeshRenderer& b) {
    return a.shape == b.shape && a.customShape == b.customShape && a.material.unlit == b.material.unlit &&
           a.material.texture.path == b.material.texture.path && a.material.texture.file == b.material.texture.file;
}

void Renderer::drawMeshRun(const std::vector<MeshItem>& run) {
    const MeshRenderer& first = *run.front().first;
    GlMesh* mesh = shapeMesh(first.shape);
    if (!mesh) return;
    std::vector<ShapeInstance> instances;
    instances.reserve(run.size());
    for (const auto& [m, world] : run)
        instances.push_back({glm::scale(glm::translate(world, m->offset), m->size), Vec4(0.0f), m->material.color});
    const GlTexture main = texture(first.material.texture);
    GlProgram& p = litInstanced_;
    p.use();
    if (first.shape == MeshShape::Cube) glEnable(GL_CULL_FACE);
    else glDisable(GL_CULL_FACE);
    glUniform1i(p.uniform("uHasTexture"), main ? 1 : 0);
    glUniform1i(p.uniform("uHasFaces"), 0);
    glUniform1i(p.uniform("uCustom"), 0);
    glUniform1i(p.uniform("uUnlit"), first.material.unlit ? 1 : 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, main.id);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances.size() * sizeof(ShapeInstance)), instances.data(),
                 GL_STREAM_DRAW);
    mesh->bind();
    glDrawElementsInstanced(GL_TRIANGLES, mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                            static_cast<GLsizei>(instances.size()));
    countDraw();
}

void Renderer::drawBatches(std::vector<ShapeBatch>& batches) {
    GlProgram& p = litInstanced_;
    p.use();
    glEnable(GL_CULL_FACE);
    glUniform1i(p.uniform("uCustom"), 1);
    glUniform1i(p.uniform("uUnlit"), 0);
    for (ShapeBatch& batch : batches) {
        applyLook(p, batch.shape->def.look);
        glUniform1i(p.uniform("uHasFaces"), batch.atlas ? 1 : 0);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, batch.atlas.id);
        // Nearest first, so the layers underneath fail the depth test before shading.
        std::vector<std::size_t> order(batch.instances.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return batch.depth[a] > batch.depth[b]; });
        std::vector<ShapeInstance> sorted;
        sorted.reserve(order.size());
        for (std::size_t i : order) sorted.push_back(batch.instances[i]);
        batch.instances = std::move(sorted);
        glUniform1i(p.uniform("uHasTexture"), batch.side ? 1 : 0);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, batch.side.id);
        glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batch.instances.size() * sizeof(ShapeInstance)),
                     batch.instances.data(), GL_STREAM_DRAW);
        batch.mesh->bind();
        glDrawElementsInstanced(GL_TRIANGLES, batch.mesh->indexCount(), GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.instances.size()));
        countDraw();
        stats_.tiles += static_cast<int>(batch.instances.size());
    }
}

void Renderer::drawShadows(const std::vector<ShapeBatch>& batches, const Lights& lights, const Mat4& viewProj) {
    const Vec3 light = lights.directional > 0 ? lights.direction[0] : Vec3(0.0f, -1.0f, 0.0f);
    // Shadows fall a little away from the light, never further than a copy's height.
    const Vec2 lean = Vec2(light.x, light.z) / std::max(-light.y, 0.5f);
    std::vector<ShapeInstance> shadows;
    for (const ShapeBatch& batch : batches) {
        if (!batch.shape->def.look.dropShadows) continue;
        const Vec3 half = batch.size * 0.5f;
        for (const ShapeInstance& copy : batch.instances) {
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
            if (flat < 0.02f) continue;
            const Vec2 shift = lean * height * 0.45f;
            const Vec3 centre((lo.x + hi.x) * 0.5f + shift.x, lo.y + height * 0.03f, (lo.z + hi.z) * 0.5f + shift.y);
            const Vec2 extent(hi.x - lo.x + height * 0.9f, hi.z - lo.z + height * 0.9f);
            Mat4 model = glm::translate(Mat4(1.0f), centre);
            model = glm::rotate(model, glm::radians(90.0f), Vec3(1.0f, 0.0f, 0.0f));
            model = glm::scale(model, Vec3(extent, 1.0f));
            shadows.push_back({model, Vec4(0.0f), Vec4(0.0f, 0.0f, 0.0f, kShadowStrength * flat * copy.color.a)});
        }
    }
    if (shadows.empty()) return;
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

void Renderer::drawText(const TextMesh& t, const Mat4& world, const Mat4& viewProj, glm::ivec2 drawable) {
    // Render the glyphs at the size the line takes on screen, so labels stay crisp.
    const Vec4 a = viewProj * world * Vec4(0.0f, 0.0f, 0.0f, 1.0f);
    const Vec4 b = viewProj * world * Vec4(0.0f, t.characterSize, 0.0f, 1.0f);
    if (a.w <= 0.0f || b.w <= 0.0f) return;
    const Vec2 d = (Vec2(b) / b.w - Vec2(a) / a.w) * 0.5f * Vec2(drawable);
    const float linePixels = glm::length(d);
    if (linePixels < 2.0f) return;
    // DejaVu's line is about 1.16 times its size; larger sizes snap to even pixels so
    // a label that shrinks in an animation does not make a texture every frame.
    int pixelSize = static_cast<int>(std::lround(linePixels / 1.164f));
    if (pixelSize > 32) pixelSize &= ~1;
    pixelSize = std::clamp(pixelSize, 6, 300);
    const int lineHeight = text_.lineHeight(pixelSize, t.bold);
    const int wrap =
        t.wrapWidth > 0.0f ? static_cast<int>(t.wrapWidth / t.characterSize * static_cast<float>(lineHeight)) : 0;
    const int column = static_cast<int>(t.anchor) % 3;
    const int row = static_cast<int>(t.anchor) / 3;
    const auto align = column == 0   ? TextCache::Align::Left
                       : column == 2 ? TextCache::Align::Right
                                     : TextCache::Align::Center;
    const TextCache::Image* image = text_.get(t.text, pixelSize, t.bold, wrap, align);
    if (!image) return;
    const float unitsPerPixel = t.characterSize / static_cast<float>(image->lineHeight);
    const Vec2 size = Vec2(image->texture.width, image->texture.height) * unitsPerPixel;
    const Vec2 centre((column == 0   ? 0.5f
                       : column == 2 ? -0.5f
                                     : 0.0f) *
                          size.x,
                      (row == 0   ? -0.5f
                       : row == 2 ? 0.5f
                                  : 0.0f) *
                          size.y);
    const Mat4 model = glm::scale(glm::translate(world, Vec3(centre, 0.0f)), Vec3(size, 1.0f));
    GlProgram& p = lit_;
    glDisable(GL_CULL_FACE);
    glUniformMatrix4fv(p.uniform("uModel"), 1, GL_FALSE, glm::value_ptr(model));
    setVec4(p.uniform("uColor"), t.color);
    glUniform1i(p.uniform("uHasTexture"), 1);
    glUniform1i(p.uniform("uHasFaces"), 0);
    glUniform1i(p.uniform("uCustom"), 0);
    glUniform1i(p.uniform("uUnlit"), 1);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, image->texture.id);
    quad_->bind();
    glDrawElements(GL_TRIANGLES, quad_->indexCount(), GL_UNSIGNED_INT, nullptr);
    countDraw();
}

} // namespace engine
