#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>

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

    // The scale the counters and buttons have on the current screen; dialogs take it too.
    float hudScale() const { return hudScale_; }

    void start() override;
    void update() override;

private:
    void apply();
    // The shares of the screen's height the counters' bar and the buttons take.
    float barShare(float halfHeight) const;
    float buttonsShare(float halfHeight) const;
    glm::ivec2 laidOutFor_{0, 0};
    glm::vec2 laidOutInsets_{0.0f};
    float baseFieldOfView_ = 0.0f;
    float hudScale_ = 1.0f;
};

} // namespace scenes
