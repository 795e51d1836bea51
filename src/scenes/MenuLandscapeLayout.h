#pragma once

#include "engine/Component.h"

#include "engine/Math.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Transform;
}

namespace scenes {

// Lays a menu scene out in two columns on screens wider than tall. The scene is built for a
// portrait screen; each listed part has a second place for the landscape layout. The menu
// camera keeps its height in view, so text keeps the size it has on a portrait screen of
// the same height. The places the scene built are recorded at start and put back whenever
// the screen turns back, so a window resized or a phone turned re-lays the scene at once.
class MenuLandscapeLayout : public engine::Component {
public:
    // The same threshold as the play scene's side columns.
    float sideColumnsAspect = 1.5f;

    // Moves `part` to `landscape` (its local position) on wide screens.
    void place(engine::Transform& part, engine::Vec3 landscape);

    // Whether the current screen is laid out in columns.
    bool columns() const { return columns_; }

    void start() override;
    void update() override;

private:
    void apply();
    struct Part {
        engine::Transform* transform = nullptr;
        engine::Vec3 portrait{0.0f};
        engine::Vec3 landscape{0.0f};
    };
    std::vector<Part> parts_;
    glm::ivec2 laidOutFor_{0, 0};
    bool started_ = false;
    bool columns_ = false;
};

} // namespace scenes
