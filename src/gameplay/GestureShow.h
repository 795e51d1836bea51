#pragma once

#include "engine/Component.h"

// The swipe hint over the play board: plays its "GesturesShow" animation and hides itself
// at the player's first tap or sideways swipe. Up and down swipes leave it shown.
class GestureShow : public engine::Component {
public:
    void start() override;
    void update() override;
};
