#pragma once

#include "engine/GameObject.h"

#include <span>

namespace engine {
class Camera;
}

// Puts the hint's turn arrow just right of the board's outline on the screen (kept on the
// screen), at the height it floats at. It is moved only when its place changes, so a board
// at rest does not redraw for it.
void placeHintTurnArrow(engine::GameObject& arrow, const engine::Camera& camera,
                        std::span<const engine::ObjectRef> blocks);
