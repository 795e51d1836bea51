#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The scene "newGame": the mode and skin switches, the level carousel and the way into play.
void registerNewGameScene(engine::Runtime& runtime);

} // namespace scenes
