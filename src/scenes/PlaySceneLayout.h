#pragma once

#include "engine/Component.h"

#include "engine/Math.h"

#include <glm/vec2.hpp>
#include <vector>

namespace engine {
class Transform;
}

namespace scenes {

// Keeps the play scene's counters at the top edge of the screen and its buttons at the
// bottom edge, whatever the screen's shape. They are drawn for a 9:16 phone whose view
// shows baseHalfWidth x baseHalfHeight at their height; the camera's view is closer than
// that, so they are scaled with it to keep their size on screen. A banner view along an
// edge takes its strip off the screen: the camera's view widens until the board has as
// much room between the counters and the buttons as without it, and moves so that this
// room lies clear of the banner.
class PlaySceneLayout : public engine::Component {
public:
    // Height of the counters and buttons above the board plane, half the width and height
    // of the view there on the screen they are drawn for, the buttons' row on that screen
    // and the width of the counters' backing bar.
    float hudHeight = 0.5f;
    float baseHalfWidth = 0.0f;
    float baseHalfHeight = 0.0f;
    float buttonRow = 0.0f;
    float baseBarWidth = 0.0f;
    // A band under the counters' bar, in the units they are drawn in, that the board leaves
    // free for the lost-board notice: the view grows by it as it does for a banner.
    float noticeBand = 0.0f;
    // Screens at least this much wider than tall put the counters in a column at the left
    // edge and the four buttons in a column at the right edge, and the board takes the
    // whole height between them; text keeps the size it has on a portrait screen of the
    // same height.
    float sideColumnsAspect = 1.5f;

    // The scale the counters and buttons have on the current screen; dialogs take it too.
    float hudScale() const { return hudScale_; }

    // Whether the current screen is laid out in side columns.
    bool sideColumns() const { return sideColumns_; }

    void start() override;
    void update() override;

private:
    void apply();
    // Puts the counters' parts and the buttons back where the scene built them (the
    // portrait places), or into their side columns: the screen's half width and its
    // bottom edge in the board's plane at the counters' height.
    void restorePortraitPlaces();
    void placeInColumns(float halfWidth, float bottom);

    // The shares of the screen's height the counters' bar and the buttons take.
    float barShare(float halfHeight) const;
    float buttonsShare(float halfHeight) const;
    glm::ivec2 laidOutFor_{0, 0};
    glm::vec2 laidOutInsets_{0.0f};
    float baseFieldOfView_ = 0.0f;
    float hudScale_ = 1.0f;
    bool sideColumns_ = false;
    struct Place {
        engine::Transform* transform = nullptr;
        engine::Vec3 position{0.0f};
        engine::Vec3 scale{1.0f};
    };
    std::vector<Place> portraitPlaces_;
    engine::Vec2 barSize_{0.0f};
};

} // namespace scenes
