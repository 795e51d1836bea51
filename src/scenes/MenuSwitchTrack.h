#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace scenes::menu {

// Colours a switch's track after its knob: the "on" track shows while the knob stands on
// the right half, whichever clip or set-up step put it there.
class MenuSwitchTrack : public engine::Component {
public:
    engine::ObjectRef knob;
    engine::ObjectRef trackOn;
    engine::ObjectRef trackOff;

    void start() override { update(); }
    void update() override;
};

} // namespace scenes::menu
