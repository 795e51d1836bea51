#pragma once

#include "engine/Component.h"

namespace engine {
class Camera;
class TextMesh;
} // namespace engine

// The lose dialog: "messageOkButton" plays the level again, newly dealt;
// "messageNoButton" goes back to the campaign map or the new-game screen.
class looseMessage : public engine::Component {
public:
    engine::Camera* myCamera = nullptr;
    // Labels of the template.
    engine::TextMesh* headerText = nullptr;
    engine::TextMesh* playAgainText = nullptr;

    void start() override;
    void update() override;
};
