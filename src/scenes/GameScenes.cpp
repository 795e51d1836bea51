#include "scenes/GameScenes.h"

#include "scenes/BlockTemplates.h"
#include "scenes/DemoScene.h"
#include "scenes/DualSideGameScene.h"
#include "scenes/GateScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MapScene.h"
#include "scenes/NewGameScene.h"
#include "scenes/SplashScene.h"

namespace scenes {

void registerGameScenes(engine::Runtime& runtime) {
    registerBlockTemplates(runtime);
    registerDemoScene(runtime, -1);
    registerGateScene(runtime);
    registerSplashScene(runtime);
    registerMainMenuScene(runtime);
    registerNewGameScene(runtime);
    registerMapScene(runtime);
    registerDualSideGameScene(runtime);
}

} // namespace scenes
