#pragma once

namespace engine {
class Runtime;
}

namespace scenes {

// The splash "splash" (list position 1): the logo for 2 s, then the main menu.
void registerSplashScene(engine::Runtime& runtime);

} // namespace scenes
