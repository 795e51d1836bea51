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
#include "frontend/otherTabNotice.h"
#include "frontend/storageNotice.h"
#include "services/LanguageChoice.h"
#include "services/Localization.h"

namespace scenes {

void registerGameScenes(engine::Runtime& runtime) {
    // The string tables come from this runtime's resources, in "--lang", the player's
    // chosen language or the device's.
    Tavren::LanguageChoice::Apply(runtime);
    runtime.atExit([&resources = runtime.resources()] { Tavren::Localization::StopUsing(resources); });
    // The face atlas, and with it the blocks' faces, may be among the assets that arrive
    // after the first picture; only the scenes that wait for those use blocks.
    runtime.resources().whenAssetsArrive([&runtime] {
        registerBlockLook(runtime.platform(), runtime.resources(), runtime.log());
        registerBlockTemplates(runtime);
    });
    registerDemoScene(runtime, -1);
    registerGateScene(runtime);
    registerSplashScene(runtime);
    registerMainMenuScene(runtime);
    registerNewGameScene(runtime);
    registerMapScene(runtime);
    registerDualSideGameScene(runtime);
    // What the start-up scenes and the menu show comes in the first of the browser's asset
    // packages; the other scenes wait for the rest.
    for (const char* early : {"gate", "splash", "mainmenu"}) runtime.scenes().startsEarly(early);
    // Over every scene: the device cannot keep the progress.
    storageNotice::install(runtime);
    // Over every scene: another tab of the page holds the progress.
    otherTabNotice::install(runtime);
}

} // namespace scenes
