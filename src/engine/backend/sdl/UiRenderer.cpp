#include "engine/backend/sdl/UiRenderer.h"

#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/Shaders.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool visible(const Component& c) { return c.enabled && c.gameObject().activeInHierarchy(); }

constexpr Color kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

} // namespace

Result<void> UiRenderer::init() {
    if (auto built = program_.build(shaders::kUiVertex, shaders::kUiFragment, ""); !built) return built;
    glGenVertexArrays(1, &vao_);
    return {};
}

void UiRenderer::drawRect(const Rect& r, Color color, GLuint texture, Vec4 uv) {
    const Vec2 size = r.size();
    glUniform4f(program_.uniform("uRect"), r.min.x, r.min.y, size.x, size.y);
    glUniform4f(program_.uniform("uUvRect"), uv.x, uv.y, uv.z, uv.w);
    glUniform4f(program_.uniform("uColor"), color.r, color.g, color.b, color.a);
    glUniform1i(program_.uniform("uHasTexture"), texture ? 1 : 0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    renderer_->countDraw();
}

std::optional<Rect> UiRenderer::drawImage(const UIImage& image, const Rect& r, Color tint) {
    const Renderer::UiPicture picture = renderer_->uiPicture(image.texture);
    const Color color = image.color * tint;
    if (color.a <= 0.0f) return std::nullopt;
    Rect area = r;
    if (picture.texture && image.preserveAspect && picture.size.x > 0.0f && picture.size.y > 0.0f) {
        const Vec2 size = r.size();
        const float aspect = picture.size.x / picture.size.y;
        Vec2 fit = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
        area = {r.center() - fit * 0.5f, r.center() + fit * 0.5f};
    }
    drawRect(area, color, picture.texture.id, picture.uv);
    return area;
}

std::optional<UiRenderer::PlacedText> UiRenderer::placeText(const UIText& text, const Rect& r, float scale) {
    if (text.text.empty() || text.color.a <= 0.0f) return std::nullopt;
    const int column = static_cast<int>(text.alignment) % 3;
    const int row = static_cast<int>(text.alignment) / 3;
    const auto align = column == 0   ? TextCache::Align::Left
                       : column == 2 ? TextCache::Align::Right
                                     : TextCache::Align::Center;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(text.fontSize * scale)));
    const int wrap = std::max(1, static_cast<int>(std::floor(r.size().x)));
    const TextCache::Image* image = renderer_->text().get(text.text, pixelSize, text.bold, wrap, align);
    if (!image) return std::nullopt;
    const Vec2 size(image->texture.width, image->texture.height);
    Vec2 at;
    at.x = column == 0 ? r.min.x : column == 2 ? r.max.x - size.x : r.center().x - size.x * 0.5f;
    at.y = row == 0 ? r.max.y - size.y : row == 2 ? r.min.y : r.center().y - size.y * 0.5f;
    // Whole pixels keep the glyphs exactly as SDL_ttf drew them.
    at = glm::floor(at + 0.5f);
    return PlacedText{image->texture, {at, at + size}};
}

std::optional<Rect> UiRenderer::drawText(const UIText& text, const Rect& r, float scale) {
    const auto placed = placeText(text, r, scale);
    if (!placed) return std::nullopt;
    drawRect(placed->area, text.color, placed->texture.id);
    return placed->area;
}

void UiRenderer::forEachDrawn(Scene& scene, const std::function<void(const GameObject&, const UIRect&)>& visit) {
    std::vector<Canvas*> canvases;
    for (Canvas* c : scene.findComponents<Canvas>())
        if (visible(*c)) canvases.push_back(c);
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    for (Canvas* canvas : canvases) {
        const Transform& root = canvas->transform();
        for (const auto& object : scene.objects()) {
            if (object->destroyed() || !object->activeInHierarchy()) continue;
            if (&object->transform() != &root && !object->transform().isChildOf(root)) continue;
            const auto* rect = object->getComponent<UIRect>();
            if (!rect) continue;
            const auto* image = object->getComponent<UIImage>();
            const auto* text = object->getComponent<UIText>();
            if (!(image && image->enabled) && !(text && text->enabled)) continue;
            visit(*object, *rect);
        }
    }
}

std::optional<Rect> UiRenderer::areaOf(const GameObject& object, glm::ivec2 drawable) {
    const auto* rect = object.getComponent<UIRect>();
    if (!rect) return std::nullopt;
    const auto* image = object.getComponent<UIImage>();
    const auto* text = object.getComponent<UIText>();
    const bool draws = (image && image->enabled) || (text && text->enabled);
    if (!draws) return std::nullopt;
    Rect area = rect->screenRect();
    if (text && text->enabled)
        if (const auto placed = placeText(*text, area, Canvas::scaleFactor(drawable) * rect->treeScale().y))
            area = Rect{glm::min(area.min, placed->area.min), glm::max(area.max, placed->area.max)};
    return area;
}

void UiRenderer::scissor(const Rect* clip) const {
    const std::optional<Rect>& frame = renderer_->frameClip();
    if (!clip && !frame) {
        glDisable(GL_SCISSOR_TEST);
        return;
    }
    Rect r = clip ? *clip : *frame;
    if (clip && frame) r = {glm::max(r.min, frame->min), glm::min(r.max, frame->max)};
    const glm::ivec2 lo = glm::ivec2(glm::floor(r.min));
    const glm::ivec2 size = glm::max(glm::ivec2(glm::ceil(r.max)) - lo, glm::ivec2(0));
    glEnable(GL_SCISSOR_TEST);
    glScissor(lo.x, lo.y, size.x, size.y);
}

bool UiRenderer::clipFor(const GameObject& object, Rect& clip) const {
    bool clipped = false;
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        const GameObject& o = t->gameObject();
        if (!o.getComponent<UIScrollView>()) continue;
        const auto* rect = o.getComponent<UIRect>();
        if (!rect) continue;
        const Rect r = rect->screenRect();
        clip = clipped ? Rect{glm::max(clip.min, r.min), glm::min(clip.max, r.max)} : r;
        clipped = true;
    }
    return clipped;
}

void UiRenderer::render(Scene& scene, glm::ivec2 drawable) {
    if (!scene.findComponent<Canvas>()) return;
    screen_ = drawable;
    const float scale = Canvas::scaleFactor(drawable);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), static_cast<float>(drawable.x), static_cast<float>(drawable.y));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    forEachDrawn(scene, [&](const GameObject& object, const UIRect& rect) {
        const auto* image = object.getComponent<UIImage>();
        const auto* text = object.getComponent<UIText>();
        Rect clip;
        const bool clipped = clipFor(object, clip);
        scissor(clipped ? &clip : nullptr);
        const Rect r = rect.screenRect();
        std::optional<Rect> drawn;
        auto grow = [&](const std::optional<Rect>& a) {
            if (a) drawn = drawn ? Rect{glm::min(drawn->min, a->min), glm::max(drawn->max, a->max)} : *a;
        };
        if (image && image->enabled) {
            // A button that cannot be pressed shows it, greyed and see-through.
            const auto* button = object.getComponent<UIButton>();
            const Color tint = button && button->enabled && !button->interactable ? kDisabledTint : Color(1.0f);
            grow(drawImage(*image, r, tint));
        }
        if (text && text->enabled) grow(drawText(*text, r, scale * rect.treeScale().y));
        if (drawn) renderer_->noteDrawn(object, *drawn);
    });
    scissor(nullptr);
}

} // namespace engine
