#pragma once

#include "engine/Math.h"
#include "engine/Result.h"
#include "engine/UI.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/TextureCache.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>

namespace engine {

class Renderer;
class Scene;

// Draws the canvases over the 3D picture: by sorting order, and within a canvas in the
// order the objects were created. Scroll views clip what lies under them.
class UiRenderer {
public:
    explicit UiRenderer(Renderer& renderer) : renderer_(&renderer) {}
    Result<void> init();
    void render(Scene& scene, glm::ivec2 drawable);
    // The screen area an object of the UI may draw in (its rectangle and its text, which may
    // spill out of it); none when it has nothing of the UI that draws.
    std::optional<Rect> areaOf(const GameObject& object, glm::ivec2 drawable);

private:
    void drawRect(const Rect& r, Color color, GLuint texture, Vec4 uv = Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Both return the area drawn; none when nothing was.
    std::optional<Rect> drawImage(const UIImage& image, const Rect& r, Color tint);
    std::optional<Rect> drawText(const UIText& text, const Rect& r, float scale);
    struct PlacedText {
        GlTexture texture;
        Rect area;
    };
    std::optional<PlacedText> placeText(const UIText& text, const Rect& r, float scale);
    // The visible canvases, by sorting order, and each object under them that draws.
    void forEachDrawn(Scene& scene, const std::function<void(const GameObject&, const UIRect&)>& visit);
    // Scissors to `clip` within the frame's own clip, or to the frame's clip alone.
    void scissor(const Rect* clip) const;
    // The screen area the object may draw in: the intersection of its scroll views.
    bool clipFor(const GameObject& object, Rect& clip) const;

    Renderer* renderer_;
    GlProgram program_;
    GLuint vao_ = 0;
    glm::ivec2 screen_{1, 1};
};

} // namespace engine
