#pragma once

#include "engine/Component.h"
#include "engine/GameObject.h"

#include <string>

namespace engine {
class Camera;
class TextMesh;
} // namespace engine

// The campaign's win dialog: shows the solve time and raises the stored progress.
// "messageMapButton" goes back to the map, "messageReplayButton" plays the level again and
// "messageNextButton" (hidden on the last node) starts the next node of the map.
class winOnMapMessage : public engine::Component {
public:
    // Labels and the next-level button of the template.
    engine::TextMesh* timeTextOutput = nullptr;
    engine::TextMesh* headerText = nullptr;
    engine::ObjectRef NextLevelButton;
    std::string timeValue;
    engine::Camera* myCamera = nullptr;

    void start() override;
    void update() override;

private:
    void startNextLevel();
};
