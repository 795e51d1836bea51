#pragma once

#include "engine/Component.h"

#include "engine/Math.h"
#include "scenes/UiParts.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <vector>

namespace engine {
class Transform;
class UIRect;
} // namespace engine

namespace scenes {

// Lays a menu scene out in columns on screens wider than tall. The scene is built for a
// portrait screen; each listed part has a second place for the landscape layout: a local
// position for a part of a 3D menu, an anchored rectangle for a part of a screen-space
// page. A 3D menu camera keeps its height in view, and a page scales by the screen's
// height once the screen is wider than its reference, so text keeps the size it has on a
// portrait screen of the same height. The places the scene built are recorded and put
// back whenever the screen turns back, so a window resized or a phone turned re-lays the
// scene at once.
class MenuLandscapeLayout : public engine::Component {
public:
    // The same threshold as the play scene's side columns.
    float sideColumnsAspect = 1.5f;

    // Moves `part` to `landscape` (its local position) on wide screens, at `scale` there
    // when one is given.
    void place(engine::Transform& part, engine::Vec3 landscape, std::optional<engine::Vec3> scale = std::nullopt);
    // Moves the page's rectangle `part` to `landscape` on wide screens.
    void place(engine::UIRect& part, const ui::RectDef& landscape);
    // Keeps a page's backdrop, a picture `aspect` wide for 1 high, covering the whole screen
    // without distortion on every screen, never smaller than the scene built it.
    void cover(engine::UIRect& backdrop, float aspect);
    // Called after every re-layout, with whether the screen is laid out in columns: for
    // places that follow from the screen's width (the carousel's row).
    std::function<void(bool columns)> relaid;

    // Whether the current screen is laid out in columns.
    bool columns() const { return columns_; }

    void start() override;
    void update() override;

private:
    glm::ivec2 screen() const;
    void apply();
    struct Part {
        engine::Transform* transform = nullptr;
        engine::Vec3 portrait{0.0f};
        engine::Vec3 landscape{0.0f};
        engine::Vec3 portraitScale{1.0f};
        engine::Vec3 landscapeScale{1.0f};
    };
    struct PagePart {
        engine::UIRect* rect = nullptr;
        ui::RectDef portrait;
        ui::RectDef landscape;
    };
    struct Backdrop {
        engine::UIRect* rect = nullptr;
        engine::Vec2 built{0.0f};
        float aspect = 1.0f;
    };
    std::vector<Part> parts_;
    std::vector<PagePart> pageParts_;
    std::vector<Backdrop> backdrops_;
    glm::ivec2 laidOutFor_{0, 0};
    bool started_ = false;
    bool columns_ = false;
};

} // namespace scenes
