#pragma once

#include "engine/Math.h"

namespace engine {
class Runtime;
}

namespace scenes {

// Registers the block templates "blocks/1" to "blocks/39" (tag "block", a collider of the
// block's size, the face picture on top and bottom) and the two marker templates
// "blocks/mark" (free block) and "blocks/select" (selection), which rays never pick.
void registerBlockTemplates(engine::Runtime& runtime);

// The glow frames' clear middles (u0, v0, u1, v1): transparent in textures/mark and
// textures/select down to a sixteenth of their size, so the markers leave them undrawn.
inline constexpr engine::Vec4 kMarkClearMiddle{0.29f, 0.17f, 0.71f, 0.83f};
inline constexpr engine::Vec4 kSelectClearMiddle{0.35f, 0.21f, 0.65f, 0.79f};

} // namespace scenes
