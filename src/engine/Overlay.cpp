/*
 * Steps the overlay's own scene through one frame.
 */
#include "engine/Overlay.h"

#include "engine/Input.h"
#include "engine/UI.h"

namespace engine {

Overlay::Overlay(Runtime& runtime) : scene_(runtime, "overlay") {}

void Overlay::frame(Input& input, float dt) {
    scene_.startPending();
    // Ahead of the updates, so a press taken here is withheld before they run.
    if (dispatchUIPress(scene_)) input.withholdPointer();
    scene_.updateAll();
    scene_.resumeRoutines();
    scene_.advanceAnimations(dt);
    scene_.flushDestroys();
}

} // namespace engine
