#pragma once

#include "engine/Scene.h"

namespace engine {

class Input;
class Runtime;

// What lies over every scene and outlives scene loads, as a phone's system views lie over
// an app: an advertising SDK's banner and full-screen adverts, say. It is a scene of its
// own with UI objects. Each frame it runs before the loaded scene and sees the input
// first: a press on one of its buttons never reaches the scene, and its components may
// take the rest (Input::withholdAll) while they hold the screen. It is drawn after the
// scene, and the state dump and the script driver's `tap-object` see its objects by name.
class Overlay {
public:
    explicit Overlay(Runtime& runtime);

    Scene& scene() { return scene_; }
    const Scene& scene() const { return scene_; }

    // One frame of the overlay's objects in the engine's order (starts, UI presses,
    // updates, routines, clips, destroys), before the scene's.
    void frame(Input& input, float dt);

private:
    Scene scene_;
};

} // namespace engine
