#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

class touchControl;

// The swipe hint over the play board: plays its "GesturesShow" animation and hides itself
// at the player's first tap or sideways swipe. Up and down swipes leave it shown.
class GestureShow : public engine::Component {
public:
    // The play scene's touch reader, set by the scene.
    engine::Ref<touchControl> TouchControl;

    void start() override;
    void update() override;
};
