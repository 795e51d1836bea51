/*
 * Draws UI items as flat quads, one draw call for the picture and one for the text of an item.
 * render sets up the shared GL state once, then for each item sets the scissor, draws the image
 * and puts the text over it, and reports the area covered. Text placement is worked out in
 * placeText, which both drawing and areaOf use, so the reported bounds match what appears on
 * screen. Coordinates are pixels with y growing upwards. init has to succeed before render is
 * called.
 */
#include "engine/backend/sdl/UiRenderer.h"

#include "engine/backend/sdl/Renderer.h"
#include "engine/backend/sdl/Shaders.h"

#include <algorithm>
#include <cmath>

namespace engine {

Result<void> UiRenderer::init() {
    if (auto built = program_.build(shaders::kUiVertex, shaders::kUiFragment, ""); !built) return built;
    // No buffers are attached to this array: drawRect passes the rectangle as uniforms and draws
    // four vertices.
    glGenVertexArrays(1, &vao_);
    return {};
}

// Relies on render having made the program current and bound the vertex array. Texture 0 sets
// uHasTexture to 0.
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

std::optional<Rect> UiRenderer::drawImage(const DrawUi& item) {
    const Rect& r = item.rect;
    const Renderer::UiPicture picture = renderer_->uiPicture(item.texture);
    const Color color = item.imageColor * item.tint;
    if (color.a <= 0.0f) return std::nullopt;
    Rect area = r;
    if (picture.texture && item.preserveAspect && picture.size.x > 0.0f && picture.size.y > 0.0f) {
        const Vec2 size = r.size();
        const float aspect = picture.size.x / picture.size.y;
        // The side that runs out first sets the size: a square picture in a 200x100 rectangle has
        // 2 > 1, so it becomes 100x100, centred.
        Vec2 fit = size.x / size.y > aspect ? Vec2(size.y * aspect, size.y) : Vec2(size.x, size.x / aspect);
        area = {r.center() - fit * 0.5f, r.center() + fit * 0.5f};
    }
    drawRect(area, color, picture.texture.id, picture.uv);
    return area;
}

std::optional<UiRenderer::PlacedText> UiRenderer::placeText(const DrawUi& item, float scale) {
    if (!item.hasText || item.text.empty() || item.textColor.a <= 0.0f) return std::nullopt;
    const Rect& r = item.rect;
    // Alignments count row by row from the top left: 5 gives column 2 and row 1, the right edge at
    // middle height.
    const int column = static_cast<int>(item.alignment) % 3;
    const int row = static_cast<int>(item.alignment) / 3;
    const auto align = column == 0   ? TextCache::Align::Left
                       : column == 2 ? TextCache::Align::Right
                                     : TextCache::Align::Center;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(item.fontSize * scale)));
    // At least 1, since a wrap width of 0 would tell the text cache to break only at newlines.
    const int wrap = std::max(1, static_cast<int>(std::floor(r.size().x)));
    const TextCache::Image* image = renderer_->text().get(item.text, pixelSize, item.bold, wrap, align);
    if (!image) return std::nullopt;
    const Vec2 size(image->texture.width, image->texture.height);
    Vec2 at;
    at.x = column == 0 ? r.min.x : column == 2 ? r.max.x - size.x : r.center().x - size.x * 0.5f;
    // Row 0 is the top, hence max.y. Text taller than the rectangle spills past it.
    at.y = row == 0 ? r.max.y - size.y : row == 2 ? r.min.y : r.center().y - size.y * 0.5f;
    // Whole pixels keep the glyphs exactly as SDL_ttf drew them.
    at = glm::floor(at + 0.5f);
    return PlacedText{image->texture, {at, at + size}};
}

std::optional<Rect> UiRenderer::drawText(const DrawUi& item, float scale) {
    const auto placed = placeText(item, scale);
    if (!placed) return std::nullopt;
    drawRect(placed->area, item.textColor, placed->texture.id);
    return placed->area;
}

Rect UiRenderer::areaOf(const DrawUi& item, glm::ivec2 drawable) {
    Rect area = item.rect;
    // The scale must equal the one render passes to drawText, or the measured text would differ
    // from the drawn one.
    if (const auto placed = placeText(item, Canvas::scaleFactor(drawable) * item.textScale))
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
    // Rounding outwards keeps partly covered pixels: 10.4 to 20.2 becomes 10 with width 11. Clips
    // that don't overlap give a negative size, which glScissor rejects, so it is raised to 0 and
    // nothing is drawn.
    const glm::ivec2 size = glm::max(glm::ivec2(glm::ceil(r.max)) - lo, glm::ivec2(0));
    glEnable(GL_SCISSOR_TEST);
    glScissor(lo.x, lo.y, size.x, size.y);
}

void UiRenderer::render(const std::vector<DrawUi>& items, glm::ivec2 drawable) {
    if (items.empty()) return;
    screen_ = drawable;
    const float scale = Canvas::scaleFactor(drawable);
    program_.use();
    glUniform2f(program_.uniform("uScreen"), static_cast<float>(drawable.x), static_cast<float>(drawable.y));
    glUniform1i(program_.uniform("uTexture"), 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(vao_);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);

    for (const DrawUi& item : items) {
        scissor(item.clipped ? &item.clip : nullptr);
        std::optional<Rect> drawn;
        auto grow = [&](const std::optional<Rect>& a) {
            if (a) drawn = drawn ? Rect{glm::min(drawn->min, a->min), glm::max(drawn->max, a->max)} : *a;
        };
        if (item.hasImage) grow(drawImage(item));
        if (item.hasText) grow(drawText(item, scale * item.textScale));
        // The area is the one before clipping; items that drew nothing are not reported.
        if (drawn) renderer_->noteDrawn(item.object, *drawn);
    }
    // Puts the frame's own clip back, so the last item's clip doesn't cut later drawing.
    scissor(nullptr);
}

} // namespace engine
