#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Camera;
class TextMesh;
} // namespace engine

// The free-play win dialog: shows the solve time, marks the level solved and saves the
// settings file. "messageOkButton" plays the level again, "messageNoButton" goes back to
// the new-game screen.
class winMessage : public engine::Component {
public:
    // Labels of the template.
    engine::TextMesh* timeTextOutput = nullptr;
    engine::TextMesh* headerText = nullptr;
    engine::TextMesh* playAgainText = nullptr;
    std::string timeValue;
    engine::Camera* myCamera = nullptr;

    void start() override;
    void update() override;
};
