#pragma once

#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

#include <string>

namespace engine {
class TextMesh;
}

// Stand-in for the campaign's win dialog until the campaign map exists: it shows the win
// and the solve time and leads back to the map ("messageMapButton") or replays the level
// ("messageReplayButton"). It records no campaign progress and leaves the free-play
// catalogue alone.
class winOnMapMessagePlaceholder : public DialogBehaviour {
public:
    engine::Ref<engine::TextMesh> timeTextOutput;
    engine::Ref<engine::TextMesh> headerText;
    std::string timeValue;

    void start() override;
    void update() override;
};
