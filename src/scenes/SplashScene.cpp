/*
 * Registers the splash scene with a builder that lays a backdrop and two logos on a canvas, then
 * hands them to a splashes component. Where worker threads exist, it also starts loading the main
 * menu's pictures.
 */
#include "scenes/SplashScene.h"

#include "engine/GameObject.h"
#include "engine/Platform.h"
#include "engine/Resources.h"
#include "engine/Runtime.h"
#include "engine/Scene.h"
#include "engine/SceneManager.h"
#include "scenes/MainMenuScene.h"
#include "scenes/UiParts.h"
#include "services/splashes.h"

namespace scenes {

namespace {

using engine::GameObject;
using engine::Vec2;
using namespace scenes::ui;

void buildSplash(engine::Scene& scene) {
    GameObject& root = canvas(scene, "Canvas");
    // The backdrop is created before the logos, as the first child of the canvas.
    GameObject& backdropObject = backdrop(scene, "splashMesh", root.transform(), "ui/splash_bg");
    // Both logos are 1024 x 320.
    const RectDef logo = at(Vec2(0.5f), {0.0f, 120.0f}, {940.0f, 294.0f});
    // Both logos share one rectangle, centred 120 reference pixels above the middle. Its 940 x 294
    // keeps the pictures' ratio, since 940 * 320 / 1024 is about 294.
    GameObject& logoEn = image(scene, "LogoEN", root.transform(), logo, "ui/logo_en");
    GameObject& logoRu = image(scene, "LogoRU", root.transform(), logo, "ui/logo_ru");
    // Both start inactive, as they would overlap if shown together.
    logoEn.setActive(false);
    logoRu.setActive(false);

    auto& splash = scene.createObject("splashes").addComponent<splashes>();
    splash.splashMesh = &backdropObject;
    splash.gameLogo = scene.runtime().resources().loadTexture("ui/logo_en");
    splash.LogoEN = &logoEn;
    splash.LogoRU = &logoRu;
    // Read ahead on worker threads; without them (a browser's page) the menu reads its
    // pictures when it draws them.
    if (scene.runtime().platform().services().threadsAvailable())
        for (const std::string& path : mainMenuPictures())
            splash.nextScenePictures.push_back(scene.runtime().resources().loadTexture(path));
}

} // namespace

void registerSplashScene(engine::Runtime& runtime) { runtime.scenes().registerScene("splash", buildSplash, 1); }

} // namespace scenes
