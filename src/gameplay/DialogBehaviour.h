#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <string>

namespace engine {
class Camera;
}

// What every dialog of the game shares: its buttons are picked by a ray from the camera
// through the pointer in the frame the pointer goes down (while the board acts on the
// lift), and told apart by the name of the object hit. Only the dialog's own objects
// count, so of two stacked dialogs only the one hit acts, though their buttons share names.
class DialogBehaviour : public engine::Component {
public:
    // The camera taps are cast through; the scene's first camera unless one is set.
    engine::Ref<engine::Camera> myCamera;

protected:
    // The name of this dialog's object that the press of this frame hits; empty when the
    // pointer did not go down this frame or hit nothing of the dialog.
    std::string pressedButton();
};
