#pragma once

#include "engine/Component.h"

#include <glm/vec2.hpp>

namespace scenes {

// Keeps the play scene's counters at the top edge of the screen and its buttons at the
// bottom edge, whatever the screen's shape: the scene is laid out for a 9:16 phone, and
// taller or wider screens show more above and below the board or beside it.
class PlaySceneLayout : public engine::Component {
public:
    // Height of the counters and buttons above the board plane, half the height of the view
    // there on the screen the scene is laid out for, the buttons' row on that screen and
    // the width of the counters' backing bar.
    float hudHeight = 0.5f;
    float baseHalfHeight = 0.0f;
    float buttonRow = 0.0f;
    float baseBarWidth = 0.0f;

    void start() override { apply(); }
    void update() override;

private:
    void apply();
    glm::ivec2 laidOutFor_{0, 0};
};

} // namespace scenes
