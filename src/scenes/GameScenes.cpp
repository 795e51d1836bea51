#include "scenes/GameScenes.h"

#include "scenes/BlockTemplates.h"
#include "scenes/DemoScene.h"

namespace scenes {

void registerGameScenes(engine::Runtime& runtime) {
    registerBlockTemplates(runtime);
    // Until the start-up scenes exist the demo opens the game.
    registerDemoScene(runtime, 0);
}

} // namespace scenes
