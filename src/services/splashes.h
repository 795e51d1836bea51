#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Resources.h"
#include "engine/Routine.h"

#include <vector>

// The splash: the logo in the player's language for 2 s, then the main menu. It reads no
// input, so nothing shortens the wait.
class splashes : public engine::Component {
public:
    engine::ObjectRef splashMesh; // nothing reads it
    engine::Texture gameLogo;     // nothing reads it
    engine::ObjectRef LogoEN;     // shown for every language but Russian
    engine::ObjectRef LogoRU;     // shown when the device language is "Russian"
    // Read ahead while the splash shows: the main menu's pictures.
    std::vector<engine::Texture> nextScenePictures;

    void start() override;

private:
    engine::Routine setSplashTexture();
};
