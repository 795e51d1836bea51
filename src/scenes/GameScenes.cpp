#include "scenes/GameScenes.h"

#include "scenes/BlockTemplates.h"
#include "scenes/DemoScene.h"
#include "scenes/DualSideGameScene.h"
#include "scenes/GateScene.h"
#include "scenes/MainMenuScene.h"
#include "scenes/MapScene.h"
#include "scenes/NewGameScene.h"
#include "scenes/SplashScene.h"
#include "scenes/render/BlockLook.h"

#include "engine/Runtime.h"
#include "frontend/storageNotice.h"
#include "services/Localization.h"

namespace scenes {

void registerGameScenes(engine::Runtime& runtime) {
    // The string tables come from this runtime's resources, in its device's language.
    Tavren::Localization::Use(runtime.resources(), runtime.log(), runtime.app().systemLanguage());
    runtime.atExit([&resources = runtime.resources()] { Tavren::Localization::StopUsing(resources); });
    registerBlockLook(runtime.platform(), runtime.resources(), runtime.log());
    registerBlockTemplates(runtime);
    registerDemoScene(runtime, -1);
    registerGateScene(runtime);
    registerSplashScene(runtime);
    registerMainMenuScene(runtime);
    registerNewGameScene(runtime);
    registerMapScene(runtime);
    registerDualSideGameScene(runtime);
    // Over every scene: the device cannot keep the progress.
    storageNotice::install(runtime);
}

} // namespace scenes
