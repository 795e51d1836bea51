#include "services/splashes.h"

#include "engine/Platform.h"
#include "engine/Runtime.h"
#include "engine/SceneManager.h"
#include "services/Localization.h"

void splashes::start() {
    runtime().platform().graphics().prefetchPictures(nextScenePictures);
    startRoutine(setSplashTexture());
    // The settings file is encoded without a platform serializer, so there is no
    // serializer mode to switch before it is first read.
    const bool russian = Tavren::Localization::DetectLanguage() == "Russian";
    if (engine::GameObject* logo = (russian ? LogoRU : LogoEN).get()) logo->setActive(true);
}

engine::Routine splashes::setSplashTexture() {
    co_await engine::wait(2.0);
    scenes().load("mainmenu");
}
