#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// Registers every scene and object template of the game with the runtime.
void registerGameScenes(engine::Runtime& runtime);

} // namespace scenes
