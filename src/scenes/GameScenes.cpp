#include "scenes/GameScenes.h"

#include "scenes/BlockTemplates.h"
#include "scenes/DemoScene.h"
#include "scenes/DualSideGameScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/NewGameScene.h"
#include "scenes/render/BlockLook.h"

#include "engine/Runtime.h"

namespace scenes {

void registerGameScenes(engine::Runtime& runtime) {
    registerBlockLook(runtime.platform(), runtime.resources(), runtime.log());
    registerBlockTemplates(runtime);
    registerDemoScene(runtime, -1);
    // Until the privacy gate and the splash exist, both start positions open the menu.
    registerMainMenuScene(runtime, {0, 1});
    registerNewGameScene(runtime);
    registerDualSideGameScene(runtime);
}

} // namespace scenes
