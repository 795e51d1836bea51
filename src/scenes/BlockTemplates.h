#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Registers the block templates "blocks/1" to "blocks/39" (tag "block", a collider of the
// block's size, the face picture on top and bottom) and the two marker templates
// "blocks/mark" (free block) and "blocks/select" (selection), which rays never pick.
void registerBlockTemplates(engine::Runtime& runtime);

} // namespace scenes
