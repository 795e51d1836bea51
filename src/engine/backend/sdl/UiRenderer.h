#pragma once

#include "engine/DrawList.h"
#include "engine/Math.h"
#include "engine/Result.h"
#include "engine/UI.h"
#include "engine/backend/sdl/GlProgram.h"
#include "engine/backend/sdl/TextureCache.h"

#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace engine {

class Renderer;

// Draws a scene's UI items over the 3D picture, in the draw list's order (by canvas
// sorting order, and within a canvas in the order the objects were created). Scroll views
// clip what lies under them.
class UiRenderer {
public:
    explicit UiRenderer(Renderer& renderer) : renderer_(&renderer) {}
    Result<void> init();
    void render(const std::vector<DrawUi>& items, glm::ivec2 drawable);
    // The screen area an item may draw in: its rectangle and its text, which may spill out
    // of it.
    Rect areaOf(const DrawUi& item, glm::ivec2 drawable);

private:
    void drawRect(const Rect& r, Color color, GLuint texture, Vec4 uv = Vec4(0.0f, 0.0f, 1.0f, 1.0f));
    // Both return the area drawn; none when nothing was.
    std::optional<Rect> drawImage(const DrawUi& item);
    std::optional<Rect> drawText(const DrawUi& item, float scale);
    struct PlacedText {
        GlTexture texture;
        Rect area;
    };
    std::optional<PlacedText> placeText(const DrawUi& item, float scale);
    // Scissors to `clip` within the frame's own clip, or to the frame's clip alone.
    void scissor(const Rect* clip) const;

    Renderer* renderer_;
    GlProgram program_;
    GLuint vao_ = 0;
    glm::ivec2 screen_{1, 1};
};

} // namespace engine
