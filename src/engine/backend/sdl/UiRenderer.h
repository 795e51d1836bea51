#pragma once

#include "engine/Math.h"
#include "engine/Result.h"
#include "engine/UI.h"
#include "engine/backend/sdl/GlProgram.h"

#include <glm/vec2.hpp>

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

private:
    void drawRect(const Rect& r, Color color, GLuint texture, Vec4 uv = Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    void drawImage(const UIImage& image, const Rect& r, Color tint);
    void drawText(const UIText& text, const Rect& r, float scale);
    // The screen area the object may draw in: the intersection of its scroll views.
    bool clipFor(const GameObject& object, Rect& clip) const;

    Renderer* renderer_;
    GlProgram program_;
    GLuint vao_ = 0;
    glm::ivec2 screen_{1, 1};
};

} // namespace engine
