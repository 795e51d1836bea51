#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

namespace engine {
class Camera;
class TextMesh;
} // namespace engine

// The leave-level dialog: "messageOkButton" leaves for the campaign map or the new-game
// screen, "messageNoButton" closes it and play goes on.
class levelExitMessage : public engine::Component {
public:
    engine::Camera* myCamera = nullptr;
    engine::ObjectRef camera; // "Main Camera", which carries the play controller
    // Labels of the template.
    engine::TextMesh* headerText = nullptr;
    engine::TextMesh* ifYouStopGameText = nullptr;

    void start() override;
    void update() override;
};
