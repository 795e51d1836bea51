#pragma once

#include <string>

namespace engine {
class Camera;
class Component;
} // namespace engine

// The name of the object of this dialog that the press of this frame hits through
// `camera`; empty when the pointer did not go down this frame or hit nothing of the
// dialog. Only the dialog's own objects count, so of two stacked dialogs only the one
// hit acts. Dialog buttons act on the press, while the board acts on the lift.
std::string pressedDialogButton(const engine::Component& dialog, const engine::Camera* camera);
