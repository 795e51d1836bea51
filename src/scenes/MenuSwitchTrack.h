#pragma once

#include "engine/Component.h"

namespace engine {
class GameObject;
}

namespace scenes::menu {

// Colours a switch's track after its knob: the "on" track shows while the knob stands on
// the right half, whichever clip or set-up step put it there.
class MenuSwitchTrack : public engine::Component {
public:
    engine::GameObject* knob = nullptr;
    engine::GameObject* trackOn = nullptr;
    engine::GameObject* trackOff = nullptr;

    void start() override { update(); }
    void update() override;
};

} // namespace scenes::menu
