/*
 * Shows one of two track pictures by the sign of the knob's local x; exactly zero counts as off.
 */
#include "scenes/MenuSwitchTrack.h"

#include "engine/GameObject.h"

namespace scenes::menu {

void MenuSwitchTrack::update() {
    if (!knob || !trackOn || !trackOff) return;
    const bool on = knob->transform().localPosition().x > 0.0f;
    if (trackOn->activeSelf() != on) trackOn->setActive(on);
    if (trackOff->activeSelf() == on) trackOff->setActive(!on);
}

} // namespace scenes::menu
