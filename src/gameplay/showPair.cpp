/*
 * Adds a fixed z turn per update and counts it; the update after the last turn detaches the
 * component.
 */
#include "gameplay/showPair.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"

void showPair::update() {
    if (iteration > 35) {
        gameObject().removeComponent(*this);
        return;
    }
    engine::Transform& t = transform();
    t.setLocalEulerAngles({0.0f, 0.0f, t.localEulerAngles().z + 5.0f});
    ++iteration;
}
