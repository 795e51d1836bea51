#pragma once

#include "engine/Component.h"

namespace engine {
class Camera;
class GameObject;
class TextMesh;
} // namespace engine

// The quit dialog of the main menu: confirm ends the app, cancel closes the dialog.
class gameExitMessage : public engine::Component {
public:
    engine::TextMesh* headerText = nullptr; // set by the dialog's template

    void start() override;
    void update() override;

private:
    engine::Camera* myCamera = nullptr;
    engine::GameObject* camera = nullptr;
};
