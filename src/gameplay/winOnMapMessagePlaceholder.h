#pragma once

#include "engine/Component.h"

#include <string>

namespace engine {
class Camera;
class TextMesh;
} // namespace engine

// Stand-in for the campaign's win dialog until the campaign map exists: it shows the win
// and the solve time and leads back to the map ("messageMapButton") or replays the level
// ("messageReplayButton"). It records no campaign progress and leaves the free-play
// catalogue alone.
class winOnMapMessagePlaceholder : public engine::Component {
public:
    engine::TextMesh* timeTextOutput = nullptr;
    engine::TextMesh* headerText = nullptr;
    std::string timeValue;
    engine::Camera* myCamera = nullptr;

    void start() override;
    void update() override;
};
