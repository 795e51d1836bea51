#pragma once

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "gameplay/DialogBehaviour.h"

#include <string>

namespace engine {
class TextMesh;
}

// The campaign's win dialog: shows the solve time and the best time and raises the stored progress.
// "messageMapButton" goes back to the map, "messageReplayButton" plays the level again and
// "messageNextButton" (hidden on the last node) starts the next node of the map.
class winOnMapMessage : public DialogBehaviour {
public:
    // Labels and the next-level button of the template.
    engine::Ref<engine::TextMesh> timeTextOutput;
    engine::Ref<engine::TextMesh> headerText;
    // The best time of this layout and mode, and "New best!" when this win is one.
    engine::Ref<engine::TextMesh> bestTimeText;
    engine::Ref<engine::TextMesh> newBestText;
    // Shown when the deal won was certified winnable.
    engine::Ref<engine::TextMesh> certifiedText;
    engine::ObjectRef NextLevelButton;
    std::string timeValue;

    void start() override;
    void update() override;

private:
    void startNextLevel();
};
